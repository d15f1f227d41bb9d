// The layering of src/: no circle between folders, nor between files (a file's header and
// its source count as one), the decoder includes nothing but the platform seam, and the
// builder's layers include downwards only. Read from the source tree itself.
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

// The builder's layers, lowest first. A file includes files of its own layer and of lower
// ones; layers of one rank stand apart (zip/ and pe/ never include each other).
const std::map<std::string, int> kBuilderLayers = {{"base", 0}, {"zip", 1}, {"pe", 1}, {"sfx", 2}, {"cli", 3}};

// One quoted include between two files of src/, both paths relative to src/.
struct Include {
  // `from` is the including file's path under src/. `to` is the quoted text exactly as written, so
  // it is checked only when that text names a file relative to src/.
  std::string from, to;
};

// Every include of a file under src/ by a file under src/; others (system headers,
// generated files) are not part of the layering.
std::vector<Include> ReadIncludes(const fs::path& src) {
  std::vector<Include> includes;
  for (const auto& item : fs::recursive_directory_iterator(src)) {
    std::string ext = item.path().extension().string();
    // Only regular files ending in .cc or .h are read; other files in the tree add no includes.
    if (!item.is_regular_file() || (ext != ".cc" && ext != ".h")) continue;
    std::ifstream in(item.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string prefix = "#include \"";
      // A line must begin exactly with the prefix. An indented include or one spelled with a space
      // after '#' is not counted.
      if (line.compare(0, prefix.size(), prefix) != 0) continue;
      // The target runs up to the next quote. Without a closing quote, find gives npos, the count
      // wraps to a huge value, and substr takes the rest of the line.
      std::string target = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
      // System headers and generated files are not regular files under src/, so they drop out
      // here.
      if (fs::is_regular_file(src / target))
        includes.push_back({fs::relative(item.path(), src).generic_string(), target});
    }
  }
  return includes;
}

// "builder/sfx/disk_set.cc" gives "builder". A path with no slash is returned whole, so a file
// directly in src/ is its own folder node.
std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }
// "zip/zip_archive.h" and "zip/zip_archive.cc" both become "zip/zip_archive", which joins a header
// and its source into one node.
std::string WithoutExtension(const std::string& path) { return path.substr(0, path.rfind('.')); }

// Node -> the nodes it includes, each with the include that makes the arrow.
using Graph = std::map<std::string, std::map<std::string, std::string>>;

Graph GraphOf(const std::vector<Include>& includes, const std::function<std::string(const std::string&)>& node) {
  Graph graph;
  for (const Include& include : includes) {
    std::string from = node(include.from), to = node(include.to);
    // The including node gets a key even when all its arrows lead to itself. Targets that include
    // nothing stay without a key, which is why FindCircles looks nodes up with find.
    graph[from];
    // Arrows to the node itself are dropped, so a source including its own header, or a folder
    // including itself, is no circle. emplace keeps the first include seen for each arrow.
    if (from != to) graph[from].emplace(to, include.from + " includes " + include.to);
  }
  return graph;
}

Graph FolderGraph(const std::vector<Include>& includes) { return GraphOf(includes, TopFolder); }
Graph FileGraph(const std::vector<Include>& includes) { return GraphOf(includes, WithoutExtension); }

struct Circle {
  std::set<std::string> nodes;
  std::string shown;  // "a -> b -> a (b.cc includes a.h)"
};

// A shortest way around the circle through its first node, as text.
std::string ShowCircle(const Graph& graph, const std::set<std::string>& nodes) {
  const std::string& start = *nodes.begin();
  std::map<std::string, std::string> cameFrom;
  std::vector<std::string> queue = {start};
  // This is a breadth-first search restricted to the circle's nodes. It stops as soon as start
  // gets a predecessor, so the first arrow back to start closes a shortest round. For a→b, b→c,
  // c→a, a→c, it sets b and c from a, then a from c, giving "a -> c -> a (c.cc includes a.h)".
  for (size_t i = 0; i < queue.size() && !cameFrom.count(start); ++i)
    for (const auto& [to, include] : graph.at(queue[i]))
      if (nodes.count(to) && !cameFrom.count(to)) {
        cameFrom[to] = queue[i];
        queue.push_back(to);
      }
  std::vector<std::string> path = {start};
  // This walks predecessors back from start's predecessor until start is reached, collecting the
  // round in reverse.
  for (std::string at = cameFrom.at(start); at != start; at = cameFrom.at(at)) path.push_back(at);
  // The reverse leaves start in front and restores the walking order.
  std::reverse(path.begin() + 1, path.end());
  std::string shown;
  for (const std::string& node : path) shown += node + " -> ";
  // The closing arrow is from the path's last node to start, and its include text is shown.
  return shown + start + " (" + graph.at(path.back()).at(start) + ")";
}

