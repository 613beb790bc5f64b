// The OpenGL back end: draws the scene's render state into the current GL context.
//
// Supports: OpenGL 3.3 core and OpenGL ES 3.0 (the shaders are written in their common subset and
// get the matching #version line); lit meshes with "_Color", "_SpecColor" and "_MainTex", one
// directional light plus RenderSettings::ambientLight, per-vertex colours; unlit, transparent and
// additive materials (drawn after opaque ones, back to front); sprite renderers; particles
// simulated from ParticleSystem state as camera-facing quads; the main camera's field of view,
// clip planes, background colour and viewport rectangle (offsets included); every canvas scaled
// from its reference resolution and centred; images with sprite, colour, fill (horizontal,
// vertical, radial 360) and rounded corners; text with fallback fonts, alignment, wrapping,
// bold, outline and colour tags; immediate-mode labels; a backdrop (Renderer::backdrop) composed
// once and shown as one picture while nothing that shapes it changes.
// Does not support: shadows, more than one camera or light, sub-meshes (a renderer's first
// material draws the whole mesh), 9-sliced sprites, masks, mesh trails.

#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/canvas_prep.h"
#include "platform/game_object.h"
#include "platform/gl/gl_api.h"
#include "platform/log.h"
#include "platform/particle_sim.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_input.h"

namespace rf {

namespace {

// ---------------------------------------------------------------------------------------------
// Shaders. Kept to the common subset of GLSL 3.30 core and GLSL ES 3.00; the #version line is
// chosen at run time.

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: pieces that share a mesh and a material are drawn in one call.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMat;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = aNormalMat * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// Software GL runs both sides of every branch, so lit and unlit surfaces are separate programs
// and neither tests a uniform per pixel. Lit surfaces without a texture have a program of their
// own built without the sampling (TEXTURED undefined): a white texel is an exact 1.0, so the
// numbers are the same, and most of the tower's pixels skip a filtered fetch each.
const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec4 uSpec;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    base *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
#endif
    vec3 v = normalize(uEye - vWorld);
    vec3 n = normalize(vNormal);
    // Whatever the winding, light the side that faces the viewer.
    if (dot(n, v) < 0.0) n = -n;
    vec3 l = normalize(uLightDir);
    float diff = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float spec = diff > 0.0 ? pow(max(dot(n, h), 0.0), 28.0) : 0.0;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.15;
    vec3 rgb = base.rgb * (uAmbient + uLightColor * diff) + uSpec.rgb * uSpec.a * spec + rim * base.rgb;
    fragColor = vec4(rgb, base.a);
}
)";

// Unlit meshes, sprites and particles. Particles come without instance attributes: their model
// matrix is the identity, given as the attributes' constant value. uFlip maps v to
// uFlip.x - uFlip.y * v: (1, 1) for meshes, whose pictures are stored top row first, (0, -1) for
// particles.
const char* kFlatVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

const char* kFlatFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec2 uFlip;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    base *= texture(uTex, vec2(vUv.x, uFlip.x - uFlip.y * vUv.y));
    fragColor = base;
}
)";

// The composed backdrop, copied pixel for pixel: the picture has the drawable's size, so a
// fragment's window position is its texel. Drawn with kFlatVs, as the layers were, so that it
// covers the very pixels of the ground and writes the very same depths.
const char* kCopyFs = R"(
uniform highp sampler2D uPicture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0);
}
)";

