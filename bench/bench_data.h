// Test data shared by the benchmark programs.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <random>
#include <string>
#include <vector>

// Words of a 2000-word vocabulary drawn with falling frequency, like prose or source.
inline std::vector<uint8_t> TextLike(size_t n, std::mt19937* random) {
  std::vector<std::string> words;
  for (int i = 0; i < 2000; ++i) {
    std::string word;
    for (int letters = 2 + (*random)() % 8; letters > 0; --letters) word += static_cast<char>('a' + (*random)() % 26);
    words.push_back(word);
  }
  std::vector<uint8_t> text;
  while (text.size() < n) {
    double u = ((*random)() % 1000000) / 1e6;
    const std::string& word = words[static_cast<size_t>(2000 * u * u * u)];
    text.insert(text.end(), word.begin(), word.end());
    text.push_back((*random)() % 12 == 0 ? '\n' : ' ');
  }
  text.resize(n);
  return text;
}
