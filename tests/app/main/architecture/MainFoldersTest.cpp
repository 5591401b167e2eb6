// The folders of the program's main part include one way:
//
//   window -> commands -> {batch, project, transfer} -> hosts -> runner -> core
//
// (a batch plays transfers and a new project imports workbooks, so batch and
// project may include transfer). The tests read the sources, build the graph
// of includes between the folders of app/main and fail naming any circle in
// it, so that no folder comes to depend on one above it; and no folder of
// app/ outside main includes a file of main, which sits on top of them all.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include "BuildPaths.h"

namespace fs = std::filesystem;

namespace {

// One `#include "main/..."` of a source file: the file relative to the
// folder scanned, the target as written after "main/".
struct Include {
    std::string file;
    std::string target;
    bool operator<(const Include& other) const {
        return std::tie(file, target) < std::tie(other.file, other.target);
    }
};

// Includes that close a circle today and are being worked away; none left.
// An entry stays only while its include still closes a circle (the test
// below asks for its removal otherwise).
const std::set<Include> KnownCircleIncludes = {};

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp";
}

// The `#include "main/..."` lines of every source below `folder`, in path
// order.
std::vector<Include> MainIncludes(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && IsSource(entry.path()))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Include> includes;
    for (const fs::path& path : files) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::size_t at = line.find_first_not_of(" \t");
            if (at == std::string::npos || line[at] != '#')
                continue;
            at = line.find_first_not_of(" \t", at + 1);
            if (at == std::string::npos || line.compare(at, 7, "include") != 0)
                continue;
            at = line.find_first_not_of(" \t", at + 7);
            static const std::string prefix = "\"main/";
            if (at == std::string::npos || line.compare(at, prefix.size(), prefix) != 0)
                continue;
            const std::size_t start = at + prefix.size();
            const std::size_t end = line.find('"', start);
            if (end != std::string::npos)
                includes.push_back(
                    {fs::relative(path, folder).generic_string(), line.substr(start, end - start)});
        }
    }
    return includes;
}

// The folder of a path below app/main: its first part; a file directly in
// app/main belongs to "(main)".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find('/');
    return slash == std::string::npos ? std::string("(main)") : path.substr(0, slash);
}

// Folder -> folder -> the includes that make the edge.
using FolderGraph = std::map<std::string, std::map<std::string, std::vector<Include>>>;

FolderGraph GraphOf(const std::vector<Include>& includes, const std::set<Include>& left_out) {
    FolderGraph graph;
    for (const Include& include : includes) {
        const std::string from = FolderOf(include.file);
        const std::string to = FolderOf(include.target);
        graph[to];
        if (from != to && !left_out.count(include))
            graph[from][to].push_back(include);
    }
    return graph;
}

// The groups of folders that reach each other (strongly connected, more
// than one folder), each sorted.
std::vector<std::vector<std::string>> CircleGroups(const FolderGraph& graph) {
    std::map<std::string, std::set<std::string>> reach;
    for (const auto& [from, edges] : graph) {
        std::vector<std::string> stack{from};
        std::set<std::string>& seen = reach[from];
        while (!stack.empty()) {
            const std::string at = stack.back();
            stack.pop_back();
            const auto found = graph.find(at);
            if (found == graph.end())
                continue;
            for (const auto& [to, via] : found->second)
                if (seen.insert(to).second)
                    stack.push_back(to);
        }
    }
    std::vector<std::vector<std::string>> groups;
    std::set<std::string> placed;
    for (const auto& [folder, reached] : reach) {
        if (placed.count(folder) || !reached.count(folder))
            continue;
        std::vector<std::string> group;
        for (const std::string& other : reached)
            if (reach[other].count(folder))
                group.push_back(other);
        if (group.size() > 1) {
            placed.insert(group.begin(), group.end());
            groups.push_back(group);
        }
    }
    return groups;
}

// One shortest circle through the first folder of `group`, written as
// "a -> b (file includes target) -> ... -> a", with the number of includes
// of each step.
std::string CircleText(const FolderGraph& graph, const std::vector<std::string>& group) {
    const std::set<std::string> members(group.begin(), group.end());
    const std::string start = group.front();
    std::map<std::string, std::string> previous;
    std::vector<std::string> queue{start};
    for (std::size_t i = 0; i < queue.size() && !previous.count(start); ++i) {
        for (const auto& [to, via] : graph.at(queue[i])) {
            if (!members.count(to) || previous.count(to))
                continue;
            previous[to] = queue[i];
            queue.push_back(to);
        }
    }
    std::vector<std::string> path{start};
    for (std::string at = previous.at(start); at != start; at = previous.at(at))
        path.push_back(at);
    path.push_back(start);
    std::reverse(path.begin(), path.end());
    std::ostringstream text;
    text << path.front();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const std::vector<Include>& via = graph.at(path[i - 1]).at(path[i]);
        text << " -> " << path[i] << " (" << via.front().file << " includes main/" << via.front().target;
        if (via.size() > 1)
            text << ", and " << via.size() - 1 << " more";
        text << ")";
    }
    return text.str();
}

