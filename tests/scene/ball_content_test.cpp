// The ball's body mesh: the renderer culls the inward faces of a mesh marked closed, so the body
// must be a sound closed surface wound outwards, or culling would open holes in the ball.
#include <gtest/gtest.h>

#include <set>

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
        test::expectClosedSurface(*m, m->name);
    }
}

}  // namespace
}  // namespace rf
