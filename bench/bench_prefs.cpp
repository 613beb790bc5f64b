// The cost of the preference store: one change written through (an int, a packed list), opening
// a profile-sized file and reading every key, and, for comparison, the plain way of keeping
// preferences: rewrite the whole file as text and fsync it on every change (prefs_compare.h;
// $RF_BENCH_DIR chooses the disk).
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <string>

#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "prefs_compare.h"

namespace {

using rf::Prefs;
using namespace rf::bench;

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

void BM_RewriteFileAndFsync(benchmark::State& state) {
    BenchDir dir;
    RewriteFileStore store(dir / "prefs.txt");
    fillPlainStore(store);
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
    for (auto _ : state)
        base->GetBaseData();
    state.SetItemsProcessed(state.iterations());
    rf::Scene::setCurrent(nullptr);
}
BENCHMARK(BM_ProfileLoad);

// One profile change through the game's setter (a coin picked up).
void BM_ProfileSetPrefs(benchmark::State& state) {
    BenchDir dir;
    rf::Statics::resetAll();
    Prefs::setCurrent(Prefs::openFile(dir / "profile.sqlite"));
    for (auto _ : state)
        rf::mc::setPrefs("coin", rf::Base::currentCoin + 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileSetPrefs);

// The plain store's load: read the whole "key=value" file and parse every line.
void BM_PlainFileProfileLoad(benchmark::State& state) {
    BenchDir dir;
    RewriteFileStore store(dir / "prefs.txt");
    for (const auto& key : profileKeys())
        store.setString(key.name, packedList(3));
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
