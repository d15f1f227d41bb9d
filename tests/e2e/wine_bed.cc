// The Wine prefix, wineserver and driver runs behind the end-to-end tests. The prefix is
// made complete first and marked afterwards, so an interrupted creation is redone, and a
// lock file keeps two test programs from making it at the same time.
#include "wine_bed.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bounded_process.h"
#include "time_scale.h"

namespace {

// Limits before scaling: one 120 s budget is shared by all steps of creating the prefix, a single
// Wine command gets 30 s, a scenario 300 s, and the driver a further 60 s for starting and ending.
constexpr int kPrepareBudgetMs = 120000;
constexpr int kWineCommandMs = 30000;
constexpr int kScenarioLimitMs = 300000;
constexpr int kDriverStartAndEndMs = 60000;
// Its presence alone decides whether PrepareWinePrefix rebuilds the prefix.
constexpr const char* kReadyMarker = ".tarvex-ready";

// Returns false only when the file cannot be opened; otherwise the whole content goes into
// *content as raw bytes.
bool ReadWholeFile(const std::string& path, std::string* content) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  *content = buffer.str();
  return true;
}

// A timed-out run is described by that alone, without its status or error output.
std::string Describe(const BoundedRun& run) {
  if (run.timedOut) return "timed out";
  return "exit status " + std::to_string(run.exitStatus) + ": " + run.err;
}

// Holds an exclusive lock on a file next to the prefix while it lives.
class PrefixLock {
 public:
  // flock blocks until any other holder lets go; if open fails, fd_ stays negative and the object
  // holds no lock. O_CLOEXEC keeps the Wine processes started meanwhile from inheriting the
  // descriptor and so keeping the lock alive after this object closes it.
  explicit PrefixLock(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~PrefixLock() {
    if (fd_ >= 0) close(fd_);
  }
  // Not copyable, so the descriptor is closed exactly once.
  PrefixLock(const PrefixLock&) = delete;
  PrefixLock& operator=(const PrefixLock&) = delete;

 private:
  int fd_;
};

// What remains of the shared budget, never negative: with the 120 s budget unscaled and wineboot
// taking 100 s, the next step gets about 20 s, and 0 once the deadline has passed.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// wineboot, then the null graphics driver, then a server restart that writes the
// registry to disk, where the setting is checked before the prefix counts as complete.
bool CreatePrefix(const std::string& prefix, std::string* error) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaleMs(kPrepareBudgetMs));
  std::vector<std::string> environment = WineEnvironmentVariables();
  std::error_code ignored;
  // A prefix without the marker is wiped first, so creation always starts from nothing; removal
  // errors are ignored.
  std::filesystem::remove_all(prefix, ignored);
  std::filesystem::create_directories(std::filesystem::path(prefix).parent_path(), ignored);

  BoundedRun boot = RunBounded({"wineboot", "-i"}, environment, MillisecondsLeft(deadline));
  if (boot.exitStatus != 0) {
    *error = "wineboot -i failed, " + Describe(boot);
    return false;
  }
  BoundedRun graphics = RunBounded(
      {"wine", "reg", "add", "HKCU\\Software\\Wine\\Drivers", "/v", "Graphics", "/d", "null", "/f"},
      environment, MillisecondsLeft(deadline));
  if (graphics.exitStatus != 0) {
    *error = "setting the null graphics driver failed, " + Describe(graphics);
    return false;
  }
  // The results of both calls go unchecked; the user.reg check below is what decides whether they
  // worked.
  RunBounded({"wineserver", "-k"}, environment, MillisecondsLeft(deadline));
  RunBounded({"wineserver", "-w"}, environment, MillisecondsLeft(deadline));
  std::string userRegistry;
  if (!ReadWholeFile(prefix + "/user.reg", &userRegistry) ||
      userRegistry.find("\"Graphics\"=\"null\"") == std::string::npos) {
    *error = "the null graphics driver is not in " + prefix + "/user.reg";
    return false;
  }
  // Written last, so a creation interrupted at any earlier step leaves no marker and is redone on
  // the next run.
  std::ofstream(prefix + "/" + kReadyMarker) << "prefix complete\n";
  return true;
}

}  // namespace

// An empty TARVEX_WINEPREFIX counts as unset.
std::string WinePrefixDir() {
  const char* custom = std::getenv("TARVEX_WINEPREFIX");
  if (custom != nullptr && *custom != '\0') return custom;
  return std::string(TARVEX_E2E_DIR) + "/wineprefix";
}

