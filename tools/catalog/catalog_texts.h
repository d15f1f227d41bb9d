// The texts of the stored message catalogue, MessageId 0 to 51, in id order. Each is a
// plain ASCII byte string ("\n" a line feed); the generator stores them in this order,
// each followed by a zero byte, and refuses any byte the OEM character set would change.
#pragma once

struct CatalogText {
  int id;
  const char* text;
};

const int kCatalogTextCount = 52;  // MessageId 52 is the main dialog template

extern const CatalogText CatalogTexts[kCatalogTextCount];
