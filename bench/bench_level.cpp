// The cost of building a tower, short (level 1) and long (level 300), and of the cut the builder
// makes on the column segment.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "framework/MeshClipFunctions.h"
#include "level/ColumnMesh.h"
#include "platform/render.h"
#include "scene/LevelContent.h"

namespace {

void BM_CreateLevel(benchmark::State& state) {
    rf::bench::Game game(static_cast<int>(state.range(0)) - 1);
    rf::Base* base = rf::Base::Instance();
    for (auto _ : state) {
        base->deletePlatforms();
        base->CreateLevel();
        state.PauseTiming();
        // A run builds once per scene load; here the column of the last build goes too, and a
        // frame lets the scene drop what was destroyed.
        if (rf::GameObject* branch = base->mainBranch.get()) {
            for (rf::Transform* t : branch->transform().children()) game.session->scene().destroy(t->gameObject());
        }
        game.session->step();
        state.ResumeTiming();
    }
    state.counters["layers"] = static_cast<double>(base->platforms.size());
}
BENCHMARK(BM_CreateLevel)->Arg(1)->Arg(300)->Unit(benchmark::kMicrosecond);

// The column segment of the shipped tower cut through a band near its half height.
void BM_CutClippedColumnSegment(benchmark::State& state) {
    rf::Engine engine{std::make_shared<rf::ScriptedInput>()};
    rf::GameObject* go = engine.scene().createObject("UnitGeom");
    go->transform().setPosition({0.0f, -30.0f, 0.0f});
    auto* filter = go->addComponent<rf::MeshFilter>();
    auto* clip = go->addComponent<rf::MeshClipFunctions>();
    const rf::MeshRef pristine =
        rf::makeColumnMesh(rf::kColumnRadius, rf::kColumnHeight, rf::kColumnSides, rf::kColumnRings);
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
