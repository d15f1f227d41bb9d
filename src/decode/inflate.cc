// Deflate decoding, top-down like the format: bit input, window output, stored blocks,
// symbol decoding (a careful loop that follows the bit input to the letter, and a fast
// loop for long runs with plenty of input and window room; the host has a wider one of its
// own), fixed and dynamic blocks,
// the stream, and the memory-mode ends. Input bytes are consumed exactly as the careful
// loop alone would.
#include "decode/inflate.h"

#include <stddef.h>

#include "decode/decode_io.h"
#include "decode/huffman.h"

InflaterRecord Inflater;
uint8_t* SlideWindow;
DecodeIoRecord DecodeIo;
const uint8_t* InputCursor;
int32_t InputCount;
#ifndef _WIN32
bool WideFastLoop = true;
#endif

static_assert(kTableOverSubscribed == kInflateBadBlock, "an over-subscribed code is a bad block");
static_assert(kTableIncomplete == kInflateBadData, "an incomplete dynamic code is bad data");
static_assert(kTableNoMemory == kInflateNoMemory, "a table without memory ends the decode as such");

// RFC 1951, 3.2.5: base lengths of codes 257..285; 286 and 287 have no length.
const uint16_t LengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27, 31,
                                 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0,  0};
// RFC 1951, 3.2.5: extra bits of codes 257..285; InvalidCode for 286 and 287.
const uint16_t LengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,  2,
                                  3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 99, 99};
// RFC 1951, 3.2.5: base distances of distance codes 0..29.
const uint16_t DistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                   33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
// RFC 1951, 3.2.5: extra bits of distance codes 0..29.
const uint16_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// RFC 1951, 3.2.7: the order in which the code-length code lengths are sent.
const uint16_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
// BitMask[n] = 2^n - 1.
const uint16_t BitMask[17] = {0,   1,    3,    7,    15,   31,    63,    127,  255,
                              511, 1023, 2047, 4095, 8191, 16383, 32767, 65535};

