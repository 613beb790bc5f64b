// The renderer's file of program binaries: what comes back is exactly what was saved, and a file
// that is missing, cut short, damaged or written for other shaders gives nothing back (so the
// programs are compiled again) instead of handing the driver bytes it never made.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/program_cache.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

class ProgramCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "rf-programs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "programs.bin";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<uint8_t> bytes() const {
        std::ifstream f(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    void write(const std::vector<uint8_t>& b) const {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    fs::path dir, file;
    const uint64_t key = ProgramCache::keyOf({"Mesa", "llvmpipe", "4.5", "void main(){}"});
    const std::vector<ProgramBinary> programs{
        {0x8741, {1, 2, 3, 4, 5}}, {0x8741, std::vector<uint8_t>(3000, 7)}, {7, {9}}};
};

TEST_F(ProgramCacheTest, GivesBackWhatWasSavedUnderItsKeyOnly) {
    ASSERT_TRUE(ProgramCache::save(file, key, programs));
    EXPECT_FALSE(fs::exists(dir / "programs.bin.tmp"));
    const auto back = ProgramCache::load(file, key, programs.size());
    ASSERT_EQ(back.size(), programs.size());
    for (size_t i = 0; i < programs.size(); ++i) {
        EXPECT_EQ(back[i].format, programs[i].format) << i;
        EXPECT_EQ(back[i].bytes, programs[i].bytes) << i;
    }
    // Other shaders or another driver: a different key. Another program count: another renderer.
    EXPECT_TRUE(ProgramCache::load(file, key + 1, programs.size()).empty());
    EXPECT_TRUE(ProgramCache::load(file, key, programs.size() - 1).empty());
    // Saving again replaces the file.
    ASSERT_TRUE(ProgramCache::save(file, key + 1, {programs[0]}));
    EXPECT_EQ(ProgramCache::load(file, key + 1, 1).size(), 1u);
    EXPECT_TRUE(ProgramCache::load(file, key, programs.size()).empty());
}

TEST_F(ProgramCacheTest, KeyTellsItsPartsApart) {
    EXPECT_NE(ProgramCache::keyOf({"ab", "c"}), ProgramCache::keyOf({"a", "bc"}));
    EXPECT_NE(ProgramCache::keyOf({"a", "b"}), ProgramCache::keyOf({"b", "a"}));
    EXPECT_NE(ProgramCache::keyOf({"a"}), ProgramCache::keyOf({"a", ""}));
    EXPECT_EQ(ProgramCache::keyOf({"a", "b"}), ProgramCache::keyOf({"a", "b"}));
}

TEST_F(ProgramCacheTest, AnyDamageReadsAsNoPrograms) {
    ASSERT_TRUE(ProgramCache::save(file, key, programs));
    const std::vector<uint8_t> good = bytes();
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    const Damage cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut in the header", [](auto& b) { b.resize(10); }},
        {"cut in a program", [](auto& b) { b.resize(b.size() / 2); }},
        {"last byte gone", [](auto& b) { b.pop_back(); }},
        {"a byte more", [](auto& b) { b.push_back(0); }},
        {"a program byte flipped", [](auto& b) { b[40] ^= 0x10; }},
        {"magic changed", [](auto& b) { b[0] = 'X'; }},
        {"checksum changed", [](auto& b) { b.back() ^= 1; }},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> b = good;
        d.apply(b);
        write(b);
        EXPECT_TRUE(ProgramCache::load(file, key, programs.size()).empty()) << d.what;
    }
    fs::remove(file);
    EXPECT_TRUE(ProgramCache::load(file, key, programs.size()).empty()) << "missing";
}

TEST_F(ProgramCacheTest, SaveThatCannotWriteSaysSoAndLeavesNoTemporaryFile) {
    EXPECT_FALSE(ProgramCache::save(dir / "no" / "such" / "folder.bin", key, programs));
    EXPECT_FALSE(ProgramCache::save(file, key, {{1, {}}})) << "a program without bytes";
    EXPECT_FALSE(fs::exists(file));
    // A folder where the file should be: the temporary file is written, the rename fails.
    fs::create_directory(file);
    EXPECT_FALSE(ProgramCache::save(file, key, programs));
    EXPECT_FALSE(fs::exists(dir / "programs.bin.tmp"));
}

}  // namespace
}  // namespace rf
