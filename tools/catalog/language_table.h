// One language's catalogue as its translator writes it: the texts by MessageId and the
// dialogs' texts by control. What a table leaves out is taken from English at build
// time, so a text added to the English table is shown in English until it is translated.
#pragma once

#include <stdint.h>

#include <vector>

struct TranslatedText {
  int id;            // MessageId
  const char* text;  // UTF-8, with the English text's "%" conversions in the same order
};

enum DialogKind { kMainDialog, kPasswordDialog, kOverwriteDialog };

// What a table names besides the controls of image/dialog_controls.h: the dialog's title,
// and the buttons that keep Windows' own ids.
const int kTitle = 0;
const int kOkButton = 1;
const int kCancelButton = 2;
const int kYesButton = 6;
const int kNoButton = 7;

struct TranslatedControl {
  DialogKind dialog;
  int controlId;     // 0 for the dialog's title
  const char* text;  // UTF-8
};

struct LanguageTable {
  const char* code;     // the name the builder's --language and the stub's /language take
  uint16_t languageId;  // the Windows language id it is chosen for (primary language alone as a fallback)
  const char* name;     // in the language itself, for `info`
  // Dialog units added to the button column of the main dialog and to each button of
  // the password dialog, where the language's labels are longer than English ones.
  int16_t extraWidth;
  std::vector<TranslatedText> texts;
  std::vector<TranslatedControl> controls;
};

// Every language, English first; the order of `info` and of the default --language list.
const std::vector<const LanguageTable*>& LanguageTables();
