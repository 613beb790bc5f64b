// What the renderer draws, as plain state: textures, sprites, shared materials, meshes, mesh and
// sprite renderers, cameras and the scene's ambient light. The GL back end reads this state; the
// null back end (tests, headless) keeps it and draws nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace rf {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    uint64_t version = 0;       // raised when the pixels change, so back ends re-upload
    // A drawing back end told to give uploaded pixels back (the window game) leaves `rgba`
    // empty after the upload unless this is set: whoever changes a texture later writes all of
    // its pixels and raises the version.
    bool keepPixels = false;
    // False for a picture only ever drawn magnified (a backdrop filling the view): a back end
    // then makes no smaller levels of detail, which would never be sampled, and filters from the
    // picture alone, a cheaper fetch for a software rasteriser that gives the same pixels.
    bool mipmapped = true;
    // When set, the pixels are made by this the first time anything needs them (ensurePixels,
    // called by a back end that draws): a scene can hold many painted textures and pay only for
    // the ones shown, and tests and headless runs pay for none.
    mutable std::function<void(Texture&)> paint;
    void ensurePixels() const {
        if (!paint) return;
        auto p = std::move(paint);
        paint = nullptr;
        p(const_cast<Texture&>(*this));  // textures are made non-const; `paint` only fills them
    }
};
using TextureRef = std::shared_ptr<Texture>;

struct Sprite {
    std::string name;
    TextureRef texture;  // null: a plain white quad tinted by the widget colour
};
using SpriteRef = std::shared_ptr<Sprite>;

// A shared material: recolouring it recolours everything that uses it.
class Material {
  public:
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // The main colour is the "_Color" property.
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    Color getColor(const std::string& property) const;
    void setColor(const std::string& property, const Color& c) { colors_[property] = c; }
    bool hasColor(const std::string& property) const { return colors_.count(property) != 0; }

    TextureRef texture(const std::string& property = "_MainTex") const;
    void setTexture(const std::string& property, TextureRef t) {
        textures_[property] = std::move(t);
    }

    // Drawn after opaque objects with blending (the transparent ball, glows, trails).
    bool transparent = false;
    // Unlit materials ignore lights (backgrounds, effects).
    bool unlit = false;
    // Adds light instead of blending (glows).
    bool additive = false;

  private:
    std::string name_;
    std::map<std::string, Color> colors_;
    std::map<std::string, TextureRef> textures_;
};
using MaterialRef = std::shared_ptr<Material>;

struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three indices per triangle, clockwise seen from outside
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;  // optional per-vertex colours
    Bounds bounds;
    uint64_t version = 0;  // raised by every change, so back ends and colliders refresh
    // A closed surface that is only ever seen from outside: a back end may skip the triangles
    // facing away from the viewer. Whatever opens it (a cut) clears this.
    bool closed = false;

    void recalculateBounds();
    void recalculateNormals();
    void markChanged() {
        ++version;
        ++changes;
    }
    // Changes marked on any mesh in the process, so users can tell at a glance that none was.
    static inline uint64_t changes = 0;
};
using MeshRef = std::shared_ptr<Mesh>;

class MeshFilter final : public Component {
  public:
    MeshRef sharedMesh;
    // The mesh of this object alone: the shared mesh is copied on first use, so changing it
    // leaves every other user of the shared mesh as it was.
    MeshRef mesh();

  private:
    bool owned_ = false;
};

class Renderer : public Component {
  public:
    bool enabled = true;
    // A layer of the view's backdrop: behind all else drawn, and hung under the camera so that it
    // keeps still on screen. A back end may then compose the backdrop once and show that picture
    // again while nothing that shapes it changes; where these conditions fail it draws as usual.
    bool backdrop = false;
    std::vector<MaterialRef> materials;
    MaterialRef sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    // The renderer then has exactly this one material.
    // Moved in: a braced list would copy it (a tower build sets thousands).
    void setSharedMaterial(MaterialRef m) {
        materials.clear();
        materials.push_back(std::move(m));
    }
    // World-space bounds of what it draws (meshes: the transformed mesh bounds).
    virtual Bounds worldBounds() const;
};

class MeshRenderer final : public Renderer {
  public:
    Bounds worldBounds() const override;
    bool castShadow = false;
};

class SpriteRenderer final : public Renderer {
  public:
    SpriteRef sprite;
    Color color = Color::white();
    Vec2 size{1, 1};  // world units
};

class Camera final : public Component {
  public:
    Rect rect{0, 0, 1, 1};      // viewport, fractions of the screen
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor = Color::hex(0x203040);
    static Camera* main();  // the first active camera tagged "MainCamera"
};

class RenderSettings {
  public:
    static Color ambientLight;
    static void resetStatics();
};

}  // namespace rf
