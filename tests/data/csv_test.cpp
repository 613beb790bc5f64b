/*
 * Pins down how CSV text becomes rows, cells and typed values. Loading just splits the text;
 * getInt and getFloat convert a cell when it is asked for, so a malformed number throws
 * CsvParseError at the lookup and the table stays usable. An absent row, column or cell gives 0 or
 * an empty string instead of an error. Row 0 is the header and column 0 the key, so data starts at
 * row 1, column 1. The parameterized suites cover splitting and the two number grammars, and the
 * later tests cover lookup, error details and reloading.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <optional>

#include "data_fixture.h"

namespace rf::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The expected rows include the header, so a text with one data row lists two.
struct SplitCase {
    const char* name;
    std::string text;
    Rows rows;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class CsvSplit : public DataTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(CsvSplit, RowsAndCells) {
    const SplitCase& c = GetParam();
    CSV csv = table(c.text);
    EXPECT_EQ(csv.m_ArrayData, c.rows);
    EXPECT_EQ(csv.getCount(), static_cast<int>(c.rows.size()));
    // length is the row count without the header; max keeps it at 0, not -1, for empty text.
    EXPECT_EQ(csv.length, std::max(0, static_cast<int>(c.rows.size()) - 1));
}

// LF, CR and CR LF each end one line, and a CR LF pair counts as one end. A line end closes a row
// but does not open another: "a\n" has one row, while "a\n\n" has two, the second blank. A blank
// line is a row with one empty cell, so later row numbers do not shift. Quotes are ordinary
// characters and do not protect a comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvSplit,
    ::testing::Values(
        SplitCase{"EmptyCellBetween", "a,,b", {{"a", "", "b"}}},
        SplitCase{"TrailingComma", "a,", {{"a", ""}}},
        SplitCase{"OnlyCommas", ",,", {{"", "", ""}}},
        SplitCase{"QuotesDoNotProtectCommas", "\"x,y\"", {{"\"x", "y\""}}},
        SplitCase{"WhiteSpaceKept", " a , b\t", {{" a ", " b\t"}}},
        SplitCase{"CrLfLines", "h1,h2\r\nv1,v2\r\n", {{"h1", "h2"}, {"v1", "v2"}}},
        SplitCase{"NoFinalLineEnd", "h1,h2\nv1,v2", {{"h1", "h2"}, {"v1", "v2"}}},
        SplitCase{"FinalLfMakesNoRow", "h1,h2\nv1,v2\n", {{"h1", "h2"}, {"v1", "v2"}}},
        SplitCase{"CrOnlyLines", "a\rb\r", {{"a"}, {"b"}}},
        SplitCase{"BlankLineInside", "h\n\nv", {{"h"}, {""}, {"v"}}},
        SplitCase{"BlankCrLfLineInside", "h\r\n\r\nv", {{"h"}, {""}, {"v"}}},
        SplitCase{"LfThenCrLf", "h\n\r\nv", {{"h"}, {""}, {"v"}}},
        SplitCase{"TwoCrs", "h\r\rv", {{"h"}, {""}, {"v"}}}, SplitCase{"OnlyLineEnd", "\n", {{""}}},
        SplitCase{"TwoFinalLineEnds", "a\n\n", {{"a"}, {""}}}, SplitCase{"EmptyText", "", {}},
        SplitCase{"NonAsciiCells", "名前,Цена\n魅族,5", {{"名前", "Цена"}, {"魅族", "5"}}}),
    [](const auto& p) { return std::string(p.param.name); });

// A one-cell data row: header "key,v", row 1 "r,<cell>".
std::string oneCell(const std::string& cell) {
    // The cell must hold no comma or line end, because quoting would not keep it in one piece.
    return "key,v\nr," + cell + "\n";
}

struct IntCase {
    std::string cell;
    // An empty optional is different from 0, which is the valid result for an empty cell.
    std::optional<int> expected;  // nothing: the lookup throws
    friend void PrintTo(const IntCase& c, std::ostream* os) {
        *os << '"' << printable(c.cell) << '"';
    }
};

class CsvIntParse : public DataTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(CsvIntParse, CellValue) {
    const IntCase& c = GetParam();
    CSV csv = table(oneCell(c.cell));
    if (c.expected) {
        EXPECT_EQ(csv.getInt(1, "v"), *c.expected) << '"' << c.cell << '"';
        // "NULL" makes getInt take column 1, which is "v" here, so both reads must agree.
        EXPECT_EQ(csv.getInt(1, "NULL"), *c.expected);
    } else {
        EXPECT_THROW(csv.getInt(1, "v"), CsvParseError) << '"' << c.cell << '"';
    }
}

// White space around the digits is skipped and one leading sign is allowed. An empty cell is 0,
// but a cell with just a space throws. Leading zeros do not count towards overflow, yet a value
// one past either end of the int range throws instead of wrapping: 2147483647 passes and
// 2147483648 does not. Digits must be ASCII, so the full-width digit one (EF BC 91) is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvIntParse,
    ::testing::Values(IntCase{"", 0}, IntCase{"42", 42}, IntCase{" 42 ", 42}, IntCase{"\t7\v\f", 7},
                      IntCase{"+5", 5}, IntCase{"-5", -5}, IntCase{"-0", 0}, IntCase{"007", 7},
                      IntCase{"0000000000000000000042", 42}, IntCase{"2147483647", 2147483647},
                      IntCase{"-2147483648", std::numeric_limits<int>::min()},
                      IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
                      IntCase{"99999999999999999999", std::nullopt}, IntCase{"4 2", std::nullopt},
                      IntCase{" ", std::nullopt}, IntCase{"+", std::nullopt},
                      IntCase{"-", std::nullopt}, IntCase{"+-1", std::nullopt},
                      IntCase{"1-", std::nullopt}, IntCase{"1.5", std::nullopt},
                      IntCase{"1.0", std::nullopt}, IntCase{"1e3", std::nullopt},
                      IntCase{"0x10", std::nullopt}, IntCase{"abc", std::nullopt},
                      IntCase{"\xEF\xBC\x91", std::nullopt}, IntCase{"\"3\"", std::nullopt}));

struct FloatCase {
    std::string cell;
    std::optional<float> expected;  // nothing: the lookup throws
    // Cut to 40 characters, as two of the cases are over 400 characters long and would flood the
    // test output.
    friend void PrintTo(const FloatCase& c, std::ostream* os) {
        *os << '"' << printable(c.cell.substr(0, 40)) << '"';
    }
};

class CsvFloatParse : public DataTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(CsvFloatParse, CellValue) {
    const FloatCase& c = GetParam();
    CSV csv = table(oneCell(c.cell));
    if (c.expected) {
        // Exact: the value is the double narrowed to float, not an approximation of it.
        EXPECT_EQ(csv.getFloat(1, "v"), *c.expected) << '"' << c.cell << '"';
    } else {
        EXPECT_THROW(csv.getFloat(1, "v"), CsvParseError) << '"' << c.cell << '"';
    }
}

// A float too large for its type becomes infinity, where an int out of range throws.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Unlike integers, a float may carry its sign at the end, so "0.5-" is -0.5, but a sign at both
// ends throws. Exponents, hex, "inf" and "nan" are refused. 16777217 is 2^24 + 1, which float
// cannot hold, so it rounds to 16777216. The 39-digit cases are the largest finite float and
// 2^128, the latter giving infinity; a value too small to represent gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFloatParse,
    ::testing::Values(FloatCase{"", 0.0f}, FloatCase{"1.5", 1.5f}, FloatCase{" 2.25 ", 2.25f},
                      FloatCase{"-0.5", -0.5f}, FloatCase{"0.5-", -0.5f}, FloatCase{"+3", 3.0f},
                      FloatCase{"3+", 3.0f}, FloatCase{".5", 0.5f}, FloatCase{"5.", 5.0f},
                      FloatCase{"-.25", -0.25f}, FloatCase{"0.1", static_cast<float>(0.1)},
                      FloatCase{"42", 42.0f}, FloatCase{"16777217", 16777216.0f},
                      FloatCase{"340282346638528859811704183484516925440",
                                std::numeric_limits<float>::max()},
                      FloatCase{"340282366920938463463374607431768211456", kInf},
                      FloatCase{"-" + std::string(400, '9'), -kInf},
                      FloatCase{"0." + std::string(400, '0') + "1", 0.0f},
                      FloatCase{"-1-", std::nullopt}, FloatCase{"+1-", std::nullopt},
                      FloatCase{"1.2.3", std::nullopt}, FloatCase{"1e3", std::nullopt},
                      FloatCase{"1E3", std::nullopt}, FloatCase{".", std::nullopt},
                      FloatCase{"-", std::nullopt}, FloatCase{" ", std::nullopt},
                      FloatCase{"1 000", std::nullopt}, FloatCase{"inf", std::nullopt},
                      FloatCase{"nan", std::nullopt}, FloatCase{"0x1p3", std::nullopt},
                      FloatCase{"abc", std::nullopt}, FloatCase{"- 1", std::nullopt}));

// Group separators cannot reach the parser through a table cell, but the grammar keeps them.
TEST(CsvNumberGrammar, FloatGroupSeparators) {
    // The parsers are called directly because a table would split the text at the comma. Group
    // size is not checked, so "1,2,3" is 123, but a comma needs a digit before it and may not
    // follow the decimal point. Integers accept no separators.
    EXPECT_EQ(csvParseFloat("1,000.5"), 1000.5f);
    EXPECT_EQ(csvParseFloat("1,2,3"), 123.0f);
    EXPECT_EQ(csvParseFloat(",5"), std::nullopt);
    EXPECT_EQ(csvParseFloat("1.0,5"), std::nullopt);
    EXPECT_EQ(csvParseInt("1,000"), std::nullopt);
}

TEST_F(DataTest, ParseErrorNamesRowColumnAndCell) {
    CSV csv = table("key,a,b\nr1,1,2\nr2,3,4 2\n");
    try {
        csv.getInt(2, "b");
        // FAIL records the failure and returns from the test, so a lookup that does not throw
        // cannot pass unnoticed.
        FAIL() << "no parse error";
    } catch (const CsvParseError& e) {
        // Both numbers count from 0, with the header as row 0 and the key as column 0; "4 2" is
        // therefore at row 2, column 2.
        EXPECT_EQ(e.row(), 2);
        EXPECT_EQ(e.column(), 2);
        EXPECT_EQ(e.cell(), "4 2");
        const std::string what = e.what();
        EXPECT_NE(what.find("row 2"), std::string::npos) << what;
        EXPECT_NE(what.find("column 2"), std::string::npos) << what;
        EXPECT_NE(what.find("\"4 2\""), std::string::npos) << what;
    }
    // The table is not harmed by a failed lookup.
    EXPECT_EQ(csv.getInt(1, "b"), 2);
}

TEST_F(DataTest, ParseErrorNamesTheTableFile) {
    // The override is keyed without the extension, although the load below asks for "broken.csv".
    Resources::overrideText("broken", "key,v\nr,x1\n");
    CSV csv;
    ASSERT_TRUE(csv.loadFileFromResources("broken.csv"));
    try {
        csv.getFloat(1, "v");
        FAIL() << "no parse error";
    } catch (const std::runtime_error& e) {
        // The handler takes std::runtime_error, so the parse error must stay derived from it. The
        // path in the message tells which table holds the bad cell.
        EXPECT_NE(std::string(e.what()).find("assets/Resources/broken.csv"), std::string::npos)
            << e.what();
    }
}

// The table is a member with an initializer, so each test gets its own copy. It is split while the
// fixture is constructed, before SetUp resets the statics and installs the log sink, and so must
// not rely on either.
class CsvLookup : public DataTest {
  protected:
    // Column 3 is "level" and so is column 5; row 2 is short; row 3 has an empty cell; row 4 is
    // a blank line.
    CSV csv = table(
        "id,name,hp,level,speed,level\n"
        "1,alpha,10,5,1.5,9\n"
        "2,beta\n"
        "3,gamma,,7,,8\n"
        "\n"
        "5, spaced ,12,3,-2.5,1\n");
};

// Names match exactly, including case and spaces, and the result is an index from 0 or -1 when
// nothing matches.
TEST_F(CsvLookup, ColumnByName) {
    EXPECT_EQ(csv.getcol("name"), 1);
    EXPECT_EQ(csv.getcol("level"), 3);  // the first of the two
    EXPECT_EQ(csv.getcol("speed"), 4);
    EXPECT_EQ(csv.getcol("id"), -1);  // header cell 0 labels the key column
    EXPECT_EQ(csv.getcol("Level"), -1);
    EXPECT_EQ(csv.getcol("level "), -1);
    EXPECT_EQ(csv.getcol(""), -1);
    EXPECT_EQ(csv.getcol("NULL"), -1);
    EXPECT_EQ(CSV().getcol("name"), -1);
}

TEST_F(CsvLookup, Strings) {
    EXPECT_EQ(csv.getString(1, "name"), "alpha");
    EXPECT_EQ(csv.getString(5, "name"), " spaced ");  // untrimmed
    EXPECT_EQ(csv.getString(2, "hp"), "");            // short row
    EXPECT_EQ(csv.getString(3, "hp"), "");            // empty cell
    EXPECT_EQ(csv.getString(4, "name"), "");          // blank line
    EXPECT_EQ(csv.getString(0, "name"), "name");      // the header is a row like any other
    EXPECT_EQ(csv.getString(1, "missing"), "");
    EXPECT_EQ(csv.getString(-1, "name"), "");
    EXPECT_EQ(csv.getString(6, "name"), "");
    // By number the key column can be read, although getcol does not find "id".
    EXPECT_EQ(csv.getString(1, 0), "1");
    EXPECT_EQ(csv.getString(1, 5), "9");
    // The header has six columns, 0 to 5, so 6 is the first index past the end.
    EXPECT_EQ(csv.getString(1, 6), "");
    EXPECT_EQ(csv.getString(1, -1), "");
    EXPECT_EQ(csv.getString(-1, 0), "");
}

TEST_F(CsvLookup, Ints) {
    EXPECT_EQ(csv.getInt(1, "level"), 5);
    EXPECT_EQ(csv.getInt(3, "level"), 7);
    // Column 5 is the second "level"; a lookup by name stops at column 3, so the number is the way
    // to reach it.
    EXPECT_EQ(csv.getInt(1, 5), 9);
    EXPECT_EQ(csv.getInt(1, "hp"), 10);
    EXPECT_EQ(csv.getInt(3, "hp"), 0);     // empty cell
    EXPECT_EQ(csv.getInt(2, "level"), 0);  // short row
    // Row 4 holds one empty cell at column 0, so each of these columns lies beyond its end.
    for (const char* col : {"hp", "level", "speed", "NULL"}) {
        EXPECT_EQ(csv.getInt(4, col), 0) << col;  // blank line
    }
    EXPECT_EQ(csv.getInt(1, "missing"), 0);
    EXPECT_EQ(csv.getInt(-1, "hp"), 0);
    EXPECT_EQ(csv.getInt(99, "hp"), 0);
    EXPECT_EQ(csv.getInt(1, -1), 0);
    // Text that is present but not a number throws; 0 is kept for cells that are empty or absent.
    EXPECT_THROW(csv.getInt(1, "name"), CsvParseError);
    EXPECT_THROW(csv.getInt(1, "speed"), CsvParseError);  // "1.5" is not an integer
}

TEST_F(CsvLookup, Floats) {
    EXPECT_EQ(csv.getFloat(1, "speed"), 1.5f);
    EXPECT_EQ(csv.getFloat(5, "speed"), -2.5f);
    // The conversion is one-way: "5" reads as a float, but "1.5" does not read as an int.
    EXPECT_EQ(csv.getFloat(1, "level"), 5.0f);
    EXPECT_EQ(csv.getFloat(3, "speed"), 0.0f);
    EXPECT_EQ(csv.getFloat(2, "speed"), 0.0f);
    EXPECT_EQ(csv.getFloat(-1, "speed"), 0.0f);
    EXPECT_EQ(csv.getFloat(1, "missing"), 0.0f);
    EXPECT_THROW(csv.getFloat(1, "name"), CsvParseError);
}

// "NULL" means column 1 for getInt only; for the other lookups it is a column name.
TEST_F(DataTest, NullNamesColumnOneForIntsOnly) {
    // The column called "NULL" sits at index 2, so the two meanings give different results: 5 from
    // column 1 and 2.5 from the named column.
    CSV csv = table("label,value,NULL\nSpiritMax,5,2.5\n");
    EXPECT_EQ(csv.getInt(1, "NULL"), 5);
    EXPECT_EQ(csv.getFloat(1, "NULL"), 2.5f);
    EXPECT_EQ(csv.getString(1, "NULL"), "2.5");
    CSV other = table("label,whatever\nSpiritMax,7\n");
    EXPECT_EQ(other.getInt(1, "NULL"), 7);
    // No header cell is called "NULL" here, so the float lookup finds no column and gives the
    // default, not 7.
    EXPECT_EQ(other.getFloat(1, "NULL"), 0.0f);
}

TEST_F(DataTest, NeverLoadedTableGivesDefaults) {
    CSV csv;
    EXPECT_EQ(csv.getCount(), 0);
    EXPECT_EQ(csv.length, 0);
    EXPECT_EQ(csv.getInt(5, "NULL"), 0);
    EXPECT_EQ(csv.getInt(0, 0), 0);
    EXPECT_EQ(csv.getString(1, "name"), "");
    EXPECT_EQ(csv.getFloat(1, "speed"), 0.0f);
}

// loadDataPublic goes through the override; loadDataByte keeps the table's own steps.
TEST_F(DataTest, LoadDataPublicIsVirtualLoadDataByteIsNot) {
    // An override that refuses all text shows which entry point calls it: loadDataPublic fails and
    // leaves the table empty, while loadDataByte still fills it.
    struct Refusing : CSV {
        bool loadData(std::string_view) override { return false; }
    };
    Refusing csv;
    EXPECT_FALSE(csv.loadDataPublic("a,b\n1,2\n"));
    EXPECT_EQ(csv.getCount(), 0);
    EXPECT_TRUE(csv.loadDataByte("a,b\n1,2\n"));
    EXPECT_EQ(csv.getInt(1, "b"), 2);
}

TEST_F(DataTest, ReloadReplacesRows) {
    CSV csv = table("a,b\n1,2\n3,4\n");
    ASSERT_TRUE(csv.loadDataPublic("x,y\n9,8\n"));
    EXPECT_EQ(csv.length, 1);
    EXPECT_EQ(csv.getInt(1, "y"), 8);
    // Had the old second row survived, column 1 would give 4 here.
    EXPECT_EQ(csv.getInt(2, "y"), 0);
}

}  // namespace
}  // namespace rf::test
