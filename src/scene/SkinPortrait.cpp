#include "scene/SkinPortrait.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/game_object.h"
#include "platform/statics.h"
#include "scene/SkinLooks.h"

namespace rf {
namespace {

// A surface texture as the pictures see it: its pixels, or a copy of the painter that makes
// them. Painted once, by whichever picture samples it first, on whichever thread draws that
// picture; the scene's own texture is never touched off the main thread.
struct Surface {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::function<void(Texture&)> paint;
    std::once_flag painted;

    const std::vector<uint8_t>& pixels() {
        std::call_once(painted, [this] {
            if (!paint || !rgba.empty()) return;
            Texture t;
            t.width = width;
            t.height = height;
            paint(t);
            width = t.width;
            height = t.height;
            rgba = std::move(t.rgba);
            paint = nullptr;
        });
        return rgba;
    }
};

// A material as the pictures see it, copied when the picture is asked for.
struct Look {
    Color base, spec;
    bool transparent = false, unlit = false, additive = false;
    std::shared_ptr<Surface> surface;
};

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    Look look;
    Mat4 toModel;
};

// Copies shared by the pictures waiting to be drawn (taken on the main thread): one per live
// mesh or texture (and version), so twenty balls on one sphere keep one copy of it; a copy goes
// once the last picture that needs it is drawn.
template <class Source, class Copy>
struct CopyCache {
    struct Entry {
        std::weak_ptr<Source> source;
        uint64_t version = 0;
        std::weak_ptr<Copy> copy;
    };
    std::map<const Source*, Entry> entries;

