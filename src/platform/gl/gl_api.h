// The GL entry points of the renderer: libepoxy on the desktop (OpenGL 3.3 core or ES 3.0,
// resolved at run time), the OpenGL ES 3 headers where the platform gives ES 3 directly (WebGL 2
// in a browser, or a build that asks for it with RINGFALL_GLES3).
#pragma once

#if defined(__EMSCRIPTEN__) || defined(RINGFALL_GLES3)
#include <GLES3/gl3.h>
namespace rf {
inline bool glIsDesktop() {
    return false;
}
}  // namespace rf
#else
#include <epoxy/gl.h>
namespace rf {
inline bool glIsDesktop() {
    return epoxy_is_desktop_gl();
}
}  // namespace rf
#endif
