// Simplified Chinese texts and dialog labels of the self-extractor, by MessageId and by control.
// Whatever is left out keeps its English text; the generator refuses a shown text left out.
#include "image/dialog_controls.h"
#include "language_table.h"

// Defines the Simplified Chinese table: a tag, a number and the language's own name, then message
// texts keyed by id and labels keyed by dialog and control. `extern` gives this namespace-scope
// const object external linkage, which it would otherwise lack, so other files can reach it by
// name. Each text's % placeholders must keep the order and types the caller passes; for example,
// id 30 takes a string, then two unsigned longs printed as eight zero-padded hex digits. In labels
// the letter after & is the control's Alt access key. In id 41, a tab separates each switch from
// its description.
extern const LanguageTable SimplifiedChineseTable = {
    "zh-Hans", 0x0804, "简体中文", 6,
    {
        {0, "此自解压文件不完整；\n"
            "请重新创建该文件后再试。"},
        {1, "请将磁盘 %d 插入驱动器 %s。"},
        {4, "驱动器中的磁盘似乎不存在\n"
            "或卷标不正确。\n"
            "请插入第 %d 号磁盘。"},
        {5, "未指定密码"},
        {6, "指定的密码不正确"},
        {8, "安装"},
        {10, "此 32 位自解压 Zip 文件需要 Windows 95、98 或 NT"},
        {11, "要中止解压吗?"},
        {13, "解压已中止"},
        {14, "错误 %d：无法运行命令 %s"},
        {16, "文件 %s 已存在。要覆盖吗?"},
        {17, "未指定文件夹。"},
        {21, "已成功解压 %d 个文件"},
        {22, "要将 %s 中的所有文件解压到指定的文件夹，请单击“解压”按钮。"},
        {26, "文件 %s 在加密后被更改：其身份验证码不匹配。未解压该文件。"},
        {27, "在系统中找不到 Tarvex。\n"
            "\n"
            "Tarvex 是一款 Windows 下的 Zip 压缩工具：它可以创建 Zip 文件、显示其中的内容并将其解压。请从您通常获取软件的地方安装它；安装后，“用 "
            "Tarvex 打开”会在其中打开此文件。"},
        {28, "无法创建输出文件：%s"},
        {29, "不支持的压缩方法"},
        {30, "Zip 已损坏：文件 %s：CRC 错误 %08lx (应为 %08lx)。可能的原因：传输错误。"},
        {31, "Zip 文件头无效。可能的原因：传输错误。"},
        {32, "无法创建“%s”，解压已取消。"},
        {33, "命令行中指定的文件夹名称有误。"},
        {34, "正在解压 %s"},
        {35, "写入 %s 时出错。可能的原因：磁盘已满。"},
        {36, "读取 %s 时出错。可能的原因：磁盘损坏或传输错误。"},
        {37, "文件输入/输出错误。可能的原因：传输错误。"},
        {38, "要解压 %s 中的所有文件，请单击“解压”按钮。文件将解压到“解压到文件夹”框中指定的文件夹。如果该文件夹不存在，将会创建它。\n"
            "\n"
            "您也可以使用 Tarvex 或 PKUNZIP 等常见的 Zip 工具解压此文件。"},
        {39, "Zip 文件已损坏、不完整，或在创建后被修改过。如果此文件是下载的，请重新下载。"},
        {41, "开关不区分大小写，可放在命令行的任意位置：\n"
            "\n"
            "/auto [文件夹]\t立即解压到该文件夹或默认文件夹\n"
            "/noauto\t即使文件会立即解压，也等待用户操作\n"
            "/silent\t不显示任何窗口；出错时以退出代码 2 结束\n"
            "/overwrite, /keep\t不提示即替换或保留现有文件\n"
            "/password 文本\t密码 (其他程序可能看到它)\n"
            "/log 文件\t将已解压的内容和失败的内容记录到该文件\n"
            "/language 代码\t以该语言显示文本：de、fr、ja……\n"
            "-info\t显示信息文本\n"
            "/?, /help\t显示此文本\n"
            "-- 参数\t将其余部分传给解压后运行的程序\n"
            "\n"
            "退出代码：0 完成，1 已取消，2 错误，3 无法启动程序；程序运行后为程序自身的代码。"},
        {42, "此文件使用 AES 加密，需要 Windows 7 或更高版本。"},
        {43, "此自解压 Zip 文件由\n"
            "Tarvex Self-Extractor 创建。\n"
            "\n"
            "它可以自行解压其中的文件，无需其他程序。"},
        {45, "驱动器 %s 不是有效的驱动器，解压已取消。"},
        {48, "解压到文件夹："},
        {50, "此 Zip 中包含超出 Windows 允许长度的文件名。\n"
            "Tarvex Self-Extractor 无法处理\n"
            "此 Zip 文件。"},
        {51, "此自解压文件"},
    },
    {
        {kMainDialog, IDC_FOLDERLABEL, "解压到文件夹(&F):"},
        {kMainDialog, IDC_BROWSE, "浏览(&B)..."},
        {kMainDialog, IDC_OVERWRITE, "覆盖文件时不提示(&O)"},
        {kMainDialog, kOkButton, "解压(&U)"},
        {kMainDialog, IDC_RUNARCHIVER, "用 &Tarvex 打开"},
        {kMainDialog, kCancelButton, "关闭(&C)"},
        {kMainDialog, IDC_ABOUT, "关于(&A)"},
        {kMainDialog, IDC_HELPBTN, "帮助(&H)"},
        {kPasswordDialog, kTitle, "密码"},
        {kPasswordDialog, IDC_PWPROMPT, "此自解压 Zip 文件受密码保护。\n"
            "\n"
            "请输入密码(&P):"},
        {kPasswordDialog, kOkButton, "确定"},
        {kPasswordDialog, kCancelButton, "取消"},
        {kOverwriteDialog, kYesButton, "是(&Y)"},
        {kOverwriteDialog, IDC_YESTOALL, "全部是(&A)"},
        {kOverwriteDialog, kNoButton, "否(&N)"},
        {kOverwriteDialog, IDC_NOTOALL, "全部否(&O)"},
        {kOverwriteDialog, kCancelButton, "取消"},
    },
};
