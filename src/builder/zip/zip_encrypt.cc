// Encryption is decryption's mirror: each plain byte is XORed with the keystream byte and
// then advances the keys, so the stub's primitives serve both directions.
#include "builder/zip/zip_encrypt.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "decode/crc32.h"
#include "decode/decrypt.h"

namespace {
// Fallback random source: reads /dev/urandom until count bytes arrive, retrying interrupted reads
// and stopping at end of file or a read error.
bool ReadDevUrandom(uint8_t* bytes, size_t count, std::string* error) {
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  size_t done = 0;
  while (fd >= 0 && done < count) {
    ssize_t got = read(fd, bytes + done, count - done);
    if (got <= 0 && errno != EINTR) break;
    if (got > 0) done += static_cast<size_t>(got);
  }
  if (fd >= 0) close(fd);
  if (done == count) return true;
  *error = "cannot read random bytes from /dev/urandom";
  return false;
}

// The keys advance on the plain byte, so decryption, which updates on the byte it recovers, walks
// the same key sequence.
void EncipherInto(const uint8_t* plain, size_t size, std::vector<uint8_t>* out) {
  for (size_t i = 0; i < size; ++i) {
    out->push_back(static_cast<uint8_t>(plain[i] ^ DecryptByte()));
    UpdateKeys(plain[i]);
  }
}
}  // namespace

bool ReadSystemRandom(uint8_t* bytes, size_t count, std::string* error) {
  size_t done = 0;
  while (done < count) {
    // getrandom may return fewer bytes than asked, so the loop adds up partial reads; on any error
    // but EINTR the remainder comes from /dev/urandom.
    ssize_t got = getrandom(bytes + done, count - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ReadDevUrandom(bytes + done, count - done, error);
    done += static_cast<size_t>(got);
  }
  return true;
}

std::vector<uint8_t> EncryptEntryData(const std::string& password, const uint8_t randomBytes[11], uint8_t checkByte,
                                      const uint8_t* data, size_t size) {
  // The CRC table is built before InitKeys, since the key updates use CRC-32.
  BuildCrcTable();
  InitKeys(password.c_str());
  uint8_t header[kEncryptionHeaderSize];
  // Header bytes 0 to 10 come from randomBytes, and byte 11 is the check byte.
  for (uint32_t i = 0; i + 1 < kEncryptionHeaderSize; ++i) header[i] = randomBytes[i];
  header[kEncryptionHeaderSize - 1] = checkByte;
  std::vector<uint8_t> out;
  out.reserve(kEncryptionHeaderSize + size);
  // The key state carries over from header to data, so the header must be enciphered first.
  EncipherInto(header, kEncryptionHeaderSize, &out);
  EncipherInto(data, size, &out);
  return out;
}

bool EncryptEntry(const std::string& password, uint8_t checkByte, const std::vector<uint8_t>& data,
                  std::vector<uint8_t>* encrypted, std::string* error) {
  uint8_t randomBytes[kEncryptionHeaderSize - 1];
  if (!ReadSystemRandom(randomBytes, sizeof randomBytes, error)) return false;
  *encrypted = EncryptEntryData(password, randomBytes, checkByte, data.data(), data.size());
  return true;
}
