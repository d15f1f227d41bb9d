// Start-up of real self-extractors under Wine, one scenario each: the incomplete stub,
// "-info", the start-up question and its buttons, the damage checks, a missing option
// block and the version gate. The exit code says how each run ended: 0 nothing went
// wrong, 1 the user declined, 2 an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "bounded_process.h"
#include "builder/sfx/image_checksum.h"
#include "builder/pe/pe_checksum.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "format/le_fields.h"
#include "image/catalog_sizes.h"
#include "dialog_runs.h"
#include "stub_runs.h"
#include "unit/zip_writer.h"
#include "wine_bed.h"

namespace {
const char kCaption[] = "Tarvex Self-Extractor";
const char kDamaged[] =
    "Zip file is damaged, truncated, or has been changed since it was created.   If you downloaded this file, "
    "try downloading again.";

std::vector<uint8_t> Stub() { return std::vector<uint8_t>(StubImage, StubImage + StubImageSize); }

std::vector<uint8_t> Build(const SfxOptions& options) {
  std::vector<uint8_t> zip = MakeZip({MakeEntry("readme.txt", "Read me.\n")});
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(BuildSelfExtractor(Stub(), zip, options, &out, &error)) << error;
  return out;
}

// Changes the header of a built file and seals it again.
std::vector<uint8_t> Patched(std::vector<uint8_t> file, void (*change)(SfxHeaderRecord*)) {
  long at = FindSfxHeader(file, file.size());
  SfxHeaderRecord header = ReadSfxHeader(file, at);
  change(&header);
  WriteSfxHeader(&file, at, header);
  std::string error;
  EXPECT_TRUE(SealImageChecksum(&file, &error)) << error;
  EXPECT_TRUE(SealPeChecksum(&file, &error)) << error;
  return file;
}

std::string RunStub(const std::string& name, const std::vector<uint8_t>& file, const std::string& tail,
                    const std::string& steps) {
  ScenarioResult result = RunScenario(StartLine(WriteRunFile(name, file), tail) + steps);
  EXPECT_FALSE(result.timedOut);
  return result.transcript + result.errors;
}

std::string ErrorBox(const std::string& text) { return BoxReport(kCaption, "error", {kOkButton}, text); }

size_t CatalogOffsetField(const std::vector<uint8_t>& file) {
  return FindSfxHeader(file, file.size()) + offsetof(SfxHeaderRecord, catalogOffset);
}

void Write32Into(std::vector<uint8_t>* file, size_t at, uint32_t value) { Write32(file->data() + at, value); }
}  // namespace

TEST(StubStartup, TheBareStubSaysItIsIncomplete) {
  EXPECT_EQ(RunStub("bare.exe", Stub(), "", "window\npress 1\nexit\n"),
            ErrorBox("This is an incomplete self-extractor;\nplease re-create the file and try again.") + "exit 2\n");
}

TEST(StubStartup, InfoIsAWordOfItsOwnInAnyCaseWhereverItStands) {
  SfxOptions options;
  options.infoText = "-win32 -le -overwrite";
  options.question = "Asked before the unzip, never with -info";
  std::vector<uint8_t> file = Build(options);
  const std::string infoBox = BoxReport(kCaption, "none", {kOkButton}, options.infoText);
  for (const char* tail : {" -info", " /x -INFO", " /auto C:\\x -Info"})
    EXPECT_EQ(RunStub("info.exe", file, tail, "window\npress 1\nexit\n"), infoBox + "exit 0\n") << tail;
  // At the end of a longer word it is part of the folder, and the unzip runs there.
  std::string out = FreshRunPath("sys-info");
  EXPECT_EQ(RunStub("info.exe", file, " /auto " + ConvertToWinePath(out), "window\npress 1\nexit\n"),
            BoxReport(kCaption, "none", {kOkButton}, options.question) + "exit 0\n");
  EXPECT_EQ(ReadFileText(out + "/readme.txt"), "Read me.\n");
}

TEST(StubStartup, TheStartupQuestionAndItsButtons) {
  struct Case {
    QuestionButtons buttons;
    std::vector<BoxButton> shown;
    int answer;
  } cases[] = {
      {QuestionOk, {kOkButton}, 1},
      {QuestionYesNo, {kYesButton, kNoButton}, 7},
      {QuestionOkCancel, {kOkButton, kCancelButton}, 2},
  };
  for (const Case& c : cases) {
    SfxOptions options;
    options.question = "Install the demo?\nIt takes a minute.";
    options.caption = "Demo setup";
    options.questionButtons = c.buttons;
    // No and Cancel end the program with nothing else shown, as declined (1); OK goes on
    // to the dialog, closed without an unzip (0). The caption titles the dialog too.
    bool goesOn = c.answer == 1;
    MainView dialog = IdleView("question.exe", ShownTempFolder());
    dialog.caption = options.caption;
    EXPECT_EQ(RunStub("question.exe", Build(options), "",
                      "window\npress " + std::to_string(c.answer) + (goesOn ? "\nwindow\npress 2" : "") + "\nexit\n"),
              BoxReport("Demo setup", "none", c.shown, options.question) +
                  (goesOn ? MainDialogReport(dialog) : "") + (goesOn ? "exit 0\n" : "exit 1\n"));
  }
}

