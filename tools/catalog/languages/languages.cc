// The languages the builder can store, English (the stub's own catalogue) first. A new
// language is a table of its own in this folder and one line here.
#include "language_table.h"

extern const LanguageTable EnglishTable;
extern const LanguageTable GermanTable;
extern const LanguageTable FrenchTable;
extern const LanguageTable SpanishTable;
extern const LanguageTable ItalianTable;
extern const LanguageTable BrazilianPortugueseTable;
extern const LanguageTable DutchTable;
extern const LanguageTable PolishTable;
extern const LanguageTable RussianTable;
extern const LanguageTable UkrainianTable;
extern const LanguageTable TurkishTable;
extern const LanguageTable JapaneseTable;
extern const LanguageTable SimplifiedChineseTable;
extern const LanguageTable TraditionalChineseTable;
extern const LanguageTable KoreanTable;

// English keeps every text and label of the built-in catalogue.
extern const LanguageTable EnglishTable = {"en", 0x0409, "English", 0, {}, {}};

const std::vector<const LanguageTable*>& LanguageTables() {
  static const std::vector<const LanguageTable*> tables = {
      &EnglishTable,
      &GermanTable,
      &FrenchTable,
      &SpanishTable,
      &ItalianTable,
      &BrazilianPortugueseTable,
      &DutchTable,
      &PolishTable,
      &RussianTable,
      &UkrainianTable,
      &TurkishTable,
      &JapaneseTable,
      &SimplifiedChineseTable,
      &TraditionalChineseTable,
      &KoreanTable,
  };
  return tables;
}
