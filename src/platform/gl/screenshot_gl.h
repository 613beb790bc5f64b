// Screenshots of the GL back buffer as PNG files (libpng).
//
// Supports: the current context's default framebuffer, read after drawing and before the swap;
// RGB output with the rows the right way up.
// Does not support: multisampled framebuffers, formats other than PNG.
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
