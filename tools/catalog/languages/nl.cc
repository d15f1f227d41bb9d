// Dutch texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// 0x0413 is the Windows LANGID for Dutch as used in the Netherlands: the low ten bits, 0x13, give
// the language and the bits above give sublanguage 1. A long message may wrap mid-sentence across
// adjacent literals, which join into one text, so the trailing space of each piece must stay, as
// in 30 and 38. In 41, \t separates each switch from its meaning and \n ends each line. In labels,
// & marks the following letter as the access key, as in &Bladeren... for B and Nee op al&les for
// l.
extern const LanguageTable DutchTable = {
    "nl", 0x0413, "Nederlands", 12,
    {
        {0, "Dit zelfuitpakkende bestand is onvolledig;\n"
            "maak het bestand opnieuw en probeer het nog eens."},
        {1, "Plaats schijf %d in station %s."},
        {4, "De schijf in het station lijkt te ontbreken\n"
            "of heeft een onjuist label.\n"
            "Plaats schijf nummer %d."},
        {5, "Geen wachtwoord opgegeven"},
        {6, "Onjuist wachtwoord opgegeven"},
        {8, "Installatie"},
        {10, "Dit zelfuitpakkende 32-bits Zip-bestand vereist Windows 95, 98 of NT"},
        {11, "Uitpakken afbreken?"},
        {13, "Uitpakken afgebroken"},
        {14, "Fout %d bij het uitvoeren van opdracht %s"},
        {16, "Het bestand %s bestaat al.  Overschrijven?"},
        {17, "Geen map opgegeven."},
        {21, "%d bestand(en) uitgepakt"},
        {22, "Klik op Uitpakken om alle bestanden uit %s naar de opgegeven map uit te pakken."},
        {26, "Het bestand %s is na het versleutelen gewijzigd: de verificatiecode klopt niet.  Het is niet uitgepakt."},
        {27, "Tarvex is niet op uw systeem gevonden.\n"
            "\n"
            "Tarvex is een Zip-archiveerprogramma voor Windows: het maakt Zip-bestanden, toont "
            "wat erin zit en pakt ze uit. Installeer het van de plek waar u uw software vandaan "
            "haalt; daarna opent \"Tarvex starten\" dit bestand erin."},
        {28, "Kan het uitvoerbestand niet maken: %s"},
        {29, "Niet-ondersteunde compressiemethode"},
        {30, "Zip beschadigd: bestand %s: onjuiste CRC %08lx (moet %08lx zijn).  Mogelijke "
            "oorzaak: overdrachtsfout."},
        {31, "Ongeldige Zip-header.  Mogelijke oorzaak: overdrachtsfout."},
        {32, "Kan \"%s\" niet maken - uitpakken geannuleerd."},
        {33, "Fout in de mapnaam op de opdrachtregel."},
        {34, "%s uitpakken"},
        {35, "Fout bij het schrijven naar %s.  Mogelijke oorzaak: schijf vol."},
        {36, "Fout bij het lezen van %s.  Mogelijke oorzaak: beschadigde schijf of "
            "overdrachtsfout."},
        {37, "I/O-fout in het bestand.  Mogelijke oorzaak: overdrachtsfout."},
        {38, "Klik op \"Uitpakken\" om alle bestanden uit %s uit te pakken. De bestanden worden "
            "uitgepakt naar de map in het veld \"Uitpakken naar\". Bestaat deze map niet, dan "
            "wordt hij gemaakt.\n"
            "\n"
            "U kunt dit bestand ook uitpakken met een gewoon Zip-programma zoals Tarvex of "
            "PKUNZIP."},
        {39, "Het Zip-bestand is beschadigd, ingekort of gewijzigd sinds het gemaakt is.   Hebt u "
            "het gedownload, download het dan opnieuw."},
        {41, "Opties, in hoofd- of kleine letters en overal op de opdrachtregel:\n"
            "\n"
            "/auto [MAP]\tmeteen uitpakken, naar MAP of de standaardmap\n"
            "/noauto\top de gebruiker wachten, ook als het bestand meteen uitpakt\n"
            "/silent\thelemaal geen venster; een fout eindigt met afsluitcode 2\n"
            "/overwrite, /keep\tbestaande bestanden zonder vragen vervangen of behouden\n"
            "/password TEKST\thet wachtwoord (andere programma's kunnen het zien)\n"
            "/log BESTAND\tin BESTAND noteren wat is uitgepakt en wat mislukte\n"
            "/language CODE\tde teksten in die taal tonen: de, fr, ja, ...\n"
            "-info\tde informatietekst tonen\n"
            "/?, /help\tdeze tekst tonen\n"
            "-- ARGUMENTEN\tde rest doorgeven aan het programma dat na het uitpakken start\n"
            "\n"
            "Afsluitcodes: 0 klaar, 1 geannuleerd, 2 fout, 3 het programma kon niet starten; na "
            "afloop de code van het programma zelf."},
        {42, "Dit bestand is versleuteld met AES; daarvoor is Windows 7 of later nodig."},
        {43, "Dit zelfuitpakkende Zip-bestand is gemaakt met\n"
            "Tarvex Self-Extractor.\n"
            "\n"
            "Het pakt zijn bestanden zelf uit; er is geen ander programma nodig."},
        {45, "Station %s is geen geldig station; uitpakken geannuleerd."},
        {48, "Uitpakken naar map:"},
        {50, "Het Zip-bestand bevat bestandsnamen die langer zijn dan\n"
            "Windows toestaat. Tarvex Self-Extractor kan dit\n"
            "Zip-bestand niet verwerken."},
        {51, "dit zelfuitpakkende bestand"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "&Uitpakken naar:"},
        {kMainDialog, IDC_BROWSE, "&Bladeren..."},
        {kMainDialog, IDC_OVERWRITE, "Bestanden &zonder vragen overschrijven"},
        {kMainDialog, kOkButton, "&Uitpakken"},
        {kMainDialog, IDC_RUNARCHIVER, "&Tarvex starten"},
        {kMainDialog, kCancelButton, "&Sluiten"},
        {kMainDialog, IDC_ABOUT, "&Info"},
        {kMainDialog, IDC_HELPBTN, "&Help"},
        {kPasswordDialog, kTitle, "Wachtwoord"},
        {kPasswordDialog, IDC_PWPROMPT, "Dit Zip-bestand is met een wachtwoord beveiligd.\n"
            "\n"
            "Typ het &wachtwoord:"},
        {kPasswordDialog, kOkButton, "OK"},
        {kPasswordDialog, kCancelButton, "Annuleren"},
        {kOverwriteDialog, kYesButton, "&Ja"},
        {kOverwriteDialog, IDC_YESTOALL, "Ja op &alles"},
        {kOverwriteDialog, kNoButton, "&Nee"},
        {kOverwriteDialog, IDC_NOTOALL, "Nee op al&les"},
        {kOverwriteDialog, kCancelButton, "Annuleren"},
    },
};
