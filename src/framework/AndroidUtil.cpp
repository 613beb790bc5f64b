/*
 * Extends the base device services with a low-performance verdict and vibration, both fed by the
 * platform layer.
 */
#include "framework/AndroidUtil.h"

#include "framework/AndroidDevice.h"
#include "platform/device.h"

namespace rf {

AndroidUtil::AndroidUtil() {
    _vibrateUtil = Device::vibrationBridge();
}

void AndroidUtil::OnInitialize() {
    // Must run first: it fills _BUILD_MODEL, which the verdict below reads.
    InternalUtil::OnInitialize();
    const DeviceInfo& info = Device::info();
    _MANUFACTURER = info.manufacturer;
    if (info.apiLevel > 0) _SDK_LEVEL = info.apiLevel;
    // Level 20 or lower decides alone. If no level was ever reported, the initial 19 stands and
    // the verdict is true for every model.
    _hasLowPerformanceDevice =
        _SDK_LEVEL <= 20 || AndroidDevice::checkLowPerformanceDevice(_MANUFACTURER, _BUILD_MODEL);
}

VibrationBridge* AndroidUtil::vibrateUtil() {
    _vibrateUtil = Device::vibrationBridge();
    return _vibrateUtil;
}

bool AndroidUtil::vibrate_start(int milliseconds, int delay, int repeat) {
    VibrationBridge* bridge = vibrateUtil();
    if (!bridge) return false;
    bridge->start(milliseconds, delay, repeat);
    return true;
}

void AndroidUtil::vibrate_stop() {
    if (VibrationBridge* bridge = vibrateUtil()) bridge->stop();
}

}  // namespace rf
