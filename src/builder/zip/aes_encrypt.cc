// Enciphering is deciphering's mirror: the same keystream over the data, and the MAC
// over the result instead of over the input.
#include "builder/zip/aes_encrypt.h"

#include <algorithm>

#include "builder/zip/zip_encrypt.h"
#include "extract/aes_stream.h"
#include "format/zip_format.h"
#include "platform/crypto.h"

namespace {
// Keystream and MAC are fed in pieces no larger than what one call of the AES stream takes.
const size_t kChunk = kAesStreamCapacity;
}  // namespace

bool EncryptAesData(const std::string& password, uint8_t strength, const uint8_t* salt, const uint8_t* data,
                    size_t size, std::vector<uint8_t>* out, std::string* error) {
  uint8_t check[kAesCheckSize];
  // The crypto library has to load before the stream starts; starting it derives the keys from the
  // password and salt and fills in the password check value.
  if (!LoadCrypto() || !StartAesStream(reinterpret_cast<const uint8_t*>(password.data()),
                                       static_cast<uint32_t>(password.size()), strength, salt, check)) {
    *error = "the AES functions of libcrypto failed";
    return false;
  }
  uint32_t saltLength = AesSaltLength(strength);
  // The stored data is laid out as salt, check value, enciphered data and the authentication code,
  // in that order.
  out->assign(salt, salt + saltLength);
  out->insert(out->end(), check, check + kAesCheckSize);
  size_t start = out->size();
  out->insert(out->end(), data, data + size);
  // Each piece is enciphered in place first and only then added to the MAC, so the code covers the
  // stored bytes. Empty data skips the loop, but a code is still appended.
  for (size_t at = start; at < out->size(); at += kChunk) {
    uint32_t count = static_cast<uint32_t>(std::min(kChunk, out->size() - at));
    ApplyAesKeystream(out->data() + at, count);
    AddToMac(out->data() + at, count);
  }
  uint8_t digest[20];
  FinishMac(digest);
  // SHA-1 gives 20 bytes; only the first kAesMacSize are stored.
  out->insert(out->end(), digest, digest + kAesMacSize);
  return true;
}

bool EncryptAesEntry(const std::string& password, uint8_t strength, const std::vector<uint8_t>& data,
                     std::vector<uint8_t>* out, std::string* error) {
  // 16 bytes is the longest salt, the one for a 256-bit key; a shorter strength fills only its
  // salt length.
  uint8_t salt[16];
  if (!ReadSystemRandom(salt, AesSaltLength(strength), error)) return false;
  return EncryptAesData(password, strength, salt, data.data(), data.size(), out, error);
}
