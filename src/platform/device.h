// Facts about the device and its vibration bridge. The desktop implementation reads the machine's
// vendor and product names and the user's locale; tests install a fake with setInfo().
#pragma once

#include <memory>
#include <string>

namespace rf {

enum class SystemLanguage {
    Unknown,
    English,
    German,
    Italian,
    Spanish,
    Portuguese,
    Japanese,
    Chinese,  // plain "zh" without a script or region
    ChineseSimplified,
    ChineseTraditional,
    French,
    Russian,
    Other,
};

struct DeviceInfo {
    std::string model;         // device model name
    std::string manufacturer;  // device manufacturer
    int apiLevel = 0;          // platform API level; 0 when the platform has none to report
    std::string packageName = "com.ringfall.game";
    std::string packageVersion = RINGFALL_VERSION;
    SystemLanguage language = SystemLanguage::English;
};

// The device side of vibration: "start" and "stop" operations (durations in milliseconds,
// repeat index -1 for no repeat). Absent when the device cannot vibrate.
class VibrationBridge {
  public:
    virtual ~VibrationBridge() = default;
    virtual void start(int milliseconds, int delay, int repeat) = 0;
    virtual void stop() = 0;
};

class Device {
  public:
    static const DeviceInfo& info();
    static void setInfo(const DeviceInfo& info);

    // Null when there is no bridge (no rumble-capable controller on the desktop).
    static VibrationBridge* vibrationBridge();
    static void setVibrationBridge(std::shared_ptr<VibrationBridge> bridge);

    // The language of a POSIX locale name such as "de_DE.UTF-8", "zh_CN", "zh-Hant" or "C".
    static SystemLanguage languageFromLocale(const std::string& locale);

    static void resetStatics();
};

}  // namespace rf
