/*
 * Loads tables from three sources: named resources, files of the persistent data folder and files
 * of the package's assets folder. Resource tests put text under a name with overrideText; file
 * tests write real files into a temporary tree and point the Resources paths at it. They then
 * compare the return value, filename, length and cells, and the two places where errors arrive,
 * Debug::logList and platformErrors. Each SetUp runs its base first and each TearDown its base
 * last, so the tree exists while the paths refer to it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>

#include "data/BaseLoader.h"
#include "data_fixture.h"

namespace fs = std::filesystem;

namespace rf::test {
namespace {

// The lookup drops only the last ending, so "gift.pack.csv" is looked up as "gift.pack", while the
// path keeps the name as passed. A name without a dot is looked up unchanged and gets ".asset" in
// the path.
struct ResourceName {
    std::string filename;  // as passed to loadFileFromResources
    std::string resource;  // name looked up
    std::string path;      // _filename afterwards
    friend void PrintTo(const ResourceName& c, std::ostream* os) { *os << c.filename; }
};

class ResourceNames : public DataTest, public ::testing::WithParamInterface<ResourceName> {};

TEST_P(ResourceNames, LookUpAndPath) {
    const ResourceName& c = GetParam();
    // Each line is 4 bytes, which gives the length 8 expected below. Row 0 is the header, so the
    // value 3 is in row 1.
    Resources::overrideText(c.resource, "k,v\nr,3\n");
    CSV csv;
    ASSERT_TRUE(csv.loadFileFromResources(c.filename));
    EXPECT_EQ(csv.filename(), c.path);
    EXPECT_EQ(csv.getInt(1, "v"), 3);
    EXPECT_EQ(csv.filelength(), 8);
    EXPECT_EQ(Resources::loadCount(c.resource), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceNames,
    ::testing::Values(ResourceName{"variable.csv", "variable", "assets/Resources/variable.csv"},
                      ResourceName{"Localization", "Localization",
                                   "assets/Resources/Localization.asset"},
                      ResourceName{"gift.pack.csv", "gift.pack", "assets/Resources/gift.pack.csv"},
                      ResourceName{"GradeSet.txt", "GradeSet", "assets/Resources/GradeSet.txt"}));

TEST_F(DataTest, MissingResourceWarnsAndLeavesEmptyTable) {
    Resources::overrideText("nothere", std::nullopt);
    CSV csv;
    EXPECT_FALSE(csv.loadFileFromResources("nothere.csv"));
    ASSERT_FALSE(Debug::logList().empty());
    EXPECT_EQ(Debug::logList().back(),
              "[Warning] [BaseLoader] load asset error: assets/Resources/nothere.csv");
    EXPECT_EQ(csv.getCount(), 0);
    EXPECT_EQ(csv.getInt(5, "NULL"), 0);
    EXPECT_EQ(csv.getString(1, "name"), "");

    EXPECT_FALSE(csv.loadFileFromResources("nothere"));
    EXPECT_EQ(Debug::logList().back(),
              "[Warning] [BaseLoader] load asset error: assets/Resources/nothere.asset");
}

TEST_F(DataTest, BaseLoaderAcceptsAnyBytes) {
    // The length is given because the text holds a zero byte; built from the pointer alone, the
    // string would end there with 1 byte instead of 3.
    Resources::overrideText("blob", std::string("\xFF\x00\x80", 3));
    BaseLoader loader;
    EXPECT_TRUE(loader.loadFileFromResources("blob.bin"));
    EXPECT_EQ(loader.filelength(), 3);
}

// A loader with a sub-folder of the persistent data folder, as a save-file reader would use.
struct FolderCsv : CSV {
    explicit FolderCsv(std::string sub) { _basename = std::move(sub); }
};

class PersistentFiles : public DataTest {
  protected:
    // A parameterised test name contains '/', which would nest folders, so
    // "AreRefused/AbsoluteName" becomes "rf_loader_AreRefused_AbsoluteName". The data folder lies
    // one level below root, which leaves room for a file outside it that is still removed with the
    // tree.
    void SetUp() override {
        DataTest::SetUp();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root = fs::temp_directory_path() / ("rf_loader_" + name);
        fs::remove_all(root);
        fs::create_directories(root / "data" / "sub");
        Resources::setPersistentDataPath(root / "data");
        dataDir = (root / "data").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
        DataTest::TearDown();
    }
    static void write(const fs::path& path, const std::string& bytes) {
        // Binary mode keeps the line ends as given, and the stream closes on return, so the loader
        // sees the exact bytes.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::string errorLineFor(const std::string& path) const {
        return "[Error] [BaseLoader] load file (" + path + ") error : ";
    }
    // The last game log line, which must be this file's error with some description.
    void expectFileError(const std::string& path) const {
        ASSERT_FALSE(Debug::logList().empty());
        const std::string& last = Debug::logList().back();
        const std::string prefix = errorLineFor(path);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check. The description after it is left open apart from being non-empty.
        EXPECT_EQ(last.rfind(prefix, 0), 0u) << last;
        EXPECT_GT(last.size(), prefix.size()) << "no description: " << last;
    }

    fs::path root;
    std::string dataDir;
};

TEST_F(PersistentFiles, ReadsFileOfTheDataFolder) {
    // The lines are 5 and 6 bytes, so the expected 11 includes the carriage returns, yet the last
    // header cell is still found as "v".
    write(root / "data" / "t.csv", "k,v\r\nr,12\r\n");
    CSV csv;
    ASSERT_TRUE(csv.loadFile("t.csv"));
    EXPECT_EQ(csv.filename(), dataDir + "/t.csv");
    EXPECT_EQ(csv.filelength(), 11);
    EXPECT_EQ(csv.getInt(1, "v"), 12);
    EXPECT_EQ(gameLogCount("[Error]"), 0);
}

TEST_F(PersistentFiles, ReadsFileOfTheSubFolder) {
    write(root / "data" / "sub" / "t.csv", "k,v\nr,4\n");
    FolderCsv csv("sub");
    ASSERT_TRUE(csv.loadFile("t.csv"));
    EXPECT_EQ(csv.filename(), dataDir + "/sub/t.csv");
    EXPECT_EQ(csv.getInt(1, "v"), 4);
}

TEST_F(PersistentFiles, ZeroLengthFileFails) {
    write(root / "data" / "empty.csv", "");
    CSV csv = table("k,v\nr,1\n");
    EXPECT_FALSE(csv.loadFile("empty.csv"));
    expectFileError(dataDir + "/empty.csv");
    EXPECT_EQ(csv.getInt(1, "v"), 1);  // the old rows stay
}

TEST_F(PersistentFiles, MissingFileFails) {
    CSV csv;
    EXPECT_FALSE(csv.loadFile("absent.csv"));
    expectFileError(dataDir + "/absent.csv");
}

TEST_F(PersistentFiles, FolderIsNotAFile) {
    CSV csv;
    EXPECT_FALSE(csv.loadFile("sub"));
    expectFileError(dataDir + "/sub");
}

TEST_F(PersistentFiles, FileBeyondA32BitLengthFails) {
    const fs::path big = root / "data" / "big.csv";
    write(big, "");
    std::error_code ec;
    // 1 << 31 is 2147483648, one more than the largest signed 32-bit value. The shift is done in
    // uintmax_t because the result does not fit an int.
    fs::resize_file(big, uintmax_t{1} << 31, ec);  // sparse: nothing is written
    if (ec) GTEST_SKIP() << "no sparse files here: " << ec.message();
    CSV csv;
    EXPECT_FALSE(csv.loadFile("big.csv"));
    expectFileError(dataDir + "/big.csv");
    EXPECT_EQ(csv.filelength(), 0);
}

TEST_F(PersistentFiles, UndecodableFileFailsInTheDecoder) {
    // The file itself can be read; its text is what fails. The error therefore goes to
    // platformErrors with the decoder's prefix, and the game log gets no error line.
    write(root / "data" / "bad.csv", "k,v\nr,\xC0\xAF\n");
    CSV csv;
    EXPECT_FALSE(csv.loadFile("bad.csv"));
    EXPECT_EQ(gameLogCount("[Error]"), 0);
    ASSERT_EQ(platformErrors.size(), 1u);
    EXPECT_EQ(platformErrors[0].rfind("[TextLoader] load data error : ", 0), 0u);
}

struct EscapeCase {
    const char* name;
    std::string basename;
    std::string filename;  // "@" is replaced by the outside file's absolute path
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
};

class PathEscapes : public PersistentFiles, public ::testing::WithParamInterface<EscapeCase> {};

// Names that would read a file outside the data folder are refused even when that file exists.
TEST_P(PathEscapes, AreRefused) {
    const EscapeCase& c = GetParam();
    write(root / "outside.csv", "k,v\nr,666\n");
    // The temporary path is known only at run time, after the case values were built, hence the
    // "@".
    const std::string filename = c.filename == "@" ? (root / "outside.csv").string() : c.filename;
    FolderCsv csv(c.basename);
    EXPECT_FALSE(csv.loadFile(filename));
    ASSERT_FALSE(Debug::logList().empty());
    // The message shows the parts joined as text, not resolved: basename "/tmp" gives dataDir +
    // "//tmp/outside.csv".
    const std::string expected =
        c.basename.empty() ? dataDir + "/" + filename : dataDir + "/" + c.basename + "/" + filename;
    EXPECT_EQ(Debug::logList().back(), errorLineFor(expected) + "path leaves the data folder");
    EXPECT_EQ(csv.getCount(), 0);
    EXPECT_EQ(csv.filelength(), 0);
}

// "sub/../../outside.csv" enters sub, returns to data and then leaves it, so looking at the first
// part of a name is not enough. The basename is held to the same rule as the filename.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathEscapes,
    ::testing::Values(EscapeCase{"ParentOfFolder", "", "../outside.csv"},
                      EscapeCase{"ParentInsideName", "", "sub/../../outside.csv"},
                      EscapeCase{"AbsoluteName", "", "@"},
                      EscapeCase{"ParentAsBasename", "..", "outside.csv"},
                      EscapeCase{"ParentInBasename", "sub/../..", "outside.csv"},
                      EscapeCase{"AbsoluteBasename", "/tmp", "outside.csv"}),
    [](const auto& p) { return std::string(p.param.name); });

// The package's assets folder: "jar:file://" + data path + "!/assets/" + name.
class StreamingAssets : public PersistentFiles {
  protected:
    // The assets folder setting outlives a single test, so the old value is kept and TearDown puts
    // it back before the tree it points into is deleted.
    void SetUp() override {
        PersistentFiles::SetUp();
        previousAssets = Resources::assetsDir();
        fs::create_directories(root / "pkg" / "assets");
        Resources::setAssetsDir(root / "pkg" / "assets");
    }
    void TearDown() override {
        Resources::setAssetsDir(previousAssets);
        PersistentFiles::TearDown();
    }
    fs::path previousAssets;
};

TEST_F(StreamingAssets, ReadsFileOfThePackage) {
    write(root / "pkg" / "assets" / "table.csv", "k,v\nr,21\n");
    CSV csv;
    ASSERT_TRUE(csv.loadFileFromStreaming("table.csv"));
    EXPECT_EQ(csv.filename(), "jar:file://" + Resources::dataPath() + "!/assets/table.csv");
    EXPECT_EQ(csv.filelength(), 9);
    EXPECT_EQ(csv.getInt(1, "v"), 21);
}

TEST_F(StreamingAssets, NameWithoutDotGetsAssetEnding) {
    write(root / "pkg" / "assets" / "table.asset", "k,v\nr,22\n");
    CSV csv;
    ASSERT_TRUE(csv.loadFileFromStreaming("table"));
    EXPECT_EQ(csv.filename(), "jar:file://" + Resources::dataPath() + "!/assets/table.asset");
    EXPECT_EQ(csv.getInt(1, "v"), 22);
}

TEST_F(StreamingAssets, FailuresAreSilent) {
    // Two levels up from pkg/assets is root, so the second name points at a file that exists.
    // Unlike loadFile, loadFileFromStreaming reports these failures through its return value
    // alone; neither log gets a line.
    write(root / "outside.csv", "k,v\nr,666\n");
    for (const char* name : {"absent.csv", "../../outside.csv"}) {
        CSV csv;
        EXPECT_FALSE(csv.loadFileFromStreaming(name)) << name;
        EXPECT_EQ(csv.getCount(), 0) << name;
    }
    EXPECT_TRUE(Debug::logList().empty());
    EXPECT_TRUE(platformErrors.empty());
}

}  // namespace
}  // namespace rf::test
