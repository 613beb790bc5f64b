/*
 * Stands in for drawing: keeps the latest size, drops pending labels and counts frames.
 */
#include "platform/render_null.h"

#include "platform/ui.h"

namespace rf {

void NullRenderBackend::drawFrame(Scene& /*scene*/, int width, int height) {
    width_ = width;
    height_ = height;
    ImmediateGui::clear();
    ++frames_;
}

}  // namespace rf
