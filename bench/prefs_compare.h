// What the preference benchmarks share: a scratch folder, a profile-shaped set of keys, and the
// plain way of keeping preferences to compare with (rewrite the whole file and fsync it on every
// change).
//
// Files go to a fresh folder under $RF_BENCH_DIR (default: the system temp folder); point it at
// the disk you care about, since fsync on tmpfs costs nothing.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace rf::bench {

namespace fs = std::filesystem;

class BenchDir {
  public:
    BenchDir() {
        const char* root = getenv("RF_BENCH_DIR");
        std::string tmpl =
            ((root ? fs::path(root) : fs::temp_directory_path()) / "rf-bench-prefs-XXXXXX")
                .string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed in " + tmpl);
        path_ = tmpl;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

// A 40-character packed list of 20 entries, as the profile writes them.
inline std::string packedList(int seed) {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        if (i) text += ",";
        text += std::to_string((seed + i * 7) % 10);
    }
    text[0] = '1';
    text.insert(1, 1, static_cast<char>('0' + seed % 10));
    return text;  // "1d,d,d,...": 2 + 19 * 2 = 40 characters
}

// About fifty keys, shaped like the profile: counters and flags, timers, clock texts and lists.
struct ProfileKey {
    std::string name;
    int kind;  // 0 int, 1 float, 2 string
};

inline const std::vector<ProfileKey>& profileKeys() {
    static const std::vector<ProfileKey> keys = [] {
        std::vector<ProfileKey> k;
        for (int i = 0; i < 32; ++i)
            k.push_back({"counter" + std::to_string(i), 0});
        for (int i = 0; i < 6; ++i)
            k.push_back({"timer" + std::to_string(i), 1});
        for (int i = 0; i < 8; ++i)
            k.push_back({"clock" + std::to_string(i), 2});
        for (int i = 0; i < 4; ++i)
            k.push_back({"strList" + std::to_string(i), 2});
        return k;
    }();
    return keys;
}

inline void fillProfile(Prefs& p) {
    for (const auto& key : profileKeys()) {
        if (key.kind == 0) p.setInt(key.name, 12345);
        if (key.kind == 1) p.setFloat(key.name, 123.25f);
        if (key.kind == 2) {
            p.setString(key.name,
                        key.name.rfind("strList", 0) == 0 ? packedList(3) : "2024#5#17#13#42");
        }
    }
}

// The comparison: all keys as "key=value" lines, the whole file rewritten and fsynced on every
// change, which is what a plain settings file needs to be as durable.
class RewriteFileStore {
  public:
    explicit RewriteFileStore(fs::path path) : path_(std::move(path)) {}

    void setInt(const std::string& key, int value) {
        values_[key] = std::to_string(value);
        rewrite();
    }
    void setString(const std::string& key, const std::string& value) {
        values_[key] = value;
        rewrite();
    }

  private:
    void rewrite() {
        text_.clear();
        for (const auto& [k, v] : values_)
            text_ += k + "=" + v + "\n";
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("cannot open " + path_.string());
        const bool ok =
            ::write(fd, text_.data(), text_.size()) == static_cast<ssize_t>(text_.size()) &&
            ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) throw std::runtime_error("cannot write " + path_.string());
    }

    fs::path path_;
    std::map<std::string, std::string> values_;
    std::string text_;
};

// The plain store filled with the profile's keys.
inline void fillPlainStore(RewriteFileStore& store) {
    for (const auto& key : profileKeys()) {
        store.setString(key.name, key.kind == 0   ? "12345"
                                  : key.kind == 1 ? "123.25"
                                                  : packedList(3));
    }
}

}  // namespace rf::bench
