/*
 * Finds text resources by name, picks the assets and data folders and answers package addresses,
 * all from one process-wide State filled as it is needed. loadText asks the overrides first, then
 * an index of file names built by scanning the assets folder; the files themselves are read again
 * on each call. Changing the assets folder drops the index, so the next lookup that needs it scans
 * anew.
 */
#include "platform/resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace rf {
namespace {

struct State {
    fs::path assets;
    bool assetsSet = false;
    fs::path data;
    bool dataSet = false;
    std::map<std::string, std::optional<std::string>> overrides;
    std::map<std::string, int> loads;
    std::map<std::string, fs::path> index;  // resource name -> file
    bool indexed = false;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& state() {
    static State s;
    return s;
}

// An empty path on failure makes findAssets look for the installed folders relative to the working
// directory.
fs::path exeDir() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p.parent_path();
}

fs::path findAssets() {
    // The variable is taken as it stands; if it names no folder, buildIndex logs that.
    if (const char* env = std::getenv("RINGFALL_ASSETS"); env && *env) return env;
    fs::path exe = exeDir();
    for (const fs::path& candidate :
         {exe / "assets", exe / ".." / "share" / "ringfall" / "assets"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    }
    return RINGFALL_SOURCE_ASSETS;
}

void buildIndex() {
    State& s = state();
    s.index.clear();
    // Set before the folder check, so a missing folder is logged once rather than at each lookup.
    s.indexed = true;
    std::error_code ec;
    const fs::path& root = Resources::assetsDir();
    if (!fs::is_directory(root, ec)) {
        PlatformLog::error("[Resources] assets folder not found: " + root.string());
        return;
    }
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().stem().string();
        // emplace keeps the first file found. stem drops the last extension, so levels.json and
        // levels.txt clash, whatever their subfolders; the scan order is unspecified, so names
        // need to be unique.
        auto [pos, fresh] = s.index.emplace(name, it->path());
        if (!fresh && pos->second != it->path()) {
            PlatformLog::error("[Resources] two resources named " + name + ": " +
                               pos->second.string() + " and " + it->path().string());
        }
    }
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

const fs::path& Resources::assetsDir() {
    State& s = state();
    if (!s.assetsSet) {
        s.assets = findAssets();
        s.assetsSet = true;
    }
    return s.assets;
}

void Resources::setAssetsDir(const fs::path& dir) {
    State& s = state();
    s.assets = dir;
    s.assetsSet = true;
    s.indexed = false;
}

std::optional<std::string> Resources::loadText(const std::string& name) {
    State& s = state();
    if (auto it = s.overrides.find(name); it != s.overrides.end()) {
        // A hidden resource ends the search here with nothing and is not counted.
        if (it->second) ++s.loads[name];
        return it->second;
    }
    if (!s.indexed) buildIndex();
    auto it = s.index.find(name);
    if (it == s.index.end()) return std::nullopt;
    auto text = readFile(it->second);
    if (text) ++s.loads[name];
    return text;
}

void Resources::overrideText(const std::string& name, std::optional<std::string> text) {
    state().overrides[name] = std::move(text);
}

void Resources::clearOverrides() {
    // The counts go too, so loadCount starts again from zero.
    state().overrides.clear();
    state().loads.clear();
}

int Resources::loadCount(const std::string& name) {
    auto it = state().loads.find(name);
    return it == state().loads.end() ? 0 : it->second;
}

const fs::path& Resources::persistentDataPath() {
    State& s = state();
    if (!s.dataSet) {
        fs::path dir;
        if (const char* env = std::getenv("RINGFALL_DATA"); env && *env) {
            dir = env;
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = fs::path(xdg) / "ringfall";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = fs::path(home) / ".local" / "share" / "ringfall";
        } else {
            dir = fs::temp_directory_path() / "ringfall";
        }
        std::error_code ec;
        fs::create_directories(dir, ec);
        s.data = dir;
        s.dataSet = true;
    }
    return s.data;
}

void Resources::setPersistentDataPath(const fs::path& dir) {
    // Unlike the default folder, this one is not created here.
    State& s = state();
    s.data = dir;
    s.dataSet = true;
}

std::string Resources::dataPath() {
    // Assets in /opt/ringfall/assets give /opt/ringfall, which fetchCached puts in front of
    // "!/assets/".
    return assetsDir().parent_path().string();
}

Resources::FetchResult Resources::fetchCached(const std::string& url, int /*version*/) {
    FetchResult r;
    // Failures count as completed too, so callers tell them apart by the error text.
    r.done = true;
    const std::string prefix = "jar:file://" + dataPath() + "!/assets/";
    if (url.rfind(prefix, 0) != 0) {
        r.error = "unsupported address: " + url;
        return r;
    }
    fs::path rel = url.substr(prefix.size());
    for (const auto& part : rel) {
        if (part == "..") {
            r.error = "address leaves the package: " + url;
            return r;
        }
    }
    auto bytes = readFile(assetsDir() / rel);
    if (!bytes) {
        r.error = "not found: " + url;
        return r;
    }
    r.bytes = std::move(*bytes);
    return r;
}

}  // namespace rf
