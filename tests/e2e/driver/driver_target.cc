// A small Win32 program that exists only to test the Wine driver: it shows a message
// box or a little dialog as its command line asks, and proves that the driver's presses,
// texts, clicks and keys reached it through its exit code and a closing "Result" box.
// Usage: driver_target.exe [delay MS] (box KIND TEXT [CAPTION] | dialog | sleep MS)
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// Control ids of the dialog items built in RunDialog; scenarios name controls by these numbers
// (for example set-text 101 reaches the name edit), so changing one changes what those scenarios
// act on.
constexpr int kNameLabelId = 100;
constexpr int kNameEditId = 101;
constexpr int kRememberId = 102;
constexpr int kPadId = 103;
constexpr int kMoreId = 104;

// "\n" written on the command line stands for a line feed in a message box text.
std::wstring ExpandLineFeeds(const std::wstring& text) {
  // Example: the argument Line\none, with a backslash and n typed literally, becomes "Line", a
  // line feed, "one"; a backslash followed by anything else, or standing last, is kept as it is.
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'n') {
      out += L'\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// KIND is ICON[-BUTTONS][-def2], e.g. "error", "question-yesno", "warning-okcancel-def2".
UINT ParseBoxKind(const std::wstring& kind) {
  // Words between '-' signs are OR-ed into MB_OK, which is zero, so "error" alone gives an OK box;
  // unknown words are skipped, and an empty KIND yields one empty word and a plain OK box.
  // Example: "warning-okcancel-def2" gives MB_ICONWARNING | MB_OKCANCEL | MB_DEFBUTTON2.
  UINT flags = MB_OK;
  size_t start = 0;
  while (start <= kind.size()) {
    size_t end = kind.find(L'-', start);
    if (end == std::wstring::npos) end = kind.size();
    std::wstring word = kind.substr(start, end - start);
    if (word == L"error") flags |= MB_ICONERROR;
    else if (word == L"question") flags |= MB_ICONQUESTION;
    else if (word == L"warning") flags |= MB_ICONWARNING;
    else if (word == L"information") flags |= MB_ICONINFORMATION;
    else if (word == L"okcancel") flags |= MB_OKCANCEL;
    else if (word == L"yesno") flags |= MB_YESNO;
    else if (word == L"yesnocancel") flags |= MB_YESNOCANCEL;
    else if (word == L"retrycancel") flags |= MB_RETRYCANCEL;
    else if (word == L"def2") flags |= MB_DEFBUTTON2;
    // After the last word end equals kind.size(), so start passes the size and the loop stops.
    start = end + 1;
  }
  return flags;
}

std::wstring GetText(HWND window) {
  // Texts longer than 511 characters come back cut short.
  wchar_t buffer[512] = L"";
  GetWindowTextW(window, buffer, 512);
  return buffer;
}

void AppendPadEvent(HWND pad, const std::wstring& event) {
  std::wstring log = GetText(pad);
  // The initial "idle" is replaced by the first event, and later ones follow after a space:
  // "idle", then "down@12,7", then "down@12,7 up@12,7".
  SetWindowTextW(pad, (log == L"idle" ? event : log + L" " + event).c_str());
}

// The pad logs every mouse and key message it receives in its own window text.
LRESULT CALLBACK PadProc(HWND pad, UINT message, WPARAM wParam, LPARAM lParam) {
  wchar_t event[64];
  switch (message) {
    case WM_LBUTTONDOWN:
      // Taking focus on a press sends later keystrokes to the pad, so a click followed by key
      // reaches it.
      SetFocus(pad);
      // Coordinates are in pixels of the pad's client area.
      wsprintfW(event, L"down@%d,%d", LOWORD(lParam), HIWORD(lParam));
      AppendPadEvent(pad, event);
      return 0;
    case WM_LBUTTONUP:
      wsprintfW(event, L"up@%d,%d", LOWORD(lParam), HIWORD(lParam));
      AppendPadEvent(pad, event);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      // The virtual-key code in two hex digits, e.g. "keydown:41" for the A key.
      wsprintfW(event, L"%s:%02x", message == WM_KEYDOWN ? L"keydown" : L"keyup",
                static_cast<unsigned>(wParam));
      AppendPadEvent(pad, event);
      return 0;
    case WM_CHAR:
      wsprintfW(event, L"char:%c", static_cast<wchar_t>(wParam));
      AppendPadEvent(pad, event);
      return 0;
    case WM_GETDLGCODE:
      // Without this the dialog manager would use Tab, Enter, Escape and the arrows for navigation
      // and default buttons, and they would never be logged.
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
  }
  return DefWindowProcW(pad, message, wParam, lParam);
}

void RegisterPadClass() {
  WNDCLASSW padClass = {};
  padClass.lpfnWndProc = PadProc;
  padClass.hInstance = GetModuleHandleW(nullptr);
  padClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  padClass.lpszClassName = L"TargetPad";
  // Must run before the dialog is created, since the pad item names this class by its string.
  RegisterClassW(&padClass);
}

// An in-memory DLGTEMPLATE is a run of WORDs: the header, then each item DWORD-aligned.
void AppendWords(std::vector<WORD>* words, const void* data, size_t size) {
  // size is in bytes and is copied as whole WORDs.
  const WORD* source = static_cast<const WORD*>(data);
  words->insert(words->end(), source, source + size / sizeof(WORD));
}

void AppendString(std::vector<WORD>* words, const wchar_t* text) {
  while (*text) words->push_back(static_cast<WORD>(*text++));
  words->push_back(0);
}

void AppendDialogHeader(std::vector<WORD>* words, const wchar_t* caption, short width,
                        short height, int itemCount) {
  // DS_SETFONT is what makes the font size and face words after the caption part of the template;
  // without it they would be read as the start of the first item.
  DLGTEMPLATE header = {};
  header.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU |
                 WS_VISIBLE;
  // Must equal the number of AppendDialogItem calls that follow; RunDialog passes 7 for its seven
  // items.
  header.cdit = static_cast<WORD>(itemCount);
  header.cx = width;
  header.cy = height;
  AppendWords(words, &header, sizeof header);
  words->push_back(0);  // no menu
  words->push_back(0);  // the standard dialog class
  AppendString(words, caption);
  words->push_back(8);  // font size
  AppendString(words, L"MS Shell Dlg");
}

// Each item must begin on a DWORD boundary, hence padding the run to an even number of WORDs
// first; the class is given by name, so a registered class such as TargetPad works. Positions and
// sizes are in dialog units.
void AppendDialogItem(std::vector<WORD>* words, const wchar_t* className, const wchar_t* text,
                      int id, DWORD style, short x, short y, short width, short height) {
  while (words->size() % 2 != 0) words->push_back(0);
  DLGITEMTEMPLATE item = {};
  item.style = style | WS_CHILD | WS_VISIBLE;
  item.x = x;
  item.y = y;
  item.cx = width;
  item.cy = height;
  item.id = static_cast<WORD>(id);
  AppendWords(words, &item, sizeof item);
  AppendString(words, className);
  AppendString(words, text);
  words->push_back(0);  // no creation data
}

// Filled by DialogProc from the controls just before EndDialog, because the controls are destroyed
// once DialogBoxIndirectParamW returns.
struct DialogOutcome {
  int button = 0;
  std::wstring edit;
  bool remember = false;
  std::wstring pad;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // lParam is the DialogOutcome pointer given to DialogBoxIndirectParamW; it is kept in
    // DWLP_USER for the closing branch below.
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    return TRUE;
  }
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  int id = LOWORD(wParam);
  if (id == kMoreId) {
    // The box is owned by the dialog, which stays open beneath it, so a scenario sees a second
    // window above the first.
    MessageBoxW(dialog, L"More text", L"More", MB_OK | MB_ICONINFORMATION);
    return TRUE;
  }
  // Other clicks, such as on the check box, are left to the dialog manager; only OK and Cancel end
  // the dialog.
  if (id != IDOK && id != IDCANCEL) return FALSE;
  auto* outcome = reinterpret_cast<DialogOutcome*>(GetWindowLongPtrW(dialog, DWLP_USER));
  outcome->button = id;
  outcome->edit = GetText(GetDlgItem(dialog, kNameEditId));
  outcome->remember = IsDlgButtonChecked(dialog, kRememberId) == BST_CHECKED;
  outcome->pad = GetText(GetDlgItem(dialog, kPadId));
  EndDialog(dialog, id);
  return TRUE;
}