std::vector<std::string> WineEnvironmentVariables() {
  return {"WINEPREFIX=" + WinePrefixDir(), "WINEDEBUG=-all",
          // No Mono or Gecko download prompts, and no menu entries written to $HOME.
          "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
}

// The parent folder is made first so the lock file beside the prefix can be created; the lock is
// held until return, covering the marker check, any creation, the server start and the warm-up.
bool PrepareWinePrefix(std::string* error) {
  std::string prefix = WinePrefixDir();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(prefix).parent_path(), ignored);
  PrefixLock lock(prefix + ".lock");
  if (!std::filesystem::exists(prefix + "/" + kReadyMarker) && !CreatePrefix(prefix, error)) {
    return false;
  }
  // Only a timeout counts as failure here; the exit status of wineserver -p is not checked.
  BoundedRun server = RunBounded({"wineserver", "-p"}, WineEnvironmentVariables(), GetWineCommandLimitMs());
  if (server.timedOut) {
    *error = "wineserver -p did not return";
    return false;
  }
  // The first program of a new wineserver starts Wine's own services (about a second,
  // more on a busy machine); a throwaway one takes that cost before any scenario runs.
  BoundedRun warmUp =
      RunBounded({"wine", "cmd", "/c", "exit", "0"}, WineEnvironmentVariables(), GetWineCommandLimitMs());
  if (warmUp.exitStatus != 0) {
    *error = "the first Wine program failed, " + Describe(warmUp);
    return false;
  }
  return true;
}

// Kill, then wait, so the server has exited before this returns.
void StopWineServer() {
  RunBounded({"wineserver", "-k"}, WineEnvironmentVariables(), GetWineCommandLimitMs());
  RunBounded({"wineserver", "-w"}, WineEnvironmentVariables(), GetWineCommandLimitMs());
}

int GetWineCommandLimitMs() { return ScaleMs(kWineCommandMs); }

int GetScenarioLimitMs() { return ScaleMs(kScenarioLimitMs); }

// The path is made absolute and normalized so "." and ".." vanish, then put under Z:, which a
// default Wine prefix maps to the Linux root: "/tmp/a b/x.exe" becomes "Z:\tmp\a b\x.exe".
std::string ConvertToWinePath(const std::string& linuxPath) {
  std::string absolute = std::filesystem::absolute(linuxPath).lexically_normal().string();
  std::string windows = "Z:";
  for (char c : absolute) windows += c == '/' ? '\\' : c;
  return windows;
}

namespace {

ScenarioResult RunDriver(const std::string& scenario, int limitMs, int killMs,
                         const std::vector<std::string>& extraEnvironment) {
  ScenarioResult result;
  // mkstemp replaces the XXXXXX in place, so path then holds the real file name.
  std::string path = (std::filesystem::temp_directory_path() / "tarvex-scenario-XXXXXX").string();
  int fd = mkstemp(&path[0]);
  if (fd < 0) {
    result.errors = "cannot create a scenario file";
    return result;
  }
  // A short write counts as failure; the file is closed either way and unlinked below in both
  // cases.
  bool written = write(fd, scenario.data(), scenario.size()) ==
                 static_cast<ssize_t>(scenario.size());
  close(fd);
  if (written) {
    std::vector<std::string> environment = WineEnvironmentVariables();
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    // The driver enforces limitMs itself, while killMs bounds the whole Wine process from outside.
    BoundedRun run = RunBounded(
        {"wine", TARVEX_WINE_DRIVER, "--limit", std::to_string(limitMs), ConvertToWinePath(path)}, environment,
        killMs);
    result.exitStatus = run.exitStatus;
    result.transcript = run.out;
    result.errors = run.err;
    result.timedOut = run.timedOut;
  } else {
    result.errors = "cannot write the scenario file";
  }
  unlink(path.c_str());
  return result;
}

}  // namespace

ScenarioResult RunScenario(const std::string& scenario, const std::vector<std::string>& extraEnvironment,
                           int limitMs) {
  // The kill comes 60 s (scaled) after the driver's own limit, so the driver can reach that limit
  // and report before it is stopped.
  return RunDriver(scenario, limitMs, limitMs + ScaleMs(kDriverStartAndEndMs), extraEnvironment);
}

// The driver keeps the full scenario limit, so only killMs decides when the run is ended from
// outside.
ScenarioResult RunScenarioKilledAfter(const std::string& scenario, int killMs) {
  return RunDriver(scenario, GetScenarioLimitMs(), killMs, {});
}

void WineEnvironment::SetUp() {
  std::string error;
  // GTEST_FAIL records the failure and returns from SetUp.
  if (!PrepareWinePrefix(&error)) GTEST_FAIL() << "cannot prepare the Wine prefix: " << error;
}

void WineEnvironment::TearDown() { StopWineServer(); }
