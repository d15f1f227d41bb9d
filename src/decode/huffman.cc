// Builds multi-level decoding tables from code lengths. A table is one heap block: the
// first-level table, then its sub-tables, every entry written. The same walk over the
// codes runs twice, once to size the block and once to fill it. The tables not yet freed
// are noted, so that an abandoned run can free them.
#include "decode/huffman.h"

#include "platform/win32.h"

namespace {
const int kMaxLevels = kMaxCodeLength + 1;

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

// One table being built: the tables opened so far (as entry indexes in the block), the
// table open at each level with the code prefix it was opened for, and the next code to
// place. Without a block (the sizing walk) nothing is written.
struct TableBuild {
  int l;                                // first-level width
  HuffmanEntry* block;                  // the whole table; null while sizing
  uint32_t used;                        // entries opened so far: the next table starts here
  uint32_t newest;                      // the table opened last, always the one filled
  uint32_t size;                        // entries of newest
  uint32_t levelTable[kMaxLevels];
  uint32_t levelPrefix[kMaxLevels];
  uint32_t code;                        // bit-reversed: the code's first bit is its lowest bit
  int level;
  int shift;                            // code bits resolved by the levels above the current table
};

// Width of a sub-table whose first codes have length k. It is only as wide as the codes
// below its prefix need: widen it while the codes of the next lengths cannot fill the
// space it would leave. Levels start l bits apart, so no table is wider than l, even where
// the code jumps straight to much longer lengths.
int SubTableWidth(const uint32_t* count, int k, int shift, int l, int longest, uint32_t toPlace) {
  int limit = longest - shift < l ? longest - shift : l;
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
  return w;
}

// Opens tables down to the level that holds length k, each after the ones before.
void OpenTablesFor(TableBuild* b, const uint32_t* count, int k, int longest, uint32_t toPlace) {
  while (k > b->shift + b->l) {
    ++b->level;
    b->shift += b->l;
    int w = SubTableWidth(count, k, b->shift, b->l, longest, toPlace);
    uint32_t opened = b->used;
    b->used += 1u << w;
    b->newest = opened;
    b->size = 1u << w;
    b->levelTable[b->level] = opened;
    b->levelPrefix[b->level] = b->level > 0 ? b->code : 0;
    if (b->level > 0 && b->block) {
      HuffmanEntry& parent = b->block[b->levelTable[b->level - 1] + (b->code >> (b->shift - b->l))];
      parent.op = static_cast<uint8_t>(kOpLink + w);
      parent.bits = static_cast<uint8_t>(b->l);
      parent.value = static_cast<uint16_t>(opened);
    }
  }
}

// Stores the code of length k in the current table and moves on to the next code.
void PlaceCode(TableBuild* b, int k, HuffmanEntry entry) {
  // Format note: the table is indexed by the code's bits in stream order, so a code
  // shorter than the table fills every entry whose low bits are that code.
  entry.bits = static_cast<uint8_t>(k - b->shift);
  if (b->block)
    for (uint32_t i = b->code >> b->shift; i < b->size; i += 1u << (k - b->shift)) b->block[b->newest + i] = entry;

  // The next code of length k, counted in bit-reversed order.
  uint32_t bit = 1u << (k - 1);
  while (b->code & bit) {
    b->code ^= bit;
    bit >>= 1;
  }
  b->code ^= bit;

  // Leave the tables whose prefix the next code no longer has.
  while ((b->code & ((1u << b->shift) - 1)) != b->levelPrefix[b->level]) {
    --b->level;
    b->shift -= b->l;
  }
}

// What the next symbol decodes to; past the real symbols come the dummy codes.
HuffmanEntry EntryFor(const uint16_t* sorted, uint32_t placed, uint32_t usedCount, uint32_t s,
                      const uint16_t* base, const uint16_t* extra) {
  HuffmanEntry entry;
  entry.bits = 0;
  if (placed >= usedCount) {
    entry.op = InvalidCode;
    entry.value = 0;
    return entry;
  }
  uint32_t symbol = sorted[placed];
  if (symbol < s) {
    entry.op = symbol < 256 ? kOpLiteral : kOpEndOfBlock;
    entry.value = static_cast<uint16_t>(symbol);
  } else {
    entry.op = static_cast<uint8_t>(extra[symbol - s]);
    entry.value = base[symbol - s];
  }
  return entry;
}
}  // namespace

