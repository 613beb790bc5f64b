// Screenshots of the GL back buffer as PNG files (libpng).
// What the port supports and does not is listed at the top of screenshot_gl.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rf {

// Reads back what was drawn into the current context's back buffer and writes it to `path`.
// False, with a log line, when there is no context or the file cannot be written.
bool saveScreenshotPNG(const std::string& path);

// Writes RGBA pixels (rows top to bottom) as an RGB PNG.
bool writePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace rf
