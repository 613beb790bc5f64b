// The flat underside of a closed mesh (a ring piece's bottom) is left out of a draw only where
// the eye is above it, instance by instance: one mesh drawn above and below the eye in one batch
// still shows its underside where it is seen from below.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/game_object.h"
#include "platform/gl/gl_renderer.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sdl/window_sdl.h"
#include "platform/statics.h"
#include "render/hidden_window.h"

namespace rf {
namespace {

// A closed box from `lo` to `hi`, each face its own four corners, wound clockwise seen from
// outside.
MeshRef closedBox(Vec3 lo, Vec3 hi) {
    auto m = std::make_shared<Mesh>();
    auto face = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        const int i = static_cast<int>(m->vertices.size());
        m->vertices.insert(m->vertices.end(), {a, b, c, d});
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        m->normals.insert(m->normals.end(), {n, n, n, n});
        m->triangles.insert(m->triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    };
    const Vec3 l = lo, h = hi;
    face({l.x, h.y, l.z}, {l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z});  // top
    face({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z});  // bottom
    face({l.x, l.y, l.z}, {l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z});  // -z
    face({l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z});  // +z
    face({l.x, l.y, l.z}, {l.x, l.y, h.z}, {l.x, h.y, h.z}, {l.x, h.y, l.z});  // -x
    face({h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z});  // +x
    m->recalculateBounds();
    m->closed = true;
    m->version = 1;
    return m;
}

TEST(Underside, ShowsWhereSeenFromBelowInTheSameBatch) {
    Statics::resetAll();
    std::unique_ptr<Window> window = test::openHiddenWindow();
    if (!window) GTEST_SKIP() << "no GL context here";
    auto renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer->ok());
    Scene scene;
    GameObject* camObj = scene.createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->addComponent<Camera>()->backgroundColor = Color(0, 0, 1, 1);

    // Two slabs of one mesh and material, ahead of the eye: one over it, one under it. The eye
    // sees the underside of the upper one and the top of the lower one, each over a band of the
    // picture that nothing else covers.
    const MeshRef slab = closedBox({-2, -0.1f, 4}, {2, 0.1f, 8});
    auto red = std::make_shared<Material>();
    red->unlit = true;
    red->setColor("_Color", Color(1, 0, 0, 1));
    for (float y : {1.5f, -1.5f}) {
        GameObject* o = scene.createObject("Slab");
        o->transform().setPosition({0, y, 0});
        o->addComponent<MeshFilter>()->sharedMesh = slab;
        o->addComponent<MeshRenderer>()->setSharedMaterial(red);
    }

    const int width = 160, height = 160;
    renderer->drawFrame(scene, width, height);
    const std::vector<uint8_t> rgba = test::readScreen(width, height);
    // The default camera's 60° view: a slab face at height ±1.4 and 6 ahead is at 0.40 of the
    // half-height above or below the middle.
    struct Probe {
        const char* face;
        int row;  // from the bottom
    };
    for (const Probe& p : {Probe{"underside of the upper slab", height / 2 + 32},
                           Probe{"top of the lower slab", height / 2 - 32}}) {
        const uint8_t* px = &rgba[(static_cast<size_t>(p.row) * width + width / 2) * 4];
        EXPECT_EQ(px[0], 255) << p.face;
        EXPECT_EQ(px[2], 0) << p.face;
    }
    renderer.reset();
    window.reset();
    Statics::resetAll();
}

}  // namespace
}  // namespace rf
