// Decoding tables for the canonical Huffman codes of Deflate. A table is indexed by the
// next bits of the stream, first bit lowest; codes longer than the first level continue
// in sub-tables that follow it in the same block. Tables live for one block and are freed
// by their caller.
#pragma once

#include <stdint.h>

// Meanings of HuffmanEntry::op besides 0..13 (a base with that many extra bits).
const uint8_t kOpEndOfBlock = 15;
const uint8_t kOpLiteral = 16;  // also a code-length symbol in the code-length code
const uint8_t kOpLink = 16;     // op 17..32: the next op - 16 bits index the sub-table at value
const uint8_t InvalidCode = 99;

const int kMaxCodeLength = 16;
const uint32_t kMaxSymbols = 288;

// What a list of code lengths makes, and the results of BuildHuffmanTable.
const int kTableComplete = 0;        // a complete code, no code at all, or one code of length 1
const int kTableIncomplete = 1;      // code space left over: built, spare codes are InvalidCode
const int kTableOverSubscribed = 2;  // more codes than the lengths have room for: nothing built
const int kTableNoMemory = 3;        // a table block could not be allocated: nothing left built

// Four bytes on every platform, so that a first-level table of 512 entries takes 2 KiB of
// cache; a link is an index rather than a pointer for that reason.
struct HuffmanEntry {
  uint8_t op;      // see the constants above
  uint8_t bits;    // stream bits this entry resolves, from the first bit that indexes its table
  uint16_t value;  // literal, end-of-block or code-length symbol, a length/distance base, or
                   // for a link the index of the sub-table's first entry in the whole table
};
static_assert(sizeof(HuffmanEntry) == 4, "a table entry is one 32-bit word");

// The code lengths of one code, counted.
struct CodeLengthCounts {
  uint32_t count[kMaxCodeLength + 1];  // symbols of each length; count[0]: symbols without a code
  int shortest;                        // shortest length in use; 0 when no symbol has a code
  int longest;                         // longest length in use; 0 when no symbol has a code
  int32_t spare;                       // code space left unused, in codes of the longest length
};

// Counts n code lengths (each 0..16) and checks that they form a prefix code: returns
// kTableComplete, kTableIncomplete or kTableOverSubscribed.
int CountCodeLengths(const uint16_t* lengths, uint32_t n, CodeLengthCounts* counts);

// Builds the table of the code given by n code lengths (0 = no code). Symbols below s are
// literals (below 256) or the end of block; symbol i >= s gets op extra[i - s] and value
// base[i - s]. width is the requested first-level width in, the width used out. Returns one
// of the kTable results; *table is written (null for no code) unless the result is
// kTableOverSubscribed or kTableNoMemory.
int BuildHuffmanTable(const uint16_t* lengths, uint32_t n, uint32_t s, const uint16_t* base,
                      const uint16_t* extra, HuffmanEntry** table, int* width);

// Frees a table with its sub-tables; a null table does nothing.
void FreeHuffmanTable(HuffmanEntry* table);

// Frees the tables built and not yet freed: those of the block being decoded when a run
// is abandoned, since the abort path jumps over the block's own frees.
void FreeLiveHuffmanTables();
