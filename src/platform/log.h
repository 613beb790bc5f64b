// The platform log: where the game's log lines finally go (standard output and standard error on
// the desktop, and the log file of the data folder once the game names one). Tests install a sink
// to read what was written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rf {

enum class LogLevel { Info, Error };

class PlatformLog {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view text);
    static void error(std::string_view text);

    // Replaces the destination of every line; an empty sink restores the default (stdout/stderr).
    static void setSink(Sink sink);
    // When quiet, the default sink writes nothing (benchmarks and tests that expect errors).
    static void setQuiet(bool quiet);
    // When on, plain lines are dropped but errors are still written (the headless bot: its
    // report is the output, but a damaged table must still be heard).
    static void setErrorsOnly(bool errorsOnly);
    // Also appends every line the default sink writes to `path`, with the time in front. The
    // file is bounded: past `maxBytes` it moves to `path`.1 (replacing the older one) and a new
    // file starts, so the two never hold more than twice that. An empty path stops it.
    static void setLogFile(const std::filesystem::path& path, size_t maxBytes = 256 * 1024);
};

}  // namespace rf

namespace rf {
// Reports a failure that abandoned an operation (an exception out of a hook or a routine). The
// game installs its own log here; the default writes to the platform error log.
void reportError(std::string_view text);
void setErrorReporter(std::function<void(const std::string&)> reporter);
}  // namespace rf
