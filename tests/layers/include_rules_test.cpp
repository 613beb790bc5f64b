// The layer rules: every #include in src/ and tools/ checked against what its folder may use.
// The CMake targets link in the same order; this test catches what the linker would not (a header
// used only for its inline code, a third-party header in game code).
//
// A new folder under src/ needs a row in kRules before its first file builds here; a new
// third-party library needs a row in kLibraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game folders may include one another freely, so each gets the whole list in its row. rules()
// reads this vector on its first call, from a running test, when it is already initialised.
const std::vector<std::string> kGame = {"profile", "level", "gameplay", "frontend", "ads"};

// Takes the base set by value and returns that copy enlarged, so the caller's set stays as it was.
std::set<std::string> with(std::set<std::string> base, const std::vector<std::string>& more) {
    base.insert(more.begin(), more.end());
    return base;
}

// Folder (under src/, or "tools-cli" for the programs in tools/) -> folders it may include, its
// own always allowed.
const std::map<std::string, std::set<std::string>>& rules() {
    // Built once, on the first call, and shared by later ones.
    static const std::map<std::string, std::set<std::string>> table = [] {
        std::map<std::string, std::set<std::string>> t;
        // Empty means nothing but its own folder; violations() allows that one itself, so no row
        // has to name it. Subfolders such as platform/sdl count as different folders and are
        // refused here.
        t["platform"] = {};
        t["platform/sdl"] = {"platform"};
        t["platform/gl"] = {"platform", "platform/sdl"};
        t["platform/web"] = {"platform"};
        t["framework"] = {"platform"};
        t["data"] = {"platform", "framework"};
        // No game row names scene, while scene names them all, so the dependency runs one way
        // only.
        for (const std::string& g : kGame)
            t[g] = with({"platform", "framework", "data"}, kGame);
        t["scene"] = with({"platform", "framework", "data"}, kGame);
        t["tools"] = with({"platform", "framework", "data", "scene"}, kGame);
        t["app/autoplay"] = with({"platform", "framework", "data", "scene"}, kGame);
        // The desktop and web programs differ in their platform part: this row has platform/sdl,
        // the app/web row has platform/web, and neither may include the other's.
        t["app"] = with({"platform", "platform/sdl", "platform/gl", "framework", "data", "scene",
                         "app/autoplay"},
                        kGame);
        t["app/web"] = with({"platform", "platform/web", "platform/gl", "framework", "data",
                             "scene", "app/autoplay"},
                            kGame);
        // Not a real folder name: violations() passes it for the .cpp files directly in tools/, to
        // keep them apart from src/tools, which has the row "tools".
        t["tools-cli"] =
            with({"platform", "framework", "data", "tools", "scene", "app/autoplay"}, kGame);
        return t;
    }();
    return table;
}

// Third-party headers (by the first part of their <path>) and the folders that may include them.
const std::map<std::string, std::set<std::string>> kLibraries = {
    {"SDL.h", {"platform/sdl"}},
    {"SDL_ttf.h", {"platform/sdl"}},
    {"fontconfig", {"platform/sdl"}},
    {"epoxy", {"platform/gl"}},
    {"png.h", {"platform/gl"}},
    {"sqlite3.h", {"platform"}},
    {"GLES3", {"platform/gl"}},
    {"stb", {"platform/web"}},
    {"emscripten.h", {"platform/web", "app/web"}},
    {"emscripten", {"platform/web", "app/web"}},
};

// "platform/sdl/window_sdl.h" -> "platform/sdl"; "gameplay/mc.h" -> "gameplay"; "x.h" -> "".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find('/');
    // A bare file name says nothing about a layer. violations() skips such an include, but a
    // source file lying directly in src/ gets this empty folder and is reported as having no row.
    if (slash == std::string::npos) return "";
    const std::string first = path.substr(0, slash);
    // Only these two have subfolders that are layers of their own; elsewhere "level/a/b.h" is
    // simply "level". In "platform/sdl/window_sdl.h" the slashes are at 8 and 12, so the first 12
    // characters are taken. Deeper folders still count as "platform/sdl".
    if (first == "platform" || first == "app") {
        const size_t second = path.find('/', slash + 1);
        if (second != std::string::npos) return path.substr(0, second);
    }
    return first;
}

