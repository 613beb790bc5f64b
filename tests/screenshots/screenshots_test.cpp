// Runs the game's screenshot mode in a real GL context (EGL offscreen, else Xvfb) and checks that
// each picture shows what a player should see there, by colour: a broken shader, an empty scene,
// a panel that never opens or a camera pointed at nothing all fail here.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

constexpr Rgb hex(unsigned v) {
    return {static_cast<int>(v >> 16 & 0xff), static_cast<int>(v >> 8 & 0xff),
            static_cast<int>(v & 0xff)};
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows from the top
    Rgb at(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

bool loadPng(const fs::path& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// A part of the picture in fractions of its size, from the top left.
struct Region {
    float x0, y0, x1, y1;
};
constexpr Region kWhole{0, 0, 1, 1};

template <class F>
void forEach(const Picture& p, Region r, F&& f) {
    const int x0 = static_cast<int>(r.x0 * static_cast<float>(p.width)),
              x1 = static_cast<int>(r.x1 * static_cast<float>(p.width));
    const int y0 = static_cast<int>(r.y0 * static_cast<float>(p.height)),
              y1 = static_cast<int>(r.y1 * static_cast<float>(p.height));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            f(p.at(x, y));
    }
}

int distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Share of the region's pixels within `tolerance` (per channel) of `c`.
double shareNear(const Picture& p, Region r, Rgb c, int tolerance) {
    long near = 0, all = 0;
    forEach(p, r, [&](Rgb px) {
        ++all;
        if (distance(px, c) <= tolerance) ++near;
    });
    return all ? static_cast<double>(near) / static_cast<double>(all) : 0.0;
}

double meanLuminance(const Picture& p, Region r) {
    double sum = 0;
    long all = 0;
    forEach(p, r, [&](Rgb px) {
        sum += 0.2126 * px.r + 0.7152 * px.g + 0.0722 * px.b;
        ++all;
    });
    return all ? sum / static_cast<double>(all) : 0.0;
}

bool haveProgram(const char* name) {
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

const char* const kAllPictures[] = {"menu",      "skins",  "gifts",       "resource", "run",
                                    "fail",      "finish", "leaderboard", "privacy",  "tablet",
                                    "landscape", "pause",  "menu_zh",     "offer",    "hell",
                                    "sevenday",  "advert"};
const char* const kPortrait[] = {"menu",    "skins",  "gifts",       "resource", "run",
                                 "fail",    "finish", "leaderboard", "privacy",  "pause",
                                 "menu_zh", "offer",  "hell",        "sevenday", "advert"};

// Runs the game once for the whole suite; the pictures are what every case looks at.
class Screenshots : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/ringfall-shots-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        const std::string game = RINGFALL_BINARY;
        const std::string log = (fs::path(dir_) / "log.txt").string();
        // Mesa's and fontconfig's own allocations stay alive to exit; they are not the game's
        // leaks.
        const std::string common = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
        const std::string args = " --screenshot '" + dir_ + "' >>'" + log + "' 2>&1";
        // A real X server first (as a player's desktop), EGL offscreen when Xvfb is missing.
        int rc = -1;
        if (haveProgram("xvfb-run")) {
            rc = std::system((common +
                              "xvfb-run -a -s '-screen 0 1280x1024x24' env -u SDL_VIDEODRIVER '" +
                              game + "'" + args)
                                 .c_str());
            how_ = "xvfb-run";
        }
        if (rc != 0) {
            rc = std::system((common + "SDL_VIDEODRIVER=offscreen '" + game + "'" + args).c_str());
            how_ = "SDL_VIDEODRIVER=offscreen";
        }
        ran_ = rc == 0;
        for (const char* name : kAllPictures) {
            Picture p;
            if (loadPng(fs::path(dir_) / (std::string(name) + ".png"), p))
                pictures_[name] = std::move(p);
        }
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!dir_.empty() && !::testing::UnitTest::GetInstance()->Failed())
            fs::remove_all(dir_, ec);
    }

    const Picture& picture(const std::string& name) {
        static const Picture none;
        auto it = pictures_.find(name);
        if (it == pictures_.end()) {
            ADD_FAILURE() << name << ".png missing; game output in " << dir_ << "/log.txt (" << how_
                          << ")";
            return none;
        }
        return it->second;
    }

    static inline std::string dir_, how_;
    static inline bool ran_ = false;
    static inline std::map<std::string, Picture> pictures_;
};