// Canvas quads: each a unit square placed by aRect (pixels, from the bottom-left corner of the
// drawable), its colour and shape carried by its vertices rather than by uniforms, so a frame's
// quads go out in a few calls. A software driver keeps a copy of its whole shader state (tens of
// kilobytes) for every call whose uniforms changed, and a canvas used to change them every quad.
const char* kUiVs = R"(
layout(location = 0) in vec2 aLocal;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;  // corner radius, fill amount, fill kind, textured
uniform vec2 uScreen;
out vec2 vLocal;
flat out vec4 vRect;
flat out vec4 vColor;
flat out vec4 vShape;
void main() {
    vLocal = aLocal;
    vRect = aRect;
    vColor = aColor;
    vShape = aShape;
    vec2 p = aRect.xy + aLocal * aRect.zw;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(
in vec2 vLocal;
flat in vec4 vRect;
flat in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
    float radius = vShape.x;
    float amount = vShape.y;
    float fill = vShape.z;
    vec2 size = vRect.zw;
    if (fill == 1.0 && vLocal.x > amount) discard;
    if (fill == 2.0 && vLocal.y > amount) discard;
    if (fill == 3.0) {
        // Radial fill from the bottom, clockwise on screen.
        vec2 c = vLocal - 0.5;
        float a = atan(-c.x, -c.y);
        if (a < 0.0) a += 6.28318530718;
        if (a > amount * 6.28318530718) discard;
    }
    vec4 col = vColor;
    if (vShape.w == 1.0) col *= texture(uTex, vec2(vLocal.x, 1.0 - vLocal.y));
    if (radius > 0.0) {
        vec2 p = (vLocal - 0.5) * size;
        vec2 q = abs(p) - (size * 0.5 - vec2(radius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        col.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (col.a <= 0.0) discard;
    fragColor = col;
}
)";

GLuint compile(GLenum type, const char* body) {
    std::string src = glIsDesktop() ? "#version 330 core\n" : "#version 300 es\n";
    src += "precision highp float;\n";
    src += body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        PlatformLog::error(std::string("gl: shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// `keep`: the program's binary will be asked for (glGetProgramBinary).
GLuint link(const char* vs, const char* fs, bool keep = false) {
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
#ifndef __EMSCRIPTEN__
    if (keep) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
    (void)keep;
#endif
    glLinkProgram(p);
    // Detached, the shaders go now: an attached one keeps its compiled form as long as the
    // program lives.
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        PlatformLog::error(std::string("gl: program does not link: ") + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Linked programs kept in one file between runs, so that a later start links none: a software
// driver's GLSL compiler takes milliseconds a program and keeps megabytes for the rest of the
// process once it has run. The file names the driver and the sources it was made from; a driver
// that no longer takes it (updated, or another GPU) makes the programs anew and the file is
// written again. Browsers have no program binaries.
class ProgramFile {
  public:
    struct Source {
        const char* vs;
        const char* fs;
    };

    ProgramFile(std::filesystem::path path, const std::vector<Source>& sources)
        : path_(std::move(path)) {
        std::string id = "layout 1\n";  // of this file; a new layout changes it
        for (const GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
            const auto* s = reinterpret_cast<const char*>(glGetString(what));
            id += s ? s : "";
            id += '\n';
        }
        for (const Source& s : sources)
            id += std::string(s.vs) + '\n' + s.fs + '\n';
        key_ = fnv1a(id);
    }

    // The programs of the file, in the order of the sources; empty when the file does not fit.
    std::vector<GLuint> load(size_t count) const {
        std::vector<GLuint> out;
#ifndef __EMSCRIPTEN__
        if (!wanted()) return out;
        std::ifstream in(path_, std::ios::binary);
        uint64_t key = 0;
        uint32_t n = 0;
        if (!read(in, key) || key != key_ || !read(in, n) || n != count) return out;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t format = 0, bytes = 0;
            if (!read(in, format) || !read(in, bytes) || bytes > kMostBytes) break;
            std::vector<char> blob(bytes);
            if (!in.read(blob.data(), static_cast<std::streamsize>(bytes))) break;
            GLuint p = glCreateProgram();
            glProgramBinary(p, format, blob.data(), static_cast<GLsizei>(bytes));
            GLint ok = 0;
            glGetProgramiv(p, GL_LINK_STATUS, &ok);
            if (!ok) {
                glDeleteProgram(p);
                break;
            }
            out.push_back(p);
        }
        if (out.size() != count) {
            for (GLuint p : out)
                glDeleteProgram(p);
            out.clear();
        }
#else
        (void)count;
#endif
        return out;
    }

    // Whether save() will write: link the programs retrievable then.
    bool wanted() const {
        return !path_.empty() && binariesSupported();
    }

    // Writes `programs` (linked from the sources, in their order) for the next run; a file that
    // cannot be written only costs that run its links.
    void save(const std::vector<GLuint>& programs) const {
#ifndef __EMSCRIPTEN__
        if (!wanted()) return;
        std::string data;
        append(data, key_);
        append(data, static_cast<uint32_t>(programs.size()));
        for (GLuint p : programs) {
            GLint bytes = 0;
            glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &bytes);
            if (bytes <= 0 || static_cast<uint32_t>(bytes) > kMostBytes) return;
            std::vector<char> blob(static_cast<size_t>(bytes));
            GLenum format = 0;
            GLsizei got = 0;
            glGetProgramBinary(p, bytes, &got, &format, blob.data());
            if (got <= 0) return;
            append(data, static_cast<uint32_t>(format));
            append(data, static_cast<uint32_t>(got));
            data.append(blob.data(), static_cast<size_t>(got));
        }
        // Written beside and renamed over the old one: a run that ends halfway leaves a whole
        // file or none.
        std::filesystem::path partial = path_;
        partial += ".part";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            if (!out.write(data.data(), static_cast<std::streamsize>(data.size()))) return;
        }
        std::error_code ec;
        std::filesystem::rename(partial, path_, ec);
        if (ec) std::filesystem::remove(partial, ec);
#else
        (void)programs;
#endif
    }

  private:
    // far above any program of this renderer; unused where there are no program binaries
    [[maybe_unused]] static constexpr uint32_t kMostBytes = 16u << 20;

    static uint64_t fnv1a(const std::string& s) {
        uint64_t h = 1469598103934665603ull;
        for (const char c : s) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return h;
    }
    static bool binariesSupported() {
        if (!glHasProgramBinaries()) return false;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        return formats > 0;
    }
    template <class T>
    static bool read(std::ifstream& in, T& v) {
        return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
    }
    template <class T>
    static void append(std::string& out, T v) {
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }

    std::filesystem::path path_;
    uint64_t key_ = 0;
};

const void* offsetOf(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

// This frame's data into a buffer that only grows, left bound: reallocating it every frame makes
// the driver keep each old copy until the frame that used it is done.
void streamInto(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, 2 * capacity);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Whether `kept` was made from `live` (or a copy of it): they share one count, and a count that
// `live` holds cannot have ended. Asks no atomic count, as lock() would: this runs for every
// renderer every frame.
template <class T>
bool sameOwner(const std::weak_ptr<T>& kept, const std::shared_ptr<T>& live) {
    return !kept.owner_before(live) && !live.owner_before(kept);
}

void setColor(GLint loc, const Color& c) {
    glUniform4f(loc, c.r, c.g, c.b, c.a);
}

struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t version = ~0ull;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    bool closed = false;  // Mesh::closed as uploaded: its back faces are culled
    // Of a closed mesh, the trailing indices of the triangles flat on its lowest plane and facing
    // down (a ring piece's bottom): a viewer above that plane sees none of them.
    GLsizei underside = 0;
    float undersideY = 0.0f;
    Vec3 lo{0.0f}, hi{0.0f};  // local bounds of the mesh, for culling
    uint64_t boundsVersion = ~0ull;
};

// Model and normal matrix of one drawn instance, as the vertex shader reads them.
struct InstanceData {
    float model[16];
    float normal[9];
};
constexpr GLuint kInstanceAttrib = 4;  // aModel takes 4..7, aNormalMat 8..10
constexpr GLuint kInstanceAttribs = 7;
constexpr size_t kUiFloats = 14;  // per canvas vertex: corner 2, rect 4, colour 4, shape 4

// Nothing derives from the widget types: the exact type answers what a cast would, cheaper.
template <class T>
T* exactly(Graphic* g) {
    return typeid(*g) == typeid(T) ? static_cast<T*>(g) : nullptr;
}

InstanceData instanceOf(const Mat4& model) {
    InstanceData d;
    std::memcpy(d.model, glm::value_ptr(model), sizeof d.model);
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(d.normal, glm::value_ptr(nm), sizeof d.normal);
    return d;
}

// The six planes of a view-projection matrix (Gribb and Hartmann), normals pointing inwards.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // False only when the world box of local bounds [lo, hi] under `model` is wholly outside.
    bool mayShow(const Mat4& model, const Vec3& lo, const Vec3& hi) const {
        const Vec3 c = Vec3(model * Vec4((lo + hi) * 0.5f, 1.0f));
        const Vec3 e = (hi - lo) * 0.5f;
        const Vec3 we = glm::abs(Vec3(model[0])) * e.x + glm::abs(Vec3(model[1])) * e.y +
                        glm::abs(Vec3(model[2])) * e.z;
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            const float r = glm::dot(glm::abs(n), we);
            if (glm::dot(n, c) + p.w + r < 0.0f) return false;
        }
        return true;
    }
};

struct GpuTexture {
    std::weak_ptr<Texture> source;
    uint64_t version = ~0ull;
    GLuint id = 0;
};

struct TextTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    long lastUsed = 0;
};

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
};

// The next mip level of a w x h RGBA image: each pixel the mean of the 2 x 2 (or, along an odd
// or unit edge, fewer) pixels it covers. Row pointers, not an index per channel: a start uploads a
// dozen mipmapped pictures on the drawing thread, and this is most of that.
std::vector<uint8_t> halved(const uint8_t* src, int w, int h) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<uint8_t> out(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    const size_t stride = static_cast<size_t>(w) * 4;
    uint8_t* o = out.data();
    for (int y = 0; y < nh; ++y) {
        const uint8_t* row0 = src + static_cast<size_t>(std::min(2 * y, h - 1)) * stride;
        const uint8_t* row1 = src + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * stride;
        for (int x = 0; x < nw; ++x, o += 4) {
            const size_t left = static_cast<size_t>(std::min(2 * x, w - 1)) * 4;
            const size_t right = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * 4;
            for (size_t c = 0; c < 4; ++c) {
                const int sum = row0[left + c] + row0[right + c] + row1[left + c] + row1[right + c];
                o[c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

GLuint uploadRgba(int w, int h, const uint8_t* rgba, bool mipmaps, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // Made here rather than by glGenerateMipmap: software GL compiles a shader for that
        // on first use, which alone cost more than the rest of the start-up.
        std::vector<uint8_t> level;
        const uint8_t* above = rgba;  // the level the next one is made from
        for (int lod = 1; w > 1 || h > 1; ++lod) {
            level = halved(above, w, h);
            above = level.data();
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

// What drawText asks the rasterizer for, and the key its texture is kept under.
struct TextCall {
    TextRequest req;
    std::string key;
    bool tagged = false;
    int vert = 0;  // 0 upper, 1 middle, 2 lower
};

TextCall textCall(const std::string& text, const std::string& family, int pixelSize, bool bold,
                  bool outline, bool rich, bool wrap, TextAnchor anchor, const Color& color,
                  const Rect& px) {
    TextCall c;
    int a = static_cast<int>(anchor);
    int h = a % 3;  // 0 left, 1 centre, 2 right
    c.vert = a / 3;
    c.tagged = rich && text.find("<color=") != std::string::npos;
    int wrapWidth = wrap ? std::max(1, static_cast<int>(px.width)) : 0;
    // Text without colour tags is drawn white and tinted, so fading or recolouring it reuses
    // the texture; tagged text bakes the base colour in beside the tags.
    c.key = text + '\x1f' + family + '\x1f' + std::to_string(pixelSize) + (bold ? "b" : "") +
            (outline ? "o" : "") + (rich ? "r" : "") + '\x1f' + std::to_string(wrapWidth) + '\x1f' +
            std::to_string(h);
    if (c.tagged) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", static_cast<double>(color.r),
                      static_cast<double>(color.g), static_cast<double>(color.b),
                      static_cast<double>(color.a));
        c.key += buf;
    }
    TextRequest& req = c.req;
    req.text = text;
    req.family = family;
    req.pixelSize = pixelSize;
    req.bold = bold;
    req.outline = outline;
    req.richText = rich;
    req.wrapWidth = wrapWidth;
    req.alignment = h;
    req.baseColor = c.tagged ? color : Color::white();
    return c;
}

}  // namespace

// One renderer's draw in the world pass.
struct DrawItem {
    GpuMesh* gm;
    Mat4 model;
    const Material* mat;
    Color tint;
    bool unlit;
    GLuint tex;
    bool additive;
    float depth;                             // of its centre along the view
    const MeshRenderer* backdrop = nullptr;  // set for a layer of the backdrop
};

// What a composed backdrop was made from: while all of it stays the same, so does the picture.
struct BackdropLayer {
    MeshRef mesh;  // held, so that no other mesh can take its address while the picture lasts
    uint64_t meshVersion = 0;
    MaterialRef material;
    Color color;
    TextureRef texture;
    uint64_t textureVersion = 0;
    bool additive = false;
    // Its pose relative to the camera, which it hangs from: the picture lasts while the camera
    // falls with the ball. Equal within rounding, since the world matrices of a moving camera
    // round differently every frame; drawn afresh, that rounding moves a few of the layers'
    // pixels by a level from one frame to the next anyway, and the picture keeps one such frame.
    Mat4 pose{1.0f};
    bool operator==(const BackdropLayer& o) const {
        if (mesh != o.mesh || meshVersion != o.meshVersion || material != o.material ||
            color != o.color || texture != o.texture || textureVersion != o.textureVersion ||
            additive != o.additive)
            return false;
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                const float a = pose[c][r], b = o.pose[c][r];
                if (std::abs(a - b) > 1e-4f * std::max(1.0f, std::abs(a))) return false;
            }
        }
        return true;
    }
};

struct BackdropKey {
    std::vector<BackdropLayer> layers;  // the ground, then the blended layers back to front
    Mat4 proj{1.0f};
    Rect rect;  // the camera's viewport rectangle, fractions of the drawable
    int width = 0, height = 0;
    Color clear;
    bool operator==(const BackdropKey&) const = default;
};

// The backdrop's layers as the screen showed them, kept at the drawable's size. They fill the view
// from far behind the world, and a software rasteriser shades each of their pixels every frame (a
// bilinear fetch for the ground, a fetch and a blend for each layer over it): one fetch of this
// picture instead saves most of that.
struct BackdropPicture {
    GLuint texture = 0;
    GLuint coverage = 0;  // query: did any pixel of the viewport stay uncovered by the ground?
    int width = 0, height = 0;
    bool alpha = false;  // the screen has an alpha channel, and so has the picture
    BackdropKey key;     // what the picture was composed from
    BackdropKey last;    // what the frame before would have composed it from
    enum class State {
        None,      // nothing composed
        Checking,  // composed; the coverage query has not answered yet
        Ready,     // shown instead of the layers
        Unfit,     // the ground leaves pixels uncovered: the layers draw as usual
    } state = State::None;
};

// How this frame draws the backdrop, from planBackdrop. With either flag set the layers are out
// of the frame's lists and their instances follow the lists'.
struct BackdropPlan {
    std::vector<DrawItem> layers;  // the ground, then the blended layers back to front
    bool compose = false;          // draw the layers first and keep the picture
    bool copy = false;             // draw the picture through the ground's mesh
};

struct GlRenderer::Impl {
    bool ok = false;
    long frames = 0;
    Program mesh, meshPlain, flat, ui;  // meshPlain: lit without a texture
    Program blit;                       // the composed backdrop onto the screen
    GLuint current = 0;                 // the program in use while the world is drawn
    GLuint uiVao = 0, uiVbo = 0;
    GLuint farVao = 0, farVbo = 0;  // the viewport as a strip on the far plane, in clip space
    // This frame's canvas quads, six vertices each, and the runs that share a texture.
    struct UiRun {
        GLuint tex;
        GLint first;
        GLsizei count;
    };
    std::vector<float> uiVertices;
    std::vector<UiRun> uiRuns;
    size_t uiCapacity = 0;
    GLuint particleVao = 0, particleVbo = 0;
    // This frame's particle quads, six vertices each, and the runs that share a picture and a
    // blend mode. The vector only grows: its first particleFloats floats are this frame's.
    struct ParticleRun {
        GLuint tex;
        bool additive;
        GLint first;
        GLsizei count;
    };
    std::vector<float> particleVertices;
    size_t particleFloats = 0;
    std::vector<ParticleRun> particleRuns;
    size_t particleCapacity = 0;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    std::vector<InstanceData> instances;  // this frame's, uploaded once before the opaque draws
    // Stand-ins for "no texture", each sampled to an exact 1.0 or not at all, and each with the
    // sampling state of the pictures drawn beside it (mipmapped and repeating in the world; one
    // level, clamped and not a power of two, like a text, on the canvas): the software driver
    // builds a shader variant for every such state it meets, so a stand-in with a state of its
    // own would cost the first frame one more variant per program.
    GLuint white = 0, blank = 0, softDot = 0;
    long drawCalls = 0, lastDrawCalls = 0;
    bool releasePixels = false;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unordered_map<std::string, TextTexture> texts;
    ParticleSimulator particles;
    double lastParticleTime = -1.0;
    std::unique_ptr<TextRasterizer> rasterizer;
    CanvasPrep prep;                 // joined within each frame, before the canvases draw
    GLsync lastFrameDone = nullptr;  // signalled once the last frame handed over is drawn
    MeshRef quad;                    // the sprite quad, 1 x 1 in the local x-y plane
    int width = 0, height = 0;

    // Camera of this frame.
    Mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    Vec3 eye{0.0f};
    Vec3 camRight{1, 0, 0}, camUp{0, 1, 0};
    BackdropPicture backdrop;

    bool init(const std::filesystem::path& programFile);
    void release();
    GLuint textureFor(const TextureRef& t);
    GpuMesh* meshFor(const MeshRef& m);
    // The entry of `m` with its bounds current, uploaded or not: a mesh is uploaded the first
    // time it may show, so a tall tower's far rings cost nothing until the camera gets there.
    GpuMesh* boundsFor(const MeshRef& m);
    void sweep();
    void limitFramesInFlight();
    void drawWorld(Scene& scene);
    // Binds `gm` with its model matrices read from instance `first` on; the byte offset of it.
    size_t pointModelsAt(const GpuMesh& gm, size_t first);
    // Draws `count` instances of `gm` whose data starts at `first` in the instance buffer: the
    // first `indices` of its indices, or all of them.
    void drawMesh(GpuMesh& gm, size_t first, size_t count, const Material* mat, const Color& tint,
                  bool forceUnlit, GLuint tex, GLsizei indices = -1);
    // Whether the eye is above the underside of `gm` placed by `model`.
    bool seenFromAbove(const GpuMesh& gm, const Mat4& model) const;
    void drawParticles(Scene& scene);
    // Whether this frame composes the backdrop, shows the composed picture, or neither (the
    // layers then stay in `opaque` and `blended`). Takes the frame's sorted lists before their
    // instances are uploaded.
    BackdropPlan planBackdrop(const Camera& cam, std::vector<DrawItem>& opaque,
                              std::vector<DrawItem>& blended);
    // Draws the layers, whose instances start at `instance`, onto the cleared screen before
    // anything else, and keeps what they make there.
    void composeBackdrop(const BackdropPlan& plan, size_t instance);
    // The picture through the ground's mesh, whose instance is at `instance`.
    void drawBackdropCopy(const GpuMesh& ground, size_t instance);
    void releaseBackdrop();
    void use(Program& p) {
        if (current != p.id) glUseProgram(p.id);
        current = p.id;
    }
    // The per-frame uniforms of a lit program (camera, light, ambient).
    void setLighting(Program& p);
    // A text this frame draws, from a canvas or an immediate label, made once for both the
    // rasterising of what is new and the drawing.
    struct FrameText {
        const Graphic* graphic;  // null for a label
        TextCall call;
        Rect px;
        Color color;
        TextTexture* texture;  // its entry in `texts` when it had one; entries keep their place
    };
    std::vector<FrameText> frameTexts;      // in drawing order, the labels last
    std::vector<FrameText> lastFrameTexts;  // the frame before's, kept for its calls
    void collectTexts(const std::vector<CanvasLayer>& layers);
    // The texts of frameTexts without a texture yet, once each.
    std::vector<std::pair<std::string, TextRequest>> missingTexts();
    void drawCanvases(const std::vector<CanvasLayer>& layers);
    void drawImage(const Image& img, const Rect& px, float scale);
    void drawText(FrameText& t);
    // Queues one canvas quad; flushQuads draws the queue in order, a call per texture run.
    void drawQuad(const Rect& px, const Color& color, GLuint tex, float radius, int fill,
                  float amount);
    void flushQuads();
};

bool GlRenderer::Impl::init(const std::filesystem::path& programFile) {
    const std::string meshFsTextured = std::string("#define TEXTURED\n") + kMeshFs;
    const std::vector<ProgramFile::Source> sources = {{kMeshVs, meshFsTextured.c_str()},
                                                      {kMeshVs, kMeshFs},
                                                      {kFlatVs, kFlatFs},
                                                      {kUiVs, kUiFs},
                                                      {kFlatVs, kCopyFs}};
    const ProgramFile file(programFile, sources);
    std::vector<GLuint> programs = file.load(sources.size());
    if (programs.empty()) {
        for (const ProgramFile::Source& s : sources)
            programs.push_back(link(s.vs, s.fs, file.wanted()));
        if (std::find(programs.begin(), programs.end(), 0u) != programs.end()) return false;
        file.save(programs);
    }
    mesh.id = programs[0];
    meshPlain.id = programs[1];
    flat.id = programs[2];
    ui.id = programs[3];
    blit.id = programs[4];

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    {
        const GLsizei stride = kUiFloats * sizeof(float);
        const GLint sizes[] = {2, 4, 4, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, offsetOf(offset));
            offset += static_cast<size_t>(sizes[a]) * sizeof(float);
        }
    }

    const float far[] = {-1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1};
    glGenVertexArrays(1, &farVao);
    glGenBuffers(1, &farVbo);
    glBindVertexArray(farVao);
    glBindBuffer(GL_ARRAY_BUFFER, farVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof far, far, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), offsetOf(0));

    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(5 * sizeof(float)));
    glBindVertexArray(0);

    const std::vector<uint8_t> w(3 * 3 * 4, 255);
    white = uploadRgba(2, 2, w.data(), true, true);
    blank = uploadRgba(3, 3, w.data(), false, false);
    // A soft round dot for particles without a texture of their own.
    const int n = 64;
    std::vector<uint8_t> dot(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            dot[static_cast<size_t>((y * n + x) * 4 + 3)] =
                static_cast<uint8_t>(255.0f * std::pow(a, 0.7f));
        }
    }
    softDot = uploadRgba(n, n, dot.data(), true, false);

    quad = std::make_shared<Mesh>();
    quad->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    quad->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad->normals.assign(4, Vec3(0, 0, -1));
    quad->triangles = {0, 1, 2, 0, 2, 3};

    rasterizer = std::make_unique<TextRasterizer>();
    return true;
}

