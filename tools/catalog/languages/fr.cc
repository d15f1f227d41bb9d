// French texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// Supplies the French catalogue under "fr", for Windows language 0x040C, falling back on the
// primary language 0x0C (0x040C & 0x3FF); `info` lists it as "Français". Characters outside ASCII,
// such as "’", "«" and "é", are written in UTF-8. BuildDialogTemplate widens each one in a label
// to a single UTF-16 word, so "À pr&opos" takes no more template space per character than ASCII
// would. Message texts keep the English conversions in order: message 1 takes "%d" and then "%s",
// and message 30 takes "%s" and two "%08lx". The space before ":" and "?" follows French usage and
// is part of the text. An extraWidth of 14 takes the main dialog's button column from 50 to 64
// units.
extern const LanguageTable FrenchTable = {
    "fr", 0x040C, "Français", 14,
    {
        {0, "Cet auto-extracteur est incomplet ;\n"
            "veuillez recréer le fichier et réessayer."},
        {1, "Insérez la disquette %d dans le lecteur %s."},
        {4, "La disquette du lecteur semble absente\n"
            "ou porte un nom de volume incorrect.\n"
            "Insérez la disquette numéro %d."},
        {5, "Aucun mot de passe indiqué"},
        {6, "Mot de passe incorrect"},
        {8, "Installation"},
        {10, "Ce fichier Zip auto-extractible 32 bits nécessite Windows 95, 98 ou NT"},
        {11, "Interrompre l’extraction ?"},
        {13, "Extraction interrompue"},
        {14, "Erreur %d lors de l’exécution de la commande %s"},
        {16, "Le fichier %s existe déjà.  Le remplacer ?"},
        {17, "Aucun dossier indiqué."},
        {21, "%d fichier(s) extrait(s) avec succès"},
        {22, "Pour extraire tous les fichiers de %s dans le dossier indiqué, cliquez sur Extraire."},
        {26, "Le fichier %s a été modifié après son chiffrement : son code d'authentification ne correspond pas.  Il n'a pas été extrait."},
        {27, "Tarvex est introuvable sur votre système.\n"
            "\n"
            "Tarvex est un archiveur Zip pour Windows : il crée des fichiers Zip, affiche leur "
            "contenu et les extrait. Installez-le depuis la source habituelle de vos logiciels ; "
            "une fois installé, « Lancer Tarvex » y ouvre ce fichier."},
        {28, "Impossible de créer le fichier de sortie : %s"},
        {29, "Méthode de compression non prise en charge"},
        {30, "Zip endommagé : fichier %s : CRC incorrect %08lx (attendu %08lx).  Cause possible : "
            "erreur de transfert."},
        {31, "En-tête Zip non valide.  Cause possible : erreur de transfert."},
        {32, "Impossible de créer « %s » – extraction annulée."},
        {33, "Erreur dans le nom de dossier indiqué sur la ligne de commande."},
        {34, "Extraction de %s"},
        {35, "Erreur d’écriture dans %s.  Cause possible : disque plein."},
        {36, "Erreur de lecture de %s.  Cause possible : disque défectueux ou erreur de transfert."},
        {37, "Erreur d’entrée/sortie sur le fichier.  Cause possible : erreur de transfert."},
        {38, "Pour extraire tous les fichiers de %s, cliquez sur « Extraire ». Les fichiers sont "
            "extraits dans le dossier indiqué dans le champ « Extraire vers ». Ce dossier est "
            "créé s’il n’existe pas.\n"
            "\n"
            "Vous pouvez aussi extraire ce fichier avec un utilitaire Zip courant comme Tarvex "
            "ou PKUNZIP."},
        {39, "Le fichier Zip est endommagé, tronqué ou a été modifié depuis sa création.   Si "
            "vous l’avez téléchargé, téléchargez-le de nouveau."},
        {41, "Options, en majuscules ou minuscules et à n’importe quelle place de la ligne de "
            "commande :\n"
            "\n"
            "/auto [DOSSIER]\textraire aussitôt, dans DOSSIER ou le dossier par défaut\n"
            "/noauto\tattendre l’utilisateur même si le fichier s’extrait aussitôt\n"
            "/silent\taucune fenêtre ; une erreur se termine par le code de sortie 2\n"
            "/overwrite, /keep\tremplacer ou garder les fichiers existants sans demander\n"
            "/password TEXTE\tle mot de passe (d’autres programmes peuvent le voir)\n"
            "/log FICHIER\tnoter dans FICHIER ce qui a été extrait et ce qui a échoué\n"
            "/language CODE\tafficher les textes dans cette langue : de, fr, ja, ...\n"
            "-info\tafficher le texte d’information\n"
            "/?, /help\tafficher ce texte\n"
            "-- ARGUMENTS\ttransmettre la suite au programme lancé après l’extraction\n"
            "\n"
            "Codes de sortie : 0 terminé, 1 annulé, 2 erreur, 3 le programme n’a pas pu être "
            "lancé ; une fois lancé, le code du programme lui-même."},
        {42, "Ce fichier est chiffré avec AES, qui nécessite Windows 7 ou une version ultérieure."},
        {43, "Ce fichier Zip auto-extractible a été créé avec\n"
            "Tarvex Self-Extractor.\n"
            "\n"
            "Il extrait ses fichiers lui-même ; aucun autre programme n’est nécessaire."},
        {45, "Le lecteur %s n’est pas un lecteur valide, extraction annulée."},
        {48, "Extraire vers le dossier :"},
        {50, "Le fichier Zip contient des noms de fichiers plus longs\n"
            "que Windows ne l’autorise. Tarvex Self-Extractor ne peut pas\n"
            "traiter ce fichier Zip."},
        {51, "ce fichier auto-extractible"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "&Extraire vers :"},
        {kMainDialog, IDC_BROWSE, "&Parcourir..."},
        {kMainDialog, IDC_OVERWRITE, "Remplacer les fichiers existants &sans confirmation"},
        {kMainDialog, kOkButton, "E&xtraire"},
        {kMainDialog, IDC_RUNARCHIVER, "Lancer &Tarvex"},
        {kMainDialog, kCancelButton, "&Fermer"},
        {kMainDialog, IDC_ABOUT, "À pr&opos"},
        {kMainDialog, IDC_HELPBTN, "&Aide"},
        {kPasswordDialog, kTitle, "Mot de passe"},
        {kPasswordDialog, IDC_PWPROMPT, "Ce fichier Zip est protégé par un mot de passe.\n"
            "\n"
            "Tapez le &mot de passe :"},
        {kPasswordDialog, kOkButton, "OK"},
        {kPasswordDialog, kCancelButton, "Annuler"},
        {kOverwriteDialog, kYesButton, "&Oui"},
        {kOverwriteDialog, IDC_YESTOALL, "Oui à &tout"},
        {kOverwriteDialog, kNoButton, "&Non"},
        {kOverwriteDialog, IDC_NOTOALL, "Non à to&ut"},
        {kOverwriteDialog, kCancelButton, "Annuler"},
    },
};
