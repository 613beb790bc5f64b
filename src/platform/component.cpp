/*
 * Gives components their readable type names and turns a behaviour's enabled flag into paired
 * onEnable and onDisable calls. Routine calls are passed to the scene that holds the behaviour's
 * object, so they need an attached object.
 */
#include "platform/component.h"

#include <cxxabi.h>
#include <cstdlib>

#include "platform/assert.h"
#include "platform/game_object.h"
#include "platform/hook_guard.h"
#include "platform/scene.h"

namespace rf {

std::string shortTypeName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // The demangler allocates the buffer with malloc, so it is copied into full and then freed;
    // freeing null after a failure does nothing.
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && d) ? d : mangled;
    std::free(d);
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

std::string Component::typeName() const {
    return shortTypeName(typeid(*this));
}

// Before awake, or under an inactive object, only the flag changes and no hook runs here.
// enabledNotified_ is set before each hook, so an onEnable that disables its own behaviour still
// gets its onDisable.
void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    ++GameObject::activityChanges;
    GameObject* go = gameObject();
    if (!go || !awoken_) return;
    if (go->activeInHierarchy()) {
        if (enabled && !enabledNotified_) {
            enabledNotified_ = true;
            guarded(this, "onEnable", [&] { onEnable(); });
        } else if (!enabled && enabledNotified_) {
            enabledNotified_ = false;
            guarded(this, "onDisable", [&] { onDisable(); });
        }
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && alive() && gameObject() && gameObject()->activeInHierarchy();
}

RoutineId Behaviour::startRoutine(Routine routine) {
    RF_ASSERT(gameObject(),
              "start routines from awake() or later: a behaviour has no object (and no scene) in "
              "its constructor");
    return gameObject()->scene().startRoutine(this, std::move(routine));
}
void Behaviour::stopRoutine(RoutineId id) {
    gameObject()->scene().stopRoutine(id);
}
void Behaviour::stopAllRoutines() {
    gameObject()->scene().stopRoutinesOf(this);
}

}  // namespace rf
