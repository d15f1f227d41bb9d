// The cryptography seam over CNG: bcrypt.dll, loaded on first need by its full path in
// the system folder, its functions found by name. Windows before 7 lacks the PBKDF2
// function (or the DLL): then LoadCrypto fails and nothing of it is used. Win32 only.
#include "platform/crypto.h"

#include "format/zip_format.h"
#include "platform/win32.h"

namespace {
typedef LONG Status;  // NTSTATUS: 0 is success
typedef void* Handle;

enum CngFunction {
  kOpenAlgorithm, kSetProperty, kDeriveKey, kGenerateKey, kDestroyKey, kEncrypt,
  kCreateHash, kHashData, kFinishHash, kDestroyHash, kCngFunctions
};
// The names in CngFunction's order, each ended by a NUL.
const char kCngNames[] =
    "BCryptOpenAlgorithmProvider\0BCryptSetProperty\0BCryptDeriveKeyPBKDF2\0BCryptGenerateSymmetricKey\0"
    "BCryptDestroyKey\0BCryptEncrypt\0BCryptCreateHash\0BCryptHashData\0BCryptFinishHash\0BCryptDestroyHash\0";
const ULONG kHmacFlag = 0x00000008;  // BCRYPT_ALG_HANDLE_HMAC_FLAG

struct CryptoModuleRecord {
  bool tried;                      // LoadCrypto ran
  bool loaded;                     // and found everything
  FARPROC functions[kCngFunctions];
  Handle aes;                      // AES, ECB
  Handle hmac;                     // SHA-1 with HMAC, also PBKDF2's pseudo-random function
  Handle key;                      // the AES key of SetAesKey, or none
  Handle hash;                     // the MAC of StartMac, or none
};
CryptoModuleRecord Crypto;

typedef Status(WINAPI* OpenAlgorithmProc)(Handle*, LPCWSTR, LPCWSTR, ULONG);
typedef Status(WINAPI* SetPropertyProc)(Handle, LPCWSTR, const void*, ULONG, ULONG);
typedef Status(WINAPI* DeriveKeyProc)(Handle, const UCHAR*, ULONG, const UCHAR*, ULONG, ULONGLONG, UCHAR*, ULONG, ULONG);
typedef Status(WINAPI* GenerateKeyProc)(Handle, Handle*, UCHAR*, ULONG, const UCHAR*, ULONG, ULONG);
typedef Status(WINAPI* DestroyProc)(Handle);
typedef Status(WINAPI* EncryptProc)(Handle, UCHAR*, ULONG, void*, UCHAR*, ULONG, UCHAR*, ULONG, ULONG*, ULONG);
typedef Status(WINAPI* CreateHashProc)(Handle, Handle*, UCHAR*, ULONG, const UCHAR*, ULONG, ULONG);
typedef Status(WINAPI* HashDataProc)(Handle, const UCHAR*, ULONG, ULONG);
typedef Status(WINAPI* FinishHashProc)(Handle, UCHAR*, ULONG, ULONG);

template <typename Proc>
Proc Function(CngFunction which) {
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(Crypto.functions[which]));
}

bool FindFunctions(HMODULE module) {
  const char* name = kCngNames;
  for (int i = 0; i < kCngFunctions; ++i) {
    Crypto.functions[i] = GetProcAddress(module, name);
    if (!Crypto.functions[i]) return false;
    name += lstrlenA(name) + 1;
  }
  return true;
}

bool OpenAlgorithms() {
  static const WCHAR kChainingMode[] = L"ChainingMode";
  static const WCHAR kEcb[] = L"ChainingModeECB";
  OpenAlgorithmProc open = Function<OpenAlgorithmProc>(kOpenAlgorithm);
  return open(&Crypto.aes, L"AES", nullptr, 0) == 0 &&
         Function<SetPropertyProc>(kSetProperty)(Crypto.aes, kChainingMode, kEcb, sizeof kEcb, 0) == 0 &&
         open(&Crypto.hmac, L"SHA1", nullptr, kHmacFlag) == 0;
}

void Destroy(Handle* handle, CngFunction destroy) {
  if (*handle) Function<DestroyProc>(destroy)(*handle);
  *handle = nullptr;
}
}  // namespace

bool LoadCrypto() {
  if (Crypto.tried) return Crypto.loaded;
  Crypto.tried = true;
  char path[MAX_PATH + 16];
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  lstrcpynA(path + length, "\\bcrypt.dll", 16);
  HMODULE module = LoadLibraryA(path);
  Crypto.loaded = module && FindFunctions(module) && OpenAlgorithms();
  return Crypto.loaded;
}

bool DeriveKeyBytes(const uint8_t* password, uint32_t passwordLength, const uint8_t* salt, uint32_t saltLength,
                    uint8_t* out, uint32_t length) {
  return Function<DeriveKeyProc>(kDeriveKey)(Crypto.hmac, password, passwordLength, salt, saltLength, kAesIterations,
                                             out, length, 0) == 0;
}

bool SetAesKey(const uint8_t* key, uint32_t length) {
  Destroy(&Crypto.key, kDestroyKey);
  return Function<GenerateKeyProc>(kGenerateKey)(Crypto.aes, &Crypto.key, nullptr, 0, key, length, 0) == 0;
}

void EncryptAesBlocks(uint8_t* blocks, uint32_t length) {
  ULONG written;
  Function<EncryptProc>(kEncrypt)(Crypto.key, blocks, length, nullptr, nullptr, 0, blocks, length, &written, 0);
}

bool StartMac(const uint8_t* key, uint32_t length) {
  Destroy(&Crypto.hash, kDestroyHash);
  return Function<CreateHashProc>(kCreateHash)(Crypto.hmac, &Crypto.hash, nullptr, 0, key, length, 0) == 0;
}

void AddToMac(const uint8_t* data, uint32_t length) { Function<HashDataProc>(kHashData)(Crypto.hash, data, length, 0); }

void FinishMac(uint8_t digest[20]) { Function<FinishHashProc>(kFinishHash)(Crypto.hash, digest, 20, 0); }
