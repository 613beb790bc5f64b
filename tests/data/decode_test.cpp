/*
 * Checks how raw table bytes become UTF-8 text: a byte-order mark selects the encoding and is
 * dropped, UTF-16 is converted, and malformed input is refused as a whole. The good cases compare
 * the resulting cells or text with plain UTF-8. The bad ones load over an existing table and check
 * that its rows and text survive and that each failed load logs a platform error.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "data/TextLoader.h"
#include "data_fixture.h"

namespace rf::test {
namespace {

// UTF-16 bytes of ASCII text, after the given byte-order mark.
std::string utf16(std::string_view ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        // The braces build a two-character string, so the zero byte is kept; 'n' becomes 00 6E or
        // 6E 00. The high byte is fixed at zero, which limits the input to ASCII.
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

const std::string kText = "name,value\n魅族,5\n";

struct DecodeCase {
    const char* name;
    std::string bytes;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class DecodesToSameCells : public DataTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(DecodesToSameCells, AsPlainUtf8) {
    CSV plain = table("name,value\nx,5\n");
    CSV csv;
    ASSERT_TRUE(csv.loadDataPublic(GetParam().bytes));
    // A mark left in the text would stick to the first cell and break this comparison.
    EXPECT_EQ(csv.m_ArrayData, plain.m_ArrayData);
    EXPECT_TRUE(platformErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Marks, DecodesToSameCells,
    ::testing::Values(DecodeCase{"Utf8Bom", "\xEF\xBB\xBFname,value\nx,5\n"},
                      DecodeCase{"Utf16BigEndian", utf16("name,value\nx,5\n", true)},
                      DecodeCase{"Utf16LittleEndian", utf16("name,value\nx,5\n", false)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DataTest, BomIsNotPartOfTheFirstCell) {
    CSV csv = table("\xEF\xBB\xBFid,name\n1,a\n");
    EXPECT_EQ(csv.getString(0, 0), "id");
    EXPECT_EQ(csv.getcol("name"), 1);
}

TEST_F(DataTest, Utf16SurrogatePairsBecomeUtf8) {
    // U+1F600 as D83D DE00, then U+00E9.
    TextLoader be;
    // The length 8 is given because the literal contains zero bytes and would otherwise stop at
    // the first. The pair decodes as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    ASSERT_TRUE(be.loadData(std::string("\xFE\xFF\xD8\x3D\xDE\x00\x00\xE9", 8)));
    EXPECT_EQ(be.data(), "\xF0\x9F\x98\x80\xC3\xA9");
    TextLoader le;
    ASSERT_TRUE(le.loadData(std::string("\xFF\xFE\x3D\xD8\x00\xDE\xE9\x00", 8)));
    EXPECT_EQ(le.data(), "\xF0\x9F\x98\x80\xC3\xA9");
}

TEST_F(DataTest, WellFormedUtf8IsKept) {
    TextLoader loader;
    // F4 8F BF BF is U+10FFFF, the highest code point, so the upper limit itself must be accepted.
    const std::string text = "€ \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF 魅族 Цена";
    ASSERT_TRUE(loader.loadData(text));
    EXPECT_EQ(loader.data(), text);
}

class UndecodableBytes : public DataTest, public ::testing::WithParamInterface<DecodeCase> {};

// A bad file must not wipe a table that was good: the previous rows and text stay.
TEST_P(UndecodableBytes, FailAndKeepPreviousRows) {
    CSV csv = table(kText);
    EXPECT_FALSE(csv.loadDataPublic(GetParam().bytes));
    EXPECT_FALSE(csv.loadDataByte(GetParam().bytes));
    EXPECT_EQ(csv.data(), kText);
    EXPECT_EQ(csv.getCount(), 2);
    EXPECT_EQ(csv.getInt(1, "value"), 5);
    // One error for each of the two failed loads; ASSERT stops the test before the indexing below
    // if there are none.
    ASSERT_EQ(platformErrors.size(), 2u);
    EXPECT_EQ(platformErrors[0].rfind("[TextLoader] load data error : ", 0), 0u)
        << platformErrors[0];
    // A message longer than its prefix means that a reason follows it.
    EXPECT_GT(platformErrors[0].size(), std::string("[TextLoader] load data error : ").size());
}

// C0 AF and E0 80 AF are longer spellings of a slash, which UTF-8 forbids, and F4 90 80 80 would
// be U+110000, one past the limit. The odd-length case leaves half a UTF-16 unit after the letter
// a. Explicit lengths keep the zero bytes in the UTF-16 cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndecodableBytes,
    ::testing::Values(
        DecodeCase{"StrayContinuation", "a,\x80\n"}, DecodeCase{"OverlongSlash", "a,\xC0\xAF\n"},
        DecodeCase{"OverlongThreeBytes", "a,\xE0\x80\xAF\n"},
        DecodeCase{"EncodedSurrogate", "a,\xED\xA0\x80\n"},
        DecodeCase{"AboveUnicode", "a,\xF4\x90\x80\x80\n"},
        DecodeCase{"TruncatedAtEnd", "a,\xE2\x82"},
        DecodeCase{"TruncatedBeforeAscii", "a,\xE2\x82,b\n"}, DecodeCase{"Latin1Byte", "caf\xE9\n"},
        DecodeCase{"BadAfterBom", "\xEF\xBB\xBF\xFF"},
        DecodeCase{"Utf16OddLength", std::string("\xFE\xFF\x00\x61\x00", 5)},
        DecodeCase{"Utf16LoneHighSurrogate", std::string("\xFE\xFF\xD8\x3D\x00\x61", 6)},
        DecodeCase{"Utf16LoneLowSurrogate", std::string("\xFF\xFE\x00\xDE", 4)}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rf::test
