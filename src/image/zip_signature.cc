// Assembling the record signatures from the letter P and the stored tails. The tails are
// read as volatile, so the compiler cannot fold a whole signature into the code; they
// sit with the read-only data, where GCC would not put a volatile object by itself.
#include "image/zip_signature.h"

char ZipSignature[kSignatureCount][5];

namespace {
__attribute__((section(".rdata$signature_tails"))) const volatile char SignatureTails[] =
    "\x4B\x07\x08\0\x4B\x30\x30\0\x4B\x05\x06\0\x4B\x01\x02\0\x4B\x03\x04\0\x4B\x06\x06\0\x4B\x06\x07";
}

void AssembleZipSignatures() {
  const volatile char* tail = SignatureTails;
  for (int kind = 0; kind < kSignatureCount; ++kind, tail += 4) {
    ZipSignature[kind][0] = 'P';
    for (int i = 0; i < 4; ++i) ZipSignature[kind][1 + i] = tail[i];
  }
}

bool MatchesSignature(const char* bytes, ZipSignatureKind kind) {
  for (int i = 0; i < 4; ++i)
    if (bytes[i] != ZipSignature[kind][i]) return false;
  return true;
}
