/*
 * Sends each log line through write(), which picks its destination under one lock. An installed
 * sink takes the line alone; otherwise the quiet and errors-only switches and the repeat count
 * decide whether it reaches the terminal and then the log file. The settings are function-local
 * statics made on first use, so a line can be logged while other globals are still being set up.
 * reportError() stands in front and prefers an installed reporter to the error log.
 */
#include "platform/log.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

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
bool& errorsOnly() {
    static bool e = false;
    return e;
}

// A null file means no file logging, and append() then does nothing. The size is tracked here so
// that each line can be checked against maxBytes without asking the file.
struct LogFile {
    std::filesystem::path path;
    size_t maxBytes = 0;
    std::FILE* file = nullptr;
    size_t size = 0;

    void close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    void open() {
        std::error_code ec;
        // Failure goes into ec instead of being thrown; if the folder is missing, fopen fails too
        // and lines reach only the terminal.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        file = std::fopen(path.c_str(), "ab");
        size = file ? static_cast<size_t>(std::ftell(file)) : 0;
    }
    void rotate() {
        close();
        std::error_code ec;
        // If the rename fails, open() goes on appending to the same file and the next line tries
        // again.
        std::filesystem::rename(path, path.string() + ".1", ec);
        open();
    }
    void append(LogLevel level, std::string_view text) {
        if (!file) return;
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&now, &tm);
        char stamp[32];
        const size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &tm);
        std::fwrite(stamp, 1, n, file);
        // Text that starts with a bracket, such as "[Ads] ...", carries its own tag and gets no
        // second one.
        if (level == LogLevel::Error && text.rfind('[', 0) != 0) std::fputs("[Error] ", file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fputc('\n', file);
        // Flushed per line so that the last lines before a crash are in the file.
        std::fflush(file);
        size += n + text.size() + 1;
        if (size > maxBytes) rotate();
    }
};
LogFile& logFile() {
    static LogFile f;
    return f;
}

// An error a frame step raises again every frame would fill the terminal and the log file: each
// error text is written twice at most, the second time saying that further copies are left out.
bool firstCopies(std::string_view text, bool& last) {
    static std::unordered_map<std::string, int> seen;
    // Bounds the memory when error texts keep varying; after the clear each text may be written
    // twice more.
    if (seen.size() > 512) seen.clear();
    const int n = ++seen[std::string(text)];
    last = n == 2;
    return n <= 2;
}

// Worker threads log too (sound, pictures, text): one line at a time. Recursive, since a sink
// may log again.
std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
}

void write(LogLevel level, std::string_view text) {
    std::lock_guard guard(lock());
    // A sink sees every line, repeats included, since the filters below are passed over.
    if (sink()) {
        sink()(level, text);
        return;
    }
    // Tested before the copies are counted, so an error dropped while quiet does not use up one of
    // its two.
    if (quiet()) return;
    if (level == LogLevel::Info && errorsOnly()) return;
    // Declared out here because text becomes a view into it and is read until the end of the
    // function.
    std::string repeated;
    if (level == LogLevel::Error) {
        bool last = false;
        if (!firstCopies(text, last)) return;
        if (last) {
            repeated.assign(text).append(" (repeated; further copies are left out)");
            text = repeated;
        }
    }
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
    logFile().append(level, text);
}
}  // namespace

void PlatformLog::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void PlatformLog::error(std::string_view text) {
    write(LogLevel::Error, text);
}
void PlatformLog::setSink(Sink s) {
    sink() = std::move(s);
}
void PlatformLog::setQuiet(bool q) {
    quiet() = q;
}
void PlatformLog::setErrorsOnly(bool e) {
    errorsOnly() = e;
}
void PlatformLog::setLogFile(const std::filesystem::path& path, size_t maxBytes) {
    LogFile& f = logFile();
    f.close();
    f.path = path;
    f.maxBytes = maxBytes;
    if (!path.empty()) f.open();
}

}  // namespace rf

namespace rf {
namespace {
std::function<void(const std::string&)>& reporter() {
    static std::function<void(const std::string&)> r;
    return r;
}
}  // namespace
// guarded() calls this from its catch block, so an exception thrown by the reporter would escape
// the hook's guard.
void reportError(std::string_view text) {
    if (reporter()) {
        reporter()(std::string(text));
    } else {
        PlatformLog::error(text);
    }
}
// An empty function restores the default.
void setErrorReporter(std::function<void(const std::string&)> r) {
    reporter() = std::move(r);
}
}  // namespace rf