std::vector<std::string> Circles(const std::vector<Include>& includes, const std::set<Include>& left_out) {
    const FolderGraph graph = GraphOf(includes, left_out);
    std::vector<std::string> circles;
    for (const auto& group : CircleGroups(graph))
        circles.push_back(CircleText(graph, group));
    return circles;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

const fs::path AppFolder = TAVREL_APP_SOURCE_DIR;

TEST(MainFolders, NoIncludeCircleBetweenFolders) {
    const std::vector<Include> includes = MainIncludes(AppFolder / "main");
    ASSERT_GT(includes.size(), 100u) << "the sources of app/main were not found in " << AppFolder;
    const std::vector<std::string> circles = Circles(includes, KnownCircleIncludes);
    EXPECT_TRUE(circles.empty()) << "include circles between the folders of app/main:" << Lines(circles);
}

// A known circle that is gone is taken off the list, so that it cannot come
// back unnoticed.
TEST(MainFolders, KnownCirclesAreStillThere) {
    const std::vector<Include> includes = MainIncludes(AppFolder / "main");
    const std::set<Include> present(includes.begin(), includes.end());
    const FolderGraph graph = GraphOf(includes, {});
    const auto groups = CircleGroups(graph);
    for (const Include& known : KnownCircleIncludes) {
        EXPECT_TRUE(present.count(known)) << known.file << " no longer includes main/" << known.target
                                          << ": remove it from KnownCircleIncludes";
        const bool closes =
            std::any_of(groups.begin(), groups.end(), [&](const std::vector<std::string>& group) {
                return std::count(group.begin(), group.end(), FolderOf(known.file)) &&
                       std::count(group.begin(), group.end(), FolderOf(known.target));
            });
        EXPECT_TRUE(closes) << known.file << " including main/" << known.target
                            << " closes no circle any more: remove it from KnownCircleIncludes";
    }
}

TEST(MainFolders, FoldersBesideMainIncludeNothingOfMain) {
    std::vector<std::string> found;
    for (const Include& include : MainIncludes(AppFolder))
        if (include.file.rfind("main/", 0) != 0)
            found.push_back("app/" + include.file + " includes main/" + include.target);
    EXPECT_TRUE(found.empty()) << "code below the main window includes it:" << Lines(found);
}

// The scan itself, on small trees written for it: a circle is found and
// named through the includes that make it, whatever folder it starts in.
TEST(MainFolders, ScanFindsAndNamesCircles) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // path, text
        std::vector<std::string> circles;
    };
    const std::vector<Case> cases = {
        {"one way",
         {{"window/Main.cpp", "#include \"main/commands/Edit.h\"\n"},
          {"commands/Edit.h", "#include \"main/runner/Runner.h\"\n#include \"main/core/Table.h\"\n"},
          {"runner/Runner.h", "#include \"main/core/Table.h\"\n"},
          {"core/Table.h", ""}},
         {}},
        {"two folders",
         {{"runner/Runner.cpp", "#include \"main/runner/Runner.h\"\n  #  include \"main/project/Slot.h\"\n"},
          {"runner/Runner.h", ""},
          {"project/Slot.cpp", "#include \"main/runner/Runner.h\"\n#include \"main/runner/Gauge.h\"\n"}},
         {"project -> runner (project/Slot.cpp includes main/runner/Runner.h, and 1 more) -> project "
          "(runner/Runner.cpp includes main/project/Slot.h)"}},
        {"three folders, one shortcut",
         {{"batch/Play.h", "#include \"main/transfer/Import.h\"\n"},
          {"transfer/Import.h", "#include \"main/runner/Run.h\"\n#include \"main/batch/Play.h\"\n"},
          {"runner/Run.h", "#include \"main/batch/Play.h\"\n"}},
         {"batch -> transfer (batch/Play.h includes main/transfer/Import.h) -> batch (transfer/Import.h "
          "includes main/batch/Play.h)"}},
        {"comments and other includes are no edges",
         {{"runner/Run.h",
           "// #include \"main/window/Main.h\"\n#include \"window/Main.h\"\n#include <main/x.h>\n"},
          {"window/Main.h", "#include \"main/runner/Run.h\"\n"}},
         {}},
        {"a file directly in main",
         {{"main.cpp", "#include \"main/window/Main.h\"\n"}, {"window/Main.h", "#include \"main/Top.h\"\n"}},
         {"(main) -> window (main.cpp includes main/window/Main.h) -> (main) (window/Main.h includes "
          "main/Top.h)"}},
    };
    for (const Case& c : cases) {
        testsupport::TempDir tree;
        for (const auto& [path, text] : c.files) {
            fs::create_directories((tree.path() / path).parent_path());
            testsupport::writeFileBytes(tree.path() / path, text);
        }
        EXPECT_EQ(Circles(MainIncludes(tree.path()), {}), c.circles) << c.name;
    }
}

} // namespace
