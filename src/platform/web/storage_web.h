// The browser sides of the platform: the profile in the page's local storage, the browser's
// languages, vibration, opening a link in a new tab, and the network state.
#pragma once

#include <memory>

#include "platform/prefs.h"

namespace rf {

// The preference store on window.localStorage (see platform/prefs_text.h for the layout); an
// in-memory store, with a log line, when the page may not use local storage.
std::unique_ptr<Prefs> openBrowserPrefs();

// Installs the browser's device facts (language from navigator.languages), its vibration bridge
// (navigator.vibrate, where the browser has it), browser and network services.
void installBrowserServices();

}  // namespace rf
