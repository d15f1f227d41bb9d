// The overwrite question on Windows: the chosen language's template, or the second one of
// the small dialogs' stored stream, in a block of the program's own. The dialog's answer is the id of the
// button pressed; Escape gives Cancel, and a dialog that cannot be made answers -1 (Cancel
// too).
#include "control/shown_text.h"
#include "control/startup_state.h"
#include "image/catalog_sizes.h"
#include "image/dialog_controls.h"
#include "image/message_catalog.h"
#include "platform/overwrite_question.h"
#include "ui/dialog_font.h"
#include "ui/small_dialogs.h"

namespace {
// The small dialogs' stream inflated; zero until the first question.
alignas(4) BYTE SmallDialogsBlock[kPasswordBlockSize];
UINT QuestionCodePage;

INT_PTR CALLBACK OverwriteDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetShownText(dialog, IDC_OWQUESTION, reinterpret_cast<LPCSTR>(lParam), QuestionCodePage);
    // The builder's caption (its product's name) replaces ours in the title.
    if (BoxCaption) SetShownText(dialog, 0, BoxCaption, OptionCodePage);
    // A path in an East Asian or Thai name needs the font that can show it.
    SendDialogFont(GetDlgItem(dialog, IDC_OWQUESTION));
    return TRUE;  // the focus goes to Yes, the first tab stop
  }
  if (message != WM_COMMAND) return FALSE;
  EndDialog(dialog, LOWORD(wParam));
  return TRUE;
}
}  // namespace

int AskOverwriteQuestion(HWND owner, LPCSTR question, UINT codePage) {
  QuestionCodePage = codePage;
  // The chosen language's template, else the stored English one, in the block, where it
  // lies on the 4-byte boundary a template needs.
  TakeSmallDialogTemplate(SmallDialogsBlock, MsgOverwriteTemplate, kOverwriteTemplateOffset);
  const BYTE* dialog = SmallDialogsBlock + kOverwriteTemplateOffset;
  return static_cast<int>(DialogBoxIndirectParamA(InstanceHandle, reinterpret_cast<LPCDLGTEMPLATEA>(dialog),
                                                  owner, OverwriteDialogProc, reinterpret_cast<LPARAM>(question)));
}
