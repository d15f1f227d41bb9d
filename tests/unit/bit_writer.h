// Writes exact Deflate bit streams for crafted test cases: fields least significant bit
// first, Huffman codes most significant bit first, canonical codes computed from lengths
// the way RFC 1951, 3.2.2 describes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

struct Code {
  uint32_t bits;  // the code as a number, first bit most significant
  int length;
};

// Canonical codes of a list of code lengths (length 0: no code).
inline std::vector<Code> CanonicalCodes(const std::vector<int>& lengths) {
  int maxLength = 0;
  for (int length : lengths) maxLength = length > maxLength ? length : maxLength;
  std::vector<uint32_t> count(maxLength + 2, 0), next(maxLength + 2, 0);
  for (int length : lengths)
    if (length) ++count[length];
  uint32_t code = 0;
  for (int bits = 1; bits <= maxLength; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  std::vector<Code> codes(lengths.size(), Code{0, 0});
  for (size_t symbol = 0; symbol < lengths.size(); ++symbol)
    if (lengths[symbol]) codes[symbol] = Code{next[lengths[symbol]]++, lengths[symbol]};
  return codes;
}

// The code lengths of the fixed literal/length code.
inline std::vector<int> FixedLiteralLengths() {
  std::vector<int> lengths(288);
  for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  return lengths;
}

inline std::vector<int> CodeLengthCodeLengths() {
  std::vector<int> lengths(19);
  for (int s = 0; s < 19; ++s) lengths[s] = s < 13 ? 4 : 5;
  return lengths;
}

class BitWriter {
 public:
  // A field of count bits, least significant bit first.
  BitWriter& Put(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
    return *this;
  }

  // A Huffman code: its first bit is its most significant.
  BitWriter& PutCode(Code code) {
    for (int i = code.length - 1; i >= 0; --i) PutBit((code.bits >> i) & 1);
    return *this;
  }

  BitWriter& AlignToByte() {
    bitCount_ = (bitCount_ + 7) & ~size_t(7);
    return *this;
  }

  // Block header: BFINAL, then the two BTYPE bits.
  BitWriter& PutBlockHeader(bool last, int type) { return Put(last ? 1 : 0, 1).Put(type, 2); }

  // A stored block: header, alignment, LEN, NLEN, the bytes.
  BitWriter& PutStoredBlock(bool last, const std::vector<uint8_t>& data) {
    PutBlockHeader(last, 0).AlignToByte();
    Put(static_cast<uint32_t>(data.size()), 16).Put(~static_cast<uint32_t>(data.size()) & 0xFFFF, 16);
    for (uint8_t byte : data) Put(byte, 8);
    return *this;
  }

  BitWriter& PutFixedSymbol(int symbol) { return PutCode(CanonicalCodes(FixedLiteralLengths())[symbol]); }
  BitWriter& PutFixedDistance(int code) { return PutCode(Code{static_cast<uint32_t>(code), 5}); }

  // A dynamic block header up to its code lengths: HLIT, HDIST, HCLEN and a complete
  // code-length code in which symbols 0..12 get 4 bits and 13..18 get 5 bits.
  BitWriter& PutDynamicPreamble(bool last, int literalCount, int distanceCount) {
    PutBlockHeader(last, 2).Put(literalCount - 257, 5).Put(distanceCount - 1, 5).Put(19 - 4, 4);
    const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    for (int i = 0; i < 19; ++i) Put(CodeLengthCodeLengths()[order[i]], 3);
    return *this;
  }

  // A code-length symbol (0..18) of that code; the caller adds its extra bits.
  BitWriter& PutCodeLengthSymbol(int symbol) { return PutCode(CanonicalCodes(CodeLengthCodeLengths())[symbol]); }

  // A whole dynamic block header, every length sent as itself.
  BitWriter& PutDynamicHeader(bool last, const std::vector<int>& literalLengths,
                              const std::vector<int>& distanceLengths) {
    PutDynamicPreamble(last, static_cast<int>(literalLengths.size()), static_cast<int>(distanceLengths.size()));
    for (int length : literalLengths) PutCodeLengthSymbol(length);
    for (int length : distanceLengths) PutCodeLengthSymbol(length);
    return *this;
  }

  size_t bitCount() const { return bitCount_; }
  std::vector<uint8_t> bytes() const { return bytes_; }

 private:
  void PutBit(uint32_t bit) {
    if ((bitCount_ >> 3) >= bytes_.size()) bytes_.push_back(0);
    bytes_[bitCount_ >> 3] |= static_cast<uint8_t>(bit << (bitCount_ & 7));
    ++bitCount_;
  }

  std::vector<uint8_t> bytes_;
  size_t bitCount_ = 0;
};