void GlRenderer::Impl::release() {
    for (auto& [_, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [_, t] : textures)
        glDeleteTextures(1, &t.id);
    for (auto& [_, t] : texts)
        glDeleteTextures(1, &t.id);
    meshes.clear();
    textures.clear();
    texts.clear();
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &blank);
    glDeleteTextures(1, &softDot);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteVertexArrays(1, &farVao);
    glDeleteBuffers(1, &farVbo);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteBuffers(1, &particleVbo);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteProgram(mesh.id);
    glDeleteProgram(meshPlain.id);
    glDeleteProgram(flat.id);
    glDeleteProgram(ui.id);
    glDeleteProgram(blit.id);
    releaseBackdrop();
    if (lastFrameDone) glDeleteSync(lastFrameDone);
    lastFrameDone = nullptr;
}

GLuint GlRenderer::Impl::textureFor(const TextureRef& t) {
    if (!t) return 0;
    t->ensurePixels();
    auto found = textures.find(t.get());
    if (found != textures.end() && found->second.id && found->second.version == t->version &&
        sameOwner(found->second.source, t)) {
        return found->second.id;
    }
    t->ensurePixels();
    if (t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4) {
        return 0;
    }
    GpuTexture& g = textures[t.get()];
    if (!sameOwner(g.source, t)) {  // a new texture at a recycled address
        if (g.id) glDeleteTextures(1, &g.id);
        g = GpuTexture{};
        g.source = t;
    }
    if (g.id) glDeleteTextures(1, &g.id);
    g.id = uploadRgba(t->width, t->height, t->rgba.data(), t->mipmapped, true);
    g.version = t->version;
    // The driver has its own copy now; new pixels come with a new version.
    if (releasePixels && !t->keepPixels) std::vector<uint8_t>().swap(t->rgba);
    return g.id;
}

