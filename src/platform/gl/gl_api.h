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
// Whether glGetProgramBinary and glProgramBinary may be called (ES 3.0 has them, WebGL 2 not).
inline bool glHasProgramBinaries() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}
}  // namespace rf
#else
#include <epoxy/gl.h>
namespace rf {
inline bool glIsDesktop() {
    return epoxy_is_desktop_gl();
}
// Whether glGetProgramBinary and glProgramBinary may be called: libepoxy stops the process on
// an entry point the context lacks.
inline bool glHasProgramBinaries() {
    return !epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 ||
           epoxy_has_gl_extension("GL_ARB_get_program_binary");
}
}  // namespace rf
#endif