// The path of an #include line and whether it is quoted; nothing for any other line.
struct Include {
    std::string path;
    bool quoted = false;
};
// Fills inc only when it returns true. It looks at one line without preprocessing, so an include
// inside an #if branch counts whether or not that branch is compiled.
bool parseInclude(const std::string& line, Include& inc) {
    size_t i = line.find_first_not_of(" \t");
    // The first visible character must be '#', which rules out an include commented out with
    // slashes.
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    // Also turns away #include_next, where an underscore follows the seven letters, and an include
    // that names a macro.
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
    const char close = line[i] == '"' ? '"' : '>';
    const size_t end = line.find(close, i + 1);
    if (end == std::string::npos) return false;
    // For #include "a/b.h" the quotes are at 9 and 15, so this takes 15 - 9 - 1 = 5 characters
    // from 10. Anything after the closing mark, such as a comment, is ignored.
    inc.path = line.substr(i + 1, end - i - 1);
    inc.quoted = close == '"';
    return true;
}

std::vector<std::string> violations() {
    const fs::path root = RINGFALL_SOURCE_DIR;
    std::vector<std::string> out;
    auto check = [&](const fs::path& file, const std::string& folder) {
        const auto rule = rules().find(folder);
        // A missing row is reported once for each file, and its includes are not checked, as there
        // is no rule to hold them against.
        if (rule == rules().end()) {
            out.push_back(file.string() + ": folder '" + folder +
                          "' has no row in the layer table (tests/layers/include_rules_test.cpp)");
            return;
        }
        std::ifstream in(file);
        std::string line;
        // The count rises in the loop header, so lines skipped by continue still count and the
        // reported number is right.
        for (int n = 1; std::getline(in, line); ++n) {
            Include inc;
            if (!parseInclude(line, inc)) continue;
            const std::string where =
                file.lexically_relative(root).string() + ":" + std::to_string(n);
            if (inc.quoted) {
                const std::string target = folderOf(inc.path);
                // Bare names, the file's own folder and paths that start with ".." pass without a
                // look at the table.
                if (target.empty() || target == folder || target == "..") continue;
                // A target folder unknown to the table is refused as well, since no row lists it.
                if (!rule->second.count(target)) {
                    out.push_back(where + ": " + folder + " may not include " + inc.path);
                }
            } else {
                // Without a slash find gives npos and the whole name is the key: "SDL.h" stays,
                // "epoxy/gl.h" becomes "epoxy". Headers not in kLibraries, such as <vector>, pass.
                const auto lib = kLibraries.find(inc.path.substr(0, inc.path.find('/')));
                if (lib != kLibraries.end() && !lib->second.count(folder)) {
                    // Names just the first folder in sorted order; for emscripten that is app/web,
                    // though platform/web may use it too.
                    out.push_back(where + ": " + folder + " may not include <" + inc.path +
                                  ">, it belongs to " + *lib->second.begin());
                }
            }
        }
    };
    for (const auto& e : fs::recursive_directory_iterator(root / "src")) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // generic_string() gives forward slashes on every platform, which folderOf() needs.
        check(e.path(), folderOf(e.path().lexically_relative(root / "src").generic_string()));
    }
    // Not recursive, unlike the walk over src/: only programs directly in tools/ are checked.
    for (const auto& e : fs::directory_iterator(root / "tools")) {
        if (e.path().extension() == ".cpp") check(e.path(), "tools-cli");
    }
    return out;
}

TEST(IncludeRules, EveryIncludeIsAllowedByItsFolder) {
    // All violations are gathered first, so one failing run shows the full list.
    const std::vector<std::string> bad = violations();
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

TEST(IncludeRules, FolderOfAnIncludePath) {
    const std::pair<const char*, const char*> rows[] = {
        {"platform/scene.h", "platform"},
        {"platform/sdl/window_sdl.h", "platform/sdl"},
        {"app/autoplay/Autoplay.h", "app/autoplay"},
        {"app/window_app.h", "app"},
        {"gameplay/mc.h", "gameplay"},
        {"bench_support.h", ""},
    };
    for (const auto& [path, folder] : rows)
        EXPECT_EQ(folderOf(path), folder) << path;
}

TEST(IncludeRules, IncludeLinesAreRead) {
    const std::tuple<const char*, const char*, bool> rows[] = {
        {"#include \"gameplay/mc.h\"", "gameplay/mc.h", true},
        {"  #  include <SDL.h>  // why", "SDL.h", false},
        {"#include <epoxy/gl.h>", "epoxy/gl.h", false},
    };
    for (const auto& [line, path, quoted] : rows) {
        Include inc;
        ASSERT_TRUE(parseInclude(line, inc)) << line;
        EXPECT_EQ(inc.path, path);
        EXPECT_EQ(inc.quoted, quoted);
    }
    // A comment, another directive, and a line where "include" is not the directive itself.
    for (const char* other : {"// #include \"x.h\"", "#pragma once", "#define include"}) {
        Include inc;
        EXPECT_FALSE(parseInclude(other, inc)) << other;
    }
}

}  // namespace
