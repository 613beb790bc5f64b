// A replay: everything a run reads from outside the game, so that playing it back gives the same
// frames. The seed, the build's version, the screen size, the local clock at the start, the
// profile values at the start, and in frame order every change of the pointer, of the real time
// of a step, of the clock and of the screen; with the state hashes the run had every second.
//
// The file is text, one record a line, written as the run goes (a crash leaves all but the
// unflushed tail), and ends with "end <frames>" when the run ended cleanly:
//
//   ringfall-replay 1
//   version 0.1.0
//   seed 7
//   screen 1080 1920
//   clock 639173646000000000
//   note made by: --autoplay --levels 2            (any number; what the file is for)
//   pref i currentLevel 3                           (i, f or s; keys and texts %-escaped)
//   events
//   p 41 1 540 1344 1                               (frame, down, x, y, touches)
//   r 900 0.25                                      (frame, real seconds of that step)
//   c 900 639173646150000000                        (frame, clock from that step on)
//   s 1200 720 1280                                 (frame, screen size from that step on)
//   h 1 9f3a0c2b11d4e5f6                            (second of play, state hash)
//   end 3600
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/prefs.h"

namespace rf {

struct ReplayEvent {
    enum class Kind { Pointer, RealTime, Clock, Screen } kind = Kind::Pointer;
    long frame = 0;
    PointerSample pointer;      // Pointer
    double realSeconds = 0;     // RealTime
    int64_t clockTicks = 0;     // Clock
    int width = 0, height = 0;  // Screen
};

struct ReplayHash {
    long second = 0;
    uint64_t hash = 0;
};

struct ReplayFile {
    static constexpr int kFormat = 1;
    std::string version;
    uint64_t seed = 0;
    int screenWidth = 0, screenHeight = 0;
    int64_t clockTicks = 0;
    std::vector<std::string> notes;
    std::vector<Prefs::Entry> prefs;
    std::vector<ReplayEvent> events;  // frame order
    std::vector<ReplayHash> hashes;   // second order
    long frames = -1;                 // -1: the run did not end cleanly (a crash)

    // The frame after the last thing recorded: where a replay of a crashed run stops.
    long lastFrame() const;

    // Nothing (and `error` says why, with the line number) when the file is missing or damaged.
    static std::optional<ReplayFile> read(const std::filesystem::path& path, std::string* error);
    // Writes the whole file at once; false when it cannot be written.
    bool write(const std::filesystem::path& path) const;
};

// Writes a replay as the run goes: the header at open, each record flushed as it is added, so a
// crash leaves the file behind with everything up to the last step.
class ReplayWriter {
  public:
    // Opens `path` (its folder is created) and writes `header`'s version to prefs; false from
    // ok() when the file cannot be written (the run goes on unrecorded).
    ReplayWriter(const std::filesystem::path& path, const ReplayFile& header);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    bool ok() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    void add(const ReplayEvent& e);
    void add(const ReplayHash& h);
    // Writes "end <frames>" and closes; nothing more may be added.
    void finish(long frames);

  private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

}  // namespace rf