// Every circle of the graph: each group of nodes that reach one another (Tarjan's
// strongly connected components of more than one node).
std::vector<Circle> FindCircles(const Graph& graph) {
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<Circle> circles;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    // Each node gets a number that is unique and rises in visiting order. low begins equal to it
    // and only ever falls.
    index[node] = low[node] = static_cast<int>(index.size());
    stack.push_back(node);
    onStack.insert(node);
    auto edges = graph.find(node);
    if (edges != graph.end())
      for (const auto& [to, include] : edges->second) {
        if (!index.count(to)) {
          visit(to);
          // A child's low value passes up, so a node reaching back to an earlier node still on the
          // stack keeps a low value below its own number.
          low[node] = std::min(low[node], low[to]);
        } else if (onStack.count(to)) {
          // Only nodes still on the stack count. A node already popped belongs to a finished group
          // and cannot join this one.
          low[node] = std::min(low[node], index[to]);
        }
      }
    // A node whose low value fell below its number is not the first of its group, so it stays on
    // the stack for that first node to collect.
    if (low[node] != index[node]) return;
    Circle circle;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      circle.nodes.insert(member);
    } while (member != node);
    // Groups of one node are not circles; self-arrows were removed when the graph was built.
    if (circle.nodes.size() > 1) {
      circle.shown = ShowCircle(graph, circle.nodes);
      circles.push_back(circle);
    }
  };
  // Every key is tried as a start, so parts that cannot be reached from the first node are
  // searched too.
  for (const auto& entry : graph)
    if (!index.count(entry.first)) visit(entry.first);
  return circles;
}

// A line for each circle of the graph.
std::vector<std::string> CircleFaults(const Graph& graph) {
  std::vector<std::string> faults;
  for (const Circle& circle : FindCircles(graph)) faults.push_back("circle: " + circle.shown);
  return faults;
}

// Includes from a builder file that go up or sideways, or from a file outside any layer.
std::vector<std::string> LayerFaults(const std::vector<Include>& includes) {
  auto layerOf = [](const std::string& path) -> const std::pair<const std::string, int>* {
    // The search for the next slash starts past "builder/". "builder/main.cc" has none and stands
    // in no layer; "builder/tools/x.cc" gives "tools", which is not a layer either.
    size_t slash = path.find('/', 8);  // past "builder/"
    if (slash == std::string::npos) return nullptr;
    auto layer = kBuilderLayers.find(path.substr(8, slash - 8));
    // A pointer to the map entry is returned, so two paths in one layer compare equal by address.
    return layer == kBuilderLayers.end() ? nullptr : &*layer;
  };
  std::vector<std::string> faults;
  std::set<std::string> outside;
  for (const Include& include : includes) {
    if (TopFolder(include.from) != "builder") continue;
    const auto* from = layerOf(include.from);
    if (!from) {
      // The set reports each file outside the layers once, however many includes it has.
      if (outside.insert(include.from).second) faults.push_back(include.from + " stands in none of the builder's layers");
      continue;
    }
    // Includes from the builder into other folders of src/, such as image/, are not limited by the
    // layers.
    if (TopFolder(include.to) != "builder") continue;
    const auto* to = layerOf(include.to);
    // An include is allowed only within the same layer or to one of lower rank. pe/ and zip/ share
    // rank 1 but are different entries, so an include between them fails. A builder target outside
    // any layer fails too.
    if (to && (to == from || to->second < from->second)) continue;
    std::string below;
    for (const auto& [name, rank] : kBuilderLayers)
      if (rank < from->second) below += (below.empty() ? "" : ", ") + name + "/";
    faults.push_back(include.from + " includes " + include.to + ": " + from->first + "/ may include " +
                     (below.empty() ? "nothing of the builder but itself" : "only itself and " + below));
  }
  return faults;
}

// This needs the build to define TARVEX_SOURCE_DIR as a string literal; "/src" is joined to it at
// compile time.
std::vector<Include> SourceIncludes() { return ReadIncludes(TARVEX_SOURCE_DIR "/src"); }

// An empty list gives "", and each fault lands on its own line in a failure message.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

Graph Edges(std::initializer_list<std::pair<const char*, const char*>> edges) {
  Graph graph;
  for (const auto& [from, to] : edges) {
    graph[from].emplace(to, std::string(from) + ".cc includes " + to + ".h");
    // Unlike GraphOf, every target gets a key here, so graph.at works for all nodes.
    graph[to];
  }
  return graph;
}
}  // namespace

