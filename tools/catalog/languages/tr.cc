// Turkish texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// 0x041F is the Windows LANGID for Turkish: primary language 0x1F in the low ten bits and
// sublanguage 1 above. Turkish word order still keeps %d before %s in 1 and 14, and %s before the
// two %08lx values in 30. In 41, the apostrophe suffixes KLASÖR'e and DOSYA'ya attach to the
// placeholder words, and the multi-word -- BAĞIMSIZ DEĞİŞKENLER still ends at the \t before its
// meaning. An & may sit inside a word: Çı&kar gives k, Ka&pat gives p, and Hiç&biri gives b.
extern const LanguageTable TurkishTable = {
    "tr", 0x041F, "Türkçe", 10,
    {
        {0, "Bu kendiliğinden açılan dosya eksik;\n"
            "lütfen dosyayı yeniden oluşturup tekrar deneyin."},
        {1, "Lütfen %d numaralı diski %s sürücüsüne takın."},
        {4, "Sürücüdeki disk eksik ya da\n"
            "etiketi yanlış görünüyor.\n"
            "%d numaralı diski takın."},
        {5, "Parola belirtilmedi"},
        {6, "Belirtilen parola yanlış"},
        {8, "Kurulum"},
        {10, "Bu 32 bit kendiliğinden açılan Zip dosyası Windows 95, 98 veya NT gerektirir"},
        {11, "Çıkarma işlemi durdurulsun mu?"},
        {13, "Çıkarma durduruldu"},
        {14, "Hata %d: %s komutu çalıştırılamadı"},
        {16, "%s dosyası zaten var.  Üzerine yazılsın mı?"},
        {17, "Klasör belirtilmedi."},
        {21, "%d dosya başarıyla çıkarıldı"},
        {22, "%s içindeki tüm dosyaları belirtilen klasöre çıkarmak için Çıkar düğmesine basın."},
        {26, "%s dosyası şifrelendikten sonra değiştirilmiş: kimlik doğrulama kodu eşleşmiyor.  Dosya çıkarılmadı."},
        {27, "Tarvex sisteminizde bulunamadı.\n"
            "\n"
            "Tarvex, Windows için bir Zip arşivleyicisidir: Zip dosyaları oluşturur, "
            "içeriklerini gösterir ve onları çıkarır. Yazılımlarınızı nereden ediniyorsanız "
            "oradan kurun; kurulduktan sonra \"Tarvex ile aç\" bu dosyayı onda açar."},
        {28, "Çıktı dosyası oluşturulamıyor: %s"},
        {29, "Desteklenmeyen sıkıştırma yöntemi"},
        {30, "Zip bozuk: %s dosyası: CRC yanlış %08lx (olması gereken %08lx).  Olası neden: "
            "aktarım hatası."},
        {31, "Geçersiz Zip üstbilgisi.  Olası neden: aktarım hatası."},
        {32, "\"%s\" oluşturulamadı - çıkarma işlemi iptal edildi."},
        {33, "Komut satırında belirtilen klasör adında hata var."},
        {34, "%s çıkarılıyor"},
        {35, "%s dosyasına yazılırken hata oluştu.  Olası neden: disk dolu."},
        {36, "%s okunurken hata oluştu.  Olası neden: bozuk disk veya aktarım hatası."},
        {37, "Dosyada G/Ç hatası.  Olası neden: aktarım hatası."},
        {38, "%s içindeki tüm dosyaları çıkarmak için \"Çıkar\" düğmesine basın. Dosyalar "
            "\"Çıkarılacak klasör\" alanında belirtilen klasöre çıkarılır. Klasör yoksa "
            "oluşturulur.\n"
            "\n"
            "Bu dosyayı Tarvex veya PKUNZIP gibi sıradan bir Zip programıyla da çıkarabilirsiniz."},
        {39, "Zip dosyası bozuk, eksik ya da oluşturulduktan sonra değiştirilmiş.   Dosyayı "
            "indirdiyseniz yeniden indirin."},
        {41, "Anahtarlar; büyük ya da küçük harfle, komut satırının herhangi bir yerinde:\n"
            "\n"
            "/auto [KLASÖR]\themen çıkar, KLASÖR'e ya da varsayılan klasöre\n"
            "/noauto\tdosya hemen çıkarılacak olsa bile kullanıcıyı bekle\n"
            "/silent\thiç pencere açma; hata durumunda çıkış kodu 2\n"
            "/overwrite, /keep\tvar olan dosyaları sormadan değiştir ya da koru\n"
            "/password METİN\tparola (başka programlar görebilir)\n"
            "/log DOSYA\tneyin çıkarıldığını ve neyin başarısız olduğunu DOSYA'ya yaz\n"
            "/language KOD\tmetinleri o dilde göster: de, fr, ja, ...\n"
            "-info\tbilgi metnini göster\n"
            "/?, /help\tbu metni göster\n"
            "-- BAĞIMSIZ DEĞİŞKENLER\tgerisini çıkarmadan sonra çalışan programa ver\n"
            "\n"
            "Çıkış kodları: 0 tamam, 1 iptal edildi, 2 hata, 3 program başlatılamadı; program "
            "çalıştıktan sonra programın kendi kodu."},
        {42, "Bu dosya AES ile şifrelenmiş; bunun için Windows 7 veya sonraki bir sürüm gerekir."},
        {43, "Bu kendiliğinden açılan Zip dosyası\n"
            "Tarvex Self-Extractor ile oluşturuldu.\n"
            "\n"
            "Dosyalarını kendisi çıkarır; başka bir programa gerek yoktur."},
        {45, "%s geçerli bir sürücü değil, çıkarma işlemi iptal edildi."},
        {48, "Çıkarılacak klasör:"},
        {50, "Zip dosyası, Windows'un izin verdiğinden uzun\n"
            "dosya adları içeriyor. Tarvex Self-Extractor bu\n"
            "Zip dosyasını işleyemez."},
        {51, "bu kendiliğinden açılan dosya"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "&Çıkarılacak klasör:"},
        {kMainDialog, IDC_BROWSE, "&Gözat..."},
        {kMainDialog, IDC_OVERWRITE, "Dosyaların üzerine &sormadan yaz"},
        {kMainDialog, kOkButton, "Çı&kar"},
        {kMainDialog, IDC_RUNARCHIVER, "&Tarvex ile aç"},
        {kMainDialog, kCancelButton, "Ka&pat"},
        {kMainDialog, IDC_ABOUT, "&Hakkında"},
        {kMainDialog, IDC_HELPBTN, "&Yardım"},
        {kPasswordDialog, kTitle, "Parola"},
        {kPasswordDialog, IDC_PWPROMPT, "Bu Zip dosyası parola ile korunuyor.\n"
            "\n"
            "Lütfen &parolayı yazın:"},
        {kPasswordDialog, kOkButton, "Tamam"},
        {kPasswordDialog, kCancelButton, "İptal"},
        {kOverwriteDialog, kYesButton, "&Evet"},
        {kOverwriteDialog, IDC_YESTOALL, "&Tümü"},
        {kOverwriteDialog, kNoButton, "&Hayır"},
        {kOverwriteDialog, IDC_NOTOALL, "Hiç&biri"},
        {kOverwriteDialog, kCancelButton, "İptal"},
    },
};
