#include <gtest/gtest.h>

#include "framework/Debug.h"
#include "platform/log.h"

namespace rf {
TEST(PlatformLog, SinkReceivesLines) {
    std::string got;
    PlatformLog::setSink([&](LogLevel, std::string_view t) { got += t; });
    Debug::Log("hello");
    PlatformLog::setSink({});
    EXPECT_EQ(got, "hello");
}
}  // namespace rf
