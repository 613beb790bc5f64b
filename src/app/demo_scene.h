// A small living example of the engine's drawing: a turning tower of coloured rings round a
// column, a bouncing ball with sparks, and a canvas with a panel, progress bars, a button and
// text in four scripts. The window demo, the screenshot check and the render benchmark use it.
#pragma once

namespace rf {

class Scene;

void buildDemoScene(Scene& scene);

}  // namespace rf
