#include "framework/Debug.h"

#include "platform/log.h"
#include "platform/statics.h"

namespace rf {

std::deque<std::string> Debug::_logList;
RF_STATIC_RESET(Debug::resetStatics)

void Debug::resetStatics() { _logList.clear(); }

void Debug::Log(const std::string& text) {
    PlatformLog::info(text);
    LogOutput(text);
}

void Debug::LogWarning(const std::string& text) { LogOutput("[Warning] " + text); }

void Debug::LogError(const std::string& text) { LogOutput("[Error] " + text); }

void Debug::LogOutput(const std::string& text) {
    if (_logList.size() > kMaxLines - 1) _logList.pop_front();
    _logList.push_back(text);
    // The on-screen "LogUI" text is refreshed once the scene layer exists (see DebugScreen).
}

}  // namespace rf
