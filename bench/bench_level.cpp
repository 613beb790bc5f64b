// The cost of building a tower, short (level 1) and the tallest of the table, and of the cut the
// builder makes on the column segment.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "framework/MeshClipFunctions.h"
#include "level/ColumnMesh.h"
#include "platform/render.h"
#include "scene/LevelContent.h"

namespace {

// The first level, or the tallest tower of the table.
void BM_CreateLevel(benchmark::State& state, bool longest) {
    const int level = longest ? rf::bench::longestTowerLevel() : 0;
    rf::bench::Game game(level);
    rf::Base* base = rf::Base::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        // A run builds once per scene load: each build starts from a cleared tower at the
        // height a scene load leaves, as the game's does.
        game.clearTower();
        rf::Base::currentLevel = level;
        rf::Base::currentSpirit = 5;
        state.ResumeTiming();
        base->CreateLevel();
    }
    state.counters["level"] = level + 1;
    state.counters["layers"] = static_cast<double>(base->platforms.size());
}
BENCHMARK_CAPTURE(BM_CreateLevel, first, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CreateLevel, longest, true)->Unit(benchmark::kMicrosecond);

// The column segment of the shipped tower cut through a band near its half height.
void BM_CutClippedColumnSegment(benchmark::State& state) {
    rf::Engine engine{std::make_shared<rf::ScriptedInput>()};
    rf::GameObject* go = engine.scene().createObject("UnitGeom");
    go->transform().setPosition({0.0f, -30.0f, 0.0f});
    auto* filter = go->addComponent<rf::MeshFilter>();
    auto* clip = go->addComponent<rf::MeshClipFunctions>();
    const rf::MeshRef pristine = rf::makeColumnMesh(rf::kColumnRadius, rf::kColumnHeight,
                                                    rf::kColumnSides, rf::kColumnRings);
    const rf::M_Plane plane{-29.5f, rf::identityQuat()};
    for (auto _ : state) {
        state.PauseTiming();
        filter->sharedMesh = std::make_shared<rf::Mesh>(*pristine);
        state.ResumeTiming();
        clip->Cut(plane);
        benchmark::DoNotOptimize(filter->sharedMesh->triangles.data());
    }
    state.counters["triangles_out"] = static_cast<double>(filter->sharedMesh->triangles.size() / 3);
}
BENCHMARK(BM_CutClippedColumnSegment)->Unit(benchmark::kMicrosecond);

}  // namespace
