// Japanese texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

namespace {
// kTitle stands for control id 0. It is used only in the password dialog row that carries that
// dialog's word for password. The unnamed namespace gives these five constants internal linkage,
// so they cannot clash at link time with same-named constants in other language files.
const int kTitle = 0;
// The values 1, 2, 6 and 7 are the standard Win32 dialog ids for OK, Cancel, Yes and No. Rows
// keyed by them address the stock buttons of a dialog, while the other language files key the same
// rows by kOkButton, kCancelButton, kYesButton and kNoButton.
const int IDOK = 1;
// IDCANCEL appears in all three dialogs. Rows are told apart by the dialog field, so each dialog
// can carry the same Cancel text, as the password and overwrite rows do here with キャンセル.
const int IDCANCEL = 2;
// IDYES and IDNO are used only in the overwrite dialog rows, next to IDC_YESTOALL and IDC_NOTOALL.
const int IDYES = 6;
const int IDNO = 7;
}  // namespace

// A const object at namespace scope has internal linkage unless it is declared extern, and
// languages.cc names JapaneseTable in LanguageTables. 0x0411 is the Windows LANGID for Japanese:
// the low ten bits, 0x11, give the language and the bits above give sublanguage 1. Messages are
// {MessageId, text} pairs in ascending id order, and adjacent literals join into one text. Labels
// are {dialog, control, text}, with each control once per dialog. Each access-key letter goes in
// parentheses after the Japanese word, as in 参照(&B)..., because the label itself has no Latin
// letter to mark.
extern const LanguageTable JapaneseTable = {
    "ja", 0x0411, "日本語", 10,
    {
        {0, "この自己解凍ファイルは不完全です。\n"
            "ファイルを作成し直してから、もう一度お試しください。"},
        {1, "ディスク %d をドライブ %s に挿入してください。"},
        {4, "ドライブのディスクが見つからないか、\n"
            "ボリューム ラベルが正しくありません。\n"
            "ディスク番号 %d を挿入してください。"},
        {5, "パスワードが指定されていません"},
        {6, "パスワードが正しくありません"},
        {8, "セットアップ"},
        {10, "この 32 ビットの自己解凍 Zip ファイルには Windows 95、98 または NT が必要です"},
        {11, "解凍を中止しますか?"},
        {13, "解凍を中止しました"},
        {14, "エラー %d: コマンド %s を実行できませんでした"},
        {16, "ファイル %s は既に存在します。上書きしますか?"},
        {17, "フォルダーが指定されていません。"},
        {21, "%d 個のファイルを解凍しました"},
        {22, "[解凍] を押すと、%s のすべてのファイルを指定のフォルダーに解凍します。"},
        {26, "ファイル %s は暗号化後に変更されています。認証コードが一致しません。このファイルは解凍されませんでした。"},
        {27, "Tarvex がシステムに見つかりません。\n"
            "\n"
            "Tarvex は Windows 用の Zip アーカイバーです。Zip "
            "ファイルの作成、内容の表示、解凍ができます。普段ソフトウェアを入手している場所からインストールしてください。インストール後は、[Tarvex で開く] "
            "でこのファイルを開けます。"},
        {28, "出力ファイルを作成できません: %s"},
        {29, "サポートされていない圧縮方式です"},
        {30, "Zip が破損しています: ファイル %s: CRC が正しくありません %08lx (正しくは %08lx)。転送エラーの可能性があります。"},
        {31, "Zip ヘッダーが無効です。転送エラーの可能性があります。"},
        {32, "\"%s\" を作成できませんでした。解凍を中止しました。"},
        {33, "コマンド ラインで指定したフォルダー名に誤りがあります。"},
        {34, "%s を解凍しています"},
        {35, "%s への書き込み中にエラーが発生しました。ディスクがいっぱいの可能性があります。"},
        {36, "%s の読み取り中にエラーが発生しました。ディスクの不良または転送エラーの可能性があります。"},
        {37, "ファイルの入出力エラーです。転送エラーの可能性があります。"},
        {38, "%s のすべてのファイルを解凍するには、[解凍] ボタンを押してください。ファイルは [解凍先フォルダー] "
            "欄に指定したフォルダーに解凍されます。フォルダーが存在しない場合は作成されます。\n"
            "\n"
            "このファイルは、Tarvex や PKUNZIP などの一般的な Zip ユーティリティでも解凍できます。"},
        {39, "Zip ファイルが破損しているか、途中で切れているか、作成後に変更されています。ダウンロードしたファイルの場合は、もう一度ダウンロードしてください。"},
        {41, "スイッチ (大文字と小文字は区別せず、コマンド ラインのどこにでも指定できます):\n"
            "\n"
            "/auto [フォルダー]\tすぐに解凍します (フォルダーまたは既定のフォルダーへ)\n"
            "/noauto\tすぐに解凍するファイルでもユーザーの操作を待ちます\n"
            "/silent\tウィンドウを一切表示しません。エラー時の終了コードは 2\n"
            "/overwrite, /keep\t既存のファイルを確認せずに置き換える/残す\n"
            "/password テキスト\tパスワード (他のプログラムから見える場合があります)\n"
            "/log ファイル\t解凍したものと失敗したものをファイルに記録します\n"
            "/language コード\tその言語でテキストを表示します: de, fr, ja, ...\n"
            "-info\t情報テキストを表示します\n"
            "/?, /help\tこのテキストを表示します\n"
            "-- 引数\t以降を解凍後に実行するプログラムに渡します\n"
            "\n"
            "終了コード: 0 完了、1 キャンセル、2 エラー、3 プログラムを起動できなかった。プログラムが実行された後はプログラム自身のコード。"},
        {42, "このファイルは AES で暗号化されているため、Windows 7 以降が必要です。"},
        {43, "この自己解凍 Zip ファイルは\n"
            "Tarvex Self-Extractor で作成されました。\n"
            "\n"
            "ファイルを自分で解凍するため、ほかのプログラムは必要ありません。"},
        {45, "ドライブ %s は有効なドライブではありません。解凍を中止しました。"},
        {48, "解凍先フォルダー:"},
        {50, "この Zip には Windows で使用できる長さを超える\n"
            "ファイル名が含まれています。Tarvex Self-Extractor では\n"
            "この Zip ファイルを処理できません。"},
        {51, "この自己解凍ファイル"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "解凍先フォルダー(&F):"},
        {kMainDialog, IDC_BROWSE, "参照(&B)..."},
        {kMainDialog, IDC_OVERWRITE, "確認せずにファイルを上書きする(&O)"},
        {kMainDialog, IDOK, "解凍(&U)"},
        {kMainDialog, IDC_RUNARCHIVER, "Tarvex で開く(&T)"},
        {kMainDialog, IDCANCEL, "閉じる(&C)"},
        {kMainDialog, IDC_ABOUT, "情報(&A)"},
        {kMainDialog, IDC_HELPBTN, "ヘルプ(&H)"},
        {kPasswordDialog, kTitle, "パスワード"},
        {kPasswordDialog, IDC_PWPROMPT, "このファイルはパスワードで保護されています。\n"
            "\n"
            "パスワードを入力してください(&P):"},
        {kPasswordDialog, IDOK, "OK"},
        {kPasswordDialog, IDCANCEL, "キャンセル"},
        {kOverwriteDialog, IDYES, "はい(&Y)"},
        {kOverwriteDialog, IDC_YESTOALL, "すべて(&A)"},
        {kOverwriteDialog, IDNO, "いいえ(&N)"},
        {kOverwriteDialog, IDC_NOTOALL, "なし(&O)"},
        {kOverwriteDialog, IDCANCEL, "キャンセル"},
    },
};
