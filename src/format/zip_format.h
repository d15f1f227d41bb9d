// ZIP facts shared by the self-extractor and the builder: record signatures, record sizes
// and the general-purpose flags. The stub never compares against the signature values as
// written here (the constant would put the signature's bytes into its image, where a
// search for an end record could find them); it keeps its byte forms in image/zip_signature.
#ifndef TARVEX_FORMAT_ZIP_FORMAT_H
#define TARVEX_FORMAT_ZIP_FORMAT_H

#include <stdint.h>

// Record signatures (little-endian "PK" and two bytes).
const uint32_t kLocalHeaderSignature = 0x04034B50;
const uint32_t kCentralHeaderSignature = 0x02014B50;
const uint32_t kEndRecordSignature = 0x06054B50;
const uint32_t kZip64EndRecordSignature = 0x06064B50;
const uint32_t kZip64LocatorSignature = 0x07064B50;
const uint32_t kDescriptorSignature = 0x08074B50;  // also the spanned set's marker

// Record sizes, signature included, without the variable fields after them.
const uint32_t kLocalHeaderSize = 30;
const uint32_t kCentralHeaderSize = 46;
const uint32_t kEndRecordSize = 22;
const uint32_t kZip64LocatorSize = 20;
const uint32_t kZip64EndRecordSize = 56;  // without its extensible data
const uint32_t kDescriptorSize = 16;  // signature, CRC-32, compressed and uncompressed size

// The first four bytes of a spanned or split set (the descriptor's signature), and the mark
// a writer leaves in front of an archive it began as a spanned set that fitted on one disk.
const uint32_t kSpanMarker = kDescriptorSignature;
const uint32_t kSpanNotNeededMarker = 0x30304B50;  // "PK00"

// Extra field blocks: a Zip64 block, and a name in UTF-8 with the CRC-32 of the header's name.
const uint16_t kZip64ExtraId = 0x0001;
const uint16_t kUnicodePathExtraId = 0x7075;

// AES entries (method 99): an extra block 0x9901 of 7 bytes (version 1 or 2, vendor "AE",
// strength 1..3 for 128/192/256-bit keys, the real method). The data is a salt of half
// the key's length, a 2-byte password check value, the encrypted data, and the first 10
// bytes of an HMAC-SHA1 over the encrypted data. Version 1 (AE-1) keeps the CRC; version
// 2 (AE-2) stores 0 for it, and the authentication code alone checks the data.
const uint16_t kAesExtraId = 0x9901;
const uint16_t kAesExtraSize = 7;
const uint16_t kAesVersionCrc = 1;     // AE-1
const uint16_t kAesVersionNoCrc = 2;   // AE-2
const uint32_t kAesCheckSize = 2;
const uint32_t kAesMacSize = 10;
const uint32_t kAesIterations = 1000;  // PBKDF2-HMAC-SHA1

// General-purpose flags.
const uint16_t kFlagEncrypted = 0x0001;
const uint16_t kFlagDescriptor = 0x0008;
const uint16_t kFlagStrongEncryption = 0x0040;
const uint16_t kFlagUtf8 = 0x0800;

// Compression methods.
const uint16_t kMethodStored = 0;
const uint16_t kMethodDeflated = 8;
const uint16_t kMethodAes = 99;  // the real method is in the AES extra field

#endif  // TARVEX_FORMAT_ZIP_FORMAT_H
