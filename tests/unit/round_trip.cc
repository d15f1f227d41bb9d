// The round trip: build, write to a temporary folder, open a session, run, read back.
#include "unit/round_trip.h"

#include <filesystem>

#include "builder/base/code_page.h"
#include "builder/sfx/host_extraction.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "unit/test_files.h"

RoundTrip BuildAndExtract(const std::vector<uint8_t>& zip, const std::string& password, const SfxOptions& options) {
  RoundTrip trip;
  // The builder works on a copy of the embedded stub image.
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize), file;
  // A refusal by the build or by the session start returns with the code still -1 and the error
  // text set.
  if (!BuildSelfExtractor(stub, zip, options, &file, &trip.error)) return trip;
  TempDir dir;
  WriteBytes(dir.File("setup.exe"), file);
  if (!OpenSelfExtractorSession(dir.File("setup.exe"), &trip.error)) return trip;
  std::filesystem::create_directory(dir.File("out"));
  HostExtractionOptions run;
  run.unzipFolder = dir.File("out");
  run.password = password;
  HostExtractionResult result;
  {
    // The host's ANSI code page is switched only for the run and restored when the block ends,
    // before the session closes.
    ScopedHostCodePage codePage(TextCodePage(options.codePage));
    result = RunSessionExtraction(run);
  }
  CloseSession();
  trip.code = result.code;
  trip.error = result.error;
  // The output folder is read back only if it still exists after the run.
  if (std::filesystem::exists(dir.File("out"))) trip.tree = ReadTree(dir.File("out"));
  return trip;
}
