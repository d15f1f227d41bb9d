// Host file calls that answer without the extra looks of a POSIX translation: local time
// converted without the zone file, and folders on the way looked at once per output root.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/win32.h"
#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

namespace {
int64_t Ticks(const FILETIME& time) {
  return static_cast<int64_t>(static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
}

const int64_t kTicksPerSecond = 10000000;
const int64_t kSecondsFrom1601To1970 = 11644473600LL;
}  // namespace

// Local times in zones with summer time: an ordinary time comes back as itself through
// localtime; one that the change to summer time skips is taken as mktime takes it, with
// the offset before the change.
TEST(HostFiles, LocalFileTimesInZonesWithSummerTime) {
  struct Case {
    const char* zone;
    int year, month, day, hour, minute;
    bool skipped;
  } cases[] = {
      {"EST5EDT,M3.2.0,M11.1.0", 2024, 1, 15, 12, 0, false},   {"EST5EDT,M3.2.0,M11.1.0", 2024, 7, 15, 12, 0, false},
      {"EST5EDT,M3.2.0,M11.1.0", 2024, 3, 10, 2, 30, true},    {"EST5EDT,M3.2.0,M11.1.0", 2024, 11, 3, 1, 30, false},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 2024, 1, 15, 12, 0, false}, {"CET-1CEST,M3.5.0,M10.5.0/3", 2024, 7, 15, 12, 0, false},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 2024, 3, 31, 2, 30, true}, {"CET-1CEST,M3.5.0,M10.5.0/3", 2024, 10, 27, 2, 30, false},
  };
  const char* saved = getenv("TZ");
  std::string savedZone = saved ? saved : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "/" + std::to_string(c.day) + " " +
                 std::to_string(c.hour) + ":" + std::to_string(c.minute));
    setenv("TZ", c.zone, 1);
    tzset();
    FILETIME local, utc;
    WORD date = static_cast<WORD>((c.year - 1980) << 9 | c.month << 5 | c.day);
    ASSERT_TRUE(DosDateTimeToFileTime(date, static_cast<WORD>(c.hour << 11 | c.minute << 5), &local));
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    time_t moment = static_cast<time_t>(Ticks(utc) / kTicksPerSecond - kSecondsFrom1601To1970);
    struct tm fields = {};
    if (c.skipped) {
      fields = {0, c.minute, c.hour, c.day, c.month - 1, c.year - 1900, 0, 0, -1, 0, nullptr};
      EXPECT_EQ(moment, mktime(&fields));
    } else {
      localtime_r(&moment, &fields);
      EXPECT_EQ((std::vector<int>{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min}),
                (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute}));
    }
  }
  if (saved) setenv("TZ", savedZone.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// A folder found clear of links in one run is looked at again in the next: a link put
// in its place between the runs is not written through.
TEST_F(ExtractionTest, AFolderTurnedIntoALinkBetweenRunsIsNotWrittenThrough) {
  RunSetup setup;
  setup.overwriteAll = true;
  ASSERT_EQ(Run(MakeZip({MakeEntry("a/one.txt", "one")}), setup).code, 0);
  std::filesystem::create_directories(dir_.File("elsewhere"));
  std::filesystem::remove_all(OnDriveC("OUT/a"));
  ASSERT_EQ(symlink(dir_.File("elsewhere").c_str(), OnDriveC("OUT/a").c_str()), 0);
  RunResult run = Run(MakeZip({MakeEntry("a/two.txt", "two")}), setup);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.error, "Can't create output file: C:\\OUT\\a\\two.txt");
  EXPECT_TRUE(std::filesystem::is_empty(dir_.File("elsewhere")));
}
