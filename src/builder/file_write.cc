// Whole files in one piece: inputs read whole, outputs written through a temporary file
// and a rename.
#include "builder/file_write.h"

#include <stdio.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  chmod(temporary.c_str(), 0755);
  return rename(temporary.c_str(), path.c_str()) == 0;
}
