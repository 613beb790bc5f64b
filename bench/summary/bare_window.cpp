// The yardstick of start-up and memory: the same SDL window with the same GL context the game
// opens, swapped once, and nothing else. What it costs is the platform's and the driver's, which
// the game cannot remove. Prints one line once the swap is done, then waits for stdin to close.
//
// With --draw FILE it first draws one lit, textured quad with a program of its own, as a
// reference only: a software driver's first draw brings in its code generator, which the swap
// alone never touches, and that share of the game's memory is the driver's too. The program is
// kept in FILE between runs, as the game keeps its programs, so that from the second run on the
// GLSL compiler stays out of it as it does out of the game's.
#include <epoxy/gl.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/window_sdl.h"

namespace {

constexpr const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProj;
out vec2 vUv;
out vec3 vNormal;
void main() {
    vUv = aUv;
    vNormal = normalize(mat3(uViewProj) * vec3(0.0, 0.0, -1.0));
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec3 vNormal;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
    float lit = 0.4 + 0.6 * max(dot(normalize(vNormal), uLightDir), 0.0);
    fragColor = texture(uTex, vUv) * uColor * vec4(vec3(lit), 1.0);
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

bool linked(GLuint program) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

// The program from `file` when it holds one this driver takes, else compiled and written there.
GLuint loadProgram(const std::string& file) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats > 0) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> data((std::istreambuf_iterator<char>(in)), {});
        GLenum format = 0;
        if (data.size() > sizeof format) {
            std::memcpy(&format, data.data(), sizeof format);
            const GLuint program = glCreateProgram();
            glProgramBinary(program, format, data.data() + sizeof format,
                            static_cast<GLsizei>(data.size() - sizeof format));
            if (linked(program)) return program;
            glDeleteProgram(program);
        }
    }
    const GLuint vs = compile(GL_VERTEX_SHADER, kVs), fs = compile(GL_FRAGMENT_SHADER, kFs);
    const GLuint program = glCreateProgram();
    if (formats > 0) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!linked(program)) return 0;
    GLint bytes = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &bytes);
    if (formats > 0 && bytes > 0) {
        std::vector<char> blob(static_cast<size_t>(bytes));
        GLenum format = 0;
        GLsizei got = 0;
        glGetProgramBinary(program, bytes, &got, &format, blob.data());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&format), sizeof format);
        out.write(blob.data(), got);
    }
    return program;
}

// One quad over most of the view, depth-tested and blended like the game's pictures; false when
// the program did not link.
bool drawOnce(const std::string& programFile) {
    const GLuint program = loadProgram(programFile);
    if (!program) return false;

    std::array<unsigned char, 64 * 64 * 4> pixels{};
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 37) & 0xff);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    const float quad[] = {-0.8f, -0.8f, 0.5f, 0, 0, 0.8f,  -0.8f, 0.5f, 1, 0,
                          0.8f,  0.8f,  0.5f, 1, 1, -0.8f, 0.8f,  0.5f, 0, 1};
    const unsigned short order[] = {0, 1, 2, 0, 2, 3};
    GLuint vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, identity);
    glUniform4f(glGetUniformLocation(program, "uColor"), 0.9f, 0.8f, 0.7f, 0.9f);
    glUniform3f(glGetUniformLocation(program, "uLightDir"), 0.0f, 0.6f, -0.8f);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    glFinish();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool draw = argc > 2 && std::strcmp(argv[1], "--draw") == 0;
    rf::PlatformLog::setQuiet(true);
    rf::WindowConfig config;
    auto window = rf::Window::open(config);
    if (!window) return 1;
    if (draw && !drawOnce(argv[2])) return 1;
    window->swap();
    std::puts("swapped");
    std::fflush(stdout);
    // Held open until stdin closes, so whoever measures it can read its memory first.
    while (std::getchar() != EOF) {
    }
    return 0;
}
