// A run in the real scene, set up for one rule at a time: launch the game with a stored level,
// start a run through the play control, hold the ball still, then hand it contacts and layer
// passes one by one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "scene/GameScene.h"
#include "support/fakes.h"
#include "support/harness.h"

namespace rf::test {

class RunFixture : public ::testing::Test {
  protected:
    Harness h;

    // Builds the scene over a store holding `level` levels cleared and `spirit` stamina.
    void launch(int level = 0, int spirit = 5) {
        Prefs::SetInt("currentLevel", level);
        Prefs::SetInt("currentSpirit", spirit);
        initialiseGame();
        h.load(buildGameScene);
        h.step();
    }

    // Presses play as the menu does and steps until the run is under way.
    void startRun(int gameMode = 0) {
        GameObject* mainstart = h.scene().find("mainstart");
        ASSERT_NE(mainstart, nullptr);
        auto* starter = mainstart->getComponent<startGameWithAnimation>();
        ASSERT_NE(starter, nullptr);
        starter->StartAnimation(gameMode);
        ASSERT_TRUE(h.stepUntil([] { return mc::stat == mc::PLAYING; }, 600));
    }

    // launch + startRun, with the ball frozen in place so that only the test makes contacts.
    void startFrozenRun(int level = 0) {
        launch(level);
        startRun();
        h.step();
        freeze();
        // The start-up bounce touched the first platform; forget it so that the first contact
        // a test makes counts as a contact with a new piece.
        ball().currentPlatform.reset();
    }

    mc& ball() { return *mc::Instance(); }
    Base& base() { return *Base::Instance(); }
    int ringValue() { return Base::currentLevel + 1; }

    void freeze() {
        Rigidbody* rb = ball().body.get();
        ASSERT_NE(rb, nullptr);
        rb->isKinematic = true;
        rb->velocity = Vec3(0);
    }

    GameObject* layer(int i) { return base().platforms.at(static_cast<size_t>(i)).get(); }
    GameObject* currentLayer() { return layer(ball().currentPlayformId); }
    int layerCount() { return static_cast<int>(base().platforms.size()); }

    // The ring pieces of a layer with `tag` (the pieces that carry a mesh collider).
    std::vector<GameObject*> piecesOf(GameObject* l, const std::string& tag) {
        std::vector<GameObject*> out;
        if (!l) return out;
        for (Transform* t : l->transform().children()) {
            GameObject* p = t->gameObject();
            if (p->tag() == tag && p->getComponent<MeshCollider>()) out.push_back(p);
        }
        return out;
    }
    GameObject* pieceOf(GameObject* l, const std::string& tag) {
        auto v = piecesOf(l, tag);
        return v.empty() ? nullptr : v.front();
    }

    // Finds, from the current layer down, a layer with a piece tagged `tag`, makes it current
    // and returns that piece.
    GameObject* currentPieceTagged(const std::string& tag) {
        for (int i = ball().currentPlayformId; i < layerCount() - 1; ++i) {
            if (GameObject* p = pieceOf(layer(i), tag)) {
                ball().currentPlayformId = i;
                return p;
            }
        }
        return nullptr;
    }

    void touch(GameObject* piece) {
        ASSERT_NE(piece, nullptr);
        Collision c;
        c.collider = piece->getComponent<MeshCollider>();
        c.gameObject = piece;
        ball().onCollisionEnter(c);
    }

    // Puts the frozen ball just below the current layer and runs the frame that sees it.
    void passCurrentLayer() {
        GameObject* l = currentLayer();
        Vec3 p = ball().transform().position();
        p.y = l->transform().position().y - 0.5f;
        ball().transform().setPosition(p);
        h.step();
    }

    // Puts the frozen ball well above the current layer, out of reach of any pass.
    void liftAboveCurrent() {
        Vec3 p = ball().transform().position();
        p.y = currentLayer()->transform().position().y + 5.0f;
        ball().transform().setPosition(p);
    }
};

}  // namespace rf::test