TEST(IncludeGraph, CirclesAreFoundAndNamed) {
  struct Case {
    const char* what;
    Graph graph;
    std::vector<std::string> shown;
  } cases[] = {
      {"a chain", Edges({{"a", "b"}, {"b", "c"}}), {}},
      {"two nodes", Edges({{"a", "b"}, {"b", "a"}}), {"a -> b -> a (b.cc includes a.h)"}},
      {"below the start", Edges({{"a", "b"}, {"b", "c"}, {"c", "b"}}), {"b -> c -> b (c.cc includes b.h)"}},
      {"three nodes, shortest way shown",
       Edges({{"a", "b"}, {"b", "c"}, {"c", "a"}, {"a", "c"}}),
       {"a -> c -> a (c.cc includes a.h)"}},
      {"two apart",
       Edges({{"a", "b"}, {"b", "a"}, {"b", "x"}, {"x", "y"}, {"y", "x"}}),
       {"a -> b -> a (b.cc includes a.h)", "x -> y -> x (y.cc includes x.h)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> shown;
    for (const Circle& circle : FindCircles(c.graph)) shown.push_back(circle.shown);
    // The order of circles follows the visiting order, so the results are sorted before they are
    // compared.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(IncludeGraph, TheBuilderLayersIncludeDownwardsOnly) {
  struct Case {
    Include include;
    std::string fault;  // "" when allowed
  } cases[] = {
      {{"builder/cli/commands.cc", "builder/sfx/sfx_builder.h"}, ""},
      {{"builder/sfx/sfx_builder.cc", "builder/zip/zip_archive.h"}, ""},
      {{"builder/pe/branding.cc", "builder/base/utf8.h"}, ""},
      {{"builder/zip/zip_output.cc", "builder/zip/zip_output.h"}, ""},
      {{"builder/pe/pe_image.cc", "image/self_check.h"}, ""},
      {{"builder/pe/icon_file.cc", "builder/zip/zip_archive.h"},
       "builder/pe/icon_file.cc includes builder/zip/zip_archive.h: pe/ may include only itself and base/"},
      {{"builder/zip/zip_archive.cc", "builder/pe/pe_image.h"},
       "builder/zip/zip_archive.cc includes builder/pe/pe_image.h: zip/ may include only itself and base/"},
      {{"builder/base/utf8.cc", "builder/cli/verbosity.h"},
       "builder/base/utf8.cc includes builder/cli/verbosity.h: base/ may include nothing of the builder but itself"},
      {{"builder/sfx/disk_set.cc", "builder/cli/verbosity.h"},
       "builder/sfx/disk_set.cc includes builder/cli/verbosity.h: sfx/ may include only itself and base/, pe/, zip/"},
      {{"builder/sfx/disk_set.cc", "builder/main.h"},
       "builder/sfx/disk_set.cc includes builder/main.h: sfx/ may include only itself and base/, pe/, zip/"},
      {{"builder/main.cc", "builder/cli/commands.h"}, "builder/main.cc stands in none of the builder's layers"},
      {{"builder/tools/x.cc", "builder/base/utf8.h"}, "builder/tools/x.cc stands in none of the builder's layers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.include.from + " -> " + c.include.to);
    // Each include is checked alone, so a case's fault text is the whole output.
    std::vector<std::string> faults = LayerFaults({c.include});
    EXPECT_EQ(Lines(faults), c.fault.empty() ? "" : c.fault + "\n");
  }
}

TEST(IncludeGraph, TheFoldersOfSrcIncludeEachOtherWithoutACircle) {
  Graph graph = FolderGraph(SourceIncludes());
  // An unreadable or wrong source tree would yield no includes and pass vacuously; the node count
  // guards against that.
  ASSERT_GE(graph.size(), 8u);
  EXPECT_EQ(Lines(CircleFaults(graph)), "");
}

TEST(IncludeGraph, TheFilesOfSrcIncludeEachOtherWithoutACircle) {
  Graph graph = FileGraph(SourceIncludes());
  ASSERT_GE(graph.size(), 80u);
  EXPECT_EQ(Lines(CircleFaults(graph)), "");
}

TEST(IncludeGraph, TheBuilderIncludesItsLayersDownwardsOnly) {
  std::vector<Include> includes = SourceIncludes();
  // This check likewise proves that builder files were actually read before the layers are judged.
  ASSERT_TRUE(std::any_of(includes.begin(), includes.end(),
                          [](const Include& i) { return i.from == "builder/cli/commands.cc"; }));
  EXPECT_EQ(Lines(LayerFaults(includes)), "");
}

TEST(IncludeGraph, TheDecoderIncludesOnlyThePlatformSeam) {
  Graph graph = FolderGraph(SourceIncludes());
  // decode becomes a key only if it includes some file under src/.
  ASSERT_TRUE(graph.count("decode"));
  // Arrows from decode to itself were dropped, so each remaining arrow must lead to platform; the
  // failing include is printed.
  for (const auto& [to, include] : graph["decode"]) EXPECT_EQ(to, "platform") << include;
}
