// The linked GL programs a driver hands back as binaries, kept in one file so that a later start
// loads them instead of compiling GLSL. Under Mesa the GLSL compiler starts up on first use, and
// that alone is the longest step of the renderer's start. The file is only a cache: anything
// wrong with it (missing, cut short, damaged, written for other shaders or another driver) reads
// as no programs, and the caller compiles them and writes the file again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace rf {

struct ProgramBinary {
    uint32_t format = 0;  // the driver's binary format, as glGetProgramBinary gave it
    std::vector<uint8_t> bytes;
};

class ProgramCache {
  public:
    // What a file's binaries are valid for: the driver's name and version strings and the
    // shader sources, in a fixed order. A file saved under another key is not used.
    static uint64_t keyOf(std::initializer_list<std::string_view> parts);
    // The `count` binaries saved under `key`, in the order saved; empty unless all are there.
    static std::vector<ProgramBinary> load(const std::filesystem::path& file, uint64_t key,
                                           size_t count);
    // Replaces the file through a temporary name, so a reader never meets half of one. Not
    // synced to the disk: a file lost in a crash is compiled again. False when it was not
    // written.
    static bool save(const std::filesystem::path& file, uint64_t key,
                     const std::vector<ProgramBinary>& programs);
};

}  // namespace rf