TEST_F(Screenshots, GameWritesEveryPictureAndExitsCleanly) {
    EXPECT_TRUE(ran_) << "ringfall --screenshot failed; output in " << dir_ << "/log.txt (" << how_
                      << ")";
    for (const char* name : kPortrait) {
        const Picture& p = picture(name);
        EXPECT_GE(p.width, 200) << name;
        EXPECT_GT(p.height, p.width) << name << " is not portrait";
    }
    // The other window shapes: a 3:4 tablet and a 16:9 desktop.
    const Picture& tablet = picture("tablet");
    EXPECT_NEAR(static_cast<double>(tablet.width) / std::max(tablet.height, 1), 0.75, 0.02);
    const Picture& wide = picture("landscape");
    EXPECT_NEAR(static_cast<double>(wide.width) / std::max(wide.height, 1), 16.0 / 9.0, 0.02);
}

TEST_F(Screenshots, NoPictureIsBlank) {
    for (const char* name : kAllPictures) {
        const Picture& p = picture(name);
        if (p.rgb.empty()) continue;
        std::unordered_set<int> colours;
        std::map<int, long> counts;
        forEach(p, kWhole, [&](Rgb px) {
            const int key = (px.r >> 3) << 10 | (px.g >> 3) << 5 | (px.b >> 3);
            colours.insert(key);
            ++counts[key];
        });
        long top = 0;
        for (const auto& [key, n] : counts)
            top = std::max(top, n);
        EXPECT_GT(colours.size(), 200u) << name << " has too few colours to be a drawn scene";
        EXPECT_LT(static_cast<double>(top) / (static_cast<double>(p.width) * p.height), 0.6)
            << name << " is mostly one colour";
    }
}

// What each picture must show, by colour, in the part of the screen where it belongs.
struct ColourCase {
    const char* picture;
    const char* what;
    Rgb colour;
    Region region;
    int tolerance;
    double minShare;
};

std::ostream& operator<<(std::ostream& os, const ColourCase& c) {
    return os << c.picture << ": " << c.what;
}

class ScreenshotColours : public Screenshots, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ScreenshotColours, ShowsItsColour) {
    const ColourCase& c = GetParam();
    const Picture& p = picture(c.picture);
    if (p.rgb.empty()) return;
    const double share = shareNear(p, c.region, c.colour, c.tolerance);
    EXPECT_GE(share, c.minShare) << c.picture << " shows too little " << c.what << " ("
                                 << share * 100 << "% of its area)";
}

