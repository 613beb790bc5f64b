/*
 * Checks that the game's configuration tables load on first use, are kept after that, and still
 * answer when a table is absent, short or damaged. The parameterized suite sends each table
 * accessor through the same two scenarios, while the DataTest cases look at reads by row. Table
 * text has to be planted with Resources::overrideText before the first accessor call, because the
 * loaded result, even an empty one, is kept until Statics::resetAll.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <utility>

#include "data/Config.h"
#include "data_fixture.h"

namespace rf::test {
namespace {

// variable.csv with a header and `rows` variables; row r holds the value r * 10.
std::string variables(int rows) {
    // The value encodes the row, so a read shows where it landed: 120 can come from row 12 and no
    // other.
    std::string text = "name,value\n";
    for (int r = 1; r <= rows; ++r) {
        text += "var" + std::to_string(r) + "," + std::to_string(r * 10) + "\n";
    }
    return text;
}

using Accessor = const CSV* (Config::*)();

// PrintTo is found by argument-dependent lookup, so googletest reports the file name instead of
// the struct's raw bytes.
struct TableFile {
    const char* file;      // as the game names it
    const char* resource;  // the resource looked up
    Accessor accessor;
    friend void PrintTo(const TableFile& t, std::ostream* os) { *os << t.file; }
};

// DataTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class ConfigTables : public DataTest, public ::testing::WithParamInterface<TableFile> {};

TEST_P(ConfigTables, LoadedOnFirstUseAndOnlyOnce) {
    const TableFile& t = GetParam();
    // The cell holds the table's own file name, so an accessor wired to another table fails the
    // comparison below.
    Resources::overrideText(t.resource, std::string("k,v\nr,") + t.file + "\n");
    Config* config = Config::Instance();
    // Creating the Config must not load a table; the count moves at the first accessor call.
    EXPECT_EQ(Resources::loadCount(t.resource), 0);

    const CSV* first = (config->*t.accessor)();
    EXPECT_EQ(Resources::loadCount(t.resource), 1);
    EXPECT_EQ(first->getString(1, "v"), t.file);
    EXPECT_EQ(first->filename(), std::string("assets/Resources/") + t.file);

    EXPECT_EQ((Config::Instance()->*t.accessor)(), first);
    EXPECT_EQ(Resources::loadCount(t.resource), 1);

    // A new process reads the table again.
    Statics::resetAll();
    EXPECT_EQ((Config::Instance()->*t.accessor)()->getString(1, "v"), t.file);
    // The count goes from 1 to 2, so the reset drops the cached table but not the counter.
    EXPECT_EQ(Resources::loadCount(t.resource), 2);
}

// A missing table is looked for once; the empty table answers every read after that.
TEST_P(ConfigTables, MissingTableStaysEmptyWithoutRetrying) {
    const TableFile& t = GetParam();
    // A nullopt override makes the resource absent, while text makes it present.
    Resources::overrideText(t.resource, std::nullopt);
    const CSV* csv = (Config::Instance()->*t.accessor)();
    EXPECT_EQ(csv->getCount(), 0);
    EXPECT_EQ(csv->getInt(1, "NULL"), 0);
    EXPECT_EQ(csv->getString(1, "name"), "");
    const std::string warning =
        std::string("[Warning] [BaseLoader] load asset error: assets/Resources/") + t.file;
    // gameLogHas compares the whole line, so a change to the warning's wording or path breaks
    // this; gameLogCount below matches just the start.
    EXPECT_TRUE(gameLogHas(warning));

    // This text has a header and one row, so a second load would make getCount 2 instead of 0.
    Resources::overrideText(t.resource, "k,v\nr,1\n");  // appears later: not read this run
    EXPECT_EQ((Config::Instance()->*t.accessor)()->getCount(), 0);
    EXPECT_EQ(gameLogCount("[Warning]"), 1);
    // One error says what the game falls back to.
    EXPECT_EQ(gameLogCount(std::string("[Error] [Config] ") + t.file + " is missing or empty: "),
              1);
}

// The test names use the resource name because googletest does not accept the dot of "skin.csv" in
// a name.
INSTANTIATE_TEST_SUITE_P(Files, ConfigTables,
                         ::testing::Values(TableFile{"variable.csv", "variable", &Config::vardata},
                                           TableFile{"skin.csv", "skin", &Config::skindata},
                                           TableFile{"GradeSet.csv", "GradeSet", &Config::basedata},
                                           TableFile{"GradeSetHell.csv", "GradeSetHell",
                                                     &Config::helldata},
                                           TableFile{"pumpin.csv", "pumpin", &Config::pumpindata}),
                         [](const auto& p) { return std::string(p.param.resource); });

TEST_F(DataTest, InstanceIsSingle) {
    EXPECT_EQ(Config::Instance(), Config::Instance());
}

TEST_F(DataTest, MissingVariablesReadZero) {
    Resources::overrideText("variable", std::nullopt);
    EXPECT_EQ(Config::var(Config::SpiritMax), 0);
    EXPECT_EQ(Config::var(Config::FailBlessCount), 0);
    // The same kind of read without Config::var: column "NULL" makes getInt take column 1.
    EXPECT_EQ(Config::Instance()->vardata()->getInt(Config::EnterUseSpirit, "NULL"), 0);
}

// Every variable reads its own row, whatever label or header the table carries.
TEST_F(DataTest, VariablesReadColumnOneOfTheirRow) {
    Resources::overrideText("variable", variables(26));
    // Each value is ten times the row, which pins the constants to row numbers: SpiritMax is row 1
    // and ADForReviveLev row 26, hence the 26 generated rows. Renumbering a constant fails here.
    const std::pair<int, int> expected[] = {
        {Config::SpiritMax, 10},       {Config::RespiritTime, 20},
        {Config::ADForSpirit, 40},     {Config::ADForRevive, 80},
        {Config::EnterUseSpirit, 120}, {Config::FinishGiveSpirit, 130},
        {Config::ProtectLevel, 190},   {Config::FailBlessCount, 200},
        {Config::PumpinBoxCount, 210}, {Config::GiftStartLevel, 240},
        {Config::ADForReviveLev, 260},
    };
    for (auto [row, value] : expected)
        EXPECT_EQ(Config::var(row), value) << "row " << row;
    EXPECT_EQ(Resources::loadCount("variable"), 1);
}

TEST_F(DataTest, ShortVariableTableReadsZeroForMissingRows) {
    Resources::overrideText("variable", variables(5));
    // SpiritTradeRate1 is row 5, the last one present; the three reads that give 0 ask for rows
    // past the end.
    EXPECT_EQ(Config::var(Config::SpiritMax), 10);
    EXPECT_EQ(Config::var(Config::SpiritTradeRate1), 50);
    EXPECT_EQ(Config::var(Config::SpiritTradeRate2), 0);
    EXPECT_EQ(Config::var(Config::EnterUseSpirit), 0);
    EXPECT_EQ(Config::var(Config::ADForReviveLev), 0);
}

// A damaged value abandons the read that asked for it; the rest of the table stays readable.
TEST_F(DataTest, MalformedVariableThrowsAndLeavesOthersReadable) {
    // The second value has a letter O in place of a zero. Loading accepts it, since a cell is
    // converted when it is read.
    Resources::overrideText("variable", "name,value\nSpiritMax,5\nRespiritTime,3O0\n");
    EXPECT_THROW(Config::var(Config::RespiritTime), CsvParseError);
    EXPECT_EQ(Config::var(Config::SpiritMax), 5);
    EXPECT_EQ(Resources::loadCount("variable"), 1);
}

// Levels wrap over the 300 rows of GradeSet.csv: level n uses row n % 300 + 1.
TEST_F(DataTest, LevelRowsWrapAfterThreeHundred) {
    std::string text = "level,manual,type,color\n";
    for (int r = 1; r <= 300; ++r) {
        text += "L" + std::to_string(r) + ",m" + std::to_string(r) + "," + std::to_string(r % 3) +
                "," + std::to_string(r % 7) + "\n";
    }
    Resources::overrideText("GradeSet", text);
    const CSV* levels = Config::Instance()->basedata();
    // length leaves out the header, so the data rows run from 1 to 300.
    ASSERT_EQ(levels->length, 300);
    // The wrap happens here, not in the table, and the + 1 skips the header at row 0. Level 599
    // gives 599 % 300 + 1 = 300, and level 300 gives row 1 again.
    auto row = [](int level) { return level % 300 + 1; };
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {299, 300}, {300, 1}, {599, 300}};
    for (auto [level, expectedRow] : cases) {
        EXPECT_EQ(levels->getString(row(level), "manual"), "m" + std::to_string(expectedRow))
            << "level " << level;
        EXPECT_EQ(levels->getInt(row(level), "type"), expectedRow % 3) << "level " << level;
        EXPECT_EQ(levels->getInt(row(level), "color"), expectedRow % 7) << "level " << level;
    }
    // A caller that forgets to wrap gets an empty string for row 301, not the first row.
    EXPECT_EQ(levels->getString(301, "manual"), "");
}

}  // namespace
}  // namespace rf::test
