// Traditional Chinese texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// Defines the Traditional Chinese table with the same shape as the other languages: a tag, a
// number and the language's own name, then message texts keyed by id and labels keyed by dialog
// and control. `extern` gives the const object external linkage so other files can name it.
// Placeholders must match the caller's arguments in order and type; for example, id 1 takes a
// number, then the drive string, and id 30 takes a string and two unsigned longs. In labels the
// character after & becomes the Alt access key, so "(&F)" gives Alt+F.
extern const LanguageTable TraditionalChineseTable = {
    "zh-Hant", 0x0404, "繁體中文", 6,
    {
        {0, "此自解壓縮檔案不完整；\n"
            "請重新建立檔案後再試一次。"},
        {1, "請將磁片 %d 插入磁碟機 %s。"},
        {4, "磁碟機中的磁片似乎不存在\n"
            "或標籤不正確。\n"
            "請插入第 %d 號磁片。"},
        {5, "未指定密碼"},
        {6, "指定的密碼不正確"},
        {8, "安裝"},
        {10, "此 32 位元自解壓縮 Zip 檔案需要 Windows 95、98 或 NT"},
        {11, "要中止解壓縮嗎?"},
        {13, "解壓縮已中止"},
        {14, "錯誤 %d：無法執行命令 %s"},
        {16, "檔案 %s 已存在。要覆寫嗎?"},
        {17, "未指定資料夾。"},
        {21, "已成功解壓縮 %d 個檔案"},
        {22, "若要將 %s 中的所有檔案解壓縮至指定的資料夾，請按「解壓縮」按鈕。"},
        {26, "檔案 %s 在加密後遭到變更：其驗證碼不符。未解壓縮此檔案。"},
        {27, "在系統中找不到 Tarvex。\n"
            "\n"
            "Tarvex 是 Windows 的 Zip 壓縮工具：它可以建立 Zip 檔案、顯示其中的內容並加以解壓縮。請從您平常取得軟體的地方安裝；安裝後，「以 Tarvex "
            "開啟」會在其中開啟此檔案。"},
        {28, "無法建立輸出檔案：%s"},
        {29, "不支援的壓縮方法"},
        {30, "Zip 已損毀：檔案 %s：CRC 錯誤 %08lx (應為 %08lx)。可能的原因：傳輸錯誤。"},
        {31, "Zip 標頭無效。可能的原因：傳輸錯誤。"},
        {32, "無法建立「%s」，解壓縮已取消。"},
        {33, "命令列中指定的資料夾名稱有誤。"},
        {34, "正在解壓縮 %s"},
        {35, "寫入 %s 時發生錯誤。可能的原因：磁碟已滿。"},
        {36, "讀取 %s 時發生錯誤。可能的原因：磁碟損壞或傳輸錯誤。"},
        {37, "檔案輸入/輸出錯誤。可能的原因：傳輸錯誤。"},
        {38, "若要解壓縮 %s 中的所有檔案，請按「解壓縮」按鈕。檔案會解壓縮至「解壓縮至資料夾」欄位中指定的資料夾。如果該資料夾不存在，會自動建立。\n"
            "\n"
            "您也可以使用 Tarvex 或 PKUNZIP 等一般 Zip 工具解壓縮此檔案。"},
        {39, "Zip 檔案已損毀、不完整，或在建立後遭到修改。如果此檔案是下載的，請重新下載。"},
        {41, "參數不分大小寫，可放在命令列的任何位置：\n"
            "\n"
            "/auto [資料夾]\t立即解壓縮至該資料夾或預設資料夾\n"
            "/noauto\t即使檔案會立即解壓縮，也等候使用者操作\n"
            "/silent\t不顯示任何視窗；發生錯誤時以結束代碼 2 結束\n"
            "/overwrite, /keep\t不提示即取代或保留現有檔案\n"
            "/password 文字\t密碼 (其他程式可能看得到)\n"
            "/log 檔案\t將已解壓縮與失敗的項目記錄到該檔案\n"
            "/language 代碼\t以該語言顯示文字：de、fr、ja……\n"
            "-info\t顯示資訊文字\n"
            "/?, /help\t顯示此文字\n"
            "-- 引數\t將其餘部分傳給解壓縮後執行的程式\n"
            "\n"
            "結束代碼：0 完成，1 已取消，2 錯誤，3 無法啟動程式；程式執行後為程式本身的代碼。"},
        {42, "此檔案使用 AES 加密，需要 Windows 7 或更新版本。"},
        {43, "此自解壓縮 Zip 檔案由\n"
            "Tarvex Self-Extractor 建立。\n"
            "\n"
            "它可以自行解壓縮其中的檔案，不需要其他程式。"},
        {45, "磁碟機 %s 不是有效的磁碟機，解壓縮已取消。"},
        {48, "解壓縮至資料夾："},
        {50, "此 Zip 包含超過 Windows 允許長度的檔案名稱。\n"
            "Tarvex Self-Extractor 無法處理\n"
            "此 Zip 檔案。"},
        {51, "此自解壓縮檔案"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "解壓縮至資料夾(&F):"},
        {kMainDialog, IDC_BROWSE, "瀏覽(&B)..."},
        {kMainDialog, IDC_OVERWRITE, "覆寫檔案時不提示(&O)"},
        {kMainDialog, kOkButton, "解壓縮(&U)"},
        {kMainDialog, IDC_RUNARCHIVER, "以 &Tarvex 開啟"},
        {kMainDialog, kCancelButton, "關閉(&C)"},
        {kMainDialog, IDC_ABOUT, "關於(&A)"},
        {kMainDialog, IDC_HELPBTN, "說明(&H)"},
        {kPasswordDialog, kTitle, "密碼"},
        {kPasswordDialog, IDC_PWPROMPT, "此自解壓縮 Zip 檔案受密碼保護。\n"
            "\n"
            "請輸入密碼(&P):"},
        {kPasswordDialog, kOkButton, "確定"},
        {kPasswordDialog, kCancelButton, "取消"},
        {kOverwriteDialog, kYesButton, "是(&Y)"},
        {kOverwriteDialog, IDC_YESTOALL, "全部皆是(&A)"},
        {kOverwriteDialog, kNoButton, "否(&N)"},
        {kOverwriteDialog, IDC_NOTOALL, "全部皆否(&O)"},
        {kOverwriteDialog, kCancelButton, "取消"},
    },
};
