// The option strings as the stub reads them from its own file: a block of up to its read
// size is taken and a longer one refused as a damaged header; every string fills its
// buffer up to the buffer's size, and a longer one is cut there, never past it.
#include "image/info_block.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "control/abort_point.h"
#include "control/installer_state.h"
#include "control/messages.h"
#include "control/startup_state.h"
#include "image/sfx_header.h"
#include "platform/host/host_boxes.h"
#include "platform/win32.h"
#include "unit/decode_harness.h"
#include "unit/test_files.h"

namespace {
const uint32_t kInfoOffset = 64;

struct InfoRead {
  int code;  // the abort code, 0 when the block was taken
  std::string folder, question, caption, info;
  std::string program, arguments;
};

// The strings with a NUL after each, as a builder lays them out.
std::vector<uint8_t> Block(const std::vector<std::string>& strings) {
  std::vector<uint8_t> block;
  for (const std::string& s : strings) {
    block.insert(block.end(), s.begin(), s.end());
    block.push_back(0);
  }
  return block;
}

// Reads block from a file, as start-up does, into buffers of exactly the sizes start-up
// allocates; each buffer sits between guard bytes that must stay untouched.
InfoRead ReadBlock(const std::vector<uint8_t>& block, uint32_t flags = FlagCustomCaption) {
  static TempDir dir;
  std::vector<uint8_t> file(kInfoOffset, 0xEE);
  file.insert(file.end(), block.begin(), block.end());
  file.insert(file.end(), 32, 'P');  // the archive
  WriteBytes(dir.File("image.exe"), file);
  ArchiveFile = _lopen(dir.File("image.exe").c_str(), OF_READ);
  const SfxHeaderRecord saved = SfxHeader;  // the template, whose magic other tests search for
  SfxHeader.infoOffset = kInfoOffset;
  SfxHeader.archiveStart = kInfoOffset + static_cast<uint32_t>(block.size());
  SfxHeader.flags = flags;

  const char kGuard = '#';
  std::vector<char> caption(kCaptionTextSize + 2, kGuard), info(kInfoTextSize + 2, kGuard);
  CaptionText = caption.data() + 1;
  InfoText = info.data() + 1;
  memset(CaptionText, 0, kCaptionTextSize);
  memset(InfoText, 0, kInfoTextSize);
  memset(UnzipFolder, 0, kPathCapacity);
  StartupQuestion = nullptr;
  Installer = InstallerRecord();
  ResetHostBoxes();

  InfoRead read;
  read.code = RunArmed(ReadInfoBlock);
  read.folder = UnzipFolder;
  read.caption = CaptionText;
  read.info = InfoText;
  read.program = Installer.program;
  read.arguments = Installer.arguments;
  if (StartupQuestion) {
    read.question = StartupQuestion;
    GlobalFree(StartupQuestion);
    StartupQuestion = nullptr;
  }
  EXPECT_EQ(caption.front(), kGuard);
  EXPECT_EQ(caption.back(), kGuard);
  EXPECT_EQ(info.front(), kGuard);
  EXPECT_EQ(info.back(), kGuard);
  CaptionText = InfoText = nullptr;
  SfxHeader = saved;
  _lclose(ArchiveFile);
  ArchiveFile = 0;
  return read;
}
}  // namespace

TEST(InfoBlock, StringsFillTheirBuffersAndLongerOnesAreCutThere) {
  // One string at a time at its length, the others short.
  struct Case {
    const char* what;
    int string;  // 0 folder, 1 question, 2 caption, 3 info text
    size_t written, read;
  } cases[] = {
      {"folder filling its buffer", 0, kPathCapacity - 1, kPathCapacity - 1},
      {"folder one byte longer", 0, kPathCapacity, kPathCapacity - 1},
      {"question filling its buffer", 1, kStartupQuestionSize - 1, kStartupQuestionSize - 1},
      {"question one byte longer", 1, kStartupQuestionSize, kStartupQuestionSize - 1},
      {"caption filling its buffer", 2, kCaptionTextSize - 1, kCaptionTextSize - 1},
      {"caption one byte longer", 2, kCaptionTextSize, kCaptionTextSize - 1},
      {"info text filling its buffer", 3, kInfoTextSize - 1, kInfoTextSize - 1},
      {"info text one byte longer", 3, kInfoTextSize, kInfoTextSize - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string strings[4] = {"C:\Out", "Go?", "Caption", "Info"};
    strings[c.string] = std::string(c.written, "fqci"[c.string]);
    InfoRead read = ReadBlock(Block({strings[0], "", strings[1], strings[2], strings[3]}));
    EXPECT_EQ(read.code, 0);
    std::string got[4] = {read.folder, read.question, read.caption, read.info};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], i == c.string ? strings[i].substr(0, c.read) : strings[i]) << i;
  }
}

