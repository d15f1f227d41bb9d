// The cryptography seam over OpenSSL's libcrypto. The cipher and the MAC live in
// process-wide contexts made on first use and kept; SetAesKey and StartMac reset them.
#include "platform/crypto.h"

#include <openssl/evp.h>
#include <openssl/params.h>

#include "format/zip_format.h"

namespace {
// AES-ECB encryption under a PBKDF2-HMAC-SHA1 key, and an HMAC-SHA1 digest, over libcrypto.
// LoadCrypto makes the shared cipher and MAC contexts once and keeps them. SetAesKey must come
// before EncryptAesBlocks, and StartMac before AddToMac and FinishMac.
EVP_CIPHER_CTX* cipher;
EVP_MAC* macKind;
EVP_MAC_CTX* mac;

// Only 16, 24 or 32 byte keys pick a cipher; any other length yields nullptr, so SetAesKey fails.
const EVP_CIPHER* EcbCipher(uint32_t keyLength) {
  switch (keyLength) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    default: return nullptr;
  }
}
}  // namespace

bool LoadCrypto() {
  if (!cipher) cipher = EVP_CIPHER_CTX_new();
  if (!macKind) macKind = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  if (macKind && !mac) mac = EVP_MAC_CTX_new(macKind);
  // A failed HMAC fetch leaves macKind null, so the next call tries again.
  return cipher && mac;
}

bool DeriveKeyBytes(const uint8_t* password, uint32_t passwordLength, const uint8_t* salt, uint32_t saltLength,
                    uint8_t* out, uint32_t length) {
  return PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(password), static_cast<int>(passwordLength), salt,
                                static_cast<int>(saltLength), kAesIterations, static_cast<int>(length), out) == 1;
}

bool SetAesKey(const uint8_t* key, uint32_t length) {
  const EVP_CIPHER* kind = EcbCipher(length);
  if (!kind || !LoadCrypto()) return false;
  if (EVP_EncryptInit_ex(cipher, kind, nullptr, key, nullptr) != 1) return false;
  // With padding off, the encryption neither adds nor holds back bytes, so callers pass whole
  // 16-byte blocks.
  EVP_CIPHER_CTX_set_padding(cipher, 0);
  return true;
}

void EncryptAesBlocks(uint8_t* blocks, uint32_t length) {
  int written = 0;
  EVP_EncryptUpdate(cipher, blocks, &written, blocks, static_cast<int>(length));
}

bool StartMac(const uint8_t* key, uint32_t length) {
  if (!LoadCrypto()) return false;
  OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", const_cast<char*>("SHA1"), 0),
                         OSSL_PARAM_construct_end()};
  // Giving a key restarts the HMAC. The SHA1 digest makes the 20-byte result FinishMac reads.
  return EVP_MAC_init(mac, key, length, params) == 1;
}

void AddToMac(const uint8_t* data, uint32_t length) { EVP_MAC_update(mac, data, length); }

void FinishMac(uint8_t digest[20]) {
  size_t written = 0;
  EVP_MAC_final(mac, digest, &written, 20);
}
