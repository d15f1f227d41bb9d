// Builds multi-level decoding tables from code lengths. Each table is one heap block: a
// header entry whose link chains to the next block's table, then 2^width entries, every
// one of them written. Freeing follows the chain from the first-level table; the tables
// not yet freed are noted, so that an abandoned run can free them.
#include "decode/huffman.h"

#include "platform/win32.h"
#include "startup/messages.h"

namespace {
const int kMaxLevels = kMaxCodeLength + 1;
const char kNotEnoughMemory[] = "not enough memory";

// The tables built and not yet freed. A block holds at most two at once (the literal/length
// and the distance code; the code-length code's table is freed before they are built).
const int kLiveTableSlots = 2;
HuffmanEntry* LiveTables[kLiveTableSlots];

void NoteLiveTable(HuffmanEntry* table) {
  for (HuffmanEntry*& slot : LiveTables)
    if (!slot) {
      slot = table;
      return;
    }
}

void ForgetLiveTable(HuffmanEntry* table) {
  for (HuffmanEntry*& slot : LiveTables)
    if (slot == table) slot = nullptr;
}

// One heap block for a table of 2^width entries behind a header entry; the chain built so
// far is freed before the failure is shown.
HuffmanEntry* AllocateTable(int width, HuffmanEntry* chain) {
  HLOCAL block = LocalAlloc(LPTR, ((1u << width) + 1) * sizeof(HuffmanEntry));
  if (!block) {
    FreeHuffmanTable(chain);
    ShowFatal(kNotEnoughMemory);
  }
  return static_cast<HuffmanEntry*>(block) + 1;
}
}  // namespace

int BuildHuffmanTable(const uint16_t* lengths, uint32_t n, uint32_t s, const uint16_t* base,
                      const uint16_t* extra, HuffmanEntry** table, int* width) {
  uint32_t count[kMaxCodeLength + 1];
  for (int len = 0; len <= kMaxCodeLength; ++len) count[len] = 0;
  for (uint32_t symbol = 0; symbol < n; ++symbol) ++count[lengths[symbol]];

  if (count[0] == n) {
    *table = nullptr;
    *width = 0;
    return 0;
  }

  int minLen = 1;
  while (count[minLen] == 0) ++minLen;
  int maxLen = kMaxCodeLength;
  while (count[maxLen] == 0) --maxLen;
  int l = *width;
  if (l < minLen) l = minLen;
  if (l > maxLen) l = maxLen;
  *width = l;

  // Format note: a code of length len takes 2^-len of the code space. What is left after
  // the longest length is filled with dummy codes of that length, so that every table is
  // full and a code no symbol owns decodes as InvalidCode.
  int32_t left = 1 << minLen;
  for (int len = minLen; len < maxLen; ++len) {
    left -= static_cast<int32_t>(count[len]);
    if (left < 0) return 2;
    left <<= 1;
  }
  left -= static_cast<int32_t>(count[maxLen]);
  if (left < 0) return 2;
  count[maxLen] += static_cast<uint32_t>(left);

  // Symbols by length, then by symbol: the order in which canonical codes are assigned.
  uint32_t offset[kMaxCodeLength + 2];
  offset[1] = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) offset[len + 1] = offset[len] + count[len];
  uint16_t sorted[kMaxSymbols];
  for (uint32_t symbol = 0; symbol < n; ++symbol)
    if (lengths[symbol]) sorted[offset[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
  const uint32_t usedCount = n - count[0];

  HuffmanEntry* first = nullptr;
  HuffmanEntry* newest = nullptr;  // the table opened last, always the one filled
  HuffmanEntry* levelTable[kMaxLevels];
  uint32_t levelPrefix[kMaxLevels];
  uint32_t size = 0;
  uint32_t code = 0;  // bit-reversed: the code's first bit is its lowest bit
  int level = -1;
  int shift = -l;  // code bits resolved by the levels above the current table
  uint32_t placed = 0;

  for (int k = minLen; k <= maxLen; ++k) {
    for (uint32_t toPlace = count[k]; toPlace > 0; --toPlace) {
      // Open tables down to the level that holds length k. A sub-table is only as wide as
      // the codes below its prefix need: widen it while the codes of the next lengths
      // cannot fill the space it would leave.
      while (k > shift + l) {
        ++level;
        shift += l;
        int limit = maxLen - shift < l ? maxLen - shift : l;
        // Levels start l bits apart, so no table is wider than l, even where the code
        // jumps straight to much longer lengths.
        int w = k - shift < limit ? k - shift : limit;
        uint32_t spare = 1u << w;
        if (spare > toPlace) {
          spare -= toPlace;
          while (w < limit) {
            ++w;
            if (w == limit) break;
            spare <<= 1;
            if (spare <= count[shift + w]) break;
            spare -= count[shift + w];
          }
        }
        size = 1u << w;
        HuffmanEntry* opened = AllocateTable(w, first);
        if (newest)
          newest[-1].link = opened;
        else
          first = opened;
        newest = opened;
        levelTable[level] = opened;
        levelPrefix[level] = level > 0 ? code : 0;
        if (level > 0) {
          HuffmanEntry& parent = levelTable[level - 1][code >> (shift - l)];
          parent.op = static_cast<uint8_t>(kOpLink + w);
          parent.bits = static_cast<uint8_t>(l);
          parent.link = opened;
        }
      }

      HuffmanEntry entry;
      entry.link = nullptr;
      entry.bits = static_cast<uint8_t>(k - shift);
      if (placed >= usedCount) {
        entry.op = InvalidCode;
        entry.value = 0;
      } else {
        uint32_t symbol = sorted[placed++];
        if (symbol < s) {
          entry.op = symbol < 256 ? kOpLiteral : kOpEndOfBlock;
          entry.value = static_cast<uint16_t>(symbol);
        } else {
          entry.op = static_cast<uint8_t>(extra[symbol - s]);
          entry.value = base[symbol - s];
        }
      }

      // Format note: the table is indexed by the code's bits in stream order, so a code
      // shorter than the table fills every entry whose low bits are that code.
      for (uint32_t i = code >> shift; i < size; i += 1u << (k - shift)) newest[i] = entry;

      // The next code of length k, counted in bit-reversed order.
      uint32_t bit = 1u << (k - 1);
      while (code & bit) {
        code ^= bit;
        bit >>= 1;
      }
      code ^= bit;

      // Leave the tables whose prefix the next code no longer has.
      while ((code & ((1u << shift) - 1)) != levelPrefix[level]) {
        --level;
        shift -= l;
      }
    }
  }

  *table = first;
  NoteLiveTable(first);
  return left != 0 && maxLen != 1 ? 1 : 0;
}

void FreeHuffmanTable(HuffmanEntry* table) {
  if (table) ForgetLiveTable(table);
  while (table) {
    HuffmanEntry* block = table - 1;
    table = block->link;
    LocalFree(block);
  }
}

void FreeLiveHuffmanTables() {
  for (HuffmanEntry* table : LiveTables) FreeHuffmanTable(table);
}