TEST(InfoBlock, BlocksUpToTheReadSizeAreTakenLongerOnesAreADamagedHeader) {
  const size_t limit = kInfoBlockReadSize;
  for (size_t length : {size_t{1256}, limit - 1, limit, limit + 1, size_t{4000}}) {
    SCOPED_TRACE(length);
    // The caption and info text fill the block; the info text is cut to its buffer.
    std::vector<uint8_t> block = Block({"C:\\Out", "", "", std::string(64, 'c'), ""});
    block.pop_back();
    block.resize(length - 1, 'i');
    block.push_back(0);
    InfoRead read = ReadBlock(block);
    bool taken = length <= static_cast<size_t>(kInfoBlockReadSize);
    EXPECT_EQ(read.code, taken ? 0 : kAbortFailed);
    if (taken) {
      EXPECT_EQ(read.folder, "C:\\Out");
      EXPECT_EQ(read.caption, std::string(64, 'c'));
      EXPECT_EQ(read.info, std::string(kInfoTextSize - 1, 'i'));
      EXPECT_TRUE(RecordedBoxes().empty());
    } else {
      ASSERT_EQ(RecordedBoxes().size(), 1u);
      EXPECT_EQ(RecordedBoxes()[0].text, HeaderCorruptText);
    }
  }
}

TEST(InfoBlock, TheCaptionIsTakenOnlyWithItsFlagAndALastStringWithoutItsNulIsCut) {
  InfoRead read = ReadBlock(Block({"C:\\Out", "", "", "Caption", "info"}), 0);
  EXPECT_EQ(read.caption, "");
  EXPECT_EQ(read.info, "info");
  std::vector<uint8_t> unterminated = Block({"C:\\Out", "", "Go?", "Caption"});
  for (char c : std::string("no end")) unterminated.push_back(static_cast<uint8_t>(c));
  read = ReadBlock(unterminated);
  EXPECT_EQ(read.code, 0);
  EXPECT_EQ(read.question, "Go?");
  EXPECT_EQ(read.caption, "Caption");
  EXPECT_EQ(read.info, "no end");
}

TEST(InfoBlock, TheProgramToRunAndItsArgumentsFollowTheInfoText) {
  const std::string longName(kRunProgramCapacity + 10, 'p');
  const std::string longArguments(kRunArgumentsCapacity + 10, 'a');
  struct Case {
    const char* what;
    std::vector<std::string> strings;
    std::string program, arguments;
  } cases[] = {
      {"an older builder's five strings", {"C:\\Out", "", "", "", "Info"}, "", ""},
      {"a program without arguments", {"", "", "", "", "", "setup\\setup.exe", ""}, "setup\\setup.exe", ""},
      {"a program and its arguments", {"", "", "", "", "Info", "a b.cmd", "/q \"x y\""}, "a b.cmd", "/q \"x y\""},
      {"strings cut to their buffers", {"", "", "", "", "", longName, longArguments},
       longName.substr(0, kRunProgramCapacity - 1), longArguments.substr(0, kRunArgumentsCapacity - 1)},
  };
  for (const Case& c : cases) {
    InfoRead read = ReadBlock(Block(c.strings));
    EXPECT_EQ(read.code, 0) << c.what;
    EXPECT_EQ(read.program, c.program) << c.what;
    EXPECT_EQ(read.arguments, c.arguments) << c.what;
  }
}
