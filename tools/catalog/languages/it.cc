// Italian texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// Supplies the Italian catalogue under "it", for Windows language 0x0410, with the primary
// language 0x10 (its low ten bits) as the fallback; `info` shows "Italiano". Messages are keyed by
// MessageId and keep the English "%" conversions in the same order: message 14 has "%d" before
// "%s", and message 45 has a single "%s". Each line of message 41 is switch, tab, description; the
// switches stay as typed, and only the descriptions and placeholders such as CARTELLA are
// translated. The password dialog's kTitle entry replaces the whole title "Tarvex Self-Extractor -
// Password" with "Password". An extraWidth of 12 makes each 50-unit button 62 units wide.
extern const LanguageTable ItalianTable = {
    "it", 0x0410, "Italiano", 12,
    {
        {0, "Questo file autoestraente è incompleto;\n"
            "ricreare il file e riprovare."},
        {1, "Inserire il disco %d nell’unità %s."},
        {4, "Il disco nell’unità sembra mancare\n"
            "o ha un’etichetta errata.\n"
            "Inserire il disco numero %d."},
        {5, "Nessuna password specificata"},
        {6, "La password specificata non è corretta"},
        {8, "Installazione"},
        {10, "Questo file Zip autoestraente a 32 bit richiede Windows 95, 98 o NT"},
        {11, "Interrompere l’estrazione?"},
        {13, "Estrazione interrotta"},
        {14, "Errore %d durante l’esecuzione del comando %s"},
        {16, "Il file %s esiste già.  Sovrascriverlo?"},
        {17, "Nessuna cartella specificata."},
        {21, "%d file estratti correttamente"},
        {22, "Per estrarre tutti i file di %s nella cartella indicata, premere il pulsante Estrai."},
        {26, "Il file %s è stato modificato dopo la cifratura: il suo codice di autenticazione non corrisponde.  Non è stato estratto."},
        {27, "Tarvex non è presente nel sistema.\n"
            "\n"
            "Tarvex è un archiviatore Zip per Windows: crea file Zip, ne mostra il contenuto e "
            "li estrae. Installarlo dalla fonte abituale del proprio software; una volta "
            "installato, «Apri con Tarvex» vi apre questo file."},
        {28, "Impossibile creare il file di destinazione: %s"},
        {29, "Metodo di compressione non supportato"},
        {30, "Zip danneggiato: file %s: CRC errato %08lx (dovrebbe essere %08lx).  Possibile "
            "causa: errore di trasferimento."},
        {31, "Intestazione Zip non valida.  Possibile causa: errore di trasferimento."},
        {32, "Impossibile creare «%s»: estrazione annullata."},
        {33, "Errore nel nome della cartella indicato nella riga di comando."},
        {34, "Estrazione di %s"},
        {35, "Errore di scrittura su %s.  Possibile causa: disco pieno."},
        {36, "Errore di lettura di %s.  Possibile causa: disco difettoso o errore di "
            "trasferimento."},
        {37, "Errore di I/O sul file.  Possibile causa: errore di trasferimento."},
        {38, "Per estrarre tutti i file di %s premere il pulsante «Estrai». I file vengono "
            "estratti nella cartella indicata nel campo «Estrai nella cartella». Se la cartella "
            "non esiste, viene creata.\n"
            "\n"
            "È possibile estrarre questo file anche con un normale programma Zip come Tarvex o "
            "PKUNZIP."},
        {39, "Il file Zip è danneggiato, troncato o è stato modificato dopo la sua creazione.   "
            "Se è stato scaricato, scaricarlo di nuovo."},
        {41, "Opzioni, in maiuscolo o minuscolo e in qualsiasi punto della riga di comando:\n"
            "\n"
            "/auto [CARTELLA]\testrarre subito, in CARTELLA o nella cartella predefinita\n"
            "/noauto\tattendere l’utente anche se il file si estrae subito\n"
            "/silent\tnessuna finestra; un errore termina con il codice di uscita 2\n"
            "/overwrite, /keep\tsostituire o mantenere i file esistenti senza chiedere\n"
            "/password TESTO\tla password (altri programmi possono vederla)\n"
            "/log FILE\tscrivere in FILE ciò che è stato estratto e ciò che non è riuscito\n"
            "/language CODICE\tmostrare i testi in quella lingua: de, fr, ja, ...\n"
            "-info\tmostrare il testo informativo\n"
            "/?, /help\tmostrare questo testo\n"
            "-- ARGOMENTI\tpassare il resto al programma avviato dopo l’estrazione\n"
            "\n"
            "Codici di uscita: 0 completato, 1 annullato, 2 errore, 3 impossibile avviare il "
            "programma; dopo la sua esecuzione, il codice del programma stesso."},
        {42, "Questo file è cifrato con AES, che richiede Windows 7 o versioni successive."},
        {43, "Questo file Zip autoestraente è stato creato con\n"
            "Tarvex Self-Extractor.\n"
            "\n"
            "Estrae i propri file da solo; non serve nessun altro programma."},
        {45, "L’unità %s non è valida; estrazione annullata."},
        {48, "Estrai nella cartella:"},
        {50, "Il file Zip contiene nomi di file più lunghi di quanto\n"
            "consentito da Windows. Tarvex Self-Extractor non può\n"
            "elaborare questo file Zip."},
        {51, "questo file autoestraente"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "Estrai nella &cartella:"},
        {kMainDialog, IDC_BROWSE, "&Sfoglia..."},
        {kMainDialog, IDC_OVERWRITE, "S&ovrascrivi i file senza chiedere"},
        {kMainDialog, kOkButton, "&Estrai"},
        {kMainDialog, IDC_RUNARCHIVER, "Apri con &Tarvex"},
        {kMainDialog, kCancelButton, "&Chiudi"},
        {kMainDialog, IDC_ABOUT, "&Informazioni"},
        {kMainDialog, IDC_HELPBTN, "&Guida"},
        {kPasswordDialog, kTitle, "Password"},
        {kPasswordDialog, IDC_PWPROMPT, "Questo file Zip autoestraente è protetto da password.\n"
            "\n"
            "Digitare la &password:"},
        {kPasswordDialog, kOkButton, "OK"},
        {kPasswordDialog, kCancelButton, "Annulla"},
        {kOverwriteDialog, kYesButton, "&Sì"},
        {kOverwriteDialog, IDC_YESTOALL, "Sì a &tutti"},
        {kOverwriteDialog, kNoButton, "&No"},
        {kOverwriteDialog, IDC_NOTOALL, "No a t&utti"},
        {kOverwriteDialog, kCancelButton, "Annulla"},
    },
};
