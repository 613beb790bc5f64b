# The browser build: the same game and engine code compiled to WebAssembly with emscripten, the
# browser back end in src/platform/web/ in place of SDL, and the GL renderer on WebGL 2. Debian's
# emscripten builds offline, but its library ports download sources, so nothing here uses them.
#
# Output in the build folder: index.html, index.js, index.wasm and index.data (the assets with the
# fonts subset to the characters the game shows).

# Debian's python3, which has the fontTools package installed with it (another python on the
# path may not).
find_program(RF_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)


file(GLOB_RECURSE rf_browser_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
# The GL renderer (its canvas preparation is in rf_platform); the desktop's screenshot writer
# (libpng) stays out.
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
target_link_libraries(ringfall_web PRIVATE rf_autoplay rf_browser)
set(rf_web_shell ${CMAKE_SOURCE_DIR}/src/app/web/shell.html)
set_target_properties(ringfall_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  LINK_DEPENDS "${rf_web_shell};${rf_web_stage}/.stamp")
target_link_options(ringfall_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  # The page is small; Debian's emcc 3.1.6 breaks in its HTML minifier (a list in its command).
  -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  --shell-file ${rf_web_shell}
  "SHELL:--preload-file ${rf_web_stage}@/assets"
  "SHELL:--exclude-file ${rf_web_stage}/.stamp")
