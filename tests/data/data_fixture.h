// Shared fixture of the data-layer tests: a fresh process, no resource overrides, and the
// platform's error lines captured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/CSV.h"
#include "framework/Debug.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/statics.h"

namespace rf::test {

// `text` with control and non-ASCII bytes written as \xNN, for test names.
inline std::string printable(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

class DataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::resetAll();
        Resources::clearOverrides();
        PlatformLog::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) platformErrors.emplace_back(text);
        });
    }
    void TearDown() override {
        PlatformLog::setSink({});
        Resources::clearOverrides();
    }

    // A table split from `text`, as the shop configurations build theirs.
    static CSV table(std::string_view text) {
        CSV csv;
        EXPECT_TRUE(csv.loadDataPublic(text));
        return csv;
    }

    static bool gameLogHas(const std::string& line) {
        const auto& log = Debug::logList();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    static long gameLogCount(const std::string& prefix) {
        const auto& log = Debug::logList();
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    std::vector<std::string> platformErrors;
};

}  // namespace rf::test