TEST(StubStartup, DamageShowsTheDamagedMessage) {
  std::vector<uint8_t> good = Build(SfxOptions());
  std::vector<uint8_t> movedEntry = Patched(good, [](SfxHeaderRecord* h) { h->entryPoint += 0x10; });
  std::vector<uint8_t> cut = good;
  cut.resize(cut.size() - 20);  // the end record is cut inside its signature
  for (auto* file : {&movedEntry, &cut})
    EXPECT_EQ(RunStub("damaged.exe", *file, "", "window\npress 1\nexit\n"), ErrorBox(kDamaged) + "exit 2\n");
}

TEST(StubStartup, ADamagedDownloadIsCaughtBeforeAnythingIsWritten) {
  // One bit of the entry's data changed, as a bad download changes it: the whole file is
  // checked at start-up, so the folder is never made and no file is written.
  std::vector<uint8_t> file = Build(SfxOptions());
  const uint8_t centralSignature[] = {'P', 'K', 1, 2};
  auto central = std::search(file.begin(), file.end(), std::begin(centralSignature), std::end(centralSignature));
  ASSERT_NE(central, file.end());
  central[-1] ^= 0x04;
  const std::string out = FreshRunPath("damaged download");
  EXPECT_EQ(RunStub("download.exe", file, " /auto " + ConvertToWinePath(out), "window\npress 1\nexit\n"),
            ErrorBox(kDamaged) + "exit 2\n");
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(StubStartup, WithoutOptionStringsInfoShowsAnEmptyBox) {
  std::vector<uint8_t> file = Patched(Build(SfxOptions()), [](SfxHeaderRecord* h) { h->infoOffset = 0; });
  EXPECT_EQ(RunStub("no-info.exe", file, " -info", "window\npress 1\nexit\n"),
            BoxReport(kCaption, "none", {kOkButton}, "") + "exit 0\n");
}

TEST(StubStartup, WindowsThreeOneIsTurnedAway) {
  // A version for this one program name only, so the rest of the prefix is untouched.
  const std::string key = "HKCU\\Software\\Wine\\AppDefaults\\win31.exe";
  BoundedRun set = RunBounded({"wine", "reg", "add", key, "/v", "Version", "/d", "win31", "/f"},
                              WineEnvironmentVariables(), GetWineCommandLimitMs());
  ASSERT_EQ(set.exitStatus, 0) << set.err;
  EXPECT_EQ(RunStub("win31.exe", Build(SfxOptions()), "", "window\npress 1\nexit\n"),
            BoxReport(kCaption, "none", {kOkButton},
                      "This 32-bit self-extracting Zip file requires Windows 95, 98 or NT") +
                "exit 2\n");
}

// The texts and dialog templates are stored after the image, outside the program's code:
// whatever state they are found in, the start-up ends with the fixed header-corrupt box,
// never with a text read from outside them. Each file is sealed again, as a builder with
// a fault would have written it, so that only the stored texts' own checks can catch it.
TEST(StubStartup, StoredTextsThatDoNotHoldTogetherAreAHeaderFault) {
  const std::string corrupt = ErrorBox(
      "Tarvex Self-Extractor header corrupt.  Possible cause:  bad disk or file transfer error");
  std::vector<uint8_t> built = Build(SfxOptions());
  const SfxHeaderRecord header = ReadSfxHeader(built, FindSfxHeader(built, built.size()));
  const size_t texts = header.catalogOffset;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>*)> change;
  } cases[] = {
      {"no offset", [](std::vector<uint8_t>* f) { Write32Into(f, CatalogOffsetField(*f), 0); }},
      {"an offset past the archive start",
       [](std::vector<uint8_t>* f) { Write32Into(f, CatalogOffsetField(*f), static_cast<uint32_t>(f->size())); }},
      {"a stream longer than the room", [&](std::vector<uint8_t>* f) { Write32Into(f, texts, 0x7FFF0000); }},
      {"a text beyond the text area", [&](std::vector<uint8_t>* f) { Write32Into(f, texts + 12 + 4 * 5, 0xFFFF); }},
      {"the template not after the texts", [&](std::vector<uint8_t>* f) { Write32Into(f, texts + 8, 40); }},
      {"a damaged stream", [&](std::vector<uint8_t>* f) { (*f)[texts + kStoredCatalogHeadSize] ^= 0xFF; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = built;
    c.change(&file);
    std::string error;
    ASSERT_TRUE(SealImageChecksum(&file, &error) && SealPeChecksum(&file, &error)) << error;
    EXPECT_EQ(RunStub("texts.exe", file, "", "window\npress 1\nexit\n"), corrupt + "exit 2\n");
  }
}
