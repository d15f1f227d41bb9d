// The seven ZIP record signatures. The program stores only their three-byte tails and
// puts each together at start-up, so its file never holds a complete signature and
// tools that scan for archives do not mistake the stub for one.
#pragma once

enum ZipSignatureKind {
  SignatureDescriptor = 0,  // 50 4B 07 08: data descriptor, or split marker
  SignatureSpanMarker,      // 50 4B 30 30: temporary spanning marker
  SignatureEndRecord,       // 50 4B 05 06: end of central directory
  SignatureCentral,         // 50 4B 01 02: central directory record
  SignatureLocal,           // 50 4B 03 04: local file header
  SignatureZip64End,        // 50 4B 06 06: Zip64 end of central directory
  SignatureZip64Locator,    // 50 4B 06 07: Zip64 end of central directory locator
  kSignatureCount
};

// Each a 5-byte buffer: "P", the tail, a NUL; filled by AssembleZipSignatures at start-up.
extern char ZipSignature[kSignatureCount][5];

void AssembleZipSignatures();
bool MatchesSignature(const char* bytes, ZipSignatureKind kind);
