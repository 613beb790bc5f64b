// The platform log: where the game's log lines finally go (standard output and standard error on
// the desktop). Tests install a sink to read what was written.
#pragma once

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
    // When quiet, the default sink writes nothing (the headless bot and benchmarks use it).
    static void setQuiet(bool quiet);
};

}  // namespace rf

namespace rf {
// Reports a failure that abandoned an operation (an exception out of a hook or a routine). The
// game installs its own log here; the default writes to the platform error log.
void reportError(std::string_view text);
void setErrorReporter(std::function<void(const std::string&)> reporter);
}  // namespace rf
