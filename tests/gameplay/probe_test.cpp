/*
 * Runs the bot over an in-memory store and prints its reports and the log; with no expectations,
 * it fails only on a crash or an uncaught exception.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "app/autoplay/Autoplay.h"
#include "platform/prefs.h"
#include "platform/statics.h"
#include "framework/Debug.h"
namespace rf {
TEST(Probe, Bot) {
    Statics::resetAll();
    Prefs::setCurrent(Prefs::openInMemory());
    Prefs::SetInt("currentSpirit", 10);
    AutoplayOptions o;
    o.levels = 10;
    auto reports = runAutoplay(o);
    for (auto& r : reports) std::printf("%s\n", formatReport(r).c_str());
    for (auto& l : Debug::logList()) std::printf("LOG %s\n", l.c_str());
}
}
