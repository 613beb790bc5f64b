/*
 * Builds shapes as functions from a point to a signed distance and turns them into pixels. The
 * shape makers and combiners return closures that own their data, so shapes nest freely and
 * outlive their inputs. A Painter starts fully clear and takes fill and cut calls in order, each
 * working on the result of the ones before; texture then copies the pixels out as bytes. Distances
 * stay in unit-square terms until fill and cut scale them to pixels.
 */
#include "scene/canvas/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace rf::canvas::paint {

Sdf circle(Vec2 c, float r) {
    return [c, r](Vec2 p) { return glm::length(p - c) - r; };
}

// r is the middle of the band and w its whole width: r 0.28 with w 0.1 covers distances 0.23 to
// 0.33.
Sdf ring(Vec2 c, float r, float w) {
    return [c, r, w](Vec2 p) { return std::abs(glm::length(p - c) - r) - w * 0.5f; };
}

Sdf roundRect(Vec2 mn, Vec2 mx, float r) {
    const Vec2 centre = (mn + mx) * 0.5f;
    const Vec2 half = (mx - mn) * 0.5f;
    return [centre, half, r](Vec2 p) {
        const Vec2 q = glm::abs(p - centre) - (half - Vec2(r));
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

Sdf capsule(Vec2 a, Vec2 b, float r) {
    return [a, b, r](Vec2 p) {
        const Vec2 pa = p - a, ba = b - a;
        // How far along a→b the nearest point lies, held to the segment so the ends come out
        // round. The small floor avoids dividing by zero when a equals b; the shape is then a
        // circle.
        const float h =
            std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}

Sdf polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        bool inside = false;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const Vec2 e = v[j] - v[i], w = p - v[i];
            const Vec2 b =
                w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // Flips `inside` for each edge that a horizontal ray from p meets, so an odd count
            // means inside. One end is compared with >= and the other with <, so a corner shared
            // by two edges is not counted twice.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
        }
        return (inside ? -1.0f : 1.0f) * std::sqrt(d);
    };
}

Sdf rotated(Sdf shape, Vec2 pivot, float degrees) {
    // The point is turned the opposite way and handed to the unturned shape, hence the minus sign.
    const float a = -degrees * kPi / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    return [shape = std::move(shape), pivot, cs, sn](Vec2 p) {
        const Vec2 q = p - pivot;
        return shape(pivot + Vec2(q.x * cs - q.y * sn, q.x * sn + q.y * cs));
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf subtract(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf halfPlane(Vec2 a, Vec2 b) {
    const Vec2 d = glm::normalize(b - a);
    const Vec2 n(d.y, -d.x);  // points to the right of a→b on a y-down screen
    // For a→b running straight down n is (1, 0), so points of larger x give a negative value and
    // count as inside.
    return [a, n](Vec2 p) { return -glm::dot(p - a, n); };
}

Painter::Painter(int size) : size_(size), px_(static_cast<size_t>(size * size), Color::clear()) {}

void Painter::fill(const Sdf& shape, Color colour) {
    const float s = static_cast<float>(size_);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const Vec2 p((static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s);
            // The edge ramps over one pixel: a centre on the outline is half covered, one half a
            // pixel inside is full, one half a pixel outside gets nothing.
            const float cover = std::clamp(0.5f - shape(p) * s, 0.0f, 1.0f) * colour.a;
            if (cover <= 0.0f) continue;
            Color& d = px_[static_cast<size_t>(y * size_ + x)];
            const float a = cover + d.a * (1.0f - cover);
            // An empty pixel takes the new colour outright, so soft edges do not fade to black.
            const float keep = a > 0.0f ? d.a * (1.0f - cover) / a : 0.0f;
            d = {colour.r + (d.r - colour.r) * keep, colour.g + (d.g - colour.g) * keep,
                 colour.b + (d.b - colour.b) * keep, a};
        }
    }
}

void Painter::cut(const Sdf& shape) {
    const float s = static_cast<float>(size_);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const Vec2 p((static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s);
            const float cover = std::clamp(0.5f - shape(p) * s, 0.0f, 1.0f);
            px_[static_cast<size_t>(y * size_ + x)].a *= 1.0f - cover;
        }
    }
}

TextureRef Painter::texture(const std::string& name) const {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = size_;
    t->height = size_;
    t->rgba.resize(px_.size() * 4);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (size_t i = 0; i < px_.size(); ++i) {
        t->rgba[i * 4 + 0] = byte(px_[i].r);
        t->rgba[i * 4 + 1] = byte(px_[i].g);
        t->rgba[i * 4 + 2] = byte(px_[i].b);
        t->rgba[i * 4 + 3] = byte(px_[i].a);
    }
    t->version = 1;
    return t;
}

}  // namespace rf::canvas::paint
