// The cost of the preference store: one change written through (an int, a packed list), opening
// a profile-sized file and reading every key, and, for comparison, the plain way of keeping
// preferences: rewrite the whole file as text and fsync it on every change.
//
// Files go to a fresh folder under $RF_BENCH_DIR (default: the system temp folder); point it at
// the disk you care about, since fsync on tmpfs costs nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/statics.h"

namespace {

namespace fs = std::filesystem;
using rf::Prefs;

class BenchDir {
  public:
    BenchDir() {
        const char* root = getenv("RF_BENCH_DIR");
        std::string tmpl =
            ((root ? fs::path(root) : fs::temp_directory_path()) / "rf-bench-prefs-XXXXXX")
                .string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed in " + tmpl);
        path_ = tmpl;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

// A 40-character packed list of 20 entries, as the profile writes them.
std::string packedList(int seed) {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        if (i) text += ",";
        text += std::to_string((seed + i * 7) % 10);
    }
    text[0] = '1';
    text.insert(1, 1, static_cast<char>('0' + seed % 10));
    return text;  // "1d,d,d,...": 2 + 19 * 2 = 40 characters
}

// About fifty keys, shaped like the profile: counters and flags, timers, clock texts and lists.
struct ProfileKey {
    std::string name;
    int kind;  // 0 int, 1 float, 2 string
};

const std::vector<ProfileKey>& profileKeys() {
    static const std::vector<ProfileKey> keys = [] {
        std::vector<ProfileKey> k;
        for (int i = 0; i < 32; ++i)
            k.push_back({"counter" + std::to_string(i), 0});
        for (int i = 0; i < 6; ++i)
            k.push_back({"timer" + std::to_string(i), 1});
        for (int i = 0; i < 8; ++i)
            k.push_back({"clock" + std::to_string(i), 2});
        for (int i = 0; i < 4; ++i)
            k.push_back({"strList" + std::to_string(i), 2});
        return k;
    }();
    return keys;
}

void fillProfile(Prefs& p) {
    for (const auto& key : profileKeys()) {
        if (key.kind == 0) p.setInt(key.name, 12345);
        if (key.kind == 1) p.setFloat(key.name, 123.25f);
        if (key.kind == 2) {
            p.setString(key.name,
                        key.name.rfind("strList", 0) == 0 ? packedList(3) : "2024#5#17#13#42");
        }
    }
}

void BM_PrefsSetInt(benchmark::State& state) {
    BenchDir dir;
    auto prefs = Prefs::openFile(dir / "prefs.db");
    if (!prefs->isPersistent()) state.SkipWithError("no file store");
    fillProfile(*prefs);
    int coins = 0;
    for (auto _ : state)
        prefs->setInt("counter0", ++coins);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetString(benchmark::State& state) {
    BenchDir dir;
    auto prefs = Prefs::openFile(dir / "prefs.db");
    if (!prefs->isPersistent()) state.SkipWithError("no file store");
    fillProfile(*prefs);
    const std::string lists[2] = {packedList(1), packedList(2)};
    size_t n = 0;
    for (auto _ : state)
        prefs->setString("strList0", lists[++n & 1]);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(lists[0].size()) + "-char list");
}
BENCHMARK(BM_PrefsSetString);

// Stands for the profile load at start-up: open the file and read every key once.
void BM_PrefsOpenAndLoad(benchmark::State& state) {
    BenchDir dir;
    const fs::path file = dir / "prefs.db";
    fillProfile(*Prefs::openFile(file));
    for (auto _ : state) {
        auto prefs = Prefs::openFile(file);
        long sum = 0;
        for (const auto& key : profileKeys()) {
            if (key.kind == 0) sum += prefs->getInt(key.name);
            if (key.kind == 1) sum += static_cast<long>(prefs->getFloat(key.name));
            if (key.kind == 2) sum += static_cast<long>(prefs->getString(key.name).size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsOpenAndLoad);

// The comparison: all keys as "key=value" lines, the whole file rewritten and fsynced on every
// change, which is what a plain settings file needs to be as durable.
class RewriteFileStore {
  public:
    explicit RewriteFileStore(fs::path path) : path_(std::move(path)) {}

    void setInt(const std::string& key, int value) {
        values_[key] = std::to_string(value);
        rewrite();
    }
    void setString(const std::string& key, const std::string& value) {
        values_[key] = value;
        rewrite();
    }

  private:
    void rewrite() {
        text_.clear();
        for (const auto& [k, v] : values_)
            text_ += k + "=" + v + "\n";
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("cannot open " + path_.string());
        const bool ok =
            ::write(fd, text_.data(), text_.size()) == static_cast<ssize_t>(text_.size()) &&
            ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) throw std::runtime_error("cannot write " + path_.string());
    }

    fs::path path_;
    std::map<std::string, std::string> values_;
    std::string text_;
};

void BM_RewriteFileAndFsync(benchmark::State& state) {
    BenchDir dir;
    RewriteFileStore store(dir / "prefs.txt");
    for (const auto& key : profileKeys()) {
        store.setString(key.name, key.kind == 0   ? "12345"
                                  : key.kind == 1 ? "123.25"
                                                  : packedList(3));
    }
    int coins = 0;
    for (auto _ : state)
        store.setInt("counter0", ++coins);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RewriteFileAndFsync);

// The profile's own load, Base::GetBaseData, on a file store holding a played profile.
void BM_ProfileLoad(benchmark::State& state) {
    BenchDir dir;
    rf::Statics::resetAll();
    Prefs::setCurrent(Prefs::openFile(dir / "profile.sqlite"));
    rf::Scene scene;
    rf::Scene::setCurrent(&scene);
    rf::Base* base = scene.createObject("Tower")->addComponent<rf::Base>();  // first load
    rf::mc::setPrefs("coin", 1234);
    rf::Base::setHellData(3, 60);
    for (auto _ : state) base->GetBaseData();
    state.SetItemsProcessed(state.iterations());
    rf::Scene::setCurrent(nullptr);
}
BENCHMARK(BM_ProfileLoad);

// One profile change through the game's setter (a coin picked up).
void BM_ProfileSetPrefs(benchmark::State& state) {
    BenchDir dir;
    rf::Statics::resetAll();
    Prefs::setCurrent(Prefs::openFile(dir / "profile.sqlite"));
    for (auto _ : state) rf::mc::setPrefs("coin", rf::Base::currentCoin + 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileSetPrefs);

// The plain store's load: read the whole "key=value" file and parse every line.
void BM_PlainFileProfileLoad(benchmark::State& state) {
    BenchDir dir;
    RewriteFileStore store(dir / "prefs.txt");
    for (const auto& key : profileKeys()) store.setString(key.name, packedList(3));
    for (auto _ : state) {
        std::ifstream in(dir / "prefs.txt");
        std::map<std::string, std::string> values;
        std::string line;
        while (std::getline(in, line)) {
            size_t eq = line.find('=');
            if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        benchmark::DoNotOptimize(values);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainFileProfileLoad);

}  // namespace
