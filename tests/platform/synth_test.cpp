// The synthesised sound effects: every clip the game asks for exists, is short, stays in range
// and starts and ends silent (no clicks when a voice starts or stops).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/synth.h"

namespace rf {
namespace {

TEST(SynthTest, EveryClipIsShortCleanAndInRange) {
    const char* wanted[] = {"bounce", "pass",  "death", "finish",    "coin", "diamond",
                            "crown",  "glass", "stone", "fireworks", "click"};
    for (const char* name : wanted) {
        SCOPED_TRACE(name);
        AudioClipRef c = Synth::clip(name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, name);
        EXPECT_EQ(c->sampleRate, Synth::kSampleRate);
        EXPECT_GT(c->length(), 0.03f);
        EXPECT_LT(c->length(), 1.5f);
        float peak = 0;
        bool finite = true;
        for (float x : c->samples) {
            finite = finite && std::isfinite(x);
            peak = std::max(peak, std::abs(x));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f) << "audible";
        EXPECT_LT(std::abs(c->samples.front()), 0.01f);
        EXPECT_LT(std::abs(c->samples.back()), 0.01f);
    }
    EXPECT_EQ(Synth::names().size(), std::size(wanted));
}

TEST(SynthTest, ClipsAreBuiltOnceAndUnknownNamesGiveNone) {
    EXPECT_EQ(Synth::clip("coin"), Synth::clip("coin"));
    EXPECT_EQ(Synth::clip("no such sound"), nullptr);
}

TEST(SynthTest, PassIsBrighterThanBounce) {
    // Zero crossings per second stand in for pitch: the pass blip is high, the bounce low.
    auto crossings = [](const AudioClip& c) {
        int n = 0;
        for (size_t i = 1; i < c.samples.size(); ++i)
            n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
        return static_cast<float>(n) / c.length();
    };
    EXPECT_GT(crossings(*Synth::clip("pass")), 2.0f * crossings(*Synth::clip("bounce")));
}

}  // namespace
}  // namespace rf
