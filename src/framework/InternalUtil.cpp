/*
 * Owns the single device-services object and supplies the base behaviour its variant extends.
 * Initialize reaches the variant's facts through the virtual OnInitialize; once Release or
 * resetStatics has dropped the object, the next Instance call builds a blank one that needs
 * initialising again.
 */
#include "framework/InternalUtil.h"

#include "framework/AndroidUtil.h"
#include "framework/Debug.h"
#include "platform/device.h"
#include "platform/statics.h"

namespace rf {

std::unique_ptr<InternalUtil> InternalUtil::_instance;
RF_STATIC_RESET(InternalUtil::resetStatics)

InternalUtil* InternalUtil::Instance() {
    // Created on demand rather than once, so that a use after Release finds an instance
    // instead of nothing.
    if (!_instance) _instance = std::make_unique<AndroidUtil>();
    // Ownership stays here, so a pointer kept across Release or resetStatics dangles.
    return _instance.get();
}

void InternalUtil::Initialize() {
    Instance()->OnInitialize();
}

void InternalUtil::Release() {
    // Tests the field directly, since Instance would build an object only to drop it.
    if (!_instance) return;
    _instance->OnRelease();
    _instance.reset();
}

void InternalUtil::resetStatics() {
    // Unlike Release, this does not call OnRelease.
    _instance.reset();
}

void InternalUtil::OnRelease() {
    Debug::Log("[InternalUtil] Release ...");
}

void InternalUtil::OnInitialize() {
    Debug::Log("[InternalUtil] Initialize ...");
    const DeviceInfo& info = Device::info();
    _BUILD_MODEL = info.model;
    _packageName = info.packageName;
    _packageVersion = info.packageVersion;
    _packageBundleCode = 0;
}

bool InternalUtil::vibrate_start(int /*milliseconds*/, int /*delay*/, int /*repeat*/) {
    Debug::Log("[InternalUtil] vibrate ...");
    return true;
}

void InternalUtil::vibrate_stop() {}

}  // namespace rf
