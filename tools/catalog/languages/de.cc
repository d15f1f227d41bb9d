// German texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// Supplies the German catalogue under the code "de", for Windows language 0x0407, whose low ten
// bits give the primary language 0x07 used as the fallback; `info` shows it as "Deutsch". The
// first list replaces stored messages by MessageId and keeps every "%" conversion in the English
// order, so message 30 still takes a name and then two "%08lx" values. In message 41 each line is
// switch, tab, description; the switch names stay as typed, and only the placeholders and
// descriptions are translated. The second list relabels controls by dialog and id. An extraWidth
// of 14 makes the 50-unit buttons 64 units wide, which gives room for "&Durchsuchen...".
extern const LanguageTable GermanTable = {
    "de", 0x0407, "Deutsch", 14,
    {
        {0, "Dieser Selbstentpacker ist unvollständig;\n"
            "bitte erstellen Sie die Datei neu und versuchen Sie es noch einmal."},
        {1, "Bitte legen Sie Diskette %d in Laufwerk %s ein."},
        {4, "Die Diskette im Laufwerk fehlt anscheinend\n"
            "oder hat eine falsche Bezeichnung.\n"
            "Legen Sie Diskette Nummer %d ein."},
        {5, "Kein Kennwort angegeben"},
        {6, "Falsches Kennwort angegeben"},
        {8, "Installation"},
        {10, "Diese selbstentpackende 32-Bit-Zip-Datei erfordert Windows 95, 98 oder NT"},
        {11, "Entpacken abbrechen?"},
        {13, "Entpacken abgebrochen"},
        {14, "Fehler %d beim Ausführen des Befehls %s"},
        {16, "Die Datei %s ist bereits vorhanden.  Überschreiben?"},
        {17, "Kein Ordner angegeben."},
        {21, "%d Datei(en) erfolgreich entpackt"},
        {22, "Klicken Sie auf „Entpacken“, um alle Dateien aus %s in den angegebenen Ordner zu "
            "entpacken."},
        {26, "Die Datei %s wurde nach der Verschlüsselung verändert: Ihr Authentifizierungscode stimmt nicht.  Sie wurde nicht entpackt."},
        {27, "Tarvex wurde auf Ihrem System nicht gefunden.\n"
            "\n"
            "Tarvex ist ein Zip-Archivierer für Windows: Es erstellt Zip-Dateien, zeigt ihren "
            "Inhalt und entpackt sie. Installieren Sie es aus der Quelle, aus der Sie Ihre "
            "Software beziehen; danach öffnet „Tarvex starten“ diese Datei darin."},
        {28, "Die Ausgabedatei kann nicht erstellt werden: %s"},
        {29, "Nicht unterstützte Komprimierungsmethode"},
        {30, "Zip-Datei beschädigt: Datei %s: falsche CRC %08lx (erwartet %08lx).  Mögliche "
            "Ursache: Übertragungsfehler."},
        {31, "Ungültiger Zip-Header.  Mögliche Ursache: Übertragungsfehler."},
        {32, "„%s“ konnte nicht erstellt werden – Entpacken abgebrochen."},
        {33, "Fehler im Ordnernamen auf der Befehlszeile."},
        {34, "Entpacke %s"},
        {35, "Fehler beim Schreiben von %s.  Mögliche Ursache: Datenträger voll."},
        {36, "Fehler beim Lesen von %s.  Mögliche Ursache: defekter Datenträger oder "
            "Übertragungsfehler."},
        {37, "E/A-Fehler in der Datei.  Mögliche Ursache: Übertragungsfehler."},
        {38, "Um alle Dateien aus %s zu entpacken, klicken Sie auf „Entpacken“. Die Dateien "
            "werden in den Ordner entpackt, der im Feld „Entpacken nach“ steht. Ist der Ordner "
            "nicht vorhanden, wird er erstellt.\n"
            "\n"
            "Sie können diese Datei auch mit einem gewöhnlichen Zip-Programm wie Tarvex oder "
            "PKUNZIP entpacken."},
        {39, "Die Zip-Datei ist beschädigt, unvollständig oder wurde seit ihrer Erstellung "
            "verändert.   Wenn Sie die Datei heruntergeladen haben, laden Sie sie bitte erneut "
            "herunter."},
        {41, "Schalter, in beliebiger Schreibweise und an beliebiger Stelle der Befehlszeile:\n"
            "\n"
            "/auto [ORDNER]\tsofort entpacken, nach ORDNER oder in den Standardordner\n"
            "/noauto\tauf den Benutzer warten, auch wenn die Datei sofort entpackt\n"
            "/silent\tgar kein Fenster; ein Fehler endet mit Exitcode 2\n"
            "/overwrite, /keep\tvorhandene Dateien ohne Rückfrage ersetzen oder behalten\n"
            "/password TEXT\tdas Kennwort (andere Programme können es sehen)\n"
            "/log DATEI\tin DATEI festhalten, was entpackt wurde und was fehlschlug\n"
            "/language CODE\tdie Texte in dieser Sprache zeigen: de, fr, ja, ...\n"
            "-info\tden Informationstext zeigen\n"
            "/?, /help\tdiesen Text zeigen\n"
            "-- ARGUMENTE\tden Rest an das Programm übergeben, das nach dem Entpacken läuft\n"
            "\n"
            "Exitcodes: 0 fertig, 1 abgebrochen, 2 Fehler, 3 das Programm konnte nicht gestartet "
            "werden; nach seinem Lauf der Code des Programms."},
        {42, "Diese Datei ist mit AES verschlüsselt; dafür ist Windows 7 oder neuer erforderlich."},
        {43, "Diese selbstentpackende Zip-Datei wurde erstellt mit\n"
            "Tarvex Self-Extractor.\n"
            "\n"
            "Sie entpackt ihre Dateien selbst; kein weiteres Programm ist nötig."},
        {45, "Laufwerk %s ist kein gültiges Laufwerk, Entpacken abgebrochen."},
        {48, "Entpacken nach:"},
        {50, "Die Zip-Datei enthält Dateinamen, die länger sind, als\n"
            "Windows erlaubt. Tarvex Self-Extractor kann diese\n"
            "Zip-Datei nicht verarbeiten."},
        {51, "dieser selbstentpackenden Datei"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "&Entpacken nach:"},
        {kMainDialog, IDC_BROWSE, "&Durchsuchen..."},
        {kMainDialog, IDC_OVERWRITE, "Dateien ohne Rückfrage &überschreiben"},
        {kMainDialog, kOkButton, "&Entpacken"},
        {kMainDialog, IDC_RUNARCHIVER, "&Tarvex starten"},
        {kMainDialog, kCancelButton, "&Schließen"},
        {kMainDialog, IDC_ABOUT, "Ü&ber"},
        {kMainDialog, IDC_HELPBTN, "&Hilfe"},
        {kPasswordDialog, kTitle, "Kennwort"},
        {kPasswordDialog, IDC_PWPROMPT, "Diese selbstentpackende Zip-Datei ist kennwortgeschützt.\n"
            "\n"
            "Bitte geben Sie das &Kennwort ein:"},
        {kPasswordDialog, kOkButton, "OK"},
        {kPasswordDialog, kCancelButton, "Abbrechen"},
        {kOverwriteDialog, kYesButton, "&Ja"},
        {kOverwriteDialog, IDC_YESTOALL, "Ja, &alle"},
        {kOverwriteDialog, kNoButton, "&Nein"},
        {kOverwriteDialog, IDC_NOTOALL, "Nein, &keine"},
        {kOverwriteDialog, kCancelButton, "Abbrechen"},
    },
};
