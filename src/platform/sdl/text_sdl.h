// Text through SDL2_ttf with fontconfig fallback fonts: the desktop back end of platform/text.h.
// What the port supports and does not is listed at the top of text_sdl.cpp.
#pragma once

#include "platform/text.h"
