/*
 * Turns the plain drawable state into the values other code asks of it: colours and textures by
 * property name, mesh bounds and normals, world-space boxes and the main camera. Mesh bounds are
 * stored rather than worked out on demand, so a mesh renderer's world box is stale until
 * recalculateBounds has run on edited vertices. Neither recalculation raises the mesh's version;
 * whoever edits a mesh calls markChanged as well.
 */
#include "platform/render.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/statics.h"

namespace rf {

Color RenderSettings::ambientLight{0.5f, 0.5f, 0.5f, 1.0f};
RF_STATIC_RESET(RenderSettings::resetStatics)
void RenderSettings::resetStatics() {
    ambientLight = {0.5f, 0.5f, 0.5f, 1.0f};
}

Color Material::getColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

TextureRef Material::texture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.center = (lo + hi) * 0.5f;
    bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::recalculateNormals() {
    // Each cross product is as long as twice its triangle's area, so summing them unnormalised
    // lets large triangles weigh more at a shared vertex.
    normals.assign(vertices.size(), Vec3(0));
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Clockwise winding in a left-handed frame: (b - a) x (c - a) points outwards.
        Vec3 n = glm::cross(vertices[static_cast<size_t>(b)] - vertices[static_cast<size_t>(a)],
                            vertices[static_cast<size_t>(c)] - vertices[static_cast<size_t>(a)]);
        normals[static_cast<size_t>(a)] += n;
        normals[static_cast<size_t>(b)] += n;
        normals[static_cast<size_t>(c)] += n;
    }
    for (Vec3& n : normals) {
        float len = glm::length(n);
        // A vertex of no triangle, or only of zero-area ones, sums to zero; it gets straight up,
        // as dividing by zero would give NaN.
        n = len > 0 ? n / len : Vec3(0, 1, 0);
    }
}

MeshRef MeshFilter::mesh() {
    // With no mesh set, null comes back and owned_ stays false, so a mesh assigned later is still
    // copied.
    if (!owned_ && sharedMesh) {
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        owned_ = true;
    }
    return sharedMesh;
}

Bounds Renderer::worldBounds() const {
    Bounds b;
    b.center = transform().position();
    return b;
}

Bounds MeshRenderer::worldBounds() const {
    auto* filter = gameObject()->getComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return Renderer::worldBounds();
    const Bounds& lb = filter->sharedMesh->bounds;
    Mat4 m = transform().localToWorldMatrix();
    Vec3 lo(1e30f), hi(-1e30f);
    // Bits 0 to 2 of i pick the sign per axis: i = 5 gives +x, -y, +z. Rotation can make any
    // corner the outermost, so all eight are tried.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner = lb.center + Vec3((i & 1) ? lb.extents.x : -lb.extents.x,
                                       (i & 2) ? lb.extents.y : -lb.extents.y,
                                       (i & 4) ? lb.extents.z : -lb.extents.z);
        Vec3 w = Vec3(m * Vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Camera* Camera::main() {
    Scene* s = Scene::current();
    if (!s) return nullptr;
    for (GameObject* go : s->findGameObjectsWithTag("MainCamera")) {
        if (auto* c = go->getComponent<Camera>()) return c;
    }
    return nullptr;
}

}  // namespace rf
