/*
 * Tests the table validator from two sides. The shipped tables must give no problem at all, which
 * is the ground the damage cases stand on. Each damage case then copies those tables to a
 * temporary folder, changes or removes one of them and runs validateTables on the copy. For a
 * change the file is split into rows of cells, edited in memory and joined again, so a case needs
 * only an edit function and the file, row and column where the problem must appear. A case with
 * row -1 is an edit that the validator has to accept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tools/TableValidator.h"

namespace rf::test {
namespace {

namespace fs = std::filesystem;

const fs::path kShippedData = fs::path(RINGFALL_SOURCE_ASSETS) / "data";

std::string describe(const std::vector<TableProblem>& problems) {
    std::string text;
    for (const TableProblem& p : problems)
        text += "  " + formatProblem(p) + "\n";
    return text;
}

TEST(ShippedTables, PassTheValidator) {
    const std::vector<TableProblem> problems = validateTables(kShippedData);
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// Row 0 stands for the header or the table as a whole, and an empty column stays in the text as
// two colons in a row.
TEST(ShippedTables, ProblemLinesNameFileRowAndColumn) {
    EXPECT_EQ(formatProblem({"GradeSet.csv", 7, "degree2", "\"3x\" is not an integer"}),
              "GradeSet.csv:7:degree2: \"3x\" is not an integer");
    EXPECT_EQ(formatProblem({"pumpin.csv", 0, "", "missing file"}), "pumpin.csv:0:: missing file");
}

// A table as lines of cells, split the same way the game splits it (the shipped tables have no
// quoting and LF line ends, so joining gives the file back byte for byte).
using Rows = std::vector<std::vector<std::string>>;

// A final line end adds no row, and an empty line becomes a row with one empty cell. For
// "a,b\n\nc" the rows start at 0, 4 and 5, giving {a,b}, {""} and {c}; after that pos is 7, past
// the 6 characters, and the loop ends.
Rows splitTable(const std::string& text) {
    Rows rows;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> cells;
        const std::string line = text.substr(pos, end - pos);
        for (size_t start = 0;;) {
            const size_t comma = line.find(',', start);
            // Without a further comma the count is npos, which takes the rest of the line; a
            // trailing comma therefore yields a last empty cell.
            cells.push_back(line.substr(start, comma == std::string::npos ? comma : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        rows.push_back(cells);
        pos = end + 1;
    }
    return rows;
}

// Undoes splitTable. Every row gets a line end, also the last, so a text that lacked the final one
// would come back a character longer.
std::string joinTable(const Rows& rows) {
    std::string text;
    for (const auto& cells : rows) {
        for (size_t i = 0; i < cells.size(); ++i)
            text += (i ? "," : "") + cells[i];
        text += "\n";
    }
    return text;
}

// Looks in the header row, so the table must have at least one row. An unknown name marks the test
// as failed but still returns 0, a valid index, so the edit that called it does not write out of
// bounds.
size_t col(const Rows& rows, const std::string& name) {
    for (size_t i = 0; i < rows[0].size(); ++i) {
        if (rows[0][i] == name) return i;
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// The first `n` '#' entries of a hand-made cell.
std::string firstEntries(const std::string& manual, int n) {
    // Each search starts after the '#' found before. For "a#b#c" and n = 2, at goes 0, 1, 3 and
    // the result is "a#b". If the cell has n entries or fewer, the search ends at npos and the
    // whole cell is returned.
    size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i)
        at = manual.find('#', at + 1);
    return manual.substr(0, at);
}

// Replaces the first hand-made entry of `manual` by `entry`.
std::string withFirstEntry(const std::string& manual, const std::string& entry) {
    // The cell must hold at least two entries: without a '#', find returns npos and substr throws.
    // "1:2:0#3:4:0" with "9:8:30" becomes "9:8:30#3:4:0".
    return entry + manual.substr(manual.find('#'));
}

// Rows count from the header as 0, so an edit and its expected place use the same index. Row 0
// with an empty column means the table as a whole; a later row with an empty column means a
// problem not tied to one column.
struct Damage {
    const char* name;
    const char* file;  // the table that is edited, or removed when edit is empty
    std::function<void(Rows&)> edit;
    int row;  // expected place of the problem; -1: the edit is harmless
    const char* column;
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

class DamagedTables : public ::testing::TestWithParam<Damage> {
  protected:
    // The '/' in a parameterised name would make nested folders. Every case gets a folder of its
    // own, such as rf_tables_ProblemNamesThePlace_BadIntCell, so one case does not disturb
    // another.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string("rf_tables_") + info->name();
        for (char& c : leaf) {
            if (c == '/') c = '_';
        }
        dir = fs::temp_directory_path() / leaf;
        // Needed after an aborted run: copy_file without options fails when the target already
        // exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The listing does not descend, and copy_file fails on a folder, so the shipped data must
        // consist of plain files.
        for (const auto& entry : fs::directory_iterator(kShippedData)) {
            fs::copy_file(entry.path(), dir / entry.path().filename());
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    void apply(const Damage& d) {
        const fs::path path = dir / d.file;
        // A case built with nullptr has an empty function; calling it would throw, so it serves as
        // the mark for removing the file.
        if (!d.edit) {
            fs::remove(path);
            return;
        }
        std::ifstream in(path, std::ios::binary);
        Rows rows = splitTable(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        in.close();
        d.edit(rows);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before validateTables reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << joinTable(rows);
    }

    fs::path dir;
};

TEST_P(DamagedTables, ProblemNamesThePlace) {
    const Damage& d = GetParam();
    apply(d);
    const std::vector<TableProblem> problems = validateTables(dir);
    if (d.row < 0) {
        EXPECT_TRUE(problems.empty()) << describe(problems);
        return;
    }
    // One problem at the exact place is enough. Further problems in the same table are allowed,
    // since one damage can upset several checks, but a problem in another table fails the test.
    bool found = false;
    for (const TableProblem& p : problems) {
        found = found || (p.file == d.file && p.row == d.row && p.column == d.column);
        EXPECT_EQ(p.file, d.file) << "a damage in one table shows up in another:\n"
                                  << describe(problems);
    }
    EXPECT_TRUE(found) << "expected " << d.file << ":" << d.row << ":" << d.column << ", got\n"
                       << describe(problems);
}

// Cell edits by row number and column name.
std::function<void(Rows&)> setCell(int row, std::string column, std::string value) {
    // The edit runs after setCell has returned, so it must hold copies of its arguments. The row
    // is not range-checked and has to exist in the shipped table; the column is found by name, so
    // the order of columns does not matter.
    return [=](Rows& rows) { rows[static_cast<size_t>(row)][col(rows, column)] = value; };
}
std::function<void(Rows&)> editManual(int row, std::function<std::string(const std::string&)> f) {
    // Works from the cell's present text, so a case can damage one entry and keep the others as
    // shipped.
    return [=](Rows& rows) {
        std::string& cell = rows[static_cast<size_t>(row)][col(rows, "manual")];
        cell = f(cell);
    };
}
std::function<void(Rows&)> hellRows(int count) {
    // Appends copies of the shipped row 1, so that the number of rows is what the case tests.
    // Before the push, size() counts the header too and thus equals the new row's index: with a
    // header and 10 rows, the new first cell is 11. A table that already has count rows or more is
    // left as it is.
    return [=](Rows& rows) {
        while (static_cast<int>(rows.size()) - 1 < count) {
            std::vector<std::string> copy = rows[1];
            copy[0] = std::to_string(rows.size());
            rows.push_back(copy);
        }
    };
}
// Where a missing row is reported depends on the table: the cases expect row 0 for GradeSet.csv,
// pumpin.csv and Login7Day.csv, but row 26 for variable.csv.
void dropLastRow(Rows& rows) {
    rows.pop_back();
}

// Some cases pin a rule from both sides: 20 hell rows are a problem and 19 are not; in row 8 of
// Login7Day.csv spirit may not be 0 but revive may. The setCell, editManual and hellRows calls
// here only build the edits, which run inside the test. The last argument makes name part of the
// test name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedTables,
                         ::testing::Values(Damage{"BadIntCell", "GradeSet.csv",
                                                  setCell(7, "degree2", "3x"), 7, "degree2"},
                                           Damage{"NegativeLayerCount", "GradeSet.csv",
                                                  setCell(12, "degree1", "-2"), 12, "degree1"},
                                           Damage{"TemplatePastPool", "GradeSet.csv",
                                                  editManual(2,
                                                             [](const std::string& m) {
                                                                 // An entry reads grade:template:angle. Grade 1 takes
                                                                 // its template from the begin pool, where
                                                                 // GradeClampedWithinPools shows 7 to be accepted, so
                                                                 // 8 is the first index past the end.
                                                                 return withFirstEntry(m, "1:8:0");
                                                             }),
                                                  2, "manual"},
                                           Damage{"NegativeTemplate", "GradeSet.csv",
                                                  editManual(2,
                                                             [](const std::string& m) {
                                                                 // -1 is a proper integer, so being a number is not
                                                                 // enough; the index also has a lower bound.
                                                                 return withFirstEntry(m, "1:-1:0");
                                                             }),
                                                  2, "manual"},
                                           // Grades above 5 build from the hell pool and below 2
                                           // from the begin pool.
                                           Damage{"GradeClampedToHellPoolPastEnd", "GradeSet.csv",
                                                  editManual(8,
                                                             [](const std::string& m) {
                                                                 // Grade 9 is above 5, so the index is held against
                                                                 // the hell pool: 8 is refused there, while the next
                                                                 // case shows 7 to be accepted.
                                                                 return withFirstEntry(m, "9:8:30");
                                                             }),
                                                  8, "manual"},
                                           Damage{"GradeClampedWithinPools", "GradeSet.csv",
                                                  editManual(8,
                                                             [](const std::string& m) {
                                                                 // For a cell "A#B" the inner call gives "0:7:30#B"
                                                                 // and the outer one then replaces that first entry,
                                                                 // giving "12:7:0#0:7:30#B". The cell gains one
                                                                 // entry, and a grade beyond either end is tried with
                                                                 // index 7.
                                                                 return withFirstEntry(
                                                                     withFirstEntry(m, "0:7:30"),
                                                                     "12:7:0#0:7:30");
                                                             }),
                                                  -1, ""},
                                           Damage{"TemplateIndexNotInteger", "GradeSet.csv",
                                                  editManual(3,
                                                             [](const std::string& m) {
                                                                 return withFirstEntry(m, "1:x:0");
                                                             }),
                                                  3, "manual"},
                                           Damage{"AngleNotNumber", "GradeSet.csv",
                                                  editManual(3,
                                                             [](const std::string& m) {
                                                                 // "6o" begins with a digit; a parser that stops at
                                                                 // the first bad character would read 6, so the whole
                                                                 // field has to be a number.
                                                                 return withFirstEntry(m, "1:1:6o");
                                                             }),
                                                  3, "manual"},
                                           // Short entries repeat the one before and are not a
                                           // fault.
                                           Damage{"ShortEntryRepeats", "GradeSet.csv",
                                                  editManual(3, [](const std::string&
                                                                       m) { return m + "#2"; }),
                                                  -1, ""},
                                           Damage{"HandMadeLevelBelowSixEntries", "GradeSet.csv",
                                                  editManual(13,
                                                             [](const std::string& m) {
                                                                 // The five entries kept are unchanged, so their
                                                                 // count is what the case tests; six is the least
                                                                 // allowed.
                                                                 return firstEntries(m, 5);
                                                             }),
                                                  13, "manual"},
                                           Damage{"MissingDegree3Column", "GradeSet.csv",
                                                  [](Rows& rows) {
                                                      // Only the header cell changes. The problem is
                                                      // reported under the name the validator looked for,
                                                      // not the one it found, and on row 0 because no data
                                                      // row is at fault.
                                                      rows[0][col(rows, "degree3")] = "degreeIII";
                                                  },
                                                  0, "degree3"},
                                           Damage{"GradeSet299Rows", "GradeSet.csv", dropLastRow, 0,
                                                  ""},
                                           Damage{"ColourPastSchemes", "GradeSet.csv",
                                                  setCell(50, "color", "10"), 50, "color"},
                                           Damage{
                                               "HugeLayerCount", "GradeSet.csv",
                                               setCell(40, "degree3", "3000000"), 40, "degree3"},
                                           // Two such counts would pass the largest int in a plain
                                           // sum.
                                           Damage{"LayerCountsNearIntMax", "GradeSet.csv",
                                                  [](Rows& rows) {
                                                      // Each value fits an int, whose largest value is
                                                      // 2147483647, but the two add up to 4000000000. The
                                                      // problem is expected at the first of the two
                                                      // columns.
                                                      for (const char* c : {"degree1", "degree2"})
                                                          rows[41][col(rows, c)] = "2000000000";
                                                  },
                                                  41, "degree1"},
                                           Damage{"HugeBoostCount", "GradeSet.csv",
                                                  setCell(42, "boost", "0#0#100000000"), 42,
                                                  "boost"},
                                           Damage{"HugePumpkinCount", "variable.csv",
                                                  setCell(21, "value", "100000000"), 21, "value"},
                                           Damage{"UnknownLevelType", "GradeSet.csv",
                                                  setCell(51, "type", "3"), 51, "type"},
                                           Damage{"BoostCountNotInteger", "GradeSet.csv",
                                                  setCell(100, "boost", "0#0#x"), 100, "boost"},
                                           Damage{"TowerTooShortForStageItems", "GradeSet.csv",
                                                  [](Rows& rows) {
                                                      // The ten counts add up to 5 layers. The sum is at
                                                      // fault and not one cell, so the expected problem
                                                      // names the row and no column.
                                                      for (int g = 1; g <= 10; ++g) {
                                                          rows[40][col(
                                                              rows, "degree" + std::to_string(g))] =
                                                              g == 1 ? "5" : "0";
                                                      }
                                                  },
                                                  40, ""},
                                           Damage{"SkinId20", "skin.csv",
                                                  setCell(5, "skinid", "20"), 5, "skinid"},
                                           Damage{"SkinIdTwice", "skin.csv",
                                                  setCell(5, "skinid", "3"), 5, "skinid"},
                                           Damage{"SkinPlaceholderIsFine", "skin.csv",
                                                  setCell(20, "skinid", "-1"), -1, ""},
                                           Damage{"CashNotNumber", "skin.csv",
                                                  setCell(13, "cash", "4.99$"), 13, "cash"},
                                           Damage{"Skin6MaterialDisagreesWithTip", "skin.csv",
                                                  setCell(7, "material", "10"), 7, "material"},
                                           Damage{"HellTwentyRows", "GradeSetHell.csv",
                                                  hellRows(20), 20, ""},
                                           Damage{"HellNineteenRowsFit", "GradeSetHell.csv",
                                                  hellRows(19), -1, ""},
                                           Damage{"HellStageBelowSixEntries", "GradeSetHell.csv",
                                                  editManual(2,
                                                             [](const std::string& m) {
                                                                 return firstEntries(m, 5);
                                                             }),
                                                  2, "manual"},
                                           Damage{"HellStageType2", "GradeSetHell.csv",
                                                  setCell(4, "type", "2"), 4, "type"},
                                           Damage{"HellThemePast15", "GradeSetHell.csv",
                                                  setCell(6, "color", "16"), 6, "color"},
                                           Damage{"VariableTable25Rows", "variable.csv",
                                                  dropLastRow, 26, ""},
                                           Damage{"VariableBlankLine", "variable.csv",
                                                  [](Rows& rows) {
                                                      // The one-cell row is written as a bare line end. It
                                                      // takes index 5 and moves the later rows down by
                                                      // one, and a problem must name the blank line
                                                      // itself.
                                                      rows.insert(rows.begin() + 5,
                                                                  std::vector<std::string>{""});
                                                  },
                                                  5, ""},
                                           Damage{"VariableNotInteger", "variable.csv",
                                                  setCell(12, "value", "1.5"), 12, "value"},
                                           Damage{"PumpkinRateWord", "pumpin.csv",
                                                  setCell(3, "rate", "eight"), 3, "rate"},
                                           Damage{"PumpkinRowMissing", "pumpin.csv", dropLastRow, 0,
                                                  ""},
                                           Damage{"SkinTableMissing", "skin.csv", nullptr, 0, ""},
                                           Damage{"GiftCounterPast19", "GiftShop.csv",
                                                  setCell(3, "nid", "20"), 3, "nid"},
                                           Damage{"GiftUnknownCategory", "GiftShop.csv",
                                                  setCell(4, "type", "7"), 4, "type"},
                                           Damage{"GiftSkinPastTable", "GiftShop.csv",
                                                  setCell(17, "skin", "21"), 17, "skin"},
                                           Damage{"GiftNegativePrice", "GiftShop.csv",
                                                  setCell(1, "usecoin", "-50"), 1, "usecoin"},
                                           Damage{"GiftPriceNotInteger", "GiftShop.csv",
                                                  setCell(2, "usecrown", "6c"), 2, "usecrown"},
                                           Damage{"GiftEmptyPack", "GiftShop.csv",
                                                  setCell(1, "spirit", "0"), 1, ""},
                                           Damage{"GiftVersionColumnMissing", "GiftShop.csv",
                                                  [](Rows& rows) {
                                                      rows[0][col(rows, "version")] = "ver";
                                                  },
                                                  0, "version"},
                                           Damage{"LoginDayWithoutRevive", "Login7Day.csv",
                                                  setCell(3, "revive", "0"), 3, "revive"},
                                           Damage{"LoginWeeklyWithoutStamina", "Login7Day.csv",
                                                  setCell(8, "spirit", "0"), 8, "spirit"},
                                           Damage{"LoginWeeklyRevivesMayBeZero", "Login7Day.csv",
                                                  setCell(8, "revive", "0"), -1, ""},
                                           Damage{"LoginWeeklyRowMissing", "Login7Day.csv",
                                                  dropLastRow, 0, ""},
                                           Damage{"LoginCoinsNotInteger", "Login7Day.csv",
                                                  setCell(2, "coin", "1e2"), 2, "coin"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rf::test
