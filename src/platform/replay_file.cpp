/*
 * Writes a run's record as lines of text and parses them back into a ReplayFile. ReplayWriter puts
 * down the header when it is built, then one flushed line per event or hash, and finish adds the
 * closing line. ReplayFile::write drives the same writer, so live and whole-file output share one
 * format. read expects the header, then the events, and gives up at the first line it cannot
 * parse. Writer and reader have to change together, with kFormat telling formats apart.
 */
#include "platform/replay_file.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/time.h"

namespace rf {
namespace {

// Keys and texts may hold anything; spaces, controls and '%' are written as %XX.
std::string escape(const std::string& s) {
    // For example, "50% off" becomes 50%25%20off. Bytes from 0x80 up, such as those of UTF-8 text,
    // pass through unchanged.
    std::string out;
    char buf[4];
    // Unsigned matters: as signed char, bytes from 0x80 up would be negative and pass the <= 0x20
    // test.
    for (unsigned char c : s) {
        if (c <= 0x20 || c == '%' || c == 0x7f) {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    // The reader splits on spaces, so an empty field would vanish and the next one would take its
    // place. A real percent sign is written %25, so the lone one cannot be mistaken for it.
    return out.empty() ? "%" : out;  // a lone '%' stands for the empty text
}

// The reverse of escape; a broken escape gives nothing, which makes read reject the line.
std::optional<std::string> unescape(const std::string& s) {
    if (s == "%") return std::string();
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two characters must follow the percent sign: in "%4", i + 2 is 2 and so is the size, so
        // it is refused.
        if (i + 2 >= s.size()) return std::nullopt;
        char* end = nullptr;
        const std::string hex = s.substr(i + 1, 2);
        const long v = std::strtol(hex.c_str(), &end, 16);
        if (hex.size() != 2 || *end) return std::nullopt;
        out += static_cast<char>(v);
        i += 2;
    }
    return out;
}

// Adding 0.5 before the cast rounds to the nearest frame, since the division may land just under a
// whole number. With a step of 1/60, second 2 gives frame 120.
long frameOfSecond(long second) {
    return static_cast<long>(second / Time::kStep + 0.5);
}

}  // namespace

long ReplayFile::lastFrame() const {
    // A clean end wins. Otherwise an event at frame 41 gives at least 42, so that frame is still
    // played, and a later hash can push the end further.
    if (frames >= 0) return frames;
    long last = 0;
    for (const ReplayEvent& e : events)
        last = std::max(last, e.frame + 1);
    for (const ReplayHash& h : hashes)
        last = std::max(last, frameOfSecond(h.second));
    return last;
}

ReplayWriter::ReplayWriter(const std::filesystem::path& path, const ReplayFile& header)
    : path_(path) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    file_ = std::fopen(path.string().c_str(), "w");
    if (!file_) return;
    std::fprintf(file_,
                 "ringfall-replay %d\nversion %s\nseed %" PRIu64 "\nscreen %d %d\nclock %" PRId64
                 "\n",
                 ReplayFile::kFormat, escape(header.version).c_str(), header.seed,
                 header.screenWidth, header.screenHeight, header.clockTicks);
    // Notes go out unescaped, so each must be a single line.
    for (const std::string& n : header.notes)
        std::fprintf(file_, "note %s\n", n.c_str());
    for (const Prefs::Entry& e : header.prefs) {
        switch (e.type) {
            case Prefs::Entry::Type::Int:
                std::fprintf(file_, "pref i %s %d\n", escape(e.key).c_str(), e.intValue);
                break;
            case Prefs::Entry::Type::Float:
                // Nine significant digits bring a float back exactly; the 17 used for real seconds
                // do the same for a double.
                std::fprintf(file_, "pref f %s %.9g\n", escape(e.key).c_str(),
                             static_cast<double>(e.floatValue));
                break;
            case Prefs::Entry::Type::String:
                std::fprintf(file_, "pref s %s %s\n", escape(e.key).c_str(),
                             escape(e.stringValue).c_str());
                break;
        }
    }
    std::fputs("events\n", file_);
    std::fflush(file_);
}

ReplayWriter::~ReplayWriter() {
    if (file_) std::fclose(file_);
}

void ReplayWriter::add(const ReplayEvent& e) {
    if (!file_) return;
    switch (e.kind) {
        case ReplayEvent::Kind::Pointer:
            std::fprintf(file_, "p %ld %d %.9g %.9g %d\n", e.frame, e.pointer.down ? 1 : 0,
                         static_cast<double>(e.pointer.position.x),
                         static_cast<double>(e.pointer.position.y), e.pointer.touchCount);
            break;
        case ReplayEvent::Kind::RealTime:
            std::fprintf(file_, "r %ld %.17g\n", e.frame, e.realSeconds);
            break;
        case ReplayEvent::Kind::Clock:
            std::fprintf(file_, "c %ld %" PRId64 "\n", e.frame, e.clockTicks);
            break;
        case ReplayEvent::Kind::Screen:
            std::fprintf(file_, "s %ld %d %d\n", e.frame, e.width, e.height);
            break;
    }
    std::fflush(file_);
}

void ReplayWriter::add(const ReplayHash& h) {
    if (!file_) return;
    std::fprintf(file_, "h %ld %016" PRIx64 "\n", h.second, h.hash);
    std::fflush(file_);
}

void ReplayWriter::finish(long frames) {
    if (!file_) return;
    std::fprintf(file_, "end %ld\n", frames);
    std::fclose(file_);
    // Stops the destructor from closing the file twice and makes later add calls do nothing.
    file_ = nullptr;
}

bool ReplayFile::write(const std::filesystem::path& path) const {
    ReplayWriter w(path, *this);
    if (!w.ok()) return false;
    size_t h = 0;
    for (const ReplayEvent& e : events) {
        // Hashes due at or before an event's frame go first: with 60 frames a second, the hash of
        // second 1 precedes an event at frame 60 but follows one at 59.
        while (h < hashes.size() && frameOfSecond(hashes[h].second) <= e.frame)
            w.add(hashes[h++]);
        w.add(e);
    }
    while (h < hashes.size())
        w.add(hashes[h++]);
    // Without finish the file gets no end line, so reading it back leaves frames at -1 again.
    if (frames >= 0) w.finish(frames);
    return true;
}

std::optional<ReplayFile> ReplayFile::read(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path);
    auto fail = [&](int line, const std::string& why) -> std::optional<ReplayFile> {
        if (error)
            *error = path.string() + (line > 0 ? ":" + std::to_string(line) : "") + ": " + why;
        return std::nullopt;
    };
    if (!in) return fail(0, "cannot be read");
    ReplayFile r;
    std::string line;
    int n = 0;
    bool inEvents = false;
    bool sawMagic = false;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty()) continue;
        std::istringstream ss(line);
        std::string tag;
        ss >> tag;
        // The first non-empty line must name the format, so that nothing of an unknown format is
        // interpreted.
        if (!sawMagic) {
            int format = 0;
            if (tag != "ringfall-replay" || !(ss >> format)) return fail(n, "not a replay file");
            if (format != kFormat)
                return fail(n, "replay format " + std::to_string(format) + " is not " +
                                   std::to_string(kFormat));
            sawMagic = true;
            continue;
        }
        bool ok = true;
        if (tag == "note") {
            // Cuts off "note " and keeps the rest with its spaces. Notes are taken both before and
            // after the events line.
            r.notes.push_back(line.size() > 5 ? line.substr(5) : "");
        } else if (!inEvents) {
            if (tag == "version") {
                std::string v;
                ok = static_cast<bool>(ss >> v);
                auto u = unescape(v);
                ok = ok && u;
                if (ok) r.version = *u;
            } else if (tag == "seed") {
                ok = static_cast<bool>(ss >> r.seed);
            } else if (tag == "screen") {
                ok = static_cast<bool>(ss >> r.screenWidth >> r.screenHeight);
            } else if (tag == "clock") {
                ok = static_cast<bool>(ss >> r.clockTicks);
            } else if (tag == "pref") {
                std::string type, key, value;
                ok = static_cast<bool>(ss >> type >> key >> value);
                auto k = unescape(key);
                Prefs::Entry e;
                ok = ok && k;
                if (ok) {
                    e.key = *k;
                    char* end = nullptr;
                    // The type is not set for i, which relies on a new Entry being Int.
                    if (type == "i") {
                        e.intValue = static_cast<int>(std::strtol(value.c_str(), &end, 10));
                        // A character left over, as in 3x, fails the line.
                        ok = !*end;
                    } else if (type == "f") {
                        e.type = Prefs::Entry::Type::Float;
                        e.floatValue = std::strtof(value.c_str(), &end);
                        ok = !*end;
                    } else if (type == "s") {
                        e.type = Prefs::Entry::Type::String;
                        auto v = unescape(value);
                        ok = static_cast<bool>(v);
                        if (ok) e.stringValue = *v;
                    } else {
                        ok = false;
                    }
                }
                if (ok) r.prefs.push_back(std::move(e));
            } else if (tag == "events") {
                inEvents = true;
            } else {
                ok = false;
            }
        } else {
            ReplayEvent e;
            if (tag == "p") {
                int down = 0;
                ok = static_cast<bool>(ss >> e.frame >> down >> e.pointer.position.x >>
                                       e.pointer.position.y >> e.pointer.touchCount);
                e.pointer.down = down != 0;
            } else if (tag == "r") {
                e.kind = ReplayEvent::Kind::RealTime;
                ok = static_cast<bool>(ss >> e.frame >> e.realSeconds);
            } else if (tag == "c") {
                e.kind = ReplayEvent::Kind::Clock;
                ok = static_cast<bool>(ss >> e.frame >> e.clockTicks);
            } else if (tag == "s") {
                e.kind = ReplayEvent::Kind::Screen;
                ok = static_cast<bool>(ss >> e.frame >> e.width >> e.height);
            } else if (tag == "h") {
                // Hashes have their own list, so this branch skips the shared event code below,
                // which would otherwise add an empty pointer event.
                ReplayHash h;
                std::string hex;
                ok = static_cast<bool>(ss >> h.second >> hex);
                char* end = nullptr;
                if (ok) h.hash = std::strtoull(hex.c_str(), &end, 16);
                ok = ok && !*end;
                if (ok) r.hashes.push_back(h);
                if (!ok) return fail(n, "cannot read '" + line + "'");
                continue;
            } else if (tag == "end") {
                ok = static_cast<bool>(ss >> r.frames);
                // Lines after a good end record are not read; leaving the loop also keeps e out of
                // the events.
                if (ok) break;
            } else {
                ok = false;
            }
            // Equal frames are fine, as several things can change in one step. Going back, say
            // from 900 to 899, fails the line, since events must stay in frame order.
            if (ok && !r.events.empty() && e.frame < r.events.back().frame) ok = false;
            if (ok) r.events.push_back(e);
        }
        if (!ok) return fail(n, "cannot read '" + line + "'");
    }
    if (!sawMagic) return fail(0, "empty file");
    if (!inEvents) return fail(n, "no events section");
    return r;
}

}  // namespace rf
