// Screenshots of the GL back buffer as PNG files (libpng).
//
// Supports: the current context's default framebuffer, read after drawing and before the swap;
// RGB output with the rows the right way up.
// Does not support: multisampled framebuffers, formats other than PNG.

#include "platform/gl/screenshot_gl.h"

#include <epoxy/gl.h>
#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/log.h"

namespace rf {

bool writePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        PlatformLog::error("screenshot: nothing to write to " + path);
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        PlatformLog::error("screenshot: cannot write " + path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    volatile bool ok = true;
    // libpng reports errors by longjmp; nothing with a destructor lives between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        ok = false;
    } else {
        png_init_io(png, f.get());
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = &rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
            for (int x = 0; x < width; ++x) {
                for (int k = 0; k < 3; ++k)
                    row[static_cast<size_t>(x * 3 + k)] = src[x * 4 + k];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) PlatformLog::error("screenshot: libpng failed writing " + path);
    return ok;
}

bool saveScreenshotPNG(const std::string& path) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The whole drawable: the renderer leaves the full-window viewport set after the canvas.
    int w = viewport[2], h = viewport[3];
    if (w <= 0 || h <= 0) {
        PlatformLog::error("screenshot: no drawable to read");
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        PlatformLog::error("screenshot: reading the framebuffer failed");
        return false;
    }
    // GL rows run bottom to top; files run top to bottom.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * stride], stride,
                    &flipped[static_cast<size_t>(y) * stride]);
    }
    return writePNG(path, w, h, flipped);
}

}  // namespace rf
