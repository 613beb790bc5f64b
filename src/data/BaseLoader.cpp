/*
 * Obtains bytes by one of three routes and hands them to the virtual loadData, whose result
 * becomes the result of the load. Each route sets _filename first, so messages can name the
 * source, and _filelength just before loadData, so an override can read both. A load that fails
 * before it has bytes therefore leaves the new name beside the old length.
 */
#include "data/BaseLoader.h"

#include <climits>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/Debug.h"
#include "platform/resources.h"

namespace fs = std::filesystem;

namespace rf {
namespace {

// A relative name that stays inside the folder it is joined to: no root, no "..".
bool staysInside(const std::string& name) {
    // The test is made on whole path parts: "a..b" passes, while "a/../b" is refused even though
    // it would resolve inside. An empty name passes, which an empty _basename relies on.
    fs::path p(name);
    if (p.has_root_name() || p.has_root_directory()) return false;
    for (const fs::path& part : p) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

bool BaseLoader::loadFileFromResources(const std::string& filename) {
    std::string resource = filename;
    // Only the last dot counts: "skin.csv" looks up "skin" and "a.b.csv" looks up "a.b".
    if (auto dot = filename.rfind('.'); dot != std::string::npos) {
        resource = filename.substr(0, dot);
        _filename = "assets/Resources/" + filename;
    } else {
        _filename = "assets/Resources/" + filename + ".asset";
    }
    return loadAssetImpl(Resources::loadText(resource));
}

bool BaseLoader::loadAssetImpl(const std::optional<std::string>& asset) {
    if (!asset) {
        Debug::LogWarning("[BaseLoader] load asset error: " + _filename);
        return false;
    }
    _filelength = static_cast<int64_t>(asset->size());
    return loadData(*asset);
}

bool BaseLoader::loadFile(const std::string& filename) {
    const std::string root = Resources::persistentDataPath().string();
    // The path is composed before the check so that a refusal can name it; nothing is opened until
    // the check passes.
    if (_basename.empty()) {
        _filename = root + "/" + filename;
    } else {
        _filename = root + "/" + _basename + "/" + filename;
    }
    // The name may come from outside the game's own code; never let it pick a file elsewhere.
    if (!staysInside(filename) || !staysInside(_basename)) {
        Debug::LogError("[BaseLoader] load file (" + _filename +
                        ") error : path leaves the data folder");
        return false;
    }
    return loadFileImpl(_filename);
}

bool BaseLoader::loadFileImpl(const std::string& path) {
    auto fail = [this](const std::string& description) {
        Debug::LogError("[BaseLoader] load file (" + _filename + ") error : " + description);
        return false;
    };
    try {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        // The type is tested before ec, because a missing file may set ec as well and should give
        // the same message everywhere.
        if (status.type() == fs::file_type::not_found) {
            return fail(std::make_error_code(std::errc::no_such_file_or_directory).message());
        }
        if (ec) return fail(ec.message());
        if (!fs::is_regular_file(status)) return fail("not a regular file");
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec) return fail(ec.message());
        if (size > static_cast<std::uintmax_t>(INT32_MAX)) {
            return fail("file too large (" + std::to_string(size) + " bytes)");
        }
        // An empty table file is a broken install, not an empty table.
        if (size == 0) return fail("file is empty");

        // Binary mode prevents newline translation, which could make the count read differ from
        // the size on disk.
        std::ifstream in(path, std::ios::binary);
        if (!in) return fail("cannot open the file for reading");
        std::string bytes(static_cast<size_t>(size), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        // The file can shrink after its size was taken; 60 bytes left of 100 fails here instead of
        // passing on a tail of zero bytes.
        if (in.gcount() != static_cast<std::streamsize>(size)) {
            return fail("read " + std::to_string(in.gcount()) + " of " + std::to_string(size) +
                        " bytes");
        }
        in.close();
        _filelength = static_cast<int64_t>(size);
        return loadData(bytes);
    } catch (const std::exception& e) {
        // This also catches what loadData throws, so a decoding exception becomes a logged false
        // here, while the other two routes let it reach the caller.
        return fail(e.what());
    }
}

bool BaseLoader::loadFileFromStreaming(const std::string& filename) {
    std::string name = filename;
    if (name.find('.') == std::string::npos) name += ".asset";
    _filename = "jar:file://" + Resources::dataPath() + "!/assets/" + name;
    Resources::FetchResult result = Resources::fetchCached(_filename, 0);
    if (!result.done || !result.error.empty()) return false;
    // A completed fetch of zero bytes still goes to loadData, unlike an empty file on disk, which
    // is refused.
    _filelength = static_cast<int64_t>(result.bytes.size());
    return loadData(result.bytes);
}

// Nothing is kept of the bytes, so without an override a load succeeds as soon as they are
// obtained.
bool BaseLoader::loadData(std::string_view /*bytes*/) {
    return true;
}

}  // namespace rf
