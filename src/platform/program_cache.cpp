/*
 * Packs program binaries into one byte buffer and writes it out, or reads such a file back and
 * checks it before unpacking. Both directions share one layout, so put and get calls must stay in
 * the same order and widths in save and load. One hash routine serves twice, for the caller's key
 * and for the checksum that closes the file. No state is kept between calls.
 */
#include "platform/program_cache.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace rf {

namespace {

// The file: magic, key, count, then per program its format, size and bytes, then a checksum
// of everything before it. Numbers in the machine's own byte order: the file never leaves it.
constexpr char kMagic[8] = {'R', 'F', 'P', 'R', 'O', 'G', '1', '\n'};
constexpr uint32_t kMostBytes = 16u << 20;  // far above any real program; guards the sizes read

// Passing an earlier result as h continues that hash over more bytes, which is how keyOf chains
// its parts; with n of 0 it returns h and never touches data.
uint64_t fnv1a(const uint8_t* data, size_t n, uint64_t h = 0xcbf29ce484222325ull) {
    for (size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

template <class T>
void put(std::vector<uint8_t>& out, T v) {
    const size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}

// Reads a T at `at`, moving `at` past it; false when the data ends first.
template <class T>
bool get(const std::vector<uint8_t>& in, size_t& at, T& v) {
    // Subtracting from the size, rather than adding to at, cannot overflow as long as at is within
    // the data.
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

}  // namespace

uint64_t ProgramCache::keyOf(std::initializer_list<std::string_view> parts) {
    uint64_t h = fnv1a(nullptr, 0);
    for (std::string_view p : parts) {
        // Each part's length goes in too, so ("ab", "c") and ("a", "bc") differ.
        const uint64_t n = p.size();
        h = fnv1a(reinterpret_cast<const uint8_t*>(&n), sizeof n, h);
        h = fnv1a(reinterpret_cast<const uint8_t*>(p.data()), p.size(), h);
    }
    return h;
}

std::vector<ProgramBinary> ProgramCache::load(const std::filesystem::path& file, uint64_t key,
                                              size_t count) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return {};
    const std::vector<uint8_t> in((std::istreambuf_iterator<char>(f)),
                                  std::istreambuf_iterator<char>());
    size_t at = 0;
    char magic[sizeof kMagic];
    uint64_t storedKey = 0, sum = 0;
    uint32_t n = 0;
    // At least 16 bytes, so the subtraction that gives body below cannot wrap.
    if (in.size() < sizeof magic + sizeof sum) return {};
    std::memcpy(magic, in.data(), sizeof magic);
    at += sizeof magic;
    if (std::memcmp(magic, kMagic, sizeof magic) != 0) return {};
    const size_t body = in.size() - sizeof sum;
    std::memcpy(&sum, in.data() + body, sizeof sum);
    if (sum != fnv1a(in.data(), body)) return {};
    if (!get(in, at, storedKey) || storedKey != key) return {};
    // Checked before out is sized, so the allocation follows the caller's count and not a number
    // from the file.
    if (!get(in, at, n) || n != count) return {};
    std::vector<ProgramBinary> out(count);
    for (ProgramBinary& p : out) {
        uint32_t size = 0;
        if (!get(in, at, p.format) || !get(in, at, size) || size > kMostBytes || body - at < size) {
            return {};
        }
        p.bytes.assign(in.begin() + static_cast<std::ptrdiff_t>(at),
                       in.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    if (at != body) return {};
    return out;
}

bool ProgramCache::save(const std::filesystem::path& file, uint64_t key,
                        const std::vector<ProgramBinary>& programs) {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    put(out, key);
    put(out, static_cast<uint32_t>(programs.size()));
    for (const ProgramBinary& p : programs) {
        // Gives up before any file is touched, so an earlier cache file stays as it was.
        if (p.bytes.empty() || p.bytes.size() > kMostBytes) return false;
        put(out, p.format);
        put(out, static_cast<uint32_t>(p.bytes.size()));
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    }
    // The hash is taken before put grows the buffer. One program of 100 bytes gives 20 + 108 = 128
    // hashed bytes and a 136-byte file, so load finds body at 128.
    put(out, fnv1a(out.data(), out.size()));
    std::filesystem::path tmp = file;
    // Appended to the full name, so the temporary file sits in the same folder and the rename
    // stays within one file system.
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(reinterpret_cast<const char*>(out.data()),
                static_cast<std::streamsize>(out.size()));
        // An earlier failed write also shows here, since the stream keeps its error state.
        if (!f.flush()) {
            f.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (!ec) return true;
    std::filesystem::remove(tmp, ec);
    return false;
}

}  // namespace rf
