// Opening a profile file of any bytes: the store opens (healing, moving aside or playing
// read-only as it must), answers reads, takes a change and reopens, and never crashes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"

namespace fs = std::filesystem;

namespace {
fs::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rf::PlatformLog::setQuiet(true);
    folder = fs::temp_directory_path() / ("ringfall-fuzz-profile-" + std::to_string(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const fs::path file = folder / "profile.sqlite";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto p = rf::Prefs::openFile(file);
        for (const char* key :
             {"currentLevel", "currentSpirit", "strSkin", "strMaterial", "lastTime"}) {
            (void)p->getInt(key, 0);
            (void)p->getString(key, "");
            (void)p->getFloat(key, 0.0f);
        }
        p->setInt("currentLevel", p->getInt("currentLevel", 0) + 1 > 0 ? 1 : 0);
        p->setString("strSkin", "10000000000000000000");
    }
    {
        // What the first open left behind is a store again.
        auto p = rf::Prefs::openFile(file);
        if (p->isPersistent() && p->getString("strSkin", "") != "10000000000000000000")
            __builtin_trap();
    }
    fs::remove_all(folder, ec);
    return 0;
}
