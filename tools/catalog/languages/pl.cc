// Polish texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// 0x0415 is the Windows LANGID for Polish: primary language 0x15 in the low ten bits and
// sublanguage 1 above. Texts 27, 32 and 38 use the typographic quotes „ and ” instead of escaped
// \" characters. Text 1 keeps %d before %s, and text 30 keeps %s before its two %08lx values. An &
// need not come first: Pomo&c gives the key c, and Ż&adne gives a rather than the non-ASCII Ż. In
// 41, each line pairs a switch and its meaning across a \t.
extern const LanguageTable PolishTable = {
    "pl", 0x0415, "Polski", 14,
    {
        {0, "Ten plik samorozpakowujący jest niekompletny;\n"
            "utwórz plik ponownie i spróbuj jeszcze raz."},
        {1, "Włóż dysk %d do napędu %s."},
        {4, "Wygląda na to, że w napędzie brak dysku\n"
            "lub ma on nieprawidłową etykietę.\n"
            "Włóż dysk numer %d."},
        {5, "Nie podano hasła"},
        {6, "Podano nieprawidłowe hasło"},
        {8, "Instalacja"},
        {10, "Ten 32-bitowy samorozpakowujący się plik Zip wymaga systemu Windows 95, 98 lub NT"},
        {11, "Przerwać rozpakowywanie?"},
        {13, "Rozpakowywanie przerwane"},
        {14, "Błąd %d podczas uruchamiania polecenia %s"},
        {16, "Plik %s już istnieje.  Zastąpić go?"},
        {17, "Nie podano folderu."},
        {21, "Rozpakowane pliki: %d"},
        {22, "Aby rozpakować wszystkie pliki z %s do wskazanego folderu, kliknij przycisk "
            "Rozpakuj."},
        {26, "Plik %s został zmieniony po zaszyfrowaniu: jego kod uwierzytelniający się nie zgadza.  Nie został rozpakowany."},
        {27, "Nie znaleziono programu Tarvex w systemie.\n"
            "\n"
            "Tarvex to archiwizator Zip dla systemu Windows: tworzy pliki Zip, pokazuje ich "
            "zawartość i je rozpakowuje. Zainstaluj go z miejsca, z którego pobierasz "
            "oprogramowanie; po instalacji przycisk „Otwórz w Tarvex” otworzy w nim ten plik."},
        {28, "Nie można utworzyć pliku wyjściowego: %s"},
        {29, "Nieobsługiwana metoda kompresji"},
        {30, "Uszkodzony Zip: plik %s: błędna suma CRC %08lx (powinna być %08lx).  Możliwa "
            "przyczyna: błąd transmisji."},
        {31, "Nieprawidłowy nagłówek Zip.  Możliwa przyczyna: błąd transmisji."},
        {32, "Nie można utworzyć „%s” – rozpakowywanie anulowane."},
        {33, "Błąd w nazwie folderu podanej w wierszu polecenia."},
        {34, "Rozpakowywanie %s"},
        {35, "Błąd zapisu do %s.  Możliwa przyczyna: pełny dysk."},
        {36, "Błąd odczytu %s.  Możliwa przyczyna: uszkodzony dysk lub błąd transmisji."},
        {37, "Błąd wejścia/wyjścia pliku.  Możliwa przyczyna: błąd transmisji."},
        {38, "Aby rozpakować wszystkie pliki z %s, kliknij przycisk „Rozpakuj”. Pliki zostaną "
            "rozpakowane do folderu wskazanego w polu „Rozpakuj do folderu”. Jeśli ten folder "
            "nie istnieje, zostanie utworzony.\n"
            "\n"
            "Ten plik można też rozpakować zwykłym programem Zip, takim jak Tarvex lub PKUNZIP."},
        {39, "Plik Zip jest uszkodzony, niekompletny lub został zmieniony od czasu utworzenia.   "
            "Jeśli został pobrany z sieci, pobierz go ponownie."},
        {41, "Przełączniki, wielkimi lub małymi literami, w dowolnym miejscu wiersza polecenia:\n"
            "\n"
            "/auto [FOLDER]\trozpakuj od razu, do FOLDERU lub folderu domyślnego\n"
            "/noauto\tczekaj na użytkownika, nawet jeśli plik rozpakowuje się od razu\n"
            "/silent\tbez żadnego okna; błąd kończy się kodem wyjścia 2\n"
            "/overwrite, /keep\tzastępuj lub zachowuj istniejące pliki bez pytania\n"
            "/password TEKST\thasło (inne programy mogą je zobaczyć)\n"
            "/log PLIK\tzapisz w PLIKU, co rozpakowano i co się nie udało\n"
            "/language KOD\tpokaż teksty w tym języku: de, fr, ja, ...\n"
            "-info\tpokaż tekst informacyjny\n"
            "/?, /help\tpokaż ten tekst\n"
            "-- ARGUMENTY\tprzekaż resztę programowi uruchamianemu po rozpakowaniu\n"
            "\n"
            "Kody wyjścia: 0 gotowe, 1 anulowano, 2 błąd, 3 nie można uruchomić programu; po "
            "jego uruchomieniu kod samego programu."},
        {42, "Ten plik jest zaszyfrowany algorytmem AES, który wymaga systemu Windows 7 lub nowszego."},
        {43, "Ten samorozpakowujący się plik Zip utworzono programem\n"
            "Tarvex Self-Extractor.\n"
            "\n"
            "Rozpakowuje swoje pliki sam; żaden inny program nie jest potrzebny."},
        {45, "Napęd %s jest nieprawidłowy, rozpakowywanie anulowane."},
        {48, "Rozpakuj do folderu:"},
        {50, "Plik Zip zawiera nazwy plików dłuższe, niż pozwala\n"
            "system Windows. Tarvex Self-Extractor nie może\n"
            "przetworzyć tego pliku Zip."},
        {51, "tego pliku samorozpakowującego"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "&Rozpakuj do folderu:"},
        {kMainDialog, IDC_BROWSE, "&Przeglądaj..."},
        {kMainDialog, IDC_OVERWRITE, "Zastępuj istniejące pliki &bez pytania"},
        {kMainDialog, kOkButton, "&Rozpakuj"},
        {kMainDialog, IDC_RUNARCHIVER, "Otwórz w &Tarvex"},
        {kMainDialog, kCancelButton, "&Zamknij"},
        {kMainDialog, IDC_ABOUT, "&O programie"},
        {kMainDialog, IDC_HELPBTN, "Pomo&c"},
        {kPasswordDialog, kTitle, "Hasło"},
        {kPasswordDialog, IDC_PWPROMPT, "Ten plik Zip jest chroniony hasłem.\n"
            "\n"
            "Wpisz &hasło:"},
        {kPasswordDialog, kOkButton, "OK"},
        {kPasswordDialog, kCancelButton, "Anuluj"},
        {kOverwriteDialog, kYesButton, "&Tak"},
        {kOverwriteDialog, IDC_YESTOALL, "&Wszystkie"},
        {kOverwriteDialog, kNoButton, "&Nie"},
        {kOverwriteDialog, IDC_NOTOALL, "Ż&adne"},
        {kOverwriteDialog, kCancelButton, "Anuluj"},
    },
};
