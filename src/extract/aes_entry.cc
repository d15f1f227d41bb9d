// AES entries in the walk. Their facts are checked before anything is read from their
// data; the MAC covers every enciphered byte of the entry's recorded data (the caller
// passes what the decoder left through the refills first), and it is compared before the
// decoder's output may take its target's place.
#include "extract/aes_entry.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "extract/aes_stream.h"
#include "extract/archive_block.h"
#include "extract/extract_state.h"
#include "format/le_fields.h"
#include "format/zip_format.h"
#include "image/message_catalog.h"
#include "platform/crypto.h"
#include "platform/win32.h"

AesEntryRecord AesEntry;

namespace {
// The password box takes 254 characters; each is at most 3 bytes in UTF-8.
const int kPasswordCharacters = 256;
const int kPasswordUtf8Capacity = 3 * kPasswordCharacters;

uint32_t AesHeaderSize() { return AesSaltLength(AesEntry.strength) + kAesCheckSize; }

// The archive ends inside the entry's framing: a truncated file.
void ReadAesBytes(void* bytes, uint32_t count) {
  if (ReadArchive(bytes, count) != count) ShowFatal(MessageText(MsgDamaged));
}
}  // namespace

void NoteAesExtraBlock(const uint8_t* block) {
  AesEntry.present = true;
  AesEntry.version = Read16(block);
  AesEntry.vendor[0] = block[2];
  AesEntry.vendor[1] = block[3];
  AesEntry.strength = block[4];
  AesEntry.method = Read16(block + 5);
}

void ReadAesHeader() {
  if (!AesEntry.present || (AesEntry.version != kAesVersionCrc && AesEntry.version != kAesVersionNoCrc) ||
      AesEntry.vendor[0] != 'A' || AesEntry.vendor[1] != 'E' || AesEntry.strength < 1 || AesEntry.strength > 3)
    ShowFatal(MessageText(MsgInvalidHeader));
  if (AesEntry.method != kMethodStored && AesEntry.method != kMethodDeflated)
    ShowFatal(MessageText(MsgUnsupportedMethod));
  // The data holds at least the salt, the check value and the authentication code.
  uint32_t framing = AesHeaderSize() + kAesMacSize;
  if (CurrentEntry.remaining < framing) ShowFatal(MessageText(MsgDamaged));
  ReadAesBytes(AesEntry.salt, AesSaltLength(AesEntry.strength));
  ReadAesBytes(AesEntry.check, kAesCheckSize);
  CurrentEntry.remaining -= framing;
  CurrentEntry.header.method = AesEntry.method;
}

bool TestAesPassword(const char* password) {
  WCHAR wide[kPasswordCharacters];
  char utf8[kPasswordUtf8Capacity];
  int units = MultiByteToWideChar(CP_ACP, 0, password, -1, wide, kPasswordCharacters);
  int length = units > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, kPasswordUtf8Capacity, nullptr, nullptr) : 0;
  if (length <= 1) return false;
  uint8_t check[kAesCheckSize];
  if (!LoadCrypto() || !StartAesStream(reinterpret_cast<uint8_t*>(utf8), static_cast<uint32_t>(length - 1),
                                       AesEntry.strength, AesEntry.salt, check))
    ShowFatal(MessageText(MsgNoAesSupport));
  AesEntry.active = check[0] == AesEntry.check[0] && check[1] == AesEntry.check[1];
  return AesEntry.active;
}

void DecipherAesData(uint8_t* data, uint32_t count) {
  AddToMac(data, count);
  ApplyAesKeystream(data, count);
}

void CheckAesMac() {
  uint8_t stored[kAesMacSize];
  ReadAesBytes(stored, kAesMacSize);
  uint8_t digest[20];
  FinishMac(digest);
  uint8_t difference = 0;
  for (uint32_t i = 0; i < kAesMacSize; ++i) difference |= static_cast<uint8_t>(digest[i] ^ stored[i]);
  if (difference == 0) return;
  wsprintfA(MessageBuffer, MessageText(MsgAesDataChanged), CurrentEntry.displayName);
  ShowFatal(MessageBuffer);
}
