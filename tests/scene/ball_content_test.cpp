// The ball's body mesh: the renderer culls the inward faces of a mesh marked closed, so the body
// must be a sound closed surface wound outwards, or culling would open holes in the ball.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "platform/game_object.h"
#include "platform/render.h"
#include "profile/Skins.h"
#include "scene/GameScene.h"
#include "scene/scene_checks.h"
#include "support/harness.h"

namespace rf {
namespace {

TEST(BallBody, EverySkinIsAClosedSurfaceWoundOutwards) {
    test::Harness h;
    h.load(buildGameScene);
    h.step();
    auto* list = h.scene().findIncludingInactive("SkinsList")->getComponent<SkinsListInfo>();
    ASSERT_TRUE(list);
    std::set<const Mesh*> bodies;
    for (const auto& skin : list->Skins) {
        for (Transform* c : skin->transform().children()) {
            if (c->gameObject()->name() == "body") bodies.insert(test::meshOf(c->gameObject()));
        }
    }
    ASSERT_FALSE(bodies.count(nullptr));
    ASSERT_FALSE(bodies.empty());
    for (const Mesh* m : bodies) {
        test::expectWellFormedMesh(*m, m->name);
        EXPECT_TRUE(m->closed);
        // Every edge with area on both sides (by position: the seam and the poles repeat
        // vertices) is walked once each way; the poles' zero-area triangles are never drawn.
        auto key = [&](int i) {
            const Vec3& p = m->vertices[static_cast<size_t>(i)];
            return std::array<long, 3>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                       std::lround(p.z * 1e4f)};
        };
        std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> walks;
        for (size_t t = 0; t < m->triangles.size(); t += 3) {
            const std::array<std::array<long, 3>, 3> k = {
                key(m->triangles[t]), key(m->triangles[t + 1]), key(m->triangles[t + 2])};
            if (k[0] == k[1] || k[1] == k[2] || k[2] == k[0]) continue;
            for (size_t e = 0; e < 3; ++e)
                ++walks[{k[e], k[(e + 1) % 3]}];
        }
        for (const auto& [edge, n] : walks) {
            EXPECT_EQ(n, 1) << "an edge walked twice the same way";
            EXPECT_EQ(walks.count({edge.second, edge.first}), 1u) << "an edge with one side open";
        }
    }
}

}  // namespace
}  // namespace rf