int CountCodeLengths(const uint16_t* lengths, uint32_t n, CodeLengthCounts* counts) {
  uint32_t* count = counts->count;
  for (int len = 0; len <= kMaxCodeLength; ++len) count[len] = 0;
  for (uint32_t symbol = 0; symbol < n; ++symbol) ++count[lengths[symbol]];
  counts->shortest = counts->longest = 0;
  counts->spare = 0;
  if (count[0] == n) return kTableComplete;

  int shortest = 1;
  while (count[shortest] == 0) ++shortest;
  int longest = kMaxCodeLength;
  while (count[longest] == 0) --longest;
  counts->shortest = shortest;
  counts->longest = longest;

  // Format note: a code of length len takes 2^-len of the code space.
  int32_t left = 1 << shortest;
  for (int len = shortest; len < longest; ++len) {
    left -= static_cast<int32_t>(count[len]);
    if (left < 0) return kTableOverSubscribed;
    left <<= 1;
  }
  left -= static_cast<int32_t>(count[longest]);
  if (left < 0) return kTableOverSubscribed;
  counts->spare = left;
  // A lone code of length 1 leaves half the space unused, as Deflate allows.
  return left != 0 && longest != 1 ? kTableIncomplete : kTableComplete;
}

int BuildHuffmanTable(const uint16_t* lengths, uint32_t n, uint32_t s, const uint16_t* base,
                      const uint16_t* extra, HuffmanEntry** table, int* width) {
  CodeLengthCounts counts;
  int result = CountCodeLengths(lengths, n, &counts);
  if (result == kTableOverSubscribed) return result;
  if (counts.longest == 0) {
    *table = nullptr;
    *width = 0;
    return result;
  }
  int l = *width;
  if (l < counts.shortest) l = counts.shortest;
  if (l > counts.longest) l = counts.longest;
  *width = l;

  // What is left after the longest length is filled with dummy codes of that length, so
  // that every table is full and a code no symbol owns decodes as InvalidCode.
  uint32_t* count = counts.count;
  count[counts.longest] += static_cast<uint32_t>(counts.spare);

  // Symbols by length, then by symbol: the order in which canonical codes are assigned.
  uint32_t offset[kMaxCodeLength + 2];
  offset[1] = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) offset[len + 1] = offset[len] + count[len];
  uint16_t sorted[kMaxSymbols];
  for (uint32_t symbol = 0; symbol < n; ++symbol)
    if (lengths[symbol]) sorted[offset[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
  const uint32_t usedCount = n - count[0];

  // Format note: a sub-table index fits the 16-bit value: below a first level of 2^l
  // entries, the sub-tables of codes up to 15 bits hold at most 2^15 entries in all.
  TableBuild b;
  b.block = nullptr;
  for (;;) {
    b.l = l;
    b.used = b.newest = b.size = 0;
    b.code = 0;
    b.level = -1;
    b.shift = -l;
    uint32_t placed = 0;
    for (int k = counts.shortest; k <= counts.longest; ++k) {
      for (uint32_t toPlace = count[k]; toPlace > 0; --toPlace) {
        OpenTablesFor(&b, count, k, counts.longest, toPlace);
        PlaceCode(&b, k, EntryFor(sorted, placed++, usedCount, s, base, extra));
      }
    }
    if (b.block) break;
    b.block = static_cast<HuffmanEntry*>(LocalAlloc(LPTR, b.used * sizeof(HuffmanEntry)));
    if (!b.block) return kTableNoMemory;
  }
  *table = b.block;
  NoteLiveTable(b.block);
  return result;
}

void FreeHuffmanTable(HuffmanEntry* table) {
  if (!table) return;
  ForgetLiveTable(table);
  LocalFree(table);
}

void FreeLiveHuffmanTables() {
  for (HuffmanEntry* table : LiveTables) FreeHuffmanTable(table);
}
