#include "platform/log.h"

#include <cstdio>

namespace rf {
namespace {
PlatformLog::Sink& sink() {
    static PlatformLog::Sink s;
    return s;
}
bool& quiet() {
    static bool q = false;
    return q;
}
void write(LogLevel level, std::string_view text) {
    if (sink()) {
        sink()(level, text);
        return;
    }
    if (quiet()) return;
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
}  // namespace

void PlatformLog::info(std::string_view text) { write(LogLevel::Info, text); }
void PlatformLog::error(std::string_view text) { write(LogLevel::Error, text); }
void PlatformLog::setSink(Sink s) { sink() = std::move(s); }
void PlatformLog::setQuiet(bool q) { quiet() = q; }

}  // namespace rf

namespace rf {
namespace {
std::function<void(const std::string&)>& reporter() {
    static std::function<void(const std::string&)> r;
    return r;
}
}  // namespace
void reportError(std::string_view text) {
    if (reporter()) {
        reporter()(std::string(text));
    } else {
        PlatformLog::error(text);
    }
}
void setErrorReporter(std::function<void(const std::string&)> r) { reporter() = std::move(r); }
}  // namespace rf
