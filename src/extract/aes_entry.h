// AES entries in the walk: the extra block that makes an entry one, the salt and check
// value in front of its data, the password test, and the authentication code after the
// data, which is checked before the entry's file may take its target's place.
#pragma once

#include <stdint.h>

struct AesEntryRecord {
  bool present;          // the entry's extra field holds an AES block; set by NoteAesExtraBlock
  bool active;           // its password passed: refills decipher and MAC the data
  uint16_t version;      // 1 (the CRC is checked) or 2 (it is not)
  uint8_t vendor[2];     // "AE"
  uint8_t strength;      // 1..3
  uint16_t method;       // the real compression method
  uint8_t salt[16];      // read by ReadAesHeader
  uint8_t check[2];
};

// The current entry's AES facts. Owner: the walk clears it per entry; this file fills it.
extern AesEntryRecord AesEntry;

// Takes the 7 data bytes of an extra block 0x9901.
void NoteAesExtraBlock(const uint8_t* block);

// Checks the entry's AES facts and reads its salt and check value at the walk's position;
// the authentication code is kept out of the entry's remaining data. Every fault is fatal
// and comes before anything of the entry is written.
void ReadAesHeader();

// True when password (in the ANSI code page; AES passwords are UTF-8) gives the entry's
// check value; the entry's data then deciphers. A system without the cryptography
// functions ends the run.
bool TestAesPassword(const char* password);

// Refills: the MAC takes the enciphered bytes, then they are deciphered in place.
void DecipherAesData(uint8_t* data, uint32_t count);

// After the entry's last refill: the MAC against the code stored after the data; a
// mismatch ends the run as a changed file.
void CheckAesMac();
