// Pictures of the skins, rendered from their models: a small software renderer draws the mesh
// renderers under a model (their meshes, materials and surface textures, lit from the upper left
// and seen slightly from above) into a texture, once per skin and process.
#pragma once

#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace rf {

// Draws every active mesh renderer under `model` (and under `extra`, placed as a sibling part of
// the model, when given) into a square RGBA texture of `size` pixels with a clear background.
TextureRef renderModelPicture(GameObject& model, int size, const std::string& name,
                              GameObject* extra = nullptr);

// The picture of skin `id`, drawn the first time it is asked for from the models given to
// renderSkinPictures (once per skin and process); empty while no such model is alive.
SpriteRef skinPicture(int id);
// Names the models the pictures are drawn from (skin id = index in `models`); skin 7 is drawn in
// its bat form with `batWings`. Cheap: nothing is drawn until a picture is asked for.
void renderSkinPictures(const std::vector<Handle<GameObject>>& models, GameObject* batWings);

}  // namespace rf
