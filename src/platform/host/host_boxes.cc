// Records message boxes and answers them from the queue, the chooser or the first button.
// The overwrite question is one of them: a Yes/No/Cancel box whose answer may also be one
// of the stub's dialog's own, "Yes to all" or "No to all".
#include "platform/host/host_boxes.h"

#include "platform/overwrite_question.h"

#include <deque>

namespace {
std::vector<RecordedBox> recorded;
std::deque<int> answers;
BoxChooser chooser = nullptr;
}  // namespace

int FirstButton(UINT type) {
  switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

namespace {
std::string Utf8Of(LPCWSTR text) {
  char bytes[4096];
  if (!text || !WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr)) return "";
  return bytes;
}
}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxA(owner, Utf8Of(text).c_str(), caption ? Utf8Of(caption).c_str() : nullptr, type);
}

std::vector<RecordedBox>& RecordedBoxes() { return recorded; }
void QueueBoxAnswer(int answer) { answers.push_back(answer); }
void SetBoxChooser(BoxChooser newChooser) { chooser = newChooser; }

void ResetHostBoxes() {
  recorded.clear();
  answers.clear();
  chooser = nullptr;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  RecordedBox box{owner, caption ? caption : "Error", text ? text : "", type, 0};
  if (!answers.empty()) {
    box.answer = answers.front();
    answers.pop_front();
  } else {
    box.answer = chooser ? chooser(box) : FirstButton(type);
  }
  recorded.push_back(box);
  return box.answer;
}

// The caption is the stub's dialog's title; the question is recorded in UTF-8, as every
// box is.
int AskOverwriteQuestion(HWND owner, LPCSTR question, UINT codePage) {
  WCHAR wide[2048];
  if (!MultiByteToWideChar(codePage, 0, question, -1, wide, 2048)) wide[0] = 0;
  return MessageBoxA(owner, Utf8Of(wide).c_str(), "Tarvex Self-Extractor", MB_YESNOCANCEL);
}
