#include "framework/Debug.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "platform/ui.h"

namespace rf {

std::deque<std::string> Debug::_logList;
long Debug::_errorCount = 0;
RF_STATIC_RESET(Debug::resetStatics)

void Debug::resetStatics() {
    _logList.clear();
    _errorCount = 0;
}

void Debug::Log(const std::string& text) {
    PlatformLog::info(text);
    LogOutput(text);
}

// Warnings and errors also reach the platform's error stream (standard error and the log file):
// a damaged table or profile must be heard outside the game's own window too.
void Debug::LogWarning(const std::string& text) {
    const std::string line = "[Warning] " + text;
    PlatformLog::error(line);
    LogOutput(line);
}

void Debug::LogError(const std::string& text) {
    ++_errorCount;
    const std::string line = "[Error] " + text;
    PlatformLog::error(line);
    LogOutput(line);
}

void Debug::LogOutput(const std::string& text) {
    if (_logList.size() > kMaxLines - 1) _logList.pop_front();
    _logList.push_back(text);

    // Before the first scene (start-up, tools) lines are only kept.
    Scene* scene = Scene::current();
    if (!scene) return;
    GameObject* logUi = scene->find("LogUI");
    Text* widget = logUi ? logUi->getComponent<Text>() : nullptr;
    if (!widget) return;
    std::string shown;
    for (const std::string& line : _logList) {
        shown += line;
        shown += '\n';
    }
    widget->text = std::move(shown);
}

}  // namespace rf
