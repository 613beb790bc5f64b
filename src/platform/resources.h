// Packaged resources: text resources looked up by name (a file's name without its extension,
// anywhere under the assets folder), the persistent data folder, and the platform's cached fetch
// of an address inside the installed application package.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rf {

class Resources {
  public:
    // The text resource `name` as bytes, or nothing when no such resource is packaged.
    // In-memory overrides (tests, tools) take precedence over files.
    static std::optional<std::string> loadText(const std::string& name);

    // The assets folder in use: $RINGFALL_ASSETS, else the installed folder beside the program,
    // else the source tree's assets folder (development builds).
    static const std::filesystem::path& assetsDir();
    static void setAssetsDir(const std::filesystem::path& dir);

    // Overrides a resource with in-memory text, or hides it (nullopt) as if it were not packaged.
    static void overrideText(const std::string& name, std::optional<std::string> text);
    static void clearOverrides();
    // How many times loadText found a resource (tests check that tables are read once).
    static int loadCount(const std::string& name);

    // The folder where the game may keep files of its own: $RINGFALL_DATA, else
    // $XDG_DATA_HOME/ringfall, else ~/.local/share/ringfall. Created on first use.
    static const std::filesystem::path& persistentDataPath();
    static void setPersistentDataPath(const std::filesystem::path& dir);

    // The application's data path; "jar:file://" + dataPath() + "!/assets/<name>" addresses a file
    // of the installed assets folder.
    static std::string dataPath();

    struct FetchResult {
        bool done = false;  // the request has completed
        std::string error;  // empty on success
        std::string bytes;
    };
    // The platform's cached fetch. On the desktop every request for a package address completes
    // at once; any other address fails with an error text.
    static FetchResult fetchCached(const std::string& url, int version);
};

}  // namespace rf
