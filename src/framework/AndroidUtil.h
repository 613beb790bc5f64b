// The device-services variant the game uses: adds the manufacturer, the platform API level and
// the low-performance verdict, and drives the platform's vibration bridge.
#pragma once

#include <string>

#include "framework/InternalUtil.h"

namespace rf {

class VibrationBridge;

class AndroidUtil : public InternalUtil {
  public:
    AndroidUtil();

    const std::string& MANUFACTURER() const { return _MANUFACTURER; }
    int SDK_LEVEL() const { return _SDK_LEVEL; }
    bool hasLowPerformanceDevice() const { return _hasLowPerformanceDevice; }

    // Also takes the manufacturer and, when the platform reports one, the API level; then
    // decides whether the device is a low-performance one.
    void OnInitialize() override;
    // False, and nothing vibrates, when the device has no vibration bridge.
    bool vibrate_start(int milliseconds, int delay, int repeat) override;
    void vibrate_stop() override;

  protected:
    // Platform-side objects. The desktop has no activity or system helper objects, so those two
    // stay null; the vibration bridge is the platform's, looked up again before each use because
    // the platform layer may replace it.
    void* _activityMain = nullptr;
    void* _systemUtil = nullptr;
    VibrationBridge* _vibrateUtil = nullptr;

    std::string _MANUFACTURER;              // device manufacturer; empty until initialised
    int _SDK_LEVEL = 19;                    // platform API level; kept when the platform has none
    bool _hasLowPerformanceDevice = false;  // set by OnInitialize

  private:
    VibrationBridge* vibrateUtil();
};

}  // namespace rf
