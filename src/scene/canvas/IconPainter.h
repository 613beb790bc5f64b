// A small vector painter for the canvas icons: shapes given as signed distances in a unit square
// (0,0 top-left, 1,1 bottom-right; negative inside), filled with an antialiased edge into an
// RGBA texture. Icons are painted once at start-up at a size that stays sharp on the largest
// buttons.
#pragma once

#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace rf::canvas::paint {

using Sdf = std::function<float(Vec2)>;

Sdf circle(Vec2 centre, float radius);
Sdf ring(Vec2 centre, float radius, float width);
Sdf roundRect(Vec2 min, Vec2 max, float radius);
// A thick line from a to b with round caps.
Sdf capsule(Vec2 a, Vec2 b, float radius);
Sdf polygon(std::vector<Vec2> points);  // any simple polygon, either winding
// The shape turned by `degrees` (clockwise on screen) about `pivot`.
Sdf rotated(Sdf shape, Vec2 pivot, float degrees);
Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);  // a without b
// The half plane on the side of the line through a and b to the left of a→b (y down: screen left).
Sdf halfPlane(Vec2 a, Vec2 b);

class Painter {
  public:
    explicit Painter(int size);
    // Paints `colour` over what is there, inside `shape`.
    void fill(const Sdf& shape, Color colour);
    // Clears what is there inside `shape` (holes that show the button behind).
    void cut(const Sdf& shape);
    TextureRef texture(const std::string& name) const;
    int size() const { return size_; }
    float alphaAt(int x, int y) const { return px_[static_cast<size_t>(y * size_ + x)].a; }

  private:
    int size_;
    std::vector<Color> px_;  // straight alpha
};

}  // namespace rf::canvas::paint