    template <class Make>
    std::shared_ptr<Copy> of(const std::shared_ptr<Source>& s, Make make) {
        Entry& e = entries[s.get()];
        std::shared_ptr<Copy> copy = e.copy.lock();
        if (!copy || e.source.lock() != s || e.version != s->version) {
            copy = make(*s);
            e = Entry{s, s->version, copy};
        }
        return copy;
    }
};

std::shared_ptr<const Mesh> meshCopy(const MeshRef& mesh) {
    static CopyCache<Mesh, const Mesh> cache;
    return cache.of(mesh, [](const Mesh& m) { return std::make_shared<const Mesh>(m); });
}

std::shared_ptr<Surface> surfaceCopy(const TextureRef& tex) {
    if (!tex) return nullptr;
    static CopyCache<Texture, Surface> cache;
    return cache.of(tex, [](const Texture& t) {
        auto s = std::make_shared<Surface>();
        s->width = t.width;
        s->height = t.height;
        if (t.paint) {
            s->paint = t.paint;
        } else {
            s->rgba = t.rgba;
        }
        return s;
    });
}

Look lookOf(const Material& m) {
    return {.base = m.color(),
            .spec = m.hasColor("_SpecColor") ? m.getColor("_SpecColor") : Color::white(),
            .transparent = m.transparent,
            .unlit = m.unlit,
            .additive = m.additive,
            .surface = surfaceCopy(m.texture())};
}

// The mesh renderers under `root` whose objects are shown below it (the root itself may be
// hidden: most skin models are, while another skin is worn).
void collect(Transform& t, const Mat4& toModel, std::vector<DrawItem>& out) {
    if (auto* filter = t.gameObject()->getComponent<MeshFilter>()) {
        auto* renderer = t.gameObject()->getComponent<MeshRenderer>();
        if (renderer && renderer->enabled && filter->sharedMesh && renderer->sharedMaterial()) {
            out.push_back(
                {meshCopy(filter->sharedMesh), lookOf(*renderer->sharedMaterial()), toModel});
        }
    }
    for (Transform* c : t.children()) {
        if (!c->gameObject()->activeSelf()) continue;
        collect(*c, toModel * c->localMatrix(), out);
    }
}

std::vector<DrawItem> collectModel(GameObject& model, GameObject* extra) {
    std::vector<DrawItem> items;
    collect(model.transform(), Mat4(1.0f), items);
    if (extra) collect(extra->transform(), extra->transform().localMatrix(), items);
    return items;
}

Color sample(Surface* tex, Vec2 uv) {
    if (!tex) return Color::white();
    const std::vector<uint8_t>& rgba = tex->pixels();
    if (tex->width <= 0 || tex->height <= 0 || rgba.empty()) return Color::white();
    const float u = uv.x - std::floor(uv.x), v = std::clamp(1.0f - uv.y, 0.0f, 1.0f);
    const int x = std::min(tex->width - 1, static_cast<int>(u * static_cast<float>(tex->width)));
    const int y = std::min(tex->height - 1, static_cast<int>(v * static_cast<float>(tex->height)));
    const uint8_t* p = &rgba[static_cast<size_t>((y * tex->width + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

struct Vtx {
    Vec3 p;  // x, y on the canvas in pixels; z depth (smaller is nearer)
    Vec3 n;
    Vec2 uv;
    Color c;
};

// The picture's RGBA pixels (straight alpha, rows top to bottom). Reads only its own copies, so
// it may run on any thread.
std::vector<uint8_t> drawPicture(const std::vector<DrawItem>& items, int size) {
    // Seen from the front and a little from above, lit from the upper left.
    const float tilt = 18.0f * kDeg2Rad, ct = std::cos(tilt), st = std::sin(tilt);
    auto view = [&](Vec3 p) { return Vec3{p.x, p.y * ct + p.z * st, -p.y * st + p.z * ct}; };
    const Vec3 light = glm::normalize(Vec3{-0.55f, 0.65f, -0.55f});
    const Vec3 halfway = glm::normalize(light + Vec3{0, 0, -1});

    // Fit the whole model into the square.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const DrawItem& d : items) {
        for (const Vec3& v : d.mesh->vertices) {
            const Vec3 p = view(Vec3(d.toModel * glm::vec4(v, 1)));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    const int ss = 2;  // supersampling
    const int n = size * ss;
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
    const float scale = static_cast<float>(n) * 0.88f / extent;
    const Vec2 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};

    std::vector<Color> px(static_cast<size_t>(n * n), Color::clear());
    std::vector<float> depth(static_cast<size_t>(n * n), std::numeric_limits<float>::max());

    auto drawPass = [&](bool transparentPass) {
        for (const DrawItem& d : items) {
            const Look& m = d.look;
            if (m.transparent != transparentPass) continue;
            const Mat4 normalMatrix = glm::transpose(glm::inverse(d.toModel));
            const Mesh& mesh = *d.mesh;
            const Color base = m.base, spec = m.spec;
            Surface* tex = m.surface.get();
            std::vector<Vtx> vs(mesh.vertices.size());
            for (size_t i = 0; i < vs.size(); ++i) {
                const Vec3 p = view(Vec3(d.toModel * glm::vec4(mesh.vertices[i], 1)));
                vs[i].p = {(p.x - centre.x) * scale + static_cast<float>(n) / 2,
                           static_cast<float>(n) / 2 - (p.y - centre.y) * scale, p.z};
                const Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 0, -1};
                vs[i].n = glm::normalize(view(Vec3(normalMatrix * glm::vec4(nn, 0))));
                vs[i].uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{0, 0};
                vs[i].c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
            }
            for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
                const Vtx& a = vs[static_cast<size_t>(mesh.triangles[t])];
                const Vtx& b = vs[static_cast<size_t>(mesh.triangles[t + 1])];
                const Vtx& c = vs[static_cast<size_t>(mesh.triangles[t + 2])];
                // A clear shell shows only its near side, so it is not laid over itself twice.
                if (transparentPass && (a.n.z + b.n.z + c.n.z) > 0) continue;
                const float area =
                    (b.p.x - a.p.x) * (c.p.y - a.p.y) - (b.p.y - a.p.y) * (c.p.x - a.p.x);
                if (std::fabs(area) < 1e-6f) continue;
                const int x0 =
                    std::max(0, static_cast<int>(std::floor(std::min({a.p.x, b.p.x, c.p.x}))));
                const int x1 =
                    std::min(n - 1, static_cast<int>(std::ceil(std::max({a.p.x, b.p.x, c.p.x}))));
                const int y0 =
                    std::max(0, static_cast<int>(std::floor(std::min({a.p.y, b.p.y, c.p.y}))));
                const int y1 =
                    std::min(n - 1, static_cast<int>(std::ceil(std::max({a.p.y, b.p.y, c.p.y}))));
                for (int y = y0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        const float qx = static_cast<float>(x) + 0.5f,
                                    qy = static_cast<float>(y) + 0.5f;
                        const float w0 =
                            ((b.p.x - qx) * (c.p.y - qy) - (b.p.y - qy) * (c.p.x - qx)) / area;
                        const float w1 =
                            ((c.p.x - qx) * (a.p.y - qy) - (c.p.y - qy) * (a.p.x - qx)) / area;
                        const float w2 = 1.0f - w0 - w1;
                        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                        const float z = w0 * a.p.z + w1 * b.p.z + w2 * c.p.z;
                        const size_t at = static_cast<size_t>(y * n + x);
                        if (z >= depth[at]) continue;
                        const Vec3 nrm = glm::normalize(w0 * a.n + w1 * b.n + w2 * c.n);
                        const Vec2 uv = w0 * a.uv + w1 * b.uv + w2 * c.uv;
                        const Color tx = sample(tex, uv);
                        const Color vc =
                            lerp(lerp(a.c, b.c, w1 / std::max(1e-6f, w0 + w1)), c.c, w2);
                        Color col{base.r * tx.r * vc.r, base.g * tx.g * vc.g, base.b * tx.b * vc.b,
                                  base.a * tx.a * vc.a};
                        if (!m.unlit) {
                            const float diffuse =
                                0.38f + 0.72f * std::max(0.0f, glm::dot(nrm, light));
                            const float hl =
                                0.55f * std::pow(std::max(0.0f, glm::dot(nrm, halfway)), 36.0f);
                            col = {col.r * diffuse + spec.r * hl, col.g * diffuse + spec.g * hl,
                                   col.b * diffuse + spec.b * hl, col.a};
                        }
                        // Pixels are kept premultiplied by their coverage.
                        Color& dst = px[at];
                        const float k = col.a;
                        if (!transparentPass) {
                            dst = {col.r, col.g, col.b, 1};
                            depth[at] = z;
                        } else if (m.additive) {
                            dst = {dst.r + col.r * k, dst.g + col.g * k, dst.b + col.b * k,
                                   std::min(1.0f, dst.a + k)};
                        } else {
                            dst = {dst.r * (1 - k) + col.r * k, dst.g * (1 - k) + col.g * k,
                                   dst.b * (1 - k) + col.b * k, dst.a + k * (1 - dst.a)};
                        }
                    }
                }
            }
        }
    };
    drawPass(false);
    drawPass(true);

    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    const Color& c = px[static_cast<size_t>((y * ss + j) * n + x * ss + i)];
                    r += std::min(1.0f, c.r);
                    g += std::min(1.0f, c.g);
                    b += std::min(1.0f, c.b);
                    a += c.a;
                }
            }
            uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
            const float k = a > 0 ? 1.0f / a : 0.0f;  // back to straight alpha
            p[0] = static_cast<uint8_t>(std::clamp(r * k, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(g * k, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(b * k, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = static_cast<uint8_t>(
                std::clamp(a / static_cast<float>(ss * ss), 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return rgba;
}

// One picture to draw: taken on the main thread when the picture is asked for, drawn by
// whoever needs it first (the background worker, or the thread that uploads it).
class PictureJob {
  public:
    PictureJob(std::vector<DrawItem> items, int size) : items_(std::move(items)), size_(size) {}

    // The pixels, drawn here unless they are drawn or being drawn elsewhere (then waits).
    std::vector<uint8_t> take() {
        drawIfWaiting();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return state_ == State::Drawn; });
        return std::move(rgba_);
    }

    void drawIfWaiting() {
        {
            std::lock_guard lock(mutex_);
            if (state_ != State::Waiting) return;
            state_ = State::Drawing;
        }
        std::vector<uint8_t> rgba = drawPicture(items_, size_);
        std::lock_guard lock(mutex_);
        rgba_ = std::move(rgba);
        items_.clear();
        state_ = State::Drawn;
        done_.notify_all();
    }

  private:
    enum class State { Waiting, Drawing, Drawn };
    std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Waiting;
    std::vector<DrawItem> items_;
    int size_;
    std::vector<uint8_t> rgba_;
};

TextureRef pictureTexture(std::shared_ptr<PictureJob> job, int size, const std::string& name) {
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->width = tex->height = size;
    tex->paint = [job = std::move(job)](Texture& t) { t.rgba = job->take(); };
    tex->version = 1;
    return tex;
}

struct Pictures {
    std::array<SpriteRef, kSkinModels> sprites;
    std::vector<std::shared_ptr<PictureJob>> waiting;  // not yet handed to the worker
};
Pictures& pictures() {
    static Pictures p;
    return p;
}

// Draws the pictures handed to it one after another; the process waits for the picture under
// way when it ends.
class Worker {
  public:
    ~Worker() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    void start(std::vector<std::shared_ptr<PictureJob>> jobs) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // The browser build has no threads: each picture is drawn when it is first shown.
        (void)jobs;
#else
        if (jobs.empty()) return;
        if (thread_.joinable()) thread_.join();  // the pictures handed to it before
        thread_ = std::thread([this, jobs = std::move(jobs)] {
            for (const auto& job : jobs) {
                if (stop_) return;
                job->drawIfWaiting();
            }
        });
#endif
    }

  private:
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// The models of the scene built last, copied from when a picture is first asked for.
struct Models {
    std::vector<Handle<GameObject>> skins;
    Handle<GameObject> batWings;
};
Models& models() {
    static Models m;
    return m;
}

constexpr int kPicturePixels = 160;

// A fresh start (tests, benchmarks) asks for its pictures again from its own models.
void resetPictures() {
    pictures() = Pictures{};
    models() = Models{};
}

}  // namespace

RF_STATIC_RESET(resetPictures)

TextureRef renderModelPicture(GameObject& model, int size, const std::string& name,
                              GameObject* extra) {
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->width = tex->height = size;
    tex->rgba = drawPicture(collectModel(model, extra), size);
    tex->version = 1;
    return tex;
}

SpriteRef skinPicture(int id) {
    if (id < 0 || id >= kSkinModels) return nullptr;
    Pictures& all = pictures();
    SpriteRef& picture = all.sprites[static_cast<size_t>(id)];
    const Models& m = models();
    if (!picture && static_cast<size_t>(id) < m.skins.size()) {
        if (GameObject* model = m.skins[static_cast<size_t>(id)].get()) {
            // The model is copied as it is now; drawing waits until the picture is needed.
            auto job = std::make_shared<PictureJob>(
                collectModel(*model, id == 7 ? m.batWings.get() : nullptr), kPicturePixels);
            all.waiting.push_back(job);
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "skin.picture." + std::to_string(id);
            sprite->texture = pictureTexture(std::move(job), kPicturePixels, sprite->name);
            picture = sprite;
        }
    }
    return picture;
}

void renderSkinPictures(const std::vector<Handle<GameObject>>& skins, GameObject* batWings) {
    models() = Models{skins, batWings};
}

void drawSkinPicturesInBackground() {
    static Worker worker;
    worker.start(std::exchange(pictures().waiting, {}));
}

}  // namespace rf
