// Runs one hook of a component so that an exception abandons that hook only: it is reported and
// play goes on. Shared by the component, object and scene sources of the engine; not public.
#pragma once

#include <exception>
#include <string>

#include "platform/component.h"
#include "platform/log.h"

namespace rf {

template <class F>
void guarded(const Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        reportError("[" + c->typeName() + "] " + hook + " failed: " + e.what());
    }
}

}  // namespace rf
