// The stub's dialogs, control by control in tab order. Positions and sizes are dialog
// units; every control is WS_CHILD | WS_VISIBLE (0x50000000) with extended style 0, and
// every dialog uses the 8-point "MS Sans Serif" through DS_SETFONT.
#include "dialog_template.h"
#include "image/dialog_controls.h"

namespace {
// WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK
const uint32_t kDialogStyle = 0x90C800C4;
// The same, centred on the screen by the system: DS_CENTER.
const uint32_t kCentredDialogStyle = kDialogStyle | 0x0800;
}  // namespace

const DialogDefinition MainDialogDefinition = {
    kDialogStyle, 94, 23, 230, 114, "", 8, "MS Sans Serif",
    {
        // id, class, style, x, y, cx, cy, text
        {IDC_INTRO, kStaticClass, 0x50020080, 6, 6, 162, 24, ""},
        {IDC_FOLDERLABEL, kStaticClass, 0x50020000, 6, 32, 74, 8, "Unzip to &folder: "},
        {IDC_FOLDER, kEditClass, 0x50810080, 6, 40, 108, 12, ""},
        {IDC_BROWSE, kButtonClass, 0x50010000, 118, 39, 50, 14, "&Browse..."},
        {IDC_OVERWRITE, kButtonClass, 0x50010003, 6, 56, 161, 10,
         "&Overwrite files without prompting"},
        {IDC_RUNAFTER, kButtonClass, 0x50010003, 6, 70, 166, 10, ""},
        {1, kButtonClass, 0x50010001, 174, 6, 50, 14, "&Unzip"},  // IDOK
        {IDC_RUNARCHIVER, kButtonClass, 0x50010000, 174, 24, 50, 14, "Run &Tarvex"},
        {2, kButtonClass, 0x50010000, 174, 42, 50, 14, "&Close"},  // IDCANCEL
        {IDC_ABOUT, kButtonClass, 0x50010000, 174, 60, 50, 14, "&About"},
        {IDC_HELPBTN, kButtonClass, 0x50010000, 174, 78, 50, 14, "&Help"},
        {IDC_RUNNAME, kStaticClass, 0x50020080, 17, 82, 153, 8, ""},
        {IDC_STATUS, kStaticClass, 0x50020081, 0, 101, 230, 8, ""},
        {IDC_METER, kMeterClass, 0x50800000, 6, 98, 218, 12, ""},
    },
};

const DialogDefinition PasswordDialogDefinition = {
    kDialogStyle, 71, 71, 186, 76, "Tarvex Self-Extractor - Password", 8, "MS Sans Serif",
    {
        {IDC_PWPROMPT, kStaticClass, 0x50020000, 6, 6, 174, 24,
         "This self-extracting Zip file is password protected.\n\n"
         "Please type the &password:"},
        {IDC_PASSWORD, kEditClass, 0x508100A0, 6, 38, 174, 12, ""},
        {1, kButtonClass, 0x50010001, 35, 56, 50, 14, "OK"},  // IDOK
        {2, kButtonClass, 0x50010000, 101, 56, 50, 14, "Cancel"},  // IDCANCEL
    },
};

// The overwrite question. Its text (a stored message with the path) is set when it opens;
// SS_NOPREFIX keeps an "&" of a path as it is. Enter answers Yes, Escape Cancel.
const DialogDefinition OverwriteDialogDefinition = {
    kCentredDialogStyle, 0, 0, 250, 76, "Tarvex Self-Extractor", 8, "MS Sans Serif",
    {
        {IDC_OWQUESTION, kStaticClass, 0x50020080, 6, 6, 238, 42, ""},
        {6, kButtonClass, 0x50010001, 5, 56, 44, 14, "&Yes"},  // IDYES
        {IDC_YESTOALL, kButtonClass, 0x50010000, 54, 56, 44, 14, "Yes to &all"},
        {7, kButtonClass, 0x50010000, 103, 56, 44, 14, "&No"},  // IDNO
        {IDC_NOTOALL, kButtonClass, 0x50010000, 152, 56, 44, 14, "N&o to all"},
        {2, kButtonClass, 0x50010000, 201, 56, 44, 14, "Cancel"},  // IDCANCEL
    },
};
