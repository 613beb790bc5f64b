/*
 * Plays a recorded run back from its file, either in a window or headless with a check against the
 * recorded hashes, and turns the outcome into the program's exit code.
 */
#include "app/replay_command.h"

#include <cstdio>

#include "app/autoplay/Replay.h"
#include "app/window_app.h"
#include "platform/log.h"

namespace rf {

int replayCommand(const std::filesystem::path& file, bool headless, bool fullscreen) {
    std::string error;
    const std::optional<ReplayFile> replay = ReplayFile::read(file, &error);
    if (!replay) {
        std::fprintf(stderr, "ringfall: %s\n", error.c_str());
        return 2;
    }
    if (!headless) return runWindowReplay(*replay, fullscreen);
    std::printf("replay %s: seed %llu, %ld frames%s\n", file.c_str(),
                static_cast<unsigned long long>(replay->seed), replay->lastFrame(),
                replay->frames < 0 ? " (the run did not end cleanly)" : "");
    // Keeps log output from mixing with the lines the callback prints. It is switched back before
    // the verdict, on the matching and the differing path alike.
    PlatformLog::setQuiet(true);
    const ReplayCheck check =
        replayHeadless(*replay, [](const std::string& line) { std::puts(line.c_str()); });
    PlatformLog::setQuiet(false);
    if (!check.matches()) {
        std::printf("replay differs: %s\n", check.mismatch.c_str());
        return 1;
    }
    std::printf("replay matches the recording: %zu seconds checked\n", replay->hashes.size());
    return 0;
}

}  // namespace rf