GpuMesh* GlRenderer::Impl::boundsFor(const MeshRef& m) {
    if (!m || m->vertices.empty() || m->triangles.size() < 3) return nullptr;
    GpuMesh& g = meshes[m.get()];
    if (!sameOwner(g.source, m)) {
        if (g.vao) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
        g = GpuMesh{};
        g.source = m;
    }
    if (g.boundsVersion != m->version) {
        g.lo = Vec3(std::numeric_limits<float>::infinity());
        g.hi = -g.lo;
        for (const Vec3& p : m->vertices) {
            g.lo = glm::min(g.lo, p);
            g.hi = glm::max(g.hi, p);
        }
        g.boundsVersion = m->version;
    }
    return &g;
}

GpuMesh* GlRenderer::Impl::meshFor(const MeshRef& m) {
    GpuMesh* entry = boundsFor(m);
    if (!entry) return nullptr;
    GpuMesh& g = *entry;
    if (g.version == m->version && g.vao) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const size_t n = m->vertices.size();
    std::vector<Vec3> normals = m->normals;
    if (normals.size() != n) {
        Mesh copy = *m;
        copy.recalculateNormals();
        normals = std::move(copy.normals);
    }
    std::vector<float> data;
    data.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = m->vertices[i];
        const Vec3& nn = normals[i];
        Vec2 uv = i < m->uv.size() ? m->uv[i] : Vec2(0);
        Color c = i < m->colors.size() ? m->colors[i] : Color::white();
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    std::vector<uint32_t> idx;
    idx.reserve(m->triangles.size());
    for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
        bool valid = true;
        for (size_t k = 0; k < 3; ++k) {
            int v = m->triangles[i + k];
            valid = valid && v >= 0 && static_cast<size_t>(v) < n;
        }
        if (!valid) continue;  // a damaged triangle is skipped, not drawn from stray memory
        for (size_t k = 0; k < 3; ++k)
            idx.push_back(static_cast<uint32_t>(m->triangles[i + k]));
    }
    g.underside = 0;
    if (m->closed && !idx.empty()) {
        // The underside goes last, the rest keeping its order, so that a draw seen from above
        // can end before it: culled as back faces anyway, those triangles still cost a software
        // driver their setup, and they are a quarter of a ring piece's.
        float low = m->vertices[idx[0]].y;
        for (uint32_t v : idx)
            low = std::min(low, m->vertices[v].y);
        auto under = [&](size_t t) {
            const Vec3& a = m->vertices[idx[t]];
            const Vec3& b = m->vertices[idx[t + 1]];
            const Vec3& c = m->vertices[idx[t + 2]];
            return a.y == low && b.y == low && c.y == low && glm::cross(b - a, c - a).y < 0.0f;
        };
        std::vector<uint32_t> rest, bottom;
        rest.reserve(idx.size());
        for (size_t t = 0; t < idx.size(); t += 3) {
            std::vector<uint32_t>& to = under(t) ? bottom : rest;
            to.insert(to.end(), idx.begin() + static_cast<std::ptrdiff_t>(t),
                      idx.begin() + static_cast<std::ptrdiff_t>(t + 3));
        }
        rest.insert(rest.end(), bottom.begin(), bottom.end());
        idx = std::move(rest);
        g.underside = static_cast<GLsizei>(bottom.size());
        g.undersideY = low;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(8 * sizeof(float)));
    for (GLuint a = kInstanceAttrib; a < kInstanceAttrib + kInstanceAttribs; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(idx.size());
    g.closed = m->closed;
    g.version = m->version;
    return &g;
}

