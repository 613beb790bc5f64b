// Pixels a frame's canvases need and do not have yet (painted sprites, text bitmaps), made on
// worker threads while a drawing back end's own thread draws the world; the uploads stay on that
// thread. The first frame meets a dozen of each at once, and a panel opening meets a screenful.
#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render.h"
#include "platform/text.h"
#include "platform/ui_input.h"

namespace rf {

class CanvasPrep {
  public:
    CanvasPrep() = default;
    CanvasPrep(const CanvasPrep&) = delete;
    CanvasPrep& operator=(const CanvasPrep&) = delete;
    ~CanvasPrep();

    // Starts painting the texture of every shown image of `layers` that is still to be painted.
    // Until finish() such a texture reads as having no pixels yet.
    void paintImages(const std::vector<CanvasLayer>& layers);
    // Starts rasterising `texts` (texture key, request) with `render` on one worker thread, which
    // is the only one to call it until finish(). The thread is kept from frame to frame: a run
    // meets new texts every few frames, and starting a thread each time cost the frame more
    // than a small text takes.
    void rasterise(std::vector<std::pair<std::string, TextRequest>> texts,
                   std::function<TextBitmap(const TextRequest&)> render);
    // Waits for the workers and gives the painted pixels to their textures.
    void finish();
    // Moves out the bitmap rasterised for `key`; false when it was not prepared.
    bool take(const std::string& key, TextBitmap& out);

  private:
    struct Painting {
        TextureRef target;
        std::shared_ptr<Texture> work;  // painted off the GL thread, then handed to `target`
    };
    std::vector<Painting> paintings_;
    std::vector<std::future<void>> painters_;
    void rasteriseOnWorker();
    void joinRasteriser();

    // The kept rasteriser thread and the one batch it works on: `pending_` from rasterise()
    // until the bitmaps are collected, `ready_` once the worker is done with them.
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool pending_ = false, ready_ = false, stopping_ = false;
    std::vector<std::pair<std::string, TextRequest>> batch_;
    std::function<TextBitmap(const TextRequest&)> render_;
    std::vector<std::pair<std::string, TextBitmap>> rasterised_;
    std::unordered_map<std::string, TextBitmap> texts_;
};

}  // namespace rf