namespace {
const uint32_t kMaxMatch = 258;
const uint32_t kFixedLiteralBits = 7;
const uint32_t kFixedDistanceBits = 5;
// A valid stream fetches at most a byte or two past its end (the look-ahead of its last
// code); beyond this many the input has run out and the stream is bad data.
const uint16_t kFetchesPastEndAllowed = 4;

// ---------------------------------------------------------------------------------------
// Bit input. Format note: Deflate packs fields least significant bit first, so the next
// bit of the stream is always bit 0 of bitBuffer. Nothing is fetched before it is needed.

void Need(uint32_t n) {
  while (Inflater.bitCount < n) {
    if (NextByte(&Inflater.byteReceiver) == 0) ++Inflater.fetchesPastEnd;
    Inflater.bitBuffer |= static_cast<uint32_t>(Inflater.byteReceiver) << Inflater.bitCount;
    Inflater.bitCount = static_cast<uint16_t>(Inflater.bitCount + 8);
  }
}

inline void DropBits(uint32_t n) {
  Inflater.bitBuffer >>= n;
  Inflater.bitCount = static_cast<uint16_t>(Inflater.bitCount - n);
}

uint32_t TakeBits(uint32_t n) {
  Need(n);
  uint32_t value = Inflater.bitBuffer & BitMask[n];
  DropBits(n);
  return value;
}

// Past the end of the input every fetch repeats the last byte; a damaged entry must not
// be decoded without end from those bits.
inline bool InputRanOut() { return Inflater.fetchesPastEnd > kFetchesPastEndAllowed; }

// ---------------------------------------------------------------------------------------
// Window output. Format note: a distance reaches up to 32 KiB back, also into what the
// window held before its last flush or before this stream. SlideWindow holds two windows
// in a row: the window as it was when the current one began (the history), then the
// current one, which output fills from its start. Every source of a copy then lies
// straight behind its destination, whatever the distance, and the bytes after the output
// so far are free until the output reaches them: the fast loop copies in whole words and
// may write past a match's end. A full window is handed on and becomes the history; at
// the stream's end the output so far is laid over the history, which is then the window
// as a single circular 32 KiB window would hold it.

// Where the next byte of output goes.
inline uint8_t* OutputPosition() { return SlideWindow + kWindowSize + Inflater.windowPos; }

// Hands the first n bytes of the current window to the output side.
int TakeWindow(uint32_t n) {
  return DecodeIo.takeOutput(SlideWindow + kWindowSize, n) ? kInflateBadData : kInflateOk;
}

int FlushFullWindow() {
  Inflater.windowPos = 0;
  __builtin_memcpy(SlideWindow, SlideWindow + kWindowSize, kWindowSize);
  return TakeWindow(kWindowSize);
}

inline int PutByte(uint32_t byte) {
  *OutputPosition() = static_cast<uint8_t>(byte);
  if (++Inflater.windowPos == kWindowSize) return FlushFullWindow();
  return kInflateOk;
}

// Copies length bytes from distance back, byte by byte: a distance shorter than the length
// repeats the last distance bytes. Each chunk stops at the window's end, where the window
// is flushed. Only the careful loop copies here, near the ends of the input and the window.
int CopyMatch(uint32_t distance, uint32_t length) {
  while (length > 0) {
    uint32_t chunk = kWindowSize - Inflater.windowPos;
    if (chunk > length) chunk = length;
    length -= chunk;
    uint8_t* to = OutputPosition();
    const uint8_t* from = to - distance;
    for (uint32_t i = 0; i < chunk; ++i) to[i] = from[i];
    Inflater.windowPos = static_cast<uint16_t>(Inflater.windowPos + chunk);
    if (Inflater.windowPos == kWindowSize && FlushFullWindow()) return kInflateBadData;
  }
  return kInflateOk;
}

// Lays the current window's output over the history, as the stream ends.
void CloseWindow() { __builtin_memcpy(SlideWindow, SlideWindow + kWindowSize, Inflater.windowPos); }

// ---------------------------------------------------------------------------------------
// Stored blocks.

int InflateStored() {
  DropBits(Inflater.bitCount & 7);
  uint32_t length = TakeBits(16);
  // Format note: LEN is followed by its ones' complement NLEN.
  Need(16);
  if (length != (~Inflater.bitBuffer & 0xFFFF)) return kInflateBadData;
  DropBits(16);
  while (length > 0) {
    if (InputRanOut()) return kInflateBadData;
    if (Inflater.bitCount == 0 && InputCount > 0) {
      // Whole bytes straight from the input, as far as the window has room: the same
      // bytes taken as the bit input would take them one at a time (bench/inflate_bench,
      // stored data: 11x byte by byte).
      uint32_t n = static_cast<uint32_t>(InputCount);
      if (n > length) n = length;
      if (n > kWindowSize - Inflater.windowPos) n = kWindowSize - Inflater.windowPos;
      __builtin_memcpy(OutputPosition(), InputCursor, n);
      Inflater.byteReceiver = InputCursor[n - 1];
      InputCursor += n;
      InputCount -= static_cast<int32_t>(n);
      length -= n;
      Inflater.windowPos = static_cast<uint16_t>(Inflater.windowPos + n);
      if (Inflater.windowPos == kWindowSize && FlushFullWindow()) return kInflateBadData;
      continue;
    }
    if (PutByte(TakeBits(8))) return kInflateBadData;
    --length;
  }
  return kInflateOk;
}

// ---------------------------------------------------------------------------------------
// Symbols, the careful loop: one code at a time through Need and DropBits.

// The entry for the next code, through its sub-tables; null for a code no symbol owns.
const HuffmanEntry* DecodeCode(const HuffmanEntry* table, uint32_t width) {
  Need(width);
  const HuffmanEntry* entry = &table[Inflater.bitBuffer & BitMask[width]];
  while (entry->op > kOpLink) {
    if (entry->op == InvalidCode) return nullptr;
    DropBits(entry->bits);
    uint32_t subWidth = entry->op - kOpLink;
    Need(subWidth);
    entry = &table[entry->value + (Inflater.bitBuffer & BitMask[subWidth])];
  }
  DropBits(entry->bits);
  return entry;
}

// ---------------------------------------------------------------------------------------
// Symbols, the fast loop. The bit buffer is a machine word filled several bytes at a time
// straight from the input array; on leaving, the whole bytes the careful loop would not
// have fetched yet are given back, so the input is consumed exactly as it would have been.
// bench/inflate_bench, text at level 6: 2.1x the careful loop alone.

typedef size_t BitWord;
const uint32_t kWordBits = sizeof(BitWord) * 8;
const uint32_t kMaxCodeBits = 15;
const uint32_t kMaxLengthExtraBits = 5;
const uint32_t kMaxDistanceExtraBits = 13;
// Input bytes that must remain for one more round of the fast loop: its refills read no
// further than 15 bytes on (two refills of a 64-bit word, the second at most 7 bytes on;
// or three of a 32-bit word, each at most 3 bytes on from the one before).
const int32_t kFastInputMargin = 16;
// Room for one round: three literals, a match and the 21 bytes its copy may write past its
// end, all before the window's end.
const uint32_t kFastWindowLimit = kWindowSize - kMaxMatch - kWordBits;
static_assert(kMaxMatch + 3 + 21 <= kWindowSize - kFastWindowLimit, "a round stays in the window");

// The fast loop's bit input: a machine word filled straight from the input array.
struct FastInput {
  const uint8_t* start;  // InputCursor when the loop began
  const uint8_t* in;     // the next byte not yet loaded into bits
  BitWord bits;          // the next bit of the stream is bit 0
  uint32_t bitsLeft;     // valid bits in bits
  // Furthest stream bit, counted from start, that the careful loop would have fetched for
  // a distance code. Its look-ahead for every other code is covered by the lookup of the
  // next literal/length code, which the careful loop makes itself after we leave.
  intptr_t fetched;
};

// Tops the buffer up to at least kWordBits - 8 bits. The word read may reach past the
// bytes taken; their bits land above bitsLeft and are the very bits the next refill ORs
// in again, so they are harmless. The stub and the host are both little-endian.
inline void RefillBits(FastInput& f) {
  BitWord word;
  __builtin_memcpy(&word, f.in, sizeof word);
  f.bits |= word << f.bitsLeft;
  f.in += (kWordBits - 1 - f.bitsLeft) >> 3;
  f.bitsLeft |= kWordBits - 8;
}

inline void DropFast(FastInput& f, uint32_t n) {
  f.bits >>= n;
  f.bitsLeft -= n;
}

// A base and its extra bits in one step: the entry's code bits are dropped with the extra
// bits that follow them.
inline uint32_t TakeBaseAndExtra(FastInput& f, HuffmanEntry entry) {
  uint32_t value = entry.value + static_cast<uint32_t>((f.bits >> entry.bits) & BitMask[entry.op]);
  DropFast(f, entry.bits + entry.op);
  return value;
}

// The stream bit the buffer has reached, counted from start.
inline intptr_t BitPosition(const FastInput& f) {
  return ((f.in - f.start) << 3) - static_cast<intptr_t>(f.bitsLeft);
}

// Follows links from a first-level entry without dropping bits; the entry returned counts
// in its bits those of the tables above it. *reach gets the bits the careful loop would
// have fetched for the code: its first-level width, or the last sub-table's end.
inline HuffmanEntry WalkSubTables(const HuffmanEntry* table, HuffmanEntry entry, BitWord bits, uint32_t* reach) {
  uint32_t above = 0;
  while (entry.op > kOpLink && entry.op != InvalidCode) {
    above += entry.bits;
    uint32_t subWidth = entry.op - kOpLink;
    *reach = above + subWidth;
    entry = table[entry.value + ((bits >> above) & BitMask[subWidth])];
  }
  entry.bits = static_cast<uint8_t>(entry.bits + above);
  return entry;
}

// Notes the furthest stream bit the careful loop would have fetched so far.
inline void NoteReach(FastInput& f, intptr_t reach) {
  if (reach > f.fetched) f.fetched = reach;
}

// The distance that follows a length: its code and extra bits. 0 for a code no symbol owns.
inline uint32_t TakeDistance(FastInput& f, const HuffmanEntry* distances, uint32_t distanceWidth) {
  if (f.bitsLeft < kMaxCodeBits + kMaxDistanceExtraBits) RefillBits(f);
  intptr_t position = BitPosition(f);
  uint32_t reach = distanceWidth;
  HuffmanEntry entry = distances[f.bits & BitMask[distanceWidth]];
  if (entry.op > kOpLink) entry = WalkSubTables(distances, entry, f.bits, &reach);
  if (entry.op == InvalidCode) return 0;
  NoteReach(f, position + reach);
  // A 32-bit word may hold too few bits for the longest code with its extra bits.
  if (kWordBits < 64 && f.bitsLeft < static_cast<uint32_t>(entry.bits + entry.op)) {
    DropFast(f, entry.bits);
    RefillBits(f);
    entry.bits = 0;
  }
  return TakeBaseAndExtra(f, entry);
}

inline void CopyEight(uint8_t* to, const uint8_t* from) {
  uint64_t chunk;
  __builtin_memcpy(&chunk, from, 8);
  __builtin_memcpy(to, &chunk, 8);
}

// Copies a match of 3..258 bytes from distance back and may write up to 21 bytes past its
// end. Format note: where the distance is shorter than the length, the copy repeats the
// last distance bytes, as a copy byte by byte from the start would; words copied in order
// do the same from 8 bytes back, since each one reads only bytes already written. Three
// words first without a test, since most matches are short: bench/inflate_bench, memory
// mode, text 1.9x and long repeats 1.1x over exact copies in a circular window.
inline void CopyMatchFast(uint8_t* to, uint32_t distance, uint32_t length) {
  const uint8_t* from = to - distance;
  uint8_t* const end = to + length;
  if (distance >= 8) {
    CopyEight(to, from);
    CopyEight(to + 8, from + 8);
    CopyEight(to + 16, from + 16);
    for (to += 24, from += 24; to < end; to += 8, from += 8) CopyEight(to, from);
  } else if (distance == 1) {
    uint64_t pattern = *from * 0x0101010101010101ull;
    for (; to < end; to += 8) __builtin_memcpy(to, &pattern, 8);
  } else {
    while (to < end) *to++ = *from++;
  }
}

// Literals after a refill, from the first one's entry, while the bits left hold one more
// whole code with its extra bits; a refill of a 64-bit word leaves room for three, of a
// 32-bit word for one (bench/inflate_bench, text: 3% over one literal per refill). Returns
// the entry of the code after the last literal, or a literal's entry when the bits ran low.
const int kLiteralsPerRound = kWordBits >= 64 ? 3 : 1;

inline HuffmanEntry TakeLiterals(FastInput& f, const HuffmanEntry* literals, BitWord literalMask, HuffmanEntry entry,
                                 uint8_t** out) {
  for (int n = 1;; ++n) {
    DropFast(f, entry.bits);
    *(*out)++ = static_cast<uint8_t>(entry.value);
    if (n == kLiteralsPerRound || f.bitsLeft < kMaxCodeBits + kMaxLengthExtraBits) return entry;
    entry = literals[f.bits & literalMask];
    if (entry.op != kOpLiteral) return entry;
  }
}

// Leaves the fast loop: the whole bytes the careful loop would not have fetched yet go
// back to the input, and the bits it would hold stay in the bit buffer.
void LeaveFastLoop(const FastInput& f, uint32_t pos) {
  intptr_t position = BitPosition(f);
  intptr_t fetched = f.fetched < position ? position : f.fetched;
  intptr_t taken = (fetched + 7) >> 3;
  uint32_t keepBits = static_cast<uint32_t>((taken << 3) - position);
  Inflater.bitBuffer = static_cast<uint32_t>(f.bits & ((static_cast<BitWord>(1) << keepBits) - 1));
  Inflater.bitCount = static_cast<uint16_t>(keepBits);
  if (taken > 0) Inflater.byteReceiver = f.start[taken - 1];
  InputCursor = f.start + taken;
  InputCount -= static_cast<int32_t>(taken);
  Inflater.windowPos = static_cast<uint16_t>(pos);
}

// Decodes literals and matches while at least kFastInputMargin input bytes and a whole
// match of window room remain, and leaves at a symbol boundary: also before the symbol
// that ends the block or fails, which the careful loop then takes.
void DecodeFast(const HuffmanEntry* literals, uint32_t literalWidth, const HuffmanEntry* distances,
               uint32_t distanceWidth) {
  FastInput f = {InputCursor, InputCursor, Inflater.bitBuffer, Inflater.bitCount, 0};
  const uint8_t* const inLimit = f.start + InputCount - kFastInputMargin;
  uint8_t* const window = SlideWindow + kWindowSize;
  uint8_t* out = window + Inflater.windowPos;
  uint8_t* const outLimit = window + kFastWindowLimit;
  const BitWord literalMask = BitMask[literalWidth];

  while (f.in < inLimit && out <= outLimit) {
    RefillBits(f);
    HuffmanEntry entry = literals[f.bits & literalMask];
    if (entry.op == kOpLiteral) {
      entry = TakeLiterals(f, literals, literalMask, entry, &out);
      if (entry.op == kOpLiteral) continue;  // the bits ran low
    }
    if (entry.op > kOpLink) {
      uint32_t reach;  // covered by the next code's lookup
      entry = WalkSubTables(literals, entry, f.bits, &reach);
      if (entry.op == kOpLiteral) {  // a literal of a sub-table
        DropFast(f, entry.bits);
        *out++ = static_cast<uint8_t>(entry.value);
        continue;
      }
    }
    // The end of the block, a code no symbol owns and a length without a distance code
    // are left to the careful loop: it ends the block, or fails after fetching what it
    // fetches for that code.
    if (entry.op == kOpEndOfBlock || entry.op == InvalidCode || !distances) break;
    const uint8_t* const inAtLength = f.in;
    const BitWord bitsAtLength = f.bits;
    const uint32_t bitsLeftAtLength = f.bitsLeft;
    uint32_t length = TakeBaseAndExtra(f, entry);
    uint32_t distance = TakeDistance(f, distances, distanceWidth);
    if (distance == 0) {  // a distance code no symbol owns: so too, from the length code on
      f.in = inAtLength;
      f.bits = bitsAtLength;
      f.bitsLeft = bitsLeftAtLength;
      break;
    }
    CopyMatchFast(out, distance, length);
    out += length;
  }
  LeaveFastLoop(f, static_cast<uint32_t>(out - window));
}

#ifndef _WIN32
// ---------------------------------------------------------------------------------------
// Symbols, the host's wide fast loop. It exists because the stub is at its size limit and
// its 32-bit word holds too few bits for it: the stub keeps DecodeFast alone, the host
// runs this one. It takes the same input bytes, writes the same output and leaves at the
// same symbol boundaries as DecodeFast; the decoder tests run both (WideFastLoop). What
// it does differently: the next literal/length entry is looked up before a match is
// copied, so that the lookup overlaps the copy; three literals follow a refill with no
// test of the bits left; one test tells a length from the end of the block or a code no
// symbol owns; and nothing is saved for the rare distance code no symbol owns, which
// rewinds the bit input instead. Binary data of the benchmark, memory mode: about 1.07x
// DecodeFast at the same table widths, 7% fewer instructions under callgrind.

// A round reads at most 27 bytes on: the buffer runs up to 8 bytes ahead of the bits
// used, a refill reads 8 more, and a round uses at most 78 bits (two 15-bit literals, a
// length code with 5 extra bits, a distance code with 13) before its last refill.
const int32_t kWideInputMargin = 32;
static_assert(kWordBits >= 64, "the wide loop takes three literals from one refill");

// Puts the bit input back to stream bit `at`, counted from start: the bits before start
// are those the loop began with, still in Inflater. Only ever backwards, within the input
// already read.
void RewindFast(FastInput& f, intptr_t at) {
  f.in = f.start + (at < 0 ? 0 : at >> 3);
  f.bits = at < 0 ? Inflater.bitBuffer >> (Inflater.bitCount + at) : 0;
  f.bitsLeft = at < 0 ? static_cast<uint32_t>(-at) : 0;
  RefillBits(f);
  if (at > 0) DropFast(f, static_cast<uint32_t>(at & 7));
}

void DecodeFastWide(const HuffmanEntry* literals, uint32_t literalWidth, const HuffmanEntry* distances,
                    uint32_t distanceWidth) {
  FastInput f = {InputCursor, InputCursor, Inflater.bitBuffer, Inflater.bitCount, 0};
  uint8_t* const window = SlideWindow + kWindowSize;
  uint8_t* out = window + Inflater.windowPos;
  const uint8_t* const inLimit = f.start + (InputCount > kWideInputMargin ? InputCount - kWideInputMargin : 0);
  uint8_t* const outLimit = window + kFastWindowLimit;
  const BitWord literalMask = BitMask[literalWidth];
  const BitWord distanceMask = BitMask[distanceWidth];

  while (f.in < inLimit && out <= outLimit) {
    RefillBits(f);
    HuffmanEntry entry = literals[f.bits & literalMask];
  decode:
    // At least 56 bits here: room for three literals, or two and a length with its extra bits.
    if (entry.op == kOpLiteral) {
      DropFast(f, entry.bits);
      *out++ = static_cast<uint8_t>(entry.value);
      entry = literals[f.bits & literalMask];
      if (entry.op == kOpLiteral) {
        DropFast(f, entry.bits);
        *out++ = static_cast<uint8_t>(entry.value);
        entry = literals[f.bits & literalMask];
        if (entry.op == kOpLiteral) {
          DropFast(f, entry.bits);
          *out++ = static_cast<uint8_t>(entry.value);
          continue;
        }
      }
    }
    if (entry.op > kOpLink) {
      uint32_t reach;  // covered by the next code's lookup
      entry = WalkSubTables(literals, entry, f.bits, &reach);
      if (entry.op == kOpLiteral) {  // a literal of a sub-table
        DropFast(f, entry.bits);
        *out++ = static_cast<uint8_t>(entry.value);
        continue;
      }
    }
    // Lengths have at most 5 extra bits; the end of the block and a code no symbol owns
    // are left to the careful loop, and so is a length without a distance code.
    if (entry.op > kMaxLengthExtraBits || !distances) break;
    const intptr_t lengthAt = BitPosition(f);
    uint32_t length = TakeBaseAndExtra(f, entry);
    if (f.bitsLeft < kMaxCodeBits + kMaxDistanceExtraBits) RefillBits(f);
    uint32_t reach = distanceWidth;
    HuffmanEntry distanceEntry = distances[f.bits & distanceMask];
    if (distanceEntry.op > kOpLink) distanceEntry = WalkSubTables(distances, distanceEntry, f.bits, &reach);
    if (distanceEntry.op == InvalidCode) {  // a distance code no symbol owns: so too, from the length code on
      RewindFast(f, lengthAt);
      break;
    }
    NoteReach(f, lengthAt + entry.bits + entry.op + reach);
    uint32_t distance = TakeBaseAndExtra(f, distanceEntry);
    RefillBits(f);
    entry = literals[f.bits & literalMask];
    CopyMatchFast(out, distance, length);
    out += length;
    if (f.in < inLimit && out <= outLimit) goto decode;
    break;
  }
  LeaveFastLoop(f, static_cast<uint32_t>(out - window));
}
#endif

// Decodes symbols until the end-of-block code. Returns kInflateOk there, else kInflateBadData.
int InflateCodes(const HuffmanEntry* literals, uint32_t literalWidth, const HuffmanEntry* distances,
                 uint32_t distanceWidth) {
  if (!literals) return kInflateBadData;  // a lookup in an absent table
  for (;;) {
    if (InputRanOut()) return kInflateBadData;
    if (InputCount > kFastInputMargin && Inflater.windowPos <= kFastWindowLimit) {
#ifdef _WIN32
      DecodeFast(literals, literalWidth, distances, distanceWidth);
#else
      if (WideFastLoop) {
        DecodeFastWide(literals, literalWidth, distances, distanceWidth);
      } else {
        DecodeFast(literals, literalWidth, distances, distanceWidth);
      }
#endif
      if (Inflater.windowPos == kWindowSize) {
        if (FlushFullWindow()) return kInflateBadData;
        continue;
      }
    }
    const HuffmanEntry* entry = DecodeCode(literals, literalWidth);
    if (!entry) return kInflateBadData;
    if (entry->op == kOpLiteral) {
      if (PutByte(entry->value)) return kInflateBadData;
      continue;
    }
    if (entry->op == kOpEndOfBlock) return kInflateOk;
    uint32_t length = entry->value + TakeBits(entry->op);
    if (!distances) return kInflateBadData;
    entry = DecodeCode(distances, distanceWidth);
    if (!entry) return kInflateBadData;
    uint32_t distance = entry->value + TakeBits(entry->op);
    if (CopyMatch(distance, length)) return kInflateBadData;
  }
}

// ---------------------------------------------------------------------------------------
// Fixed and dynamic blocks. Every table a block builds is freed before it returns.

int InflateFixed() {
  uint16_t lengths[kMaxSymbols];
  uint32_t symbol = 0;
  for (; symbol < 144; ++symbol) lengths[symbol] = 8;
  for (; symbol < 256; ++symbol) lengths[symbol] = 9;
  for (; symbol < 280; ++symbol) lengths[symbol] = 7;
  for (; symbol < 288; ++symbol) lengths[symbol] = 8;
  HuffmanEntry* literals;
  int literalWidth = kFixedLiteralBits;
  int result = BuildHuffmanTable(lengths, 288, 257, LengthBase, LengthExtra, &literals, &literalWidth);
  if (result != kTableComplete) return result;

  // Format note: distance codes 30 and 31 exist in the fixed code but mean nothing, so its
  // table is incomplete by design and those two codes decode as InvalidCode.
  for (symbol = 0; symbol < 30; ++symbol) lengths[symbol] = 5;
  HuffmanEntry* distances;
  int distanceWidth = kFixedDistanceBits;
  result = BuildHuffmanTable(lengths, 30, 0, DistanceBase, DistanceExtra, &distances, &distanceWidth);
  if (result != kTableComplete && result != kTableIncomplete) {
    FreeHuffmanTable(literals);
    return result;
  }
  result = InflateCodes(literals, literalWidth, distances, distanceWidth) ? kInflateBadData : kInflateOk;
  FreeHuffmanTable(literals);
  FreeHuffmanTable(distances);
  return result;
}

// Reads the nl + nd code lengths of a dynamic block as one sequence through the code-length
// code. Returns kInflateOk, or kInflateBadData when a repeat would pass the end or the
// input ran out.
int ReadCodeLengths(const HuffmanEntry* table, uint32_t width, uint16_t* lengths, uint32_t total) {
  if (!table) return kInflateBadData;  // a lookup in an absent table
  // Format note: a 16 before any length repeats the length 0.
  uint16_t previous = 0;
  uint32_t i = 0;
  while (i < total) {
    if (InputRanOut()) return kInflateBadData;
    Need(width);
    const HuffmanEntry& entry = table[Inflater.bitBuffer & BitMask[width]];
    DropBits(entry.bits);
    uint32_t symbol = entry.value;
    if (symbol < 16) {
      previous = static_cast<uint16_t>(symbol);
      lengths[i++] = previous;
      continue;
    }
    uint32_t repeat;
    uint16_t value = 0;
    if (symbol == 16) {
      repeat = 3 + TakeBits(2);
      value = previous;
    } else if (symbol == 17) {
      repeat = 3 + TakeBits(3);
    } else {
      repeat = 11 + TakeBits(7);
    }
    previous = value;
    if (repeat > total - i) return kInflateBadData;
    while (repeat--) lengths[i++] = value;
  }
  return kInflateOk;
}

int InflateDynamic() {
  const uint32_t nl = 257 + TakeBits(5);
  const uint32_t nd = 1 + TakeBits(5);
  const uint32_t nb = 4 + TakeBits(4);
  // Format note: HLIT may say up to 288 and HDIST up to 32, more than the codes have.
  if (nl > 286 || nd > 30) return kInflateBadData;

  uint16_t codeLengthLengths[19];
  uint32_t i = 0;
  for (; i < nb; ++i) codeLengthLengths[CodeLengthOrder[i]] = static_cast<uint16_t>(TakeBits(3));
  for (; i < 19; ++i) codeLengthLengths[CodeLengthOrder[i]] = 0;
  HuffmanEntry* codeLengths;
  int codeLengthWidth = 7;
  int result = BuildHuffmanTable(codeLengthLengths, 19, 19, nullptr, nullptr, &codeLengths, &codeLengthWidth);
  if (result != kTableComplete) {
    if (result == kTableIncomplete) FreeHuffmanTable(codeLengths);
    return result;
  }
  uint16_t lengths[286 + 30];
  result = ReadCodeLengths(codeLengths, codeLengthWidth, lengths, nl + nd);
  FreeHuffmanTable(codeLengths);
  if (result != kInflateOk) return result;

  HuffmanEntry* literals;
  int literalWidth = LiteralLookupBits;
  result = BuildHuffmanTable(lengths, nl, 257, LengthBase, LengthExtra, &literals, &literalWidth);
  if (result != kTableComplete) {
    if (result == kTableIncomplete) FreeHuffmanTable(literals);
    return result;
  }
  HuffmanEntry* distances;
  int distanceWidth = DistanceLookupBits;
  result = BuildHuffmanTable(lengths + nl, nd, 0, DistanceBase, DistanceExtra, &distances, &distanceWidth);
  if (result != kTableComplete) {
    if (result == kTableIncomplete) FreeHuffmanTable(distances);
    FreeHuffmanTable(literals);
    return result;
  }
  result = InflateCodes(literals, literalWidth, distances, distanceWidth) ? kInflateBadData : kInflateOk;
  FreeHuffmanTable(literals);
  FreeHuffmanTable(distances);
  return result;
}

// ---------------------------------------------------------------------------------------
// Blocks and the stream.

int InflateBlock(bool* last) {
  if (InputRanOut()) return kInflateBadData;
  *last = TakeBits(1) != 0;
  switch (TakeBits(2)) {
    case 0:
      return InflateStored();
    case 1:
      return InflateFixed();
    case 2:
      return InflateDynamic();
    default:
      return kInflateBadBlock;
  }
}
}  // namespace

