// Decoding entry data in the compression methods the stub does not decode (bzip2, LZMA,
// XZ, Zstandard, PPMd) through libarchive's ZIP reader; this is the only file that sees
// libarchive. Output is taken in chunks and never runs more than one byte past the size
// the entry records.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// ZIP compression methods (APPNOTE 4.4.5) that only a rewrite can make extractable.
const uint16_t kMethodBzip2 = 12;
const uint16_t kMethodLzma = 14;
const uint16_t kMethodZstandard = 93;
const uint16_t kMethodXz = 95;
const uint16_t kMethodPpmd = 98;

// What a refusal of another method says is taken.
const char kMethodsTaken[] =
    "the self-extractor decodes stored and Deflate entries, and the builder recompresses bzip2, LZMA, XZ, "
    "Zstandard and PPMd entries to Deflate";

// Whether DecodeMethodData decodes the method.
bool IsDecodedByRewrite(uint16_t method);

// "12 (bzip2)", "9 (Deflate64)", "77": the method's number and, when it has one, its name.
std::string MethodNumberAndName(uint16_t method);

// The method's name alone ("bzip2"), or its number when it has no name.
std::string MethodName(uint16_t method);

// Decodes an entry's compressed data, already decrypted, in a method IsDecodedByRewrite
// takes. flags are the entry's general-purpose flags (bits 1 and 2 carry the method's
// options: LZMA's end marker). *decoded gets the output up to recordedSize + 1 bytes, so
// that data expanding past its recorded size shows and is cut there. False with the
// decoder's reason when the data is damaged.
bool DecodeMethodData(uint16_t method, uint16_t flags, const uint8_t* data, size_t size, uint64_t recordedSize,
                      std::vector<uint8_t>* decoded, std::string* error);
