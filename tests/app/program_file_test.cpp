// The linked shader programs the windowed game keeps beside the profile: written on the first
// start, read (not rewritten) on the next, and a damaged or foreign file costs only the links of
// that start, which then write it anew. Runs the game binary in SDL's offscreen window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

ino_t inodeOf(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

class ProgramFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rf-programs-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / "gl_programs.bin"; }

    // One start to the first frame; true when the window came up and the game drew it.
    bool start() {
        const fs::path out = dir_ / "out.txt";
        // Mesa's own allocations stay alive to exit; they are not the game's leaks.
        const std::string cmd =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
            std::string(RINGFALL_BINARY) + "' --timings --seconds 0 --profile '" +
            (dir_ / "profile.sqlite").string() + "' >'" + out.string() + "' 2>&1";
        const int rc = std::system(cmd.c_str());
        output_ = slurp(out);
        return rc == 0 && output_.find("start:") != std::string::npos;
    }

    fs::path dir_;
    std::string output_;
};

TEST_F(ProgramFile, FirstStartWritesItAndTheNextReadsItAsItIs) {
    ASSERT_TRUE(start()) << output_;
    const std::string written = slurp(file());
    ASSERT_GT(written.size(), 64u) << "no program file after the first start";
    const ino_t inode = inodeOf(file());
    ASSERT_TRUE(start()) << output_;
    EXPECT_EQ(inodeOf(file()), inode) << "a fitting program file was written again";
    EXPECT_EQ(slurp(file()), written);
    EXPECT_FALSE(fs::exists(dir_ / "gl_programs.bin.part"));
}

TEST_F(ProgramFile, DamagedOrForeignFileIsReplacedByAWholeOne) {
    ASSERT_TRUE(start()) << output_;
    const std::string good = slurp(file());
    ASSERT_GT(good.size(), 64u);
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> apply;
    };
    const Damage damages[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut in the middle of a program", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"made for other sources or another driver",
         [](std::string s) {
             s[0] = static_cast<char>(s[0] ^ 0x5a);
             return s;
         }},
        {"a program's bytes changed",
         [](std::string s) {
             for (size_t i = s.size() - 200; i < s.size() - 100; ++i)
                 s[i] = static_cast<char>(s[i] ^ 0xff);
             return s;
         }},
        {"a program's length far too big",
         [](std::string s) {
             // key (8 bytes), count (4), then the first program's format (4) and length (4)
             s[16] = s[17] = s[18] = s[19] = '\xff';
             return s;
         }},
    };
    for (const Damage& d : damages) {
        write(file(), d.apply(good));
        EXPECT_TRUE(start()) << d.what << ": " << output_;
        EXPECT_EQ(slurp(file()).size(), good.size()) << d.what;
    }
}

}  // namespace