void GlRenderer::Impl::sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // Text not drawn for a few seconds gives its texture back (score counters change often).
    for (auto it = texts.begin(); it != texts.end();) {
        if (frames - it->second.lastUsed > 180) {
            glDeleteTextures(1, &it->second.id);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

size_t GlRenderer::Impl::pointModelsAt(const GpuMesh& gm, size_t first) {
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t base = first * sizeof(InstanceData);
    for (GLuint col = 0; col < 4; ++col) {
        glVertexAttribPointer(kInstanceAttrib + col, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              offsetOf(base + col * 4 * sizeof(float)));
    }
    return base;
}

void GlRenderer::Impl::drawMesh(GpuMesh& gm, size_t first, size_t count, const Material* mat,
                                const Color& tint, bool forceUnlit, GLuint tex, GLsizei indices) {
    Color c = mat ? mat->color() : Color::white();
    c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    Color spec = mat && mat->hasColor("_SpecColor") ? mat->getColor("_SpecColor")
                                                    : Color(0.25f, 0.25f, 0.25f, 1);
    if (forceUnlit || (mat && mat->unlit)) {
        use(flat);
        setColor(flat["uColor"], c);
    } else {
        Program& lit = tex ? mesh : meshPlain;
        use(lit);
        setColor(lit["uColor"], c);
        setColor(lit["uSpec"], spec);
    }
    glBindTexture(GL_TEXTURE_2D, tex ? tex : white);
    const size_t base = pointModelsAt(gm, first);
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint col = 0; col < 3; ++col) {
        glVertexAttribPointer(
            kInstanceAttrib + 4 + col, 3, GL_FLOAT, GL_FALSE, stride,
            offsetOf(base + offsetof(InstanceData, normal) + col * 3 * sizeof(float)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, indices < 0 ? gm.count : indices, GL_UNSIGNED_INT,
                            offsetOf(0), static_cast<GLsizei>(count));
    ++drawCalls;
}

bool GlRenderer::Impl::seenFromAbove(const GpuMesh& gm, const Mat4& model) const {
    if (gm.underside == 0) return false;
    // A mirroring model turns the winding over, and with it which faces are culled.
    if (glm::determinant(glm::mat3(model)) <= 0.0f) return false;
    // Well clear of the plane, where a face seen edge-on could round to either side.
    const float margin = 1e-3f * (1.0f + glm::length(gm.hi - gm.lo));
    const Vec4 local = glm::inverse(model) * Vec4(eye, 1.0f);
    return local.y - gm.undersideY > margin;
}

void GlRenderer::Impl::setLighting(Program& p) {
    glUseProgram(p.id);
    glUniform1i(p["uTex"], 0);
    glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    Vec3 light = glm::normalize(Vec3(-0.35f, 0.85f, -0.45f));
    glUniform3f(p["uLightDir"], light.x, light.y, light.z);
    glUniform3f(p["uLightColor"], 0.75f, 0.75f, 0.72f);
    const Color& amb = RenderSettings::ambientLight;
    glUniform3f(p["uAmbient"], amb.r, amb.g, amb.b);
    glUniform3f(p["uEye"], eye.x, eye.y, eye.z);
}

void GlRenderer::Impl::drawWorld(Scene& scene) {
    // The first camera tagged as the main one, else the first camera: each object's first, of
    // active objects, in the order of the scene's finds.
    Camera* cam = nullptr;
    Camera* anyCam = nullptr;
    for (Component* kept : scene.componentsOfType<Camera>()) {
        auto* c = static_cast<Camera*>(kept);
        GameObject* go = c->gameObject();
        if (!c->alive() || go->getComponent<Camera>() != c || !go->activeInHierarchy()) continue;
        if (!anyCam) anyCam = c;
        if (go->tag() == "MainCamera") {
            cam = c;
            break;
        }
    }
    if (!cam) cam = anyCam;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    Color bg = cam ? cam->backgroundColor : Color::black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    if (!cam) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    const Rect& r = cam->rect;
    int vx = static_cast<int>(std::lround(r.x * static_cast<float>(width)));
    int vy = static_cast<int>(std::lround(r.y * static_cast<float>(height)));
    int vw = std::max(1, static_cast<int>(std::lround(r.width * static_cast<float>(width))));
    int vh = std::max(1, static_cast<int>(std::lround(r.height * static_cast<float>(height))));
    glViewport(vx, vy, vw, vh);

    Transform& ct = cam->transform();
    eye = ct.position();
    Quat rot = ct.rotation();
    Vec3 fwd = rot * Vec3(0, 0, 1);
    camUp = rot * Vec3(0, 1, 0);
    camRight = rot * Vec3(1, 0, 0);
    // Left-handed throughout: view space looks along +z, like the world.
    view = glm::lookAtLH(eye, eye + fwd, camUp);
    float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    proj =
        glm::perspectiveLH_NO(cam->fieldOfView * kDeg2Rad, aspect, std::max(cam->nearClip, 0.001f),
                              std::max(cam->farClip, cam->nearClip + 0.01f));
    viewProj = proj * view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // Mesh::triangles wind clockwise seen from outside
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(flat.id);
    glUniform1i(flat["uTex"], 0);
    glUniformMatrix4fv(flat["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform2f(flat["uFlip"], 1.0f, 1.0f);
    setLighting(meshPlain);
    setLighting(mesh);
    current = mesh.id;

    // Only what may show is drawn; opaque pieces are sorted so that the ones sharing a
    // material, texture and mesh (every ring of a template) go out as one instanced call.
    const Frustum frustum(viewProj);
    using Item = DrawItem;
    std::vector<Item> opaque, blended;
    for (Component* kept : scene.componentsOfType<MeshRenderer>()) {
        auto* mr = static_cast<MeshRenderer*>(kept);
        if (!mr->enabled || !mr->alive() || !mr->gameObject()->activeInHierarchy()) continue;
        auto* filter = mr->gameObject()->getComponent<MeshFilter>();
        if (!filter) continue;
        GpuMesh* gm = boundsFor(filter->sharedMesh);
        if (!gm) continue;
        Mat4 model = mr->transform().localToWorldMatrix();
        if (!frustum.mayShow(model, gm->lo, gm->hi)) continue;
        gm = meshFor(filter->sharedMesh);
        if (!gm || gm->count == 0) continue;
        MaterialRef mat = mr->sharedMaterial();
        GLuint tex = mat ? textureFor(mat->texture()) : 0;
        if (mat && (mat->transparent || mat->additive)) {
            Vec3 c = mr->worldBounds().center;
            blended.push_back({gm, model, mat.get(), Color::white(), false, tex, mat->additive,
                               glm::dot(c - eye, fwd), mr->backdrop ? mr : nullptr});
            continue;
        }
        const Vec3 centre = Vec3(model * Vec4((gm->lo + gm->hi) * 0.5f, 1.0f));
        opaque.push_back({gm, model, mat.get(), Color::white(), false, tex, false,
                          glm::dot(centre - eye, fwd), mr->backdrop ? mr : nullptr});
    }
    GpuMesh* quadMesh = meshFor(quad);
    for (Component* kept : scene.componentsOfType<SpriteRenderer>()) {
        auto* sr = static_cast<SpriteRenderer*>(kept);
        if (!sr->enabled || !quadMesh || !sr->alive() || !sr->gameObject()->activeInHierarchy())
            continue;
        MaterialRef mat = sr->sharedMaterial();
        Mat4 model =
            glm::scale(sr->transform().localToWorldMatrix(), Vec3(sr->size.x, sr->size.y, 1.0f));
        if (!frustum.mayShow(model, quadMesh->lo, quadMesh->hi)) continue;
        GLuint tex = sr->sprite ? textureFor(sr->sprite->texture) : 0;
        Vec3 c = sr->transform().position();
        blended.push_back({quadMesh, model, mat.get(), sr->color, true, tex, mat && mat->additive,
                           glm::dot(c - eye, fwd)});
    }
    auto sameBatch = [](const Item& a, const Item& b) {
        return a.mat == b.mat && a.tex == b.tex && a.gm == b.gm;
    };
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        if (a.mat != b.mat) return std::less<const Material*>()(a.mat, b.mat);
        if (a.tex != b.tex) return a.tex < b.tex;
        return std::less<const GpuMesh*>()(a.gm, b.gm);
    });
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    const BackdropPlan backdropPlan = planBackdrop(*cam, opaque, blended);
    // A copied backdrop leaves no pixel of a whole-window view as it was cleared: each gets the
    // picture or something opaque in front of it, so the colour clear would only be painted over.
    const bool wholeWindow = vx == 0 && vy == 0 && vw == width && vh == height;
    glClear(backdropPlan.copy && wholeWindow ? GL_DEPTH_BUFFER_BIT
                                             : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    instances.clear();
    instances.reserve(opaque.size() + blended.size() + backdropPlan.layers.size());
    for (const Item& it : opaque)
        instances.push_back(instanceOf(it.model));
    for (const Item& it : blended)
        instances.push_back(instanceOf(it.model));
    for (const Item& it : backdropPlan.layers)
        instances.push_back(instanceOf(it.model));
    const size_t backdropAt = opaque.size() + blended.size();
    streamInto(instanceVbo, instanceCapacity, instances.data(),
               instances.size() * sizeof(InstanceData));
    if (backdropPlan.compose) composeBackdrop(backdropPlan, backdropAt);

    // Batches nearest first: a software rasteriser then skips most hidden pixels by depth.
    struct Batch {
        size_t first, count;
        float nearest;
    };
    std::vector<Batch> batches;
    for (size_t i = 0; i < opaque.size();) {
        size_t j = i + 1;
        float nearest = opaque[i].depth;
        while (j < opaque.size() && sameBatch(opaque[i], opaque[j]))
            nearest = std::min(nearest, opaque[j++].depth);
        batches.push_back({i, j - i, nearest});
        i = j;
    }
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    glDisable(GL_BLEND);
    bool culling = false;
    for (const Batch& b : batches) {
        const Item& it = opaque[b.first];
        // Only opaque: through a see-through closed surface its far side shows.
        if (it.gm->closed != culling) {
            culling = it.gm->closed;
            if (culling) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        if (!culling || it.gm->underside == 0) {
            drawMesh(*it.gm, b.first, b.count, it.mat, it.tint, it.unlit, it.tex);
            continue;
        }
        // In runs of instances alike in being seen from above, in the batch's order.
        // Each instance is tested once; a run is drawn when the next one differs or the batch ends.
        const size_t end = b.first + b.count;
        size_t run = b.first;
        bool runAbove = seenFromAbove(*it.gm, opaque[run].model);
        for (size_t i = run + 1; i <= end; ++i) {
            const bool above = i < end && seenFromAbove(*it.gm, opaque[i].model);
            if (i < end && above == runAbove) continue;
            drawMesh(*it.gm, run, i - run, it.mat, it.tint, it.unlit, it.tex,
                     runAbove ? it.gm->count - it.gm->underside : -1);
            run = i;
            runAbove = above;
        }
    }
    glDisable(GL_CULL_FACE);
    // Last of the opaque, as the ground is (the farthest): nearer pixels keep what they have.
    if (backdropPlan.copy) drawBackdropCopy(*backdropPlan.layers.front().gm, backdropAt);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (size_t i = 0; i < blended.size(); ++i) {
        const Item& it = blended[i];
        if (it.additive) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        drawMesh(*it.gm, opaque.size() + i, 1, it.mat, it.tint, it.unlit, it.tex);
    }
    drawParticles(scene);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

namespace {

// The nearest and farthest depths along `fwd` from `eye` of the world box of an item's mesh.
std::pair<float, float> depthRange(const DrawItem& it, const Vec3& eye, const Vec3& fwd) {
    const Vec3 c = Vec3(it.model * Vec4((it.gm->lo + it.gm->hi) * 0.5f, 1.0f));
    const Vec3 e = (it.gm->hi - it.gm->lo) * 0.5f;
    const float reach = std::abs(glm::dot(Vec3(it.model[0]), fwd)) * e.x +
                        std::abs(glm::dot(Vec3(it.model[1]), fwd)) * e.y +
                        std::abs(glm::dot(Vec3(it.model[2]), fwd)) * e.z;
    const float d = glm::dot(c - eye, fwd);
    return {d - reach, d + reach};
}

}  // namespace

BackdropPlan GlRenderer::Impl::planBackdrop(const Camera& cam, std::vector<DrawItem>& opaque,
                                            std::vector<DrawItem>& blended) {
    BackdropPlan plan;
    BackdropPicture& pic = backdrop;
    // The picture stands for exactly one opaque layer with blended ones over it.
    size_t ground = opaque.size();
    for (size_t i = 0; i < opaque.size(); ++i) {
        if (!opaque[i].backdrop) continue;
        if (ground != opaque.size()) return plan;
        ground = i;
    }
    if (ground == opaque.size()) return plan;
    // The blended layers must lead the blended list, back to front, so that they still go before
    // everything else blended.
    size_t layers = 0;
    while (layers < blended.size() && blended[layers].backdrop)
        ++layers;
    for (size_t i = layers; i < blended.size(); ++i) {
        if (blended[i].backdrop) return plan;
    }

    const Vec3 fwd = cam.transform().rotation() * Vec3(0, 0, 1);
    BackdropKey key;
    key.layers.reserve(1 + layers);
    float nearest = std::numeric_limits<float>::infinity();
    auto add = [&](const DrawItem& it) {
        // A lit layer would change with the light and the eye.
        if (!it.mat || !it.mat->unlit) return false;
        const MeshRenderer& r = *it.backdrop;
        const auto* filter = r.gameObject()->getComponent<MeshFilter>();
        const MaterialRef material = r.sharedMaterial();
        if (!filter || !filter->sharedMesh || material.get() != it.mat) return false;
        BackdropLayer l;
        l.mesh = filter->sharedMesh;
        l.meshVersion = l.mesh->version;
        l.material = material;
        l.color = material->color();
        l.texture = material->texture();
        l.textureVersion = l.texture ? l.texture->version : 0;
        l.additive = it.additive;
        l.pose = view * it.model;
        key.layers.push_back(std::move(l));
        nearest = std::min(nearest, depthRange(it, eye, fwd).first);
        return true;
    };
    if (!add(opaque[ground])) return plan;
    for (size_t i = 0; i < layers; ++i) {
        if (!add(blended[i])) return plan;
    }
    // Nothing opaque may reach in among the layers: the picture goes behind all of it. The margin
    // is far above the rounding of these bounds.
    const float limit = nearest - 1e-3f * std::abs(nearest);
    for (size_t i = 0; i < opaque.size(); ++i) {
        if (i != ground && depthRange(opaque[i], eye, fwd).second >= limit) return plan;
    }
    key.proj = proj;
    key.rect = cam.rect;  // with the drawable's size, the viewport
    key.width = width;
    key.height = height;
    key.clear = cam.backgroundColor;

    // The layers leave the lists, to be drawn here instead.
    auto take = [&] {
        plan.layers.push_back(opaque[ground]);
        plan.layers.insert(plan.layers.end(), blended.begin(),
                           blended.begin() + static_cast<std::ptrdiff_t>(layers));
        opaque.erase(opaque.begin() + static_cast<std::ptrdiff_t>(ground));
        blended.erase(blended.begin(), blended.begin() + static_cast<std::ptrdiff_t>(layers));
    };
    if (pic.state == BackdropPicture::State::None || !(key == pic.key)) {
        // While a layer moves in the view the key changes every frame: compose once it holds
        // still.
        const bool still = key == pic.last;
        pic.last = std::move(key);
        if (!still) return plan;
        pic.key = pic.last;
        take();
        plan.compose = true;
        return plan;
    }
    if (pic.state == BackdropPicture::State::Checking) {
        GLuint answered = 0;
        glGetQueryObjectuiv(pic.coverage, GL_QUERY_RESULT_AVAILABLE, &answered);
        if (!answered) return plan;
        GLuint uncovered = 1;
        glGetQueryObjectuiv(pic.coverage, GL_QUERY_RESULT, &uncovered);
        pic.state = uncovered ? BackdropPicture::State::Unfit : BackdropPicture::State::Ready;
    }
    if (pic.state != BackdropPicture::State::Ready) return plan;
    take();
    plan.copy = true;
    return plan;
}

void GlRenderer::Impl::composeBackdrop(const BackdropPlan& plan, size_t instance) {
    BackdropPicture& pic = backdrop;
    if (!pic.texture) {
        glGenTextures(1, &pic.texture);
        glGenQueries(1, &pic.coverage);
        // A copy from the screen may not add a channel the screen lacks.
#if defined(__EMSCRIPTEN__) || defined(RINGFALL_GLES3)
        const GLenum screen = GL_BACK;
#else
        const GLenum screen = glIsDesktop() ? GL_BACK_LEFT : GL_BACK;
#endif
        GLint alphaBits = 0;
        glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, screen,
                                              GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
        pic.alpha = alphaBits > 0;
    }
    if (pic.width != width || pic.height != height) {
        glBindTexture(GL_TEXTURE_2D, pic.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, pic.alpha ? GL_RGBA8 : GL_RGB8, width, height, 0,
                     pic.alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        pic.width = width;
        pic.height = height;
    }
    // Onto the screen itself, not an offscreen target: a driver may rasterise the two with
    // different rounding (Mesa turns the screen upside down), and the picture must be the very
    // pixels the layers give there. First rather than last: nothing opaque lies in among them,
    // so the world covers them as it would have.
    const DrawItem& ground = plan.layers.front();
    glDisable(GL_BLEND);
    if (ground.gm->closed) glEnable(GL_CULL_FACE);
    drawMesh(*ground.gm, instance, 1, ground.mat, ground.tint, ground.unlit, ground.tex);
    glDisable(GL_CULL_FACE);

    // A quad on the far plane passes only where the ground left the cleared depth: the picture
    // is shown through the ground's mesh, so any such pixel would lose the layers above it.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    use(blit);
    glUniformMatrix4fv(blit["uViewProj"], 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
    for (GLuint col = 0; col < 4; ++col) {
        glVertexAttrib4f(kInstanceAttrib + col, col == 0 ? 1.0f : 0.0f, col == 1 ? 1.0f : 0.0f,
                         col == 2 ? 1.0f : 0.0f, col == 3 ? 1.0f : 0.0f);
    }
    glBindVertexArray(farVao);
    glBeginQuery(GL_ANY_SAMPLES_PASSED, pic.coverage);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    glBindVertexArray(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    glEnable(GL_BLEND);
    for (size_t i = 1; i < plan.layers.size(); ++i) {
        const DrawItem& it = plan.layers[i];
        glBlendFunc(GL_SRC_ALPHA, it.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        drawMesh(*it.gm, instance + i, 1, it.mat, it.tint, it.unlit, it.tex);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, pic.texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    pic.state = BackdropPicture::State::Checking;
}

void GlRenderer::Impl::drawBackdropCopy(const GpuMesh& ground, size_t instance) {
    use(blit);
    glUniformMatrix4fv(blit["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(blit["uPicture"], 0);
    glBindTexture(GL_TEXTURE_2D, backdrop.texture);
    if (ground.closed) glEnable(GL_CULL_FACE);
    pointModelsAt(ground, instance);
    glDrawElementsInstanced(GL_TRIANGLES, ground.count, GL_UNSIGNED_INT, offsetOf(0), 1);
    glDisable(GL_CULL_FACE);
    ++drawCalls;
}

void GlRenderer::Impl::releaseBackdrop() {
    glDeleteTextures(1, &backdrop.texture);
    glDeleteQueries(1, &backdrop.coverage);
    backdrop = BackdropPicture{};
}

void GlRenderer::Impl::drawParticles(Scene& scene) {
    float dt = lastParticleTime < 0 ? 0.0f : static_cast<float>(Time::time - lastParticleTime);
    lastParticleTime = Time::time;
    particles.update(scene, dt);
    if (particles.particleCount() == 0) return;
    use(flat);
    setColor(flat["uColor"], Color::white());
    glUniform2f(flat["uFlip"], 0.0f, -1.0f);
    // The identity model matrix, as the constant value of the instance attributes.
    for (GLuint col = 0; col < 4; ++col) {
        glVertexAttrib4f(kInstanceAttrib + col, col == 0 ? 1.0f : 0.0f, col == 1 ? 1.0f : 0.0f,
                         col == 2 ? 1.0f : 0.0f, col == 3 ? 1.0f : 0.0f);
    }
    // Systems in a row that share a picture and a blend mode go out as one call: their quads
    // keep their order inside it, so the pixels are the same as system by system. All of the
    // frame's quads go up in one upload.
    std::vector<float>& v = particleVertices;
    particleFloats = 0;
    particleRuns.clear();
    constexpr size_t kFloats = 9;  // per vertex: position 3, uv 2, colour 4
    for (const auto& [system, state] : particles.systems()) {
        const ParticleSystem* ps = state.system.get();
        if (!ps || state.particles.empty()) continue;
        const ParticleEmission& e = ps->emission;
        const Material* mat = ps->material.get();
        Color tint = mat ? mat->color() : Color::white();
        GLuint tex = mat ? textureFor(mat->texture()) : 0;
        if (!tex) tex = softDot;
        const bool additive = mat && mat->additive;
        const auto first = static_cast<GLint>(particleFloats / kFloats);
        if (particleRuns.empty() || particleRuns.back().tex != tex ||
            particleRuns.back().additive != additive) {
            particleRuns.push_back({tex, additive, first, 0});
        }
        const size_t at = particleFloats;
        particleFloats += state.particles.size() * 6 * kFloats;
        // Grown, never shrunk: a resize that shrinks and grows again zeroes the room each frame.
        if (v.size() < particleFloats) v.resize(particleFloats);
        particleRuns.back().count += static_cast<GLsizei>(state.particles.size() * 6);
        float* out = v.data() + at;
        for (const Particle& p : state.particles) {
            Color c = ParticleSimulator::colorOf(e, p);
            c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
            float h = ParticleSimulator::sizeOf(e, p) * 0.5f;
            Vec3 rx = camRight * h, uy = camUp * h;
            Vec3 q[4] = {p.position - rx - uy, p.position + rx - uy, p.position + rx + uy,
                         p.position - rx + uy};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                const float vertex[kFloats] = {q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1],
                                               c.r,    c.g,    c.b,    c.a};
                std::memcpy(out, vertex, sizeof vertex);
                out += kFloats;
            }
        }
    }
    glBindVertexArray(particleVao);
    streamInto(particleVbo, particleCapacity, v.data(), particleFloats * sizeof(float));
    for (const ParticleRun& run : particleRuns) {
        if (run.additive) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindTexture(GL_TEXTURE_2D, run.tex);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++drawCalls;
    }
    glBindVertexArray(0);
}

void GlRenderer::Impl::drawQuad(const Rect& px, const Color& color, GLuint tex, float radius,
                                int fill, float amount) {
    // A quad without a picture never samples, so it joins whatever run is open.
    if (uiRuns.empty() || (tex && uiRuns.back().tex != tex && uiRuns.back().tex != blank)) {
        uiRuns.push_back({tex ? tex : blank, static_cast<GLint>(uiVertices.size() / kUiFloats), 0});
    } else if (tex) {
        uiRuns.back().tex = tex;
    }
    const float r = std::min(radius, 0.5f * std::min(px.width, px.height));
    const float textured = tex ? 1.0f : 0.0f;
    // The two triangles a four-corner strip makes, corners in the order the strip had them.
    static constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    for (const auto& c : kCorners) {
        uiVertices.insert(uiVertices.end(),
                          {c[0], c[1], px.x, px.y, px.width, px.height, color.r, color.g, color.b,
                           color.a, r, amount, static_cast<float>(fill), textured});
    }
    uiRuns.back().count += 6;
}

void GlRenderer::Impl::flushQuads() {
    if (!uiRuns.empty()) {
        streamInto(uiVbo, uiCapacity, uiVertices.data(), uiVertices.size() * sizeof(float));
        for (const UiRun& run : uiRuns) {
            glBindTexture(GL_TEXTURE_2D, run.tex);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
            ++drawCalls;
        }
    }
    uiVertices.clear();
    uiRuns.clear();
}

void GlRenderer::Impl::drawImage(const Image& img, const Rect& px, float scale) {
    if (img.color.a <= 0.0f) return;
    GLuint tex = img.sprite ? textureFor(img.sprite->texture) : 0;
    int fill = 0;
    float amount = clamp01(img.fillAmount);
    if (img.type == ImageType::Filled) {
        if (amount <= 0.0f) return;
        fill = img.fillMethod == FillMethod::Horizontal ? 1
               : img.fillMethod == FillMethod::Vertical ? 2
                                                        : 3;
    }
    drawQuad(px, img.color, tex, img.cornerRadius * scale, fill, amount);
}

namespace {

int textPixels(const Text& txt, const CanvasPlacement& place) {
    return std::max(1,
                    static_cast<int>(std::lround(static_cast<float>(txt.fontSize) * place.scale)));
}

}  // namespace

void GlRenderer::Impl::drawText(FrameText& t) {
    const int h = t.call.req.alignment, vert = t.call.vert;
    const std::string& key = t.call.key;
    if (!t.texture) {
        auto it = texts.find(key);
        if (it == texts.end()) {
            TextBitmap bm;
            if (!prep.take(key, bm)) bm = rasterizer->render(t.call.req);
            TextTexture tt;
            if (bm.width > 0 && bm.height > 0) {
                tt.id = uploadRgba(bm.width, bm.height, bm.rgba.data(), false, false);
                tt.width = bm.width;
                tt.height = bm.height;
            }
            it = texts.emplace(key, tt).first;
        }
        t.texture = &it->second;
    }
    TextTexture& tt = *t.texture;
    tt.lastUsed = frames;
    if (!tt.id) return;
    const Rect& px = t.px;
    float w = static_cast<float>(tt.width), hh = static_cast<float>(tt.height);
    float x = h == 0 ? px.x : h == 2 ? px.x + px.width - w : px.x + (px.width - w) * 0.5f;
    float y = vert == 0 ? px.y + px.height - hh : vert == 2 ? px.y : px.y + (px.height - hh) * 0.5f;
    Color tint = t.call.tagged ? Color(1, 1, 1, 1) : t.color;
    drawQuad({std::round(x), std::round(y), w, hh}, tint, tt.id, 0.0f, 0, 1.0f);
}

void GlRenderer::Impl::collectTexts(const std::vector<CanvasLayer>& layers) {
    std::vector<FrameText>& last = lastFrameTexts;
    last.swap(frameTexts);
    frameTexts.clear();
    if (!rasterizer || !rasterizer->ready()) return;
    // Most texts are the ones of the frame before, in the same order and unchanged: their key
    // and request are taken over rather than formatted again.
    auto add = [&](const Graphic* g, const std::string& text, const std::string& family,
                   int pixelSize, bool bold, bool outline, bool rich, bool wrap, TextAnchor anchor,
                   const Color& color, const Rect& px) {
        const size_t i = frameTexts.size();
        const int a = static_cast<int>(anchor);
        const int wrapWidth = wrap ? std::max(1, static_cast<int>(px.width)) : 0;
        TextCall call;
        if (i < last.size() && last[i].graphic == g) {
            const TextCall& was = last[i].call;
            const TextRequest& r = was.req;
            if (r.text == text && r.family == family && r.pixelSize == pixelSize &&
                r.bold == bold && r.outline == outline && r.richText == rich &&
                r.wrapWidth == wrapWidth && r.alignment == a % 3 && was.vert == a / 3 &&
                (!was.tagged || r.baseColor == color)) {
                call = std::move(last[i].call);
            }
        }
        if (call.key.empty())
            call = textCall(text, family, pixelSize, bold, outline, rich, wrap, anchor, color, px);
        auto it = texts.find(call.key);
        frameTexts.push_back(
            {g, std::move(call), px, color, it == texts.end() ? nullptr : &it->second});
    };
    for (const CanvasLayer& layer : layers) {
        CanvasPlacement place = placeCanvas(*layer.canvas, width, height);
        for (Graphic* g : layer.graphics) {
            auto* txt = exactly<Text>(g);
            if (!txt || txt->text.empty() || txt->color.a <= 0.0f) continue;
            auto* rt = g->gameObject()->getComponent<RectTransform>();
            if (!rt) continue;
            add(g, txt->text, txt->font, textPixels(*txt, place), txt->bold, txt->outline,
                txt->richText, txt->wrap, txt->alignment, txt->color,
                place.toScreenFromBottom(rt->rect()));
        }
    }
    for (const GuiLabel& l : ImmediateGui::labels()) {
        if (l.text.empty() || l.color.a <= 0.0f) continue;
        const Rect px{l.rect.x, static_cast<float>(height) - l.rect.y - l.rect.height, l.rect.width,
                      l.rect.height};
        add(nullptr, l.text, "Sans", std::max(1, l.fontSize), false, true, true, l.rect.width > 0,
            TextAnchor::UpperLeft, l.color, px);
    }
}

std::vector<std::pair<std::string, TextRequest>> GlRenderer::Impl::missingTexts() {
    std::vector<std::pair<std::string, TextRequest>> out;
    std::unordered_set<std::string_view> seen;
    for (const FrameText& t : frameTexts) {
        if (t.texture || !seen.insert(t.call.key).second) continue;
        out.emplace_back(t.call.key, t.call.req);
    }
    return out;
}

// A software driver queues each frame handed to it with all of its commands and state (tens of
// kilobytes a draw), and takes dozens while its threads fall behind: over a hundred megabytes.
// The frame just handed over may queue behind the one before it, no further.
void GlRenderer::Impl::limitFramesInFlight() {
#ifndef __EMSCRIPTEN__  // a browser paces the frames itself, and its waits cannot block
    GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (lastFrameDone) {
        constexpr GLuint64 kOneSecond = 1000000000;
        glClientWaitSync(lastFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
        glDeleteSync(lastFrameDone);
    }
    lastFrameDone = done;
#endif
}

void GlRenderer::Impl::drawCanvases(const std::vector<CanvasLayer>& layers) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.id);
    glUniform1i(ui["uTex"], 0);
    glUniform2f(ui["uScreen"], static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(uiVao);
    size_t next = 0;  // the next of frameTexts to draw
    for (const CanvasLayer& layer : layers) {
        CanvasPlacement place = placeCanvas(*layer.canvas, width, height);
        for (Graphic* g : layer.graphics) {
            if (next < frameTexts.size() && frameTexts[next].graphic == g) {
                drawText(frameTexts[next++]);
            } else if (auto* img = exactly<Image>(g)) {
                auto* rt = g->gameObject()->getComponent<RectTransform>();
                if (rt) drawImage(*img, place.toScreenFromBottom(rt->rect()), place.scale);
            }
        }
    }
    for (; next < frameTexts.size(); ++next)
        drawText(frameTexts[next]);
    flushQuads();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

GlRenderer::GlRenderer(const std::filesystem::path& programFile) : impl_(std::make_unique<Impl>()) {
    impl_->ok = impl_->init(programFile);
    if (!impl_->ok) PlatformLog::error("gl: renderer could not start; frames will be blank");
}

GlRenderer::~GlRenderer() {
    if (impl_->ok) impl_->release();
}

bool GlRenderer::ok() const {
    return impl_->ok;
}
long GlRenderer::framesDrawn() const {
    return impl_->frames;
}
long GlRenderer::drawCallsLastFrame() const {
    return impl_->lastDrawCalls;
}
void GlRenderer::releaseUploadedPixels(bool release) {
    impl_->releasePixels = release;
}
const ParticleSimulator& GlRenderer::particles() const {
    return impl_->particles;
}

void GlRenderer::drawFrame(Scene& scene, int width, int height) {
    Impl& im = *impl_;
    im.width = std::max(1, width);
    im.height = std::max(1, height);
    im.drawCalls = 0;
    if (im.ok) {
        // What the canvases still need painted is painted on other threads while the world
        // draws, and so are their new texts: a dozen at the first frame, then a changed score
        // or counter now and then, each a millisecond or so of glyph work.
        const std::vector<CanvasLayer> layers = collectCanvasLayers(scene);
        im.prep.paintImages(layers);
        im.collectTexts(layers);
        if (im.rasterizer) {
            TextRasterizer* r = im.rasterizer.get();
            im.prep.rasterise(im.missingTexts(),
                              [r](const TextRequest& req) { return r->render(req); });
        }
        im.drawWorld(scene);
        im.prep.finish();
        im.drawCanvases(layers);
        if (im.frames % 60 == 0) im.sweep();
        // A drawable that is not shown (SDL's offscreen driver) swaps without flushing, and a
        // software driver then keeps every frame's commands: hand them over each frame.
        glFlush();
        im.limitFramesInFlight();
    }
    ImmediateGui::clear();
    im.lastDrawCalls = im.drawCalls;
    ++im.frames;
}

}  // namespace rf
