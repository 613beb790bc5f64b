// The cost of cutting one column segment (radius 1.5, 15 tall, 32 sides, 16 rings) through the
// middle of a band near half height, the cut the level builder asks for at the finish ring.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/MeshClipFunctions.h"
#include "level/ColumnMesh.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace {

void BM_CutColumnSegment(benchmark::State& state) {
    rf::Engine engine{std::make_shared<rf::ScriptedInput>()};
    rf::GameObject* go = engine.scene().createObject("UnitGeom");
    go->transform().setPosition({0.0f, -30.0f, 0.0f});
    auto* filter = go->addComponent<rf::MeshFilter>();
    auto* clip = go->addComponent<rf::MeshClipFunctions>();
    const rf::MeshRef pristine = rf::makeColumnMesh(1.5f, 15.0f, 32, 16);
    // Local y 0.5 is inside the band above the segment's middle ring, so a whole band is split.
    const rf::M_Plane plane{-29.5f, rf::identityQuat()};

    for (auto _ : state) {
        state.PauseTiming();
        filter->sharedMesh = std::make_shared<rf::Mesh>(*pristine);
        state.ResumeTiming();
        clip->Cut(plane);
        benchmark::DoNotOptimize(filter->sharedMesh->triangles.data());
    }
    state.counters["triangles_in"] = static_cast<double>(pristine->triangles.size() / 3);
    state.counters["triangles_out"] = static_cast<double>(filter->sharedMesh->triangles.size() / 3);
}
BENCHMARK(BM_CutColumnSegment)->Unit(benchmark::kMicrosecond);

}  // namespace
