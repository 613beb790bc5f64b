/*
 * Checks the device facts, the low-performance verdict and vibration, mostly through the shared
 * InternalUtil::Instance(). Tests first put a DeviceInfo or a vibration bridge into Device, then
 * call Initialize or the vibrate methods and read the outcome from the AndroidUtil object, the
 * game log or a recording bridge. The instance and the bridge outlive a single test, so the
 * DeviceServices fixture resets them.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/AndroidDevice.h"
#include "framework/AndroidUtil.h"
#include "framework/Debug.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace rf {
namespace {

// Keeps the arguments of each start in order so that a test can compare them afterwards; nothing
// vibrates.
struct RecordingBridge : VibrationBridge {
    struct Start {
        int milliseconds, delay, repeat;
        bool operator==(const Start&) const = default;
    };
    void start(int milliseconds, int delay, int repeat) override {
        starts.push_back({milliseconds, delay, repeat});
    }
    void stop() override { ++stops; }
    std::vector<Start> starts;
    int stops = 0;
};

// The package name and version are fixed here and expected back word for word in
// FillsFactsAndVerdict.
DeviceInfo device(std::string manufacturer, std::string model, int apiLevel) {
    DeviceInfo info;
    info.manufacturer = std::move(manufacturer);
    info.model = std::move(model);
    info.apiLevel = apiLevel;
    info.packageName = "com.example.test";
    info.packageVersion = "9.8.7";
    return info;
}

class DeviceServices : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformLog::setQuiet(true);
        Device::setVibrationBridge(nullptr);
        // Makes the next Instance() call begin with the starting values, which
        // StartingValuesBeforeInitialise relies on.
        Statics::resetAll();
    }
    void TearDown() override {
        Device::setVibrationBridge(nullptr);
        PlatformLog::setQuiet(false);
    }
    // The cast gives null for another variant. The check here only records a failure and does not
    // stop the test, so callers assert on the result before using it.
    static AndroidUtil* util() {
        auto* u = dynamic_cast<AndroidUtil*>(InternalUtil::Instance());
        EXPECT_NE(u, nullptr) << "the instance is always the AndroidUtil variant";
        return u;
    }
    static bool logged(const std::string& line) {
        const auto& log = Debug::logList();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

struct ModelCase {
    std::string manufacturer;
    std::string model;
    bool low;
    friend void PrintTo(const ModelCase& c, std::ostream* os) {
        *os << c.manufacturer << " / " << c.model;
    }
};

class LowPerformanceModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(LowPerformanceModels, Check) {
    const ModelCase& c = GetParam();
    EXPECT_EQ(AndroidDevice::checkLowPerformanceDevice(c.manufacturer, c.model), c.low)
        << c.manufacturer << " / " << c.model;
}

// A pair is low only if the maker matches in any letter case and the model matches exactly and
// belongs to that maker: "MEIZU" with "M463C" is low, "meizu" with "m463c" and "lge" with "M463C"
// are not. "lg" shows that part of a maker's name does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, LowPerformanceModels,
    ::testing::Values(ModelCase{"MEIZU", "M463C", true}, ModelCase{"meizu", "M463C", true},
                      ModelCase{"Meizu", "魅族 M5 Note", true},
                      ModelCase{"meizu", "m463c", false},  // model text is exact
                      ModelCase{"meizu", "M463C ", false},
                      ModelCase{"meizu", "魅族 m5 note", false}, ModelCase{"lge", "Nexus 5X", true},
                      ModelCase{"LGE", "Nexus 5X", true},
                      ModelCase{"lge", "M463C", false},  // another maker's model
                      ModelCase{"samsung", "Nexus 5X", false}, ModelCase{"", "", false},
                      ModelCase{"lg", "Nexus 5X", false}));

struct InitCase {
    const char* name;
    DeviceInfo info;
    int sdkLevel;
    bool low;
    friend void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceInitialise : public DeviceServices, public ::testing::WithParamInterface<InitCase> {};

TEST_P(DeviceInitialise, FillsFactsAndVerdict) {
    const InitCase& c = GetParam();
    // Has to come before Initialize, which takes the facts over from it.
    Device::setInfo(c.info);
    InternalUtil::Initialize();
    AndroidUtil* u = util();
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(logged("[InternalUtil] Initialize ..."));
    EXPECT_EQ(u->BUILD_MODEL(), c.info.model);
    EXPECT_EQ(u->packageName(), "com.example.test");
    EXPECT_EQ(u->packageVersion(), "9.8.7");
    EXPECT_EQ(u->packageBundleCode(), 0);
    EXPECT_EQ(u->MANUFACTURER(), c.info.manufacturer);
    EXPECT_EQ(u->SDK_LEVEL(), c.sdkLevel);
    EXPECT_EQ(u->hasLowPerformanceDevice(), c.low);

    // Each scene start initialises again, to the same result.
    InternalUtil::Initialize();
    EXPECT_EQ(u->SDK_LEVEL(), c.sdkLevel);
    EXPECT_EQ(u->hasLowPerformanceDevice(), c.low);
}

// With an unlisted model, level 20 is low and 21 is not, so up to 20 the level decides alone; at
// level 28 it takes a listed maker and model pair to be low.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceInitialise,
    ::testing::Values(
        // The desktop reports no API level, so the starting level 19 decides.
        InitCase{"NoApiLevelKeeps19", device("Acme", "Desktop", 0), 19, true},
        InitCase{"Level20", device("samsung", "SM-G950F", 20), 20, true},
        InitCase{"Level21Ordinary", device("samsung", "SM-G950F", 21), 21, false},
        InitCase{"Level28ListedMeizu", device("MEIZU", "M463C", 28), 28, true},
        InitCase{"Level28ListedLge", device("LGE", "Nexus 5X", 28), 28, true},
        InitCase{"Level28ModelOfOtherMaker", device("samsung", "Nexus 5X", 28), 28, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Level 19 counts as low once Initialize has run, as NoApiLevelKeeps19 shows, yet the verdict is
// false here: it is worked out in Initialize, not when asked.
TEST_F(DeviceServices, StartingValuesBeforeInitialise) {
    AndroidUtil* u = util();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->MANUFACTURER(), "");
    EXPECT_EQ(u->SDK_LEVEL(), 19);
    EXPECT_FALSE(u->hasLowPerformanceDevice());
    EXPECT_EQ(InternalUtil::Instance(), u);
}

TEST_F(DeviceServices, ReleaseLogsAndLaterUseFindsAFreshInstance) {
    Device::setInfo(device("LGE", "Nexus 5X", 28));
    InternalUtil::Initialize();
    InternalUtil::Release();
    EXPECT_TRUE(logged("[InternalUtil] Release ..."));
    AndroidUtil* u = util();
    ASSERT_NE(u, nullptr);
    // The facts went with the old instance; the info still set in Device does not show up in the
    // new one without another Initialize.
    EXPECT_EQ(u->MANUFACTURER(), "");
    EXPECT_EQ(u->SDK_LEVEL(), 19);
    InternalUtil::Release();
    InternalUtil::Release();  // nothing left to release
}

TEST_F(DeviceServices, VibrateWithoutBridgeIsFalse) {
    EXPECT_FALSE(InternalUtil::Instance()->vibrate_start(20, 0, -1));
    // Stopping with no bridge has no result to check; the call must simply return.
    InternalUtil::Instance()->vibrate_stop();
}

TEST_F(DeviceServices, VibrateGoesToTheBridge) {
    auto bridge = std::make_shared<RecordingBridge>();
    Device::setVibrationBridge(bridge);
    EXPECT_TRUE(InternalUtil::Instance()->vibrate_start(20, 0, -1));
    EXPECT_TRUE(InternalUtil::Instance()->vibrate_start(500, 100, 2));
    InternalUtil::Instance()->vibrate_stop();
    const std::vector<RecordingBridge::Start> expected = {{20, 0, -1}, {500, 100, 2}};
    EXPECT_EQ(bridge->starts, expected);
    EXPECT_EQ(bridge->stops, 1);
}

// The platform may install or replace its bridge after the instance exists; the old one must
// never be called again.
TEST_F(DeviceServices, BridgeChangesAfterFirstUseAreFollowed) {
    // The pointer is taken before the test installs a bridge and is kept throughout, so the
    // instance must follow the current bridge rather than hold on to the one it first saw.
    InternalUtil* u = InternalUtil::Instance();
    auto first = std::make_shared<RecordingBridge>();
    Device::setVibrationBridge(first);
    EXPECT_TRUE(u->vibrate_start(20, 0, -1));
    auto second = std::make_shared<RecordingBridge>();
    Device::setVibrationBridge(second);
    first.reset();  // the old bridge is gone
    EXPECT_TRUE(u->vibrate_start(30, 0, -1));
    ASSERT_EQ(second->starts.size(), 1u);
    EXPECT_EQ(second->starts[0].milliseconds, 30);
    Device::setVibrationBridge(nullptr);
    EXPECT_FALSE(u->vibrate_start(20, 0, -1));
    u->vibrate_stop();
    // The stop came after the bridge was removed, so it must not reach the second one.
    EXPECT_EQ(second->stops, 0);
}

TEST_F(DeviceServices, BaseVariantOnlyLogsVibration) {
    // Made directly, not through Instance(). This variant answers true with no bridge set, where
    // AndroidUtil answers false.
    InternalUtil base;
    EXPECT_TRUE(base.vibrate_start(20, 0, -1));
    EXPECT_TRUE(logged("[InternalUtil] vibrate ..."));
    base.vibrate_stop();
}

}  // namespace
}  // namespace rf
