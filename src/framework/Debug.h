// The game's log. Plain lines go to the platform log, warnings and errors to its error stream;
// every line is also kept in a window of the last 11 lines shown by the on-screen log ("LogUI").
#pragma once

#include <deque>
#include <string>

namespace rf {

class Debug {
  public:
    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static void LogOutput(const std::string& text);
    // Developer detail a player has no use for (a desktop without a game service signing in):
    // kept in the on-screen list, written to the platform log only with RINGFALL_DEBUG set.
    static void LogDebug(const std::string& text);

    static const std::deque<std::string>& logList() { return _logList; }
    // Error lines since the process started (a run that logged one keeps its replay).
    static long errorCount() { return _errorCount; }
    static void resetStatics();

    static constexpr size_t kMaxLines = 11;

  private:
    static std::deque<std::string> _logList;  // oldest first, at most kMaxLines
    static long _errorCount;
};

}  // namespace rf
