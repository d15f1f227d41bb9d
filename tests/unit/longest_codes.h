// A Deflate stream of the longest codes with the most extra bits: 15-bit codes for the
// length and distance symbols that carry 5 and 13 extra bits, all set and all clear, so
// one table step gives up to 28 bits of a distance. History comes first in a stored block.
#pragma once

#include <stdint.h>

#include <vector>

#include "unit/bit_writer.h"

// The stream: `before` stored, then one dynamic block repeating `rounds` times four long
// matches (258 from 32768 back, 227 from 16385, 258 from 100, 257 from 24576) and 40
// literals alternating 'a' and 'l'.
inline std::vector<uint8_t> LongestCodesStream(const std::vector<uint8_t>& before, int rounds) {
  // A complete literal/length code: 'a' 1 bit, end of block 2 bits, ..., 284 and 285 15 bits.
  const int literalOrder[] = {'a', 256, 'b', 257, 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 284, 285};
  std::vector<int> literals(286, 0);
  for (int i = 0; i < 16; ++i) literals[literalOrder[i]] = i < 14 ? i + 1 : 15;
  // A complete distance code: codes 0..13 of 1..14 bits, codes 28 and 29 of 15 bits.
  std::vector<int> distances(30, 0);
  for (int i = 0; i < 14; ++i) distances[i] = i + 1;
  distances[28] = distances[29] = 15;
  std::vector<Code> literal = CanonicalCodes(literals), distance = CanonicalCodes(distances);

  BitWriter writer;
  writer.PutStoredBlock(false, before).PutDynamicHeader(true, literals, distances);
  for (int round = 0; round < rounds; ++round) {
    writer.PutCode(literal[284]).Put(31, 5).PutCode(distance[29]).Put(8191, 13);  // 258 from 32768 back
    writer.PutCode(literal[284]).Put(0, 5).PutCode(distance[28]).Put(0, 13);      // 227 from 16385 back
    writer.PutCode(literal[285]).PutCode(distance[13]).Put(3, 5);                 // 258 from 100 back
    writer.PutCode(literal[284]).Put(30, 5).PutCode(distance[28]).Put(8191, 13);  // 257 from 24576 back
    for (int i = 0; i < 40; ++i) writer.PutCode(literal[i % 2 ? 'l' : 'a']);
  }
  writer.PutCode(literal[256]);
  return writer.bytes();
}

// What LongestCodesStream(before, rounds) inflates to, the matches copied byte by byte.
inline std::vector<uint8_t> LongestCodesOutput(std::vector<uint8_t> output, int rounds) {
  const int matches[4][2] = {{258, 32768}, {227, 16385}, {258, 100}, {257, 24576}};  // length, distance
  for (int round = 0; round < rounds; ++round) {
    for (const auto& match : matches)
      for (int i = 0; i < match[0]; ++i) output.push_back(output[output.size() - match[1]]);
    for (int i = 0; i < 40; ++i) output.push_back(i % 2 ? 'l' : 'a');
  }
  return output;
}
