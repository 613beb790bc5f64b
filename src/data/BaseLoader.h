// The first link of the data-file chain: obtaining the bytes of a data file, from a packaged text
// resource, from a file in the persistent data folder, or from the assets folder inside the
// installed package. What the bytes mean is up to the subclass (loadData).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rf {

class BaseLoader {
  public:
    BaseLoader() = default;
    BaseLoader(const BaseLoader&) = default;
    BaseLoader& operator=(const BaseLoader&) = default;

    // How every game table is loaded. "name.ext" looks up the resource "name"; a name without
    // a '.' is the resource name itself. A missing resource is a logged warning and false.
    bool loadFileFromResources(const std::string& filename);
    // A file of the persistent data folder (or of its sub-folder _basename). Names that would
    // reach outside that folder (absolute paths, ".." parts) are refused with the usual error.
    bool loadFile(const std::string& filename);
    // A file of the assets folder inside the installed package; succeeds only when the platform
    // fetch has already completed without error. Fails silently otherwise.
    bool loadFileFromStreaming(const std::string& filename);

    virtual bool loadFileImpl(const std::string& path);
    // `asset` is the resource's bytes, or nothing when it is not packaged.
    virtual bool loadAssetImpl(const std::optional<std::string>& asset);
    // Accepts any data; subclasses decode it.
    virtual bool loadData(std::string_view bytes);

    virtual ~BaseLoader() = default;

    const std::string& basename() const { return _basename; }
    int64_t filelength() const { return _filelength; }
    const std::string& filename() const { return _filename; }

  protected:
    std::string _basename;    // sub-folder of the persistent data folder; empty in game loaders
    int64_t _filelength = 0;  // byte length of the data last obtained
    std::string _filename;    // full or resource path of the last load; used only in messages
};

}  // namespace rf
