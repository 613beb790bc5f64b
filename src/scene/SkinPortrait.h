// Pictures of the skins, rendered from their models: a small software renderer draws the mesh
// renderers under a model (their meshes, materials and surface textures, lit from the upper left
// and seen slightly from above) into a texture, once per skin and process. A skin's picture is
// drawn from a copy of its model taken when the picture is first asked for, and only when it is
// first needed (or in the background once the window game is up), so building the shop costs
// next to nothing and the picture is the same whenever it is drawn.
#pragma once

#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace rf {

// Draws every active mesh renderer under `model` (and under `extra`, placed as a sibling part of
// the model, when given) into a square RGBA texture of `size` pixels with a clear background.
TextureRef renderModelPicture(GameObject& model, int size, const std::string& name,
                              GameObject* extra = nullptr);

// The picture of skin `id`, made the first time it is asked for from the models given to
// renderSkinPictures (once per skin and process); empty while no such model is alive. Its
// pixels come when the texture is first drawn (Texture::ensurePixels).
SpriteRef skinPicture(int id);
// Names the models the pictures are drawn from (skin id = index in `models`); skin 7 is drawn in
// its bat form with `batWings`. Cheap: nothing is drawn until a picture is asked for.
void renderSkinPictures(const std::vector<Handle<GameObject>>& models, GameObject* batWings);
// Draws the pictures asked for so far and not drawn yet on a worker thread, so the shop opens
// without drawing twenty pictures in one frame. Call it once the first frame is shown.
void drawSkinPicturesInBackground();

}  // namespace rf
