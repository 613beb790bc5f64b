// Device services: the device model and the application's identity, whether the device is a
// known low-performance model, and vibration. The instance is always the AndroidUtil variant,
// which reaches the device through the platform layer.
#pragma once

#include <memory>
#include <string>

namespace rf {

class InternalUtil {
  public:
    InternalUtil() = default;
    InternalUtil(const InternalUtil&) = delete;
    InternalUtil& operator=(const InternalUtil&) = delete;

    // The single instance, created on first use (again after a Release); never null.
    static InternalUtil* Instance();
    // Fills the device facts; safe to repeat (each scene start does it).
    static void Initialize();
    // Calls OnRelease and drops the instance. The game never calls it.
    static void Release();

    const std::string& BUILD_MODEL() const { return _BUILD_MODEL; }
    const std::string& packageName() const { return _packageName; }
    const std::string& packageVersion() const { return _packageVersion; }
    int packageBundleCode() const { return _packageBundleCode; }

    virtual void OnRelease();
    virtual void OnInitialize();
    // Vibrates for `milliseconds` after `delay` ms; `repeat` is the repeat index, -1 for none.
    // True when a vibration was asked of the device.
    virtual bool vibrate_start(int milliseconds, int delay, int repeat);
    virtual void vibrate_stop();

    virtual ~InternalUtil() = default;

    static void resetStatics();

  protected:
    std::string _BUILD_MODEL;     // device model name
    std::string _packageName;     // the application's identifier
    std::string _packageVersion;  // the application's version text
    int _packageBundleCode = 0;   // always 0

  private:
    static std::unique_ptr<InternalUtil> _instance;
};

}  // namespace rf
