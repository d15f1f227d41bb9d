// The stub's checks of its own file: open it, and compare the CRC-32 of the stub part
// with the checksum the builder recorded. Failures show the header-corrupt box.
#pragma once

#include "platform/win32.h"

// PE facts: e_lfanew at offset 60; signature, file header and the 32-bit optional header
// take 248 bytes from there, after which the section table begins.
const DWORD kNewHeaderOffsetField = 60;
const DWORD kPeHeadersLength = 248;

void OpenOwnFile();
void VerifyImageChecksum(DWORD length, DWORD expected, const BYTE* magic);

// The end-of-central-directory signature stands at endRecordOffset; MessageText 39 if not.
void CheckEndRecord();
// The file's AddressOfEntryPoint is the one the builder recorded.
bool CheckEntryPoint();
