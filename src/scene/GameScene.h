// The game's one scene, built in code: its objects, their components and the references between
// them. buildGameScene is the scene's recipe; every reload runs it again.
#pragma once

#include "platform/scene.h"

namespace rf {

// Once per process, before the first scene: the packaged templates and the error reporter.
void initialiseGame();
void buildGameScene(Scene& scene);

}  // namespace rf
