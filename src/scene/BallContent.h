// The ball: its body and collider, its bounce material, the twenty skin models (each with its own
// surface, parts and effect colours, and its picture rendered from the model), the bat form of
// skin 7, the effect holders and the templates of its effects and of the scene effects.
#pragma once

#include "platform/render.h"
#include "platform/scene.h"

namespace rf {

class mc;

inline constexpr float kBallScale = 1.816f;      // the ball's resting local scale
inline constexpr float kBallMeshRadius = 0.44f;  // so the ball is about 0.8 units in radius
inline constexpr Vec3 kBallStart{0, 3.0f, -4.0f};

// The shared materials the ball is drawn with; the colour schemes recolour them.
struct BallLooks {
    MaterialRef ball;         // skin 0 and the smashed-piece paint
    MaterialRef trail;        // warm trail
    MaterialRef trailGlobal;  // charged trail and splash marks
};

// Builds the ball object (tag "mc") with its mc component and fills mc's scene fields.
mc* buildBall(Scene& scene, Transform* tower, const BallLooks& looks);

}  // namespace rf
