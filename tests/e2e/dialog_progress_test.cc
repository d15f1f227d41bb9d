// Progress and interruption under Wine: the abort question raised by a click or a key
// during a run and answered No (the run goes on) or Yes (the dialog ends), and the Meter
// shown at once for an archive whose end record lies 512 KiB or more into the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "dialog_runs.h"
#include "stub_runs.h"
#include "wine_bed.h"

namespace {
// 16 MiB that deflate to little: a run writes it in thousands of blocks, each followed by
// a look at the input, so a click right after Unzip always lands inside the run.
std::string LongRunData() {
  std::mt19937 random(7);
  std::string block(4096, ' ');
  for (char& c : block) c = static_cast<char>('a' + random() % 26);
  std::string data;
  while (data.size() < (16u << 20)) data += block;
  return data;
}

std::string NoiseOf(size_t size) {
  std::mt19937 random(11);
  std::string data(size, ' ');
  for (char& c : data) c = static_cast<char>(random());
  return data;
}

}  // namespace

TEST(Progress, TheAbortQuestionAnsweredNoAndYes) {
  const std::string data = LongRunData();
  std::string exe = WriteSelfExtractor("long.exe", {MakeEntry("long.txt", data)});
  const std::string owner = "Tarvex Self-Extractor - long.exe";
  std::string question = OwnedBox(owner, "question", kYesNo, "Abort unzip operation?");
  struct Case {
    std::string input;  // a click on the dialog or a key in its folder box
    int answer;
    std::string after;
    std::string exit;
  } cases[] = {
      {"click", 7, OwnedBox(owner, "none", kOkOnly, "1 file(s) unzipped successfully"), "exit 0\n"},
      {"key 32", 6, "", "exit 1\n"},  // "Unzip Aborted" and the dialog ends: the user stopped it
  };
  for (const Case& c : cases) {
    std::string out = FreshRunPath("long");
    std::string steps = "window\nset-text 106 " + ConvertToWinePath(out) + "\npress 1\n" + c.input +
                        "\nwindow\npress " + std::to_string(c.answer) + "\n" +
                        (c.after.empty() ? "" : "window\npress 1\npress 2\n") + "exit\n";
    EXPECT_EQ(RunDialogScenario(StartLine(exe) + steps),
              MainDialogReport(IdleView("long.exe", ShownTempFolder())) + question + c.after + c.exit)
        << c.input;
    std::string written = ReadFileText(out + "/long.txt");
    if (c.answer == 7) {
      EXPECT_TRUE(written == data) << "the run went on to the end";
    } else {
      // Aborted: the entry being written leaves nothing behind.
      EXPECT_EQ(written, "<missing>");
    }
  }
}

// The overwrite question of the first entry holds the run before any byte is written
// and while the progress timer cannot act, so the dialog beneath it shows what was
// chosen at the start: the Meter for the large archive, the status line for the small.
TEST(Progress, TheMeterShowsAtOnceForALargeArchive) {
  struct Case {
    std::string name;
    std::vector<TestEntry> entries;
    bool large;
  } cases[] = {
      {"large.exe", {MakeEntry("first.bin", NoiseOf(600 << 10), 0), MakeEntry("second.bin", "more\n")}, true},
      // Empty entries: a total size of 0, so the timer never brings the Meter up either.
      {"small.exe", {MakeEntry("first.bin", ""), MakeEntry("second.bin", "")}, false},
  };
  for (const Case& c : cases) {
    std::string exe = WriteSelfExtractor(c.name, c.entries);
    if (c.large) {
      EXPECT_GE(std::filesystem::file_size(exe), 0x80000u);
    }
    std::string out = FreshRunPath("meter");
    std::filesystem::create_directories(out);
    std::ofstream(out + "/first.bin") << "old";
    const std::string owner = "Tarvex Self-Extractor - " + c.name;

    MainView running = IdleView(c.name, ShownPath(out));
    running.ranBefore = true;
    running.unzipDisabled = true;
    running.statusShown = !c.large;
    running.meterShown = c.large;
    MainView done = running;
    done.unzipDisabled = false;
    done.meterShown = false;
    done.status = "2 file(s) unzipped successfully";

    std::string transcript = RunDialogScenario(StartLine(exe) + "window\nset-text 106 " + ConvertToWinePath(out) +
                                               "\npress 1\nwindow\nreport 1\npress 6\nwindow\npress 1\n"
                                               "send 201 0x403\nreport\npress 2\nexit\n");
    EXPECT_EQ(transcript,
              MainDialogReport(IdleView(c.name, ShownTempFolder())) +
                  OverwriteQuestion(owner, ConvertToWinePath(out) + "\\first.bin") +
                  MainDialogReport(running) + OwnedBox(owner, "none", kOkOnly, "2 file(s) unzipped successfully") +
                  "result 201 100\n" + MainDialogReport(done) + "exit 0\n")
        << c.name;
    EXPECT_EQ(ReadFileText(out + "/first.bin"), c.entries[0].data) << c.name;
  }
}
