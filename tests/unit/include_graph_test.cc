// The layering of src/: the folders include each other without a circle, and the decoder
// includes nothing but itself and the platform seam, so it knows nothing of archives,
// files or the user. Read from the source tree itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Folder of src/ -> the folders its files include, each with one file that does.
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

FolderGraph ReadFolderGraph(const fs::path& src) {
  FolderGraph graph;
  for (const auto& item : fs::recursive_directory_iterator(src)) {
    std::string ext = item.path().extension().string();
    if (!item.is_regular_file() || (ext != ".cc" && ext != ".h")) continue;
    std::string from = fs::relative(item.path(), src).begin()->string();
    graph[from];
    std::ifstream in(item.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string prefix = "#include \"";
      if (line.compare(0, prefix.size(), prefix) != 0) continue;
      std::string target = line.substr(prefix.size());
      size_t slash = target.find('/');
      if (slash == std::string::npos) continue;
      std::string to = target.substr(0, slash);
      if (to != from) graph[from].emplace(to, fs::relative(item.path(), src).string());
    }
  }
  return graph;
}

// A circle through the graph, as "a -> b -> a", or "" when there is none.
std::string FindCircle(const FolderGraph& graph) {
  std::map<std::string, int> state;  // 1 on the current path, 2 done
  std::vector<std::string> path;
  std::string circle;
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    auto edges = graph.find(node);
    if (edges != graph.end())
      for (const auto& [to, file] : edges->second) {
        if (state[to] == 1) {
          for (auto at = std::find(path.begin(), path.end(), to); at != path.end(); ++at) circle += *at + " -> ";
          circle += to + " (" + file + ")";
          return true;
        }
        if (state[to] == 0 && visit(to)) return true;
      }
    path.pop_back();
    state[node] = 2;
    return false;
  };
  for (const auto& entry : graph)
    if (state[entry.first] == 0 && visit(entry.first)) return circle;
  return "";
}

FolderGraph Graph(std::initializer_list<std::pair<const char*, const char*>> edges) {
  FolderGraph graph;
  for (const auto& [from, to] : edges) graph[from].emplace(to, std::string(from) + "/x.cc");
  return graph;
}
}  // namespace

TEST(IncludeGraph, CirclesAreFoundAndNamed) {
  EXPECT_EQ(FindCircle(Graph({{"a", "b"}, {"b", "c"}})), "");
  EXPECT_EQ(FindCircle(Graph({{"a", "b"}, {"b", "c"}, {"c", "b"}})), "b -> c -> b (c/x.cc)");
  EXPECT_EQ(FindCircle(Graph({{"a", "b"}, {"b", "a"}})), "a -> b -> a (b/x.cc)");
}

TEST(IncludeGraph, TheFoldersOfSrcIncludeEachOtherWithoutACircle) {
  FolderGraph graph = ReadFolderGraph(TARVEX_SOURCE_DIR "/src");
  ASSERT_GE(graph.size(), 8u);
  EXPECT_EQ(FindCircle(graph), "");
}

TEST(IncludeGraph, TheDecoderIncludesOnlyThePlatformSeam) {
  FolderGraph graph = ReadFolderGraph(TARVEX_SOURCE_DIR "/src");
  ASSERT_TRUE(graph.count("decode"));
  for (const auto& [to, file] : graph["decode"]) EXPECT_EQ(to, "platform") << file;
}
