// Runs the stub's own start-up checks, the very same code, on a self-extractor file,
// checks its PE checksum and, when asked, test-extracts it in the same session.
#pragma once

#include <string>

#include "builder/sfx/host_extraction.h"

// What the test extraction after the checks takes: the password ("" when none) and who
// is told of each entry tested.
struct VerifyTest {
  std::string password;
  CreateObserver observer = nullptr;
  SessionRun run = nullptr;  // null: in this process
};

// True when the file passes the start-up checks and its PE checksum; otherwise `report`
// holds the message the stub would show. With test given, a file that passes is then
// test-extracted and *tested holds the outcome.
bool VerifySelfExtractor(const std::string& path, std::string* report, const VerifyTest* test = nullptr,
                         TestExtractionSummary* tested = nullptr);
