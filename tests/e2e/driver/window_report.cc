// Reads a window's visible child controls in z-order and turns them into report lines:
// text statics, edits, check boxes, push buttons (the default one marked) and, for any
// other class, its class name. Image and frame statics are decoration and left out.
#include "window_report.h"

#include "controls.h"
#include "text_codec.h"

namespace {

// kSkip controls give no line; kIcon controls give no line either and only feed the view's icon.
enum class ControlKind { kSkip, kIcon, kStatic, kEdit, kCheck, kButton, kOther };

// Image, frame, rectangle and other static types fall to the default and are left out of the
// report.
ControlKind ClassifyStatic(LONG style) {
  switch (style & SS_TYPEMASK) {
    case SS_ICON: return ControlKind::kIcon;
    case SS_LEFT: case SS_CENTER: case SS_RIGHT: case SS_SIMPLE: case SS_LEFTNOWORDWRAP:
    case SS_OWNERDRAW:
      return ControlKind::kStatic;
    default: return ControlKind::kSkip;
  }
}

// Radio buttons, group boxes and any other button type fall to kOther and are reported by class
// name.
ControlKind ClassifyButton(LONG style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
      return ControlKind::kCheck;
    case BS_PUSHBUTTON: case BS_DEFPUSHBUTTON: case BS_OWNERDRAW:
      return ControlKind::kButton;
    default: return ControlKind::kOther;
  }
}

// Class names are compared without case; any class other than these three is kOther.
ControlKind ClassifyControl(const std::wstring& className, LONG style) {
  if (lstrcmpiW(className.c_str(), L"Static") == 0) return ClassifyStatic(style);
  if (lstrcmpiW(className.c_str(), L"Edit") == 0) return ControlKind::kEdit;
  if (lstrcmpiW(className.c_str(), L"Button") == 0) return ClassifyButton(style);
  return ControlKind::kOther;
}

// The type bits must equal BS_DEFPUSHBUTTON, so a default button is told apart from a plain push
// button.
bool IsDefaultButton(LONG style) { return (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

std::string ReadCheckState(HWND control) {
  DWORD_PTR state = 0;
  // If the control does not answer, state stays 0 (BST_UNCHECKED) and the box reads as unchecked.
  SendBoundedMessage(control, BM_GETCHECK, 0, 0, &state);
  if (state == BST_CHECKED) return "checked";
  if (state == BST_INDETERMINATE) return "indeterminate";
  return "unchecked";
}

// Appends the control's report line, or records its icon; false if it did not answer.
bool DescribeControl(HWND control, WindowView* view) {
  // On failure the name stays empty, matches no class and is reported as kOther.
  wchar_t className[256] = L"";
  GetClassNameW(control, className, 256);
  LONG style = GetWindowLongW(control, GWL_STYLE);
  ControlKind kind = ClassifyControl(className, style);
  if (kind == ControlKind::kSkip) return true;
  if (kind == ControlKind::kIcon) {
    // Only the first SS_ICON static in z-order counts; later ones are ignored. The handle belongs
    // to the target process and is only compared, never drawn.
    if (view->hasIconStatic) return true;
    DWORD_PTR icon = 0;
    if (!SendBoundedMessage(control, STM_GETICON, 0, 0, &icon)) return false;
    view->hasIconStatic = true;
    view->icon = reinterpret_cast<HICON>(icon);
    return true;
  }
  std::string text;
  if (!ReadControlText(control, &text)) return false;
  // E.g. "  button 1 \"OK\" [default]", with " disabled" appended when the control is disabled.
  std::string line = "  ";
  std::string id = std::to_string(GetDlgCtrlID(control));
  switch (kind) {
    case ControlKind::kStatic: line += "static " + id + " " + QuoteText(text); break;
    case ControlKind::kEdit: line += "edit " + id + " " + QuoteText(text); break;
    case ControlKind::kCheck:
      line += "check " + id + " " + QuoteText(text) + " " + ReadCheckState(control);
      break;
    case ControlKind::kButton:
      line += "button " + id + " " + QuoteText(text) + (IsDefaultButton(style) ? " [default]" : "");
      break;
    default:
      line += "control " + id + " " + ConvertToUtf8(className) + " " + QuoteText(text);
  }
  if (!IsWindowEnabled(control)) line += " disabled";
  view->controlLines.push_back(line);
  return true;
}

}  // namespace

bool WindowView::operator==(const WindowView& other) const {
  // hasIconStatic is not compared; icon and controlLines still show a change in it.
  return caption == other.caption && ownerCaption == other.ownerCaption &&
         hasOwner == other.hasOwner && icon == other.icon && controlLines == other.controlLines;
}

bool ReadWindowView(HWND window, WindowView* view, std::string* error) {
  *view = WindowView();
  if (!IsWindow(window)) {
    *error = "the window has closed";
    return false;
  }
  view->caption = ReadCaption(window);
  HWND owner = GetWindow(window, GW_OWNER);
  view->hasOwner = owner != nullptr;
  if (owner != nullptr) view->ownerCaption = ReadCaption(owner);
  // Walks only direct children, topmost first; controls inside other children are not visited.
  for (HWND control = GetWindow(window, GW_CHILD); control != nullptr;
       control = GetWindow(control, GW_HWNDNEXT)) {
    // Hidden controls give no line and cannot supply the icon.
    if (!IsWindowVisible(control)) continue;
    if (!DescribeControl(control, view)) {
      *error = "control " + std::to_string(GetDlgCtrlID(control)) + " did not answer";
      return false;
    }
  }
  return true;
}

std::vector<std::string> FormatWindowReport(const WindowView& view, const std::string& iconName) {
  // E.g. window "Setup" owner=none icon=warning.
  std::string header = "window " + QuoteText(view.caption) + " owner=" +
                       (view.hasOwner ? QuoteText(view.ownerCaption) : std::string("none")) +
                       " icon=" + iconName;
  std::vector<std::string> lines = {header};
  lines.insert(lines.end(), view.controlLines.begin(), view.controlLines.end());
  return lines;
}
