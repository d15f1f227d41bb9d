// Every text the program shows, its two command-line keywords and the main dialog's
// template, by number. Stored compressed; inflated once at start-up.
#pragma once

#include <stdint.h>

#include "image/catalog_sizes.h"

enum MessageId {
  MsgIncompleteImage = 0,
  MsgInsertDisk = 1,
  MsgInsertLastDisk = 2,
  MsgNoDisk = 3,
  MsgWrongDisk = 4,
  MsgNoPassword = 5,
  MsgWrongPassword = 6,
  MsgNoAutoKeyword = 7,
  MsgSetupTitle = 8,
  MsgAutoKeyword = 9,
  MsgNeedsWin32 = 10,
  MsgAskAbort = 11,
  MsgFileInUse = 12,
  MsgUnzipAborted = 13,
  MsgRunError = 14,
  MsgFolderChangeError = 15,
  MsgAskOverwrite = 16,
  MsgNoFolder = 17,
  MsgBackslashTemp = 18,
  MsgLongNames = 19,
  MsgTempEquals = 20,
  MsgFilesUnzipped = 21,
  MsgIntro = 22,
  MsgArchiverName = 23,
  MsgExtensions = 24,
  MsgRunAfterLabel = 25,
  MsgAesDataChanged = 26,
  MsgArchiverNotFound = 27,
  MsgCannotCreateFile = 28,
  MsgUnsupportedMethod = 29,
  MsgBadCrc = 30,
  MsgInvalidHeader = 31,
  MsgCannotCreateFolder = 32,
  MsgBadCommandLineFolder = 33,
  MsgUnzipping = 34,
  MsgWriteError = 35,
  MsgReadError = 36,
  MsgIoError = 37,
  MsgHelp = 38,
  MsgDamaged = 39,
  MsgCreatedBy = 40,
  MsgSwitchesHelp = 41,
  MsgNoAesSupport = 42,
  MsgAbout = 43,
  MsgAboutCopy = 44,
  MsgInvalidDrive = 45,
  MsgNoAssociation = 46,
  MsgTmpEquals = 47,
  MsgBrowseTitle = 48,
  MsgTempName = 49,
  MsgNameTooLong = 50,
  MsgThisFile = 51,
  MsgMainDialogTemplate = 52,
  // In a language's catalogue only: the password dialog's and the overwrite question's templates.
  MsgPasswordTemplate = 53,
  MsgOverwriteTemplate = 54,
};


// Set by LoadMessageCatalog; released by the clean-up at the end of start-up.
extern char* MessageCatalog;

// The two stored streams LoadMessageCatalog and the small dialogs inflate: in the stub,
// read from its own file after the image (catalog_file.cc); on the host, the builder's
// own copy of what it stores (catalog_builtin.cc).
struct CatalogStreamsRecord {
  const uint8_t* texts;  // stream 1: the texts, then the main dialog's template
  uint32_t textsLength;
  const uint8_t* dialogs;  // stream 2: the password dialog's and the overwrite question's templates
  uint32_t dialogsLength;
  uint32_t textAreaLength;  // where the main dialog's template begins in stream 1's block
  const uint32_t* offsets;  // kCatalogOffsetCount of them, by MessageId
  void* stored;             // the bytes read from the file, or null; freed with the catalogue
};

extern CatalogStreamsRecord CatalogStreams;

// Fills CatalogStreams; false when the stored streams cannot be had whole.
bool FindCatalogStreams();

// The texts MessageText answers with: the built-in catalogue's once it is loaded, a
// language's after UseMessageTable (ids count from texts, offsets[id] bytes in).
void UseMessageTable(const char* texts, const uint32_t* offsets);

void LoadMessageCatalog();
// Inflates a stored stream into a zero-filled block of kCatalogBlockSize bytes. Returns the
// decoder's result, kInflateBadData also when the output would reach the guard bytes.
int InflateGuardedBlock(const uint8_t* stream, uint32_t length, uint8_t* block);
void FreeMessageCatalog();
const char* MessageText(MessageId id);