int Inflate() {
  Inflater.bitBuffer = 0;
  Inflater.bitCount = 0;
  Inflater.windowPos = 0;
  Inflater.fetchesPastEnd = 0;
  bool last = false;
  int result = kInflateOk;
  while (!last && result == kInflateOk) result = InflateBlock(&last);
  // The window's bytes since its last flush are not passed on after a failure. Bits left
  // in the buffer are discarded.
  if (result == kInflateOk) result = TakeWindow(Inflater.windowPos);
  CloseWindow();
  return result;
}

// ---------------------------------------------------------------------------------------
// Memory mode: a stream in an array decoded into a block.

namespace {
uint8_t* BlockCursor;  // next byte of the block to write
uint8_t* BlockEnd;     // the end of the block

int32_t NoMoreInput() { return 0; }

// The whole piece or nothing: a stream that does not fit writes nothing past the block.
int TakeIntoBlock(const uint8_t* bytes, uint32_t count) {
  if (count > static_cast<uintptr_t>(BlockEnd - BlockCursor)) return 1;
  __builtin_memcpy(BlockCursor, bytes, count);
  BlockCursor += count;
  return 0;
}
}  // namespace

int InflateInMemory(const uint8_t* stream, uint32_t length, uint8_t* block, uint32_t capacity,
                    uint32_t* written) {
  DecodeIoRecord saved = DecodeIo;
  DecodeIo.refillInput = NoMoreInput;
  DecodeIo.takeOutput = TakeIntoBlock;
  InputCursor = stream;
  InputCount = static_cast<int32_t>(length);
  BlockCursor = block;
  BlockEnd = block + capacity;
  int result = Inflate();
  DecodeIo = saved;
  if (written) *written = static_cast<uint32_t>(BlockCursor - block);
  return result;
}
