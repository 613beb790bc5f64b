// Small procedural meshes for scene content: boxes, cylinders, spheres, cones and the annulus
// sector every ring piece is made of. Shapes are appended to one MeshBuilder, so a decoration
// made of several parts is still one mesh (one renderer, one material).
#pragma once

#include "platform/render.h"

namespace rf {

class MeshBuilder {
  public:
    // Every shape is placed by this transform, so content can build a shape where it stands in
    // its object's frame. Rotation and translation only: points take all of it, normals its
    // rotation.
    Mat4 placement{1.0f};

    // A flat quad p0 p1 p2 p3 (in order around its edge) facing `normal`. The winding is chosen
    // so that it is clockwise seen from the side the normal points to, whatever order the
    // corners come in: (b - a) x (c - a) then agrees with the normal, as recalculateNormals
    // expects.
    void quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 0},
              Vec2 uv2 = {1, 1}, Vec2 uv3 = {0, 1});

    // An axis-aligned box of full edge lengths `size` about `centre`.
    void box(Vec3 centre, Vec3 size);
    // An upright cylinder (about y) from `base` up by `height`, capped at both ends.
    void cylinder(Vec3 base, float radius, float height, int sides);
    // A cone standing on `base`, its tip `height` above, with a closed bottom.
    void cone(Vec3 base, float radius, float height, int sides);
    // A UV sphere, squashed or stretched by `scale` per axis (an ellipsoid).
    void sphere(Vec3 centre, float radius, int slices, int stacks, Vec3 scale = Vec3(1.0f));
    // A regular octahedron with its points up, down and on the x and z axes.
    void octahedron(Vec3 centre, float radius);

    // The annulus sector between angles a0 < a1 (degrees, measured from +x towards +z in the
    // horizontal plane), radii r0 < r1, heights y0 < y1: top, bottom, outer and inner walls and
    // the two end caps, `segments` steps along the arc. Top and bottom uv are in world units
    // divided by `uvTile` (arc length at mid radius, radius), so a stripe texture keeps its
    // width on every ring.
    void annulusSector(float a0, float a1, float r0, float r1, float y0, float y1, int segments,
                       float uvTile = 2.0f);

    // The mesh built so far, with bounds; the builder is left empty.
    MeshRef finish(const std::string& name);

    size_t vertexCount() const { return mesh_.vertices.size(); }

  private:
    int vertex(Vec3 p, Vec3 n, Vec2 uv);
    void triangle(int a, int b, int c, Vec3 normal);

    Mesh mesh_;
};

}  // namespace rf