// Shows the dialog, then a "Result" box with what the dialog held when it closed.
int RunDialog() {
  RegisterPadClass();
  std::vector<WORD> form;
  AppendDialogHeader(&form, L"Target dialog", 200, 110, 7);
  AppendDialogItem(&form, L"STATIC", L"Name:", kNameLabelId, SS_LEFT, 7, 9, 30, 8);
  AppendDialogItem(&form, L"EDIT", L"start", kNameEditId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                   40, 7, 150, 12);
  AppendDialogItem(&form, L"BUTTON", L"Remember", kRememberId, BS_AUTOCHECKBOX | WS_TABSTOP, 7,
                   25, 80, 10);
  AppendDialogItem(&form, L"TargetPad", L"idle", kPadId, WS_BORDER | WS_TABSTOP, 7, 40, 186, 40);
  AppendDialogItem(&form, L"BUTTON", L"More...", kMoreId, BS_PUSHBUTTON | WS_TABSTOP, 7, 88, 50,
                   14);
  AppendDialogItem(&form, L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 89, 88, 50, 14);
  AppendDialogItem(&form, L"BUTTON", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 143, 88, 50,
                   14);

  DialogOutcome outcome;
  // Returns the id passed to EndDialog (1 for OK, 2 for Cancel); 0 or -1 means the dialog could
  // not be shown, reported as exit code 3.
  if (DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                              reinterpret_cast<const DLGTEMPLATE*>(form.data()), nullptr, DialogProc,
                              reinterpret_cast<LPARAM>(&outcome)) <= 0) {
    return 3;
  }
  std::wstring report = L"button=" + std::to_wstring(outcome.button) + L"\nedit=" +
                        outcome.edit + L"\nremember=" + (outcome.remember ? L"yes" : L"no") +
                        L"\npad=" + outcome.pad;
  MessageBoxW(nullptr, report.c_str(), L"Result", MB_OK);
  // OK thus exits with 101 and Cancel with 102.
  return 100 + outcome.button;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  // argv[0] is the program itself and is dropped.
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::wstring> args(argv + 1, argv + argc);
  LocalFree(argv);

  // "delay MS" may precede any mode and is removed before the mode is chosen, e.g. "delay 500
  // dialog" waits half a second, then shows the dialog.
  if (args.size() >= 2 && args[0] == L"delay") {
    Sleep(static_cast<DWORD>(_wtoi(args[1].c_str())));
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() >= 3 && args[0] == L"box") {
    std::wstring caption = args.size() >= 4 ? args[3] : L"Target";
    // The exit code is the button MessageBoxW reports, e.g. IDYES (6) or IDNO (7) for a yesno box.
    return MessageBoxW(nullptr, ExpandLineFeeds(args[2]).c_str(), caption.c_str(),
                       ParseBoxKind(args[1]));
  }
  if (args.size() == 1 && args[0] == L"dialog") return RunDialog();
  if (args.size() == 2 && args[0] == L"sleep") {
    Sleep(static_cast<DWORD>(_wtoi(args[1].c_str())));
    return 7;
  }
  // Any other command line shows nothing and ends with code 2.
  return 2;
}
