#include "scene/SkinPortrait.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/game_object.h"
#include "scene/SkinLooks.h"

namespace rf {
namespace {

struct DrawItem {
    const Mesh* mesh;
    const Material* material;
    Mat4 toModel;
};

// The mesh renderers under `root` whose objects are shown below it (the root itself may be
// hidden: most skin models are, while another skin is worn).
void collect(Transform& t, const Mat4& toModel, std::vector<DrawItem>& out) {
    if (auto* filter = t.gameObject()->getComponent<MeshFilter>()) {
        auto* renderer = t.gameObject()->getComponent<MeshRenderer>();
        if (renderer && renderer->enabled && filter->sharedMesh && renderer->sharedMaterial()) {
            out.push_back({filter->sharedMesh.get(), renderer->sharedMaterial().get(), toModel});
        }
    }
    for (Transform* c : t.children()) {
        if (!c->gameObject()->activeSelf()) continue;
        collect(*c, toModel * c->localMatrix(), out);
    }
}

Color sample(const Texture* tex, Vec2 uv) {
    if (tex) tex->ensurePixels();
    if (!tex || tex->width <= 0 || tex->height <= 0 || tex->rgba.empty()) return Color::white();
    const float u = uv.x - std::floor(uv.x), v = std::clamp(1.0f - uv.y, 0.0f, 1.0f);
    const int x = std::min(tex->width - 1, static_cast<int>(u * static_cast<float>(tex->width)));
    const int y = std::min(tex->height - 1, static_cast<int>(v * static_cast<float>(tex->height)));
    const uint8_t* p = &tex->rgba[static_cast<size_t>((y * tex->width + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

struct Vtx {
    Vec3 p;  // x, y on the canvas in pixels; z depth (smaller is nearer)
    Vec3 n;
    Vec2 uv;
    Color c;
};

}  // namespace

TextureRef renderModelPicture(GameObject& model, int size, const std::string& name,
                              GameObject* extra) {
    std::vector<DrawItem> items;
    collect(model.transform(), Mat4(1.0f), items);
    if (extra) collect(extra->transform(), extra->transform().localMatrix(), items);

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
            const Material& m = *d.material;
            if (m.transparent != transparentPass) continue;
            const Mat4 normalMatrix = glm::transpose(glm::inverse(d.toModel));
            const Mesh& mesh = *d.mesh;
            const Color base = m.color(),
                        spec = m.hasColor("_SpecColor") ? m.getColor("_SpecColor") : Color::white();
            const Texture* tex = m.texture().get();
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

    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->width = tex->height = size;
    tex->rgba.resize(static_cast<size_t>(size * size * 4));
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
            uint8_t* p = &tex->rgba[static_cast<size_t>((y * size + x) * 4)];
            const float k = a > 0 ? 1.0f / a : 0.0f;  // back to straight alpha
            p[0] = static_cast<uint8_t>(std::clamp(r * k, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(g * k, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(b * k, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = static_cast<uint8_t>(
                std::clamp(a / static_cast<float>(ss * ss), 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    tex->version = 1;
    return tex;
}

namespace {
std::array<SpriteRef, kSkinModels>& pictures() {
    static std::array<SpriteRef, kSkinModels> p;
    return p;
}

// The models of the scene built last, drawn from when a picture is first asked for: drawing all
// of them at once cost more than the rest of the scene build.
struct Models {
    std::vector<Handle<GameObject>> skins;
    Handle<GameObject> batWings;
};
Models& models() {
    static Models m;
    return m;
}
}  // namespace

SpriteRef skinPicture(int id) {
    if (id < 0 || id >= kSkinModels) return nullptr;
    SpriteRef& picture = pictures()[static_cast<size_t>(id)];
    const Models& m = models();
    if (!picture && static_cast<size_t>(id) < m.skins.size()) {
        if (GameObject* model = m.skins[static_cast<size_t>(id)].get()) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "skin.picture." + std::to_string(id);
            sprite->texture =
                renderModelPicture(*model, 160, sprite->name, id == 7 ? m.batWings.get() : nullptr);
            picture = sprite;
        }
    }
    return picture;
}

void renderSkinPictures(const std::vector<Handle<GameObject>>& skins, GameObject* batWings) {
    models() = Models{skins, batWings};
}

}  // namespace rf
