/*
 * Prepares image textures and text bitmaps off the calling thread. paintImages() moves pending
 * paint functions into private work textures and shares them among short-lived tasks, while
 * rasterise() hands a batch of texts to one long-lived worker. finish() waits for both, moves the
 * pixels into the real textures and files the bitmaps by key, after which take() can hand them
 * out. The mutex guards only the exchange with the text worker; the painters need none, since each
 * works on its own textures.
 */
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
            // A moved-from std::function has an unspecified value, so it is also set to null; that
            // keeps the texture from being queued again.
            work->paint = std::move(t->paint);
            t->paint = nullptr;
            paintings_.push_back({t, std::move(work)});
        }
    }
    if (paintings_.empty()) return;
    // hardware_concurrency() may return 0 when the count is unknown.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t n = std::min({paintings_.size(), kMostPainters, cores});
    for (size_t w = 0; w < n; ++w) {
        std::vector<std::shared_ptr<Texture>> share;
        // Deals the work out in strides: 10 paintings among 4 painters gives 0, 4, 8 to the first
        // and 3, 7 to the last.
        for (size_t i = w; i < paintings_.size(); i += n)
            share.push_back(paintings_[i].work);
        // The future must be kept: one from std::async blocks in its destructor, which would make
        // the painters run one after another.
        painters_.push_back(std::async(kLaunch, [share = std::move(share)] {
            for (const auto& t : share)
                t->ensurePixels();
        }));
    }
}

CanvasPrep::~CanvasPrep() {
    finish();
    if (worker_.joinable()) {
        {
            // Set under the lock so the worker cannot miss the wake-up between testing its
            // condition and going to sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
}

void CanvasPrep::rasterise(std::vector<std::pair<std::string, TextRequest>> texts,
                           std::function<TextBitmap(const TextRequest&)> render) {
    // An empty batch must not become pending: the worker wakes only for a non-empty one, so ready_
    // would stay false and the wait would never end.
    if (texts.empty() || !render) return;
    joinRasteriser();  // a batch still running would share `render`
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch_ = std::move(texts);
        render_ = std::move(render);
        pending_ = true;
        ready_ = false;
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads: the batch is rasterised where finish() waits for it.
#else
    if (!worker_.joinable()) worker_ = std::thread([this] { rasteriseOnWorker(); });
    wake_.notify_one();
#endif
}

void CanvasPrep::rasteriseOnWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !batch_.empty(); });
        if (stopping_) return;
        std::vector<std::pair<std::string, TextRequest>> batch = std::move(batch_);
        // Guarantees an empty vector after the move, or the wait above could let the same batch
        // through again.
        batch_.clear();
        // Rendering runs unlocked. Reading render_ here relies on it being replaced or cleared
        // only when no batch is running.
        lock.unlock();
        std::vector<std::pair<std::string, TextBitmap>> out;
        out.reserve(batch.size());
        for (const auto& [key, req] : batch)
            out.emplace_back(key, render_(req));
        lock.lock();
        rasterised_ = std::move(out);
        ready_ = true;
        done_.notify_one();
    }
}

void CanvasPrep::joinRasteriser() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!pending_) return;
    if (!worker_.joinable()) {  // no worker thread: the batch is done here
        for (const auto& [key, req] : batch_)
            rasterised_.emplace_back(key, render_(req));
        batch_.clear();
        ready_ = true;
    }
    // Returns at once if the batch is already done, whether by the worker or just above.
    done_.wait(lock, [this] { return ready_; });
    pending_ = false;
    render_ = nullptr;
    // A key that occurs twice keeps its last bitmap.
    for (auto& [key, bitmap] : rasterised_)
        texts_.insert_or_assign(std::move(key), std::move(bitmap));
    rasterised_.clear();
}

void CanvasPrep::finish() {
    // get() waits for a running painter, or does the painting right here when the launch is
    // deferred.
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
    joinRasteriser();
}

// Moves the bitmap out, so a key can be taken once per batch; on a miss `out` is left untouched.
bool CanvasPrep::take(const std::string& key, TextBitmap& out) {
    auto it = texts_.find(key);
    if (it == texts_.end()) return false;
    out = std::move(it->second);
    texts_.erase(it);
    return true;
}

}  // namespace rf
