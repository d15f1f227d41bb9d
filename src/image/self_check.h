// The stub's checks of its own file: open it, compare the CRC-32 of the stub part with
// the checksum the builder recorded, find the end record, the entry point and the
// completeness mark. Failures of the first two show the header-corrupt box.
#pragma once

#include "platform/win32.h"

// PE facts: e_lfanew at offset 60; signature, file header and the 32-bit optional header
// take 248 bytes from there, after which the section table begins.
const DWORD kNewHeaderOffsetField = 60;
const DWORD kPeHeadersLength = 248;
// The optional header's CheckSum field, counted from the PE signature (24 bytes of
// signature and file header, then 64 into the optional header).
const DWORD kPeChecksumField = 88;

// The image checksum of image[0, length), the file up to its archive: the CRC-32 from
// offset 0, or from the end of the PE headers when afterHeaders is set, with the four
// bytes at checksumField (the header's imageChecksum) and those of the PE checksum
// counted as zero: it sets them to zero in the image. False when the range or the field
// lie outside the image. The stub and the builder both use it.
bool ImageChecksumOf(BYTE* image, DWORD length, DWORD checksumField, bool afterHeaders, DWORD* checksum);

void OpenOwnFile();
// Reads the file up to the archive and compares its checksum with expected; the
// header-corrupt box when it cannot be read or differs.
void VerifyImageChecksum(DWORD length, DWORD expected, const BYTE* magic);

// The end-of-central-directory signature stands at endRecordOffset; MessageText 39 if not.
void CheckEndRecord();

// The checks that follow the preparation step, for the stub, verify and the host's
// extraction alike: kImagePasses, or the message that applies: MsgDamaged when the file's
// entry point is not the one the builder recorded, MsgIncompleteImage when no builder
// completed the image.
const int kImagePasses = -1;
int CheckPreparedImage();
