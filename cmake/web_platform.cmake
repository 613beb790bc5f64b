# The engine layer of the browser build: platform/ without the SQLite store (the page's local
# storage takes its place) and without the SDL and GL back ends. See cmake/web.cmake.

# GLM and stb come from Debian's own headers; only those two folders are put on the path, so the
# toolchain's C library headers are never mixed with the system's.
set(rf_web_sysinc ${CMAKE_BINARY_DIR}/sysinc)
file(MAKE_DIRECTORY ${rf_web_sysinc})
foreach(lib glm stb)
  if(NOT EXISTS ${rf_web_sysinc}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${rf_web_sysinc}/${lib} SYMBOLIC)
  endif()
endforeach()

file(GLOB_RECURSE rf_platform_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
list(FILTER rf_platform_srcs EXCLUDE REGEX "/platform/(sdl|gl|web)/|/platform/prefs_(sqlite|wal_writes)\\.cpp$")
add_library(rf_platform STATIC ${rf_platform_srcs})
target_include_directories(rf_platform PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(rf_platform SYSTEM PUBLIC ${rf_web_sysinc})
target_link_libraries(rf_platform PUBLIC rf_flags)

# The toolchain's clang 14 warns that std::experimental coroutines will go; platform/coroutine.h
# moves to <coroutine> by itself once the toolchain has it.
target_compile_options(rf_flags INTERFACE -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
