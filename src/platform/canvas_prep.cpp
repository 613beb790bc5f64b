#include "platform/canvas_prep.h"

#include <algorithm>
#include <thread>
#include <typeinfo>
#include <unordered_set>

namespace rf {

namespace {
constexpr size_t kMostPainters = 4;
// The browser build has no threads: the work then runs where finish() waits for it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kLaunch = std::launch::deferred;
#else
constexpr std::launch kLaunch = std::launch::async;
#endif
}  // namespace

void CanvasPrep::paintImages(const std::vector<CanvasLayer>& layers) {
    texts_.clear();  // what the last frame left unused
    std::unordered_set<const Texture*> seen;
    for (const CanvasLayer& layer : layers) {
        for (Graphic* g : layer.graphics) {
            // Nothing derives from Image: its exact type answers what a cast would, cheaper.
            auto* img = typeid(*g) == typeid(Image) ? static_cast<Image*>(g) : nullptr;
            if (!img || img->color.a <= 0.0f || !img->sprite) continue;
            const TextureRef& t = img->sprite->texture;
            if (!t || !t->paint || !seen.insert(t.get()).second) continue;
            auto work = std::make_shared<Texture>();
            work->name = t->name;
            work->width = t->width;
            work->height = t->height;
            work->version = t->version;
            work->keepPixels = t->keepPixels;
            work->paint = std::move(t->paint);
            t->paint = nullptr;
            paintings_.push_back({t, std::move(work)});
        }
    }
    if (paintings_.empty()) return;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t n = std::min({paintings_.size(), kMostPainters, cores});
    for (size_t w = 0; w < n; ++w) {
        std::vector<std::shared_ptr<Texture>> share;
        for (size_t i = w; i < paintings_.size(); i += n)
            share.push_back(paintings_[i].work);
        painters_.push_back(std::async(kLaunch, [share = std::move(share)] {
            for (const auto& t : share)
                t->ensurePixels();
        }));
    }
}

void CanvasPrep::rasterise(std::vector<std::pair<std::string, TextRequest>> texts,
                           std::function<TextBitmap(const TextRequest&)> render) {
    if (texts.empty() || !render) return;
    rasteriser_ = std::async(kLaunch, [texts = std::move(texts), render = std::move(render)] {
        std::vector<std::pair<std::string, TextBitmap>> out;
        out.reserve(texts.size());
        for (const auto& [key, req] : texts)
            out.emplace_back(key, render(req));
        return out;
    });
}

void CanvasPrep::finish() {
    for (auto& p : painters_)
        p.get();
    painters_.clear();
    for (Painting& p : paintings_) {
        Texture& t = *p.target;
        t.width = p.work->width;
        t.height = p.work->height;
        t.rgba = std::move(p.work->rgba);
        t.version = p.work->version;
    }
    paintings_.clear();
    if (rasteriser_.valid()) {
        for (auto& [key, bitmap] : rasteriser_.get())
            texts_.insert_or_assign(std::move(key), std::move(bitmap));
    }
}

bool CanvasPrep::take(const std::string& key, TextBitmap& out) {
    auto it = texts_.find(key);
    if (it == texts_.end()) return false;
    out = std::move(it->second);
    texts_.erase(it);
    return true;
}

}  // namespace rf
