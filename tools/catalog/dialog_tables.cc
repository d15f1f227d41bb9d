// The two dialogs of the stub, control by control in tab order. Positions and sizes are
// dialog units; every control is WS_CHILD | WS_VISIBLE (0x50000000) with extended style
// 0, and both dialogs use the 8-point "MS Sans Serif" through DS_SETFONT.
#include "dialog_template.h"

namespace {
// WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK
const uint32_t kDialogStyle = 0x90C800C4;
}  // namespace

const DialogDefinition MainDialogDefinition = {
    kDialogStyle, 94, 23, 230, 114, "", 8, "MS Sans Serif",
    {
        // id, class, style, x, y, cx, cy, text
        {101, kStaticClass, 0x50020080, 6, 6, 162, 24, ""},  // IDC_INTRO
        {105, kStaticClass, 0x50020000, 6, 32, 74, 8, "Unzip to &folder: "},  // IDC_FOLDERLABEL
        {106, kEditClass, 0x50810080, 6, 40, 108, 12, ""},  // IDC_FOLDER
        {115, kButtonClass, 0x50010000, 118, 39, 50, 14, "&Browse..."},  // IDC_BROWSE
        {102, kButtonClass, 0x50010003, 6, 56, 161, 10,
         "&Overwrite files without prompting"},  // IDC_OVERWRITE
        {111, kButtonClass, 0x50010003, 6, 70, 166, 10, ""},  // IDC_RUNAFTER
        {1, kButtonClass, 0x50010001, 174, 6, 50, 14, "&Unzip"},  // IDOK
        {113, kButtonClass, 0x50010000, 174, 24, 50, 14, "Run &Tarvex"},  // IDC_RUNARCHIVER
        {2, kButtonClass, 0x50010000, 174, 42, 50, 14, "&Close"},  // IDCANCEL
        {112, kButtonClass, 0x50010000, 174, 60, 50, 14, "&About"},  // IDC_ABOUT
        {104, kButtonClass, 0x50010000, 174, 78, 50, 14, "&Help"},  // IDC_HELPBTN
        {103, kStaticClass, 0x50020080, 17, 82, 153, 8, ""},  // IDC_RUNNAME
        {109, kStaticClass, 0x50020081, 0, 101, 230, 8, ""},  // IDC_STATUS
        {201, kMeterClass, 0x50800000, 6, 98, 218, 12, ""},  // IDC_METER
    },
};

const DialogDefinition PasswordDialogDefinition = {
    kDialogStyle, 71, 71, 186, 76, "Tarvex Self-Extractor - Password", 8, "MS Sans Serif",
    {
        {401, kStaticClass, 0x50020000, 6, 6, 174, 24,
         "This self-extracting Zip file is password protected.\n\n"
         "Please type the &password:"},  // IDC_PWPROMPT
        {402, kEditClass, 0x508100A0, 6, 38, 174, 12, ""},  // IDC_PASSWORD
        {1, kButtonClass, 0x50010001, 35, 56, 50, 14, "OK"},  // IDOK
        {2, kButtonClass, 0x50010000, 101, 56, 50, 14, "Cancel"},  // IDCANCEL
    },
};
