# The browser build: the same game and engine code compiled to WebAssembly with emscripten, the
# browser back end in src/platform/web/ in place of SDL, and the GL renderer on WebGL 2. Debian's
# emscripten builds offline, but its library ports download sources, so nothing here uses them.
#
# Output in the build folder: index.html, index.js, index.wasm and index.data (the assets with the
# fonts subset to the characters the game shows).

# Debian's python3, which has the fontTools package installed with it (another python on the
# path may not).
find_program(RF_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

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
list(FILTER rf_platform_srcs EXCLUDE REGEX "/platform/(sdl|gl|web)/|/platform/prefs_sqlite\\.cpp$")
add_library(rf_platform STATIC ${rf_platform_srcs})
target_include_directories(rf_platform PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(rf_platform SYSTEM PUBLIC ${rf_web_sysinc})
target_link_libraries(rf_platform PUBLIC rf_flags)

file(GLOB_RECURSE rf_game_srcs CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/framework/*.cpp ${CMAKE_SOURCE_DIR}/src/data/*.cpp
  ${CMAKE_SOURCE_DIR}/src/profile/*.cpp ${CMAKE_SOURCE_DIR}/src/level/*.cpp
  ${CMAKE_SOURCE_DIR}/src/gameplay/*.cpp ${CMAKE_SOURCE_DIR}/src/frontend/*.cpp
  ${CMAKE_SOURCE_DIR}/src/ads/*.cpp ${CMAKE_SOURCE_DIR}/src/scene/*.cpp)
add_library(rf_game STATIC ${rf_game_srcs})
target_link_libraries(rf_game PUBLIC rf_platform)

file(GLOB_RECURSE rf_browser_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(rf_browser STATIC ${rf_browser_srcs} ${CMAKE_SOURCE_DIR}/src/platform/gl/gl_renderer.cpp)
target_link_libraries(rf_browser PUBLIC rf_platform)

# The packed assets: the tables as they are, plus the fonts cut down to the characters of the
# localisation table and of the game's own texts (the CJK font goes from megabytes to kilobytes).
set(rf_web_stage ${CMAKE_BINARY_DIR}/stage/assets)
file(GLOB_RECURSE rf_asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE rf_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${rf_web_stage}/.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${rf_web_stage}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${rf_web_stage}
  COMMAND ${RF_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py
          --out ${rf_web_stage}/fonts --texts ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/src
  COMMAND ${CMAKE_COMMAND} -E touch ${rf_web_stage}/.stamp
  DEPENDS ${rf_asset_files} ${rf_text_sources} ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py
  COMMENT "Packing assets and subsetting fonts for the browser"
  VERBATIM)
add_custom_target(rf_web_assets DEPENDS ${rf_web_stage}/.stamp)

file(GLOB_RECURSE rf_web_app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(ringfall_web ${rf_web_app_srcs})
add_dependencies(ringfall_web rf_web_assets)
target_link_libraries(ringfall_web PRIVATE rf_game rf_browser)
set(rf_web_shell ${CMAKE_SOURCE_DIR}/src/app/web/shell.html)
set_target_properties(ringfall_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  LINK_DEPENDS "${rf_web_shell};${rf_web_stage}/.stamp")
target_link_options(ringfall_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  --shell-file ${rf_web_shell}
  "SHELL:--preload-file ${rf_web_stage}@/assets"
  "SHELL:--exclude-file ${rf_web_stage}/.stamp")
# The toolchain's clang 14 warns that std::experimental coroutines will go; platform/coroutine.h
# moves to <coroutine> by itself once the toolchain has it.
target_compile_options(rf_flags INTERFACE -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