// Level 1 plays in the glass theme, which brings its own ring and deadly colours; the lit 3D
// colours get a wider tolerance than the flat canvas ones. The counters at the top carry the
// ball's teal and a red close to the deadly one, so the scene is looked at below them.
constexpr Region kBelowCounters{0, 0.15f, 1, 1};
const ColourCase kColourCases[] = {
    {"menu", "play button accent", hex(0xffc93c), {0.25f, 0.75f, 0.75f, 0.8f}, 24, 0.30},
    {"menu_zh", "play button accent", hex(0xffc93c), {0.25f, 0.75f, 0.75f, 0.8f}, 24, 0.30},
    {"menu_zh", "title white", hex(0xffffff), {0.1f, 0.11f, 0.9f, 0.2f}, 24, 0.08},
    {"pause", "card in the centre", hex(0x0f1220), {0.14f, 0.3f, 0.2f, 0.7f}, 24, 0.60},
    {"pause", "resume control accent", hex(0xffc93c), {0.3f, 0.38f, 0.7f, 0.43f}, 24, 0.30},
    {"leaderboard", "card", hex(0x0f1220), {0.11f, 0.3f, 0.19f, 0.7f}, 24, 0.60},
    {"privacy", "delete control", hex(0xef476f), {0.4f, 0.685f, 0.7f, 0.715f}, 24, 0.30},
    {"tablet", "play button accent", hex(0xffc93c), {0.35f, 0.74f, 0.65f, 0.8f}, 24, 0.30},
    {"menu", "title white", hex(0xffffff), {0.1f, 0.11f, 0.9f, 0.2f}, 24, 0.08},
    {"run", "safe ring colour", hex(0x9fe7ff), kBelowCounters, 64, 0.03},
    {"run", "deadly hatch", hex(0xe0144c), kBelowCounters, 56, 0.0015},
    {"run", "ball colour", hex(0x2ec4b6), {0.3f, 0.15f, 0.7f, 0.6f}, 48, 0.002},
    {"fail", "panel card in the centre", hex(0x0f1220), {0.2f, 0.3f, 0.8f, 0.6f}, 24, 0.40},
    {"fail", "restart control accent", hex(0xffc93c), {0.2f, 0.8f, 0.8f, 0.95f}, 24, 0.15},
    {"finish", "title accent", hex(0xffc93c), {0.15f, 0.25f, 0.85f, 0.36f}, 24, 0.05},
    {"finish", "panel card", hex(0x0f1220), {0.2f, 0.3f, 0.8f, 0.6f}, 24, 0.40},
    // The shop: its cell plates fill the grid, the open tab and the prices carry the accent.
    {"skins", "skin cells", hex(0x1e2438), {0.03f, 0.18f, 0.97f, 0.62f}, 12, 0.25},
    {"skins", "open tab", hex(0xffc93c), {0.03f, 0.15f, 0.5f, 0.22f}, 24, 0.40},
    {"gifts", "pack cells", hex(0x1e2438), {0.05f, 0.28f, 0.95f, 0.82f}, 12, 0.15},
    {"gifts", "price buttons", hex(0xffc93c), {0.05f, 0.28f, 0.95f, 0.82f}, 24, 0.08},
    {"resource", "resource cells", hex(0x1e2438), {0.15f, 0.25f, 0.85f, 0.7f}, 12, 0.30},
    {"resource", "price buttons", hex(0xffc93c), {0.15f, 0.25f, 0.85f, 0.7f}, 24, 0.08},
    // The boxes around the menu: their cells, each in the colour of its plates or marks.
    {"hell", "stage cells", hex(0x1e2438), {0.1f, 0.2f, 0.9f, 0.75f}, 12, 0.35},
    {"hell", "stage badges", hex(0x9d0208), {0.1f, 0.2f, 0.3f, 0.75f}, 24, 0.08},
    {"hell", "records", hex(0xffc93c), {0.7f, 0.2f, 0.9f, 0.75f}, 40, 0.01},
    {"sevenday", "day cells", hex(0x1e2438), {0.1f, 0.2f, 0.9f, 0.7f}, 12, 0.04},
    {"sevenday", "today's mark", hex(0xffc93c), {0.1f, 0.2f, 0.9f, 0.7f}, 24, 0.003},
    {"sevenday", "received marks", hex(0x2a9d8f), {0.1f, 0.2f, 0.9f, 0.7f}, 40, 0.005},
    {"offer", "ribbon", hex(0xef476f), {0.1f, 0.1f, 0.9f, 0.25f}, 24, 0.2},
    {"offer", "pack cells", hex(0x1e2438), {0.1f, 0.3f, 0.9f, 0.75f}, 12, 0.25},
    {"advert", "promo plate", hex(0x1b2140), {0.05f, 0.1f, 0.95f, 0.6f}, 10, 0.2},
    {"advert", "countdown ring", hex(0xffc93c), {0.3f, 0.6f, 0.7f, 0.85f}, 24, 0.005},
};

INSTANTIATE_TEST_SUITE_P(Pictures, ScreenshotColours, ::testing::ValuesIn(kColourCases),
                         [](const ::testing::TestParamInfo<ColourCase>& row) {
                             std::string n = std::string(row.param.picture) + "_" + row.param.what;
                             for (char& ch : n) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

TEST_F(Screenshots, FailPanelDimsTheTower) {
    const Picture& run = picture("run");
    const Picture& fail = picture("fail");
    if (run.rgb.empty() || fail.rgb.empty()) return;
    // The strip between the counters and the card: tower and backdrop, dimmed on the fail panel.
    const Region strip{0.0f, 0.1f, 1.0f, 0.2f};
    EXPECT_LT(meanLuminance(fail, strip), 0.7 * meanLuminance(run, strip));
}

}  // namespace
