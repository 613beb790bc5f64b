// The localisation table: cell syntax, language columns, replacements, damaged tables and the
// shipped table.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
// libstdc++ 12's <regex> trips a false maybe-uninitialized warning of GCC inside std::function.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <string>
#include <vector>

#include "framework/Debug.h"
#include "frontend/LanguageLocalizationManager.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "scene/framework_templates.h"

namespace rf {
namespace {

using Cells = std::vector<std::string>;

// ---- SplitCsvLine -----------------------------------------------------------------------------

struct SplitCase {
    std::string line;
    Cells cells;
    // The line is printed through PrintToString so that quotes and line breaks appear escaped in
    // the name of a failing case.
    friend void PrintTo(const SplitCase& c, std::ostream* os) {
        *os << ::testing::PrintToString(c.line);
    }
};

class SplitCsvLine : public ::testing::TestWithParam<SplitCase> {};

// A case compares the whole cell list, so a surplus or missing empty cell fails just as a wrong
// text does.
TEST_P(SplitCsvLine, Cells) {
    EXPECT_EQ(LanguageLocalizationManager::SplitCsvLine(GetParam().line), GetParam().cells);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCsvLine,
    ::testing::Values(
        SplitCase{"a,b,c", {"a", "b", "c"}},
        SplitCase{"", {}},
        SplitCase{",", {""}},
        SplitCase{"a,,c", {"a", "", "c"}},
        SplitCase{",a", {"", "a"}},
        SplitCase{"a,", {"a"}},                       // no empty cell at the very end
        SplitCase{"a,,", {"a", ""}},
        SplitCase{"a , b ", {"a ", " b "}},           // spaces belong to the cell
        SplitCase{"\"a, b\",c", {"a, b", "c"}},
        SplitCase{"k,\"a, b\"", {"k", "a, b"}},
        SplitCase{"\"say \"\"hi\"\"\",x", {"say \"\"hi\"\"", "x"}},  // doubled quotes stay
        SplitCase{"\"\",x", {"\"\"", "x"}},           // an empty quoted cell is a bare one
        SplitCase{"\"a\"b,c", {"a", "b", "c"}},       // text after the closing quote: a new cell
        SplitCase{"\"a\"\",b", {"a", "\"", "b"}},     // unclosed: closes at the last doubled quote
        SplitCase{"\"open, x", {"\"open", " x"}},     // a lone opening quote is ordinary text
        SplitCase{"a\"b,c", {"a\"b", "c"}},
        SplitCase{"\"two\nlines\",x", {"two\nlines", "x"}},
        SplitCase{"a\rb", {"a", "", "b"}},            // a line break ends a cell and is skipped
        SplitCase{"a\r\nb", {"a", "", "", "b"}},
        SplitCase{"\r", {""}},
        SplitCase{"a\r", {"a", ""}},
        SplitCase{"Tag 7,タップしてプレイ,\"НАЖМИТЕ, ЧТОБЫ\"",
                  {"Tag 7", "タップしてプレイ", "НАЖМИТЕ, ЧТОБЫ"}}));
// clang-format on

// The cells the table's cell expression gives, by a backtracking regular-expression engine: the
// same alternatives in the same order, numbered groups in place of the one named group.
Cells splitByExpression(const std::string& line) {
    // The order of the alternatives matters. An empty cell is tried first, by looking ahead at a
    // separator without consuming it; then a quoted cell with at least one character inside; then
    // a plain run up to the next separator. The optional comma at the end consumes the separator.
    // For "a,,c" this gives "a", then an empty match that takes the second comma, then "c". The
    // expression is static so that it is compiled once for the many calls of the random test.
    static const std::regex cell("(?:((?=[,\r\n]+))|\"((?:[^\"]|\"\")+)\"|([^,\r\n]+)),?");
    Cells out;
    // After a match of length zero the iterator first looks for a non-empty match at the same
    // place and then moves on by one character. This is how a line break gives one empty cell and
    // is then skipped: "a\rb" becomes "a", "" and "b".
    for (auto it = std::sregex_iterator(line.begin(), line.end(), cell);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        for (int g = 1; g <= 3; ++g) {
            // The test is whether the group took part, not whether it holds text. Group 1 always
            // captures an empty string, so a test for text would lose the empty cells.
            if (m[g].matched) {
                out.push_back(m[g].str());
                break;
            }
        }
    }
    return out;
}

// Compares the hand-written splitter with the expression on short random lines, which reach
// combinations of quotes, commas and line breaks that the fixed cases do not list.
TEST(SplitCsvLineAgainstExpression, RandomLinesOfTheTrickyCharacters) {
    // The fixed seed repeats the same lines on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    const char alphabet[] = {'a', 'b', ',', '"', '\r', '\n', ' '};
    std::uniform_int_distribution<int> length(0, 12);
    // Both ends of the distribution are included, hence the minus one: seven characters give
    // indexes 0 to 6. The array is a plain list of characters without a terminating zero, so
    // sizeof is its exact length.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        for (int n = length(rng); n > 0; --n)
            line += alphabet[pick(rng)];
        // An ASSERT ends the test at the first difference; an EXPECT could report thousands of
        // lines for one mistake.
        ASSERT_EQ(LanguageLocalizationManager::SplitCsvLine(line), splitByExpression(line))
            << ::testing::PrintToString(line);
    }
}

// ---- The manager ------------------------------------------------------------------------------

class Localisation : public ::testing::Test {
  protected:
    // Puts the process-wide state into a known condition. The framework templates are registered
    // after Templates::clear, which would otherwise remove them again. Preferences are kept in
    // memory, so a language stored by one test does not reach the next. English is the default for
    // tests that do not choose a language.
    void SetUp() override {
        Statics::resetAll();
        Templates::clear();
        Resources::clearOverrides();
        Prefs::setCurrent(Prefs::openInMemory());
        PlatformLog::setQuiet(true);
        registerFrameworkTemplates();
        setLanguage(SystemLanguage::English);
    }
    // Table overrides and the quiet flag are static and would carry over into other tests of the
    // same program.
    void TearDown() override {
        Resources::clearOverrides();
        PlatformLog::setQuiet(false);
    }

    // Must be called before the first lookup or before LoadLocalization, because the manager reads
    // the device language only when it loads the table.
    static void setLanguage(SystemLanguage language) {
        DeviceInfo info;
        info.language = language;
        Device::setInfo(info);
    }
    // Fetching the manager does not read the table, so a test may still change the override or the
    // language afterwards. Repeated calls give the manager that already holds the loaded texts.
    static LanguageLocalizationManager& manager() {
        LanguageLocalizationManager* m = LanguageLocalizationManager::GetInstance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Collects the logged warnings and errors and ignores other lines. Calling rfind with position
    // 0 can only match at the start, so a line that mentions the prefix further on is not counted.
    static std::vector<std::string> problems() {
        std::vector<std::string> out;
        for (const std::string& line : Debug::logList()) {
            if (line.rfind("[Warning] ", 0) == 0 || line.rfind("[Error] ", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    Engine engine{std::make_shared<ScriptedInput>()};
};

// One key cell followed by nine language cells, so language column n is cell n + 1 of the line:
// Japanese is column 5 and its word is in cell 6. Each language has a different word, which makes
// a wrong column visible.
const char* kTenColumns =
    "KEY,English,German,Italian,Spanish,Portuguese,Japanese,Simplified,French,Russian\n"
    "WORD,en,de,it,es,pt,ja,zh,fr,ru\n";

struct LanguageCase {
    SystemLanguage language;
    // Counted from the first language, without the key cell.
    int column;
    std::string word;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.word; }
};

class LanguageColumns : public Localisation, public ::testing::WithParamInterface<LanguageCase> {};

// One lookup has to trigger the whole chain: read the device language, choose the column, load the
// table and store the choice.
TEST_P(LanguageColumns, DeviceLanguagePicksTheColumnAndIsStored) {
    const LanguageCase& c = GetParam();
    setLanguage(c.language);
    Resources::overrideText("Localization", std::string(kTenColumns));
    LanguageLocalizationManager& m = manager();
    EXPECT_EQ(m.GetString("WORD"), c.word);
    EXPECT_EQ(m.GetCurrentLanguage(), c.column);
    // English is column 0, so the fallback is -1; a fallback of 0 would hide a preference that was
    // never written.
    EXPECT_EQ(Prefs::GetInt("currentLanguage", -1), c.column);
    EXPECT_EQ(m.localization->count("KEY"), 1u) << "the header line is loaded like any other";
}

// The last four rows are languages without a column, and they fall back to English. Only
// simplified Chinese selects column 6; the general and the traditional values do not.
INSTANTIATE_TEST_SUITE_P(Devices, LanguageColumns,
                         ::testing::Values(LanguageCase{SystemLanguage::English, 0, "en"},
                                           LanguageCase{SystemLanguage::German, 1, "de"},
                                           LanguageCase{SystemLanguage::Italian, 2, "it"},
                                           LanguageCase{SystemLanguage::Spanish, 3, "es"},
                                           LanguageCase{SystemLanguage::Portuguese, 4, "pt"},
                                           LanguageCase{SystemLanguage::Japanese, 5, "ja"},
                                           LanguageCase{SystemLanguage::ChineseSimplified, 6, "zh"},
                                           LanguageCase{SystemLanguage::French, 7, "fr"},
                                           LanguageCase{SystemLanguage::Russian, 8, "ru"},
                                           LanguageCase{SystemLanguage::Chinese, 0, "en"},
                                           LanguageCase{SystemLanguage::ChineseTraditional, 0,
                                                        "en"},
                                           LanguageCase{SystemLanguage::Other, 0, "en"},
                                           LanguageCase{SystemLanguage::Unknown, 0, "en"}));

// Loaded texts belong to one language. After the switch to English the lookup still gives "Hallo"
// from the loaded column, and only LoadLocalization picks the column again and gives "Hello".
TEST_F(Localisation, GermanAndEnglishDevicesReadTheirColumn) {
    Resources::overrideText("Localization", std::string("KEY,Hello,Hallo\n"));
    setLanguage(SystemLanguage::German);
    EXPECT_EQ(manager().GetString("KEY"), "Hallo");
    setLanguage(SystemLanguage::English);
    EXPECT_EQ(manager().GetString("KEY"), "Hallo") << "the language is fixed at the first lookup";
    manager().LoadLocalization();
    EXPECT_EQ(manager().GetString("KEY"), "Hello");
}

// The number of arguments selects the treatment. Without a value, a part in double angle brackets
// becomes a coloured part and XXX stays. With one or two values, only the placeholders are
// replaced and the brackets stay as they are, even in a text without placeholders.
TEST_F(Localisation, ReplacementsOfEachForm) {
    Resources::overrideText("Localization", std::string("COINS,Get <<3>> coins\n"
                                                        "DAY,Day XXX\n"
                                                        "PAIR,XXX of YYY <<!>>\n"));
    LanguageLocalizationManager& m = manager();
    EXPECT_EQ(m.GetString("COINS"), "Get <color=#ffffffff>3</color> coins");
    EXPECT_EQ(m.GetString("COINS", "5"), "Get <<3>> coins");
    EXPECT_EQ(m.GetString("COINS", "5", "6"), "Get <<3>> coins");
    EXPECT_EQ(m.GetString("DAY", "5"), "Day 5");
    EXPECT_EQ(m.GetString("DAY"), "Day XXX");
    EXPECT_EQ(m.GetString("PAIR", "2", "7"), "2 of 7 <<!>>");
    // The first value is itself YYY. Replacing XXX gives "YYY of YYY", and the second step then
    // turns both into 7.
    EXPECT_EQ(m.GetString("PAIR", "YYY", "7"), "7 of 7 <<!>>") << "XXX first, then YYY";
    EXPECT_EQ(m.GetString("DAY", "XXX"), "Day XXX") << "a value holding XXX is not replaced again";
}

// Every form returns the same fixed text for an unknown key, which callers can compare against.
// The table has the key "A" with the text "a", so looking up "a" also shows that texts are not
// searched.
TEST_F(Localisation, MissingKeyInEveryForm) {
    Resources::overrideText("Localization", std::string("A,a\n"));
    LanguageLocalizationManager& m = manager();
    EXPECT_EQ(m.GetString("B"), "String not found!");
    EXPECT_EQ(m.GetString("B", "x"), "String not found!");
    EXPECT_EQ(m.GetString("B", "x", "y"), "String not found!");
    EXPECT_EQ(m.GetString("a"), "String not found!") << "keys are case-sensitive";
}

// A carriage return must not end up in a text. The splitter ends a cell at it, so the line with a
// doubled one still reads "ends in one CR". The last line counts even though no line feed closes
// it.
TEST_F(Localisation, LineEndingsQuotesAndTrailingCommas) {
    Resources::overrideText("Localization", std::string("Q,\"a, b\"\r\n"
                                                        "\r\n"
                                                        "\n"
                                                        "T,text,\r\n"
                                                        "CR,ends in one CR\r\r\n"
                                                        "LAST,no line feed"));
    LanguageLocalizationManager& m = manager();
    EXPECT_EQ(m.GetString("Q"), "a, b");
    EXPECT_EQ(m.GetString("T"), "text");
    EXPECT_EQ(m.GetString("CR"), "ends in one CR");
    EXPECT_EQ(m.GetString("LAST"), "no line feed");
    // Six lines give four keys: the two blank ones add no empty key, and the check below shows
    // that they are not logged either.
    EXPECT_EQ(m.localization->size(), 4u);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

// A faulty line costs only itself. The first "A" is kept over the second, and "B" after both
// faulty lines still loads. German is column 1 and needs a third cell, but the SHORT line has only
// its key and the English text.
TEST_F(Localisation, RepeatedKeyAndShortLineAreLoggedAndSkipped) {
    Resources::overrideText("Localization", std::string("A,first,erste\n"
                                                        "A,second,zweite\n"
                                                        "SHORT,only English\n"
                                                        "B,b,bee\n"));
    setLanguage(SystemLanguage::German);
    LanguageLocalizationManager& m = manager();
    EXPECT_EQ(m.GetString("A"), "erste");
    EXPECT_EQ(m.GetString("B"), "bee");
    EXPECT_EQ(m.GetString("SHORT"), "String not found!");
    const std::vector<std::string> logged = problems();
    // Stops here if the count is wrong, since the checks below index into the list. Entries follow
    // the order of the table, and line numbers start at 1.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].rfind("[Warning] ", 0), 0u);
    EXPECT_NE(logged[0].find("\"A\""), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("line 2"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("line 3"), std::string::npos) << logged[1];
}

// A failed load still counts as done: the second lookup neither tries again nor logs a second
// error. The language is chosen and stored even without a table.
TEST_F(Localisation, MissingTableLogsOnceAndEveryTextIsNotFound) {
    Resources::overrideText("Localization", std::nullopt);
    LanguageLocalizationManager& m = manager();
    EXPECT_EQ(m.GetString("NOTICKET"), "String not found!");
    EXPECT_EQ(m.GetString("7_DAY", "7"), "String not found!");
    const std::vector<std::string> logged = problems();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("[Error] ", 0), 0u) << logged[0];
    EXPECT_NE(logged[0].find("Localization"), std::string::npos) << logged[0];
    EXPECT_EQ(Prefs::GetInt("currentLanguage", -1), 0);
}

// Five lookups may cause only one read of the resource. A reload replaces the loaded texts instead
// of adding to them, so "OLD" is gone afterwards.
TEST_F(Localisation, TableIsReadOnceAndAReloadReplacesIt) {
    Resources::overrideText("Localization", std::string("OLD,old\n"));
    LanguageLocalizationManager& m = manager();
    EXPECT_FALSE(m.localization.has_value()) << "nothing is read before the first lookup";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m.GetString("OLD"), "old");
    EXPECT_EQ(Resources::loadCount("Localization"), 1);

    Resources::overrideText("Localization", std::string("NEW,new\n"));
    m.LoadLocalization();
    EXPECT_EQ(m.GetString("NEW"), "new");
    EXPECT_EQ(m.GetString("OLD"), "String not found!");
}

// Loads the real table once per language through LoadLocalization, because a lookup alone would
// keep the language of the first load.
TEST_F(Localisation, ShippedTableLoadsCleanlyForEveryLanguage) {
    const SystemLanguage languages[] = {
        SystemLanguage::English,           SystemLanguage::German,     SystemLanguage::Italian,
        SystemLanguage::Spanish,           SystemLanguage::Portuguese, SystemLanguage::Japanese,
        SystemLanguage::ChineseSimplified, SystemLanguage::French,     SystemLanguage::Russian};
    LanguageLocalizationManager& m = manager();
    size_t keys = 0;
    for (SystemLanguage language : languages) {
        setLanguage(language);
        m.LoadLocalization();
        EXPECT_EQ(problems(), std::vector<std::string>{});
        for (const char* key : {"7_DAY", "X_DAY", "NOTICKET"}) {
            EXPECT_NE(m.GetString(key), "String not found!") << key;
            EXPECT_FALSE(m.GetString(key).empty()) << key;
        }
        // Holds for each language: a translation in which the placeholder was spelled differently
        // in part, leaving XXX behind, would fail.
        EXPECT_EQ(m.GetString("X_DAY", "3").find("XXX"), std::string::npos);
        // The first language sets the expected count and later ones are compared with it. A line
        // too short for a language is skipped on loading, so a missing translation shows up as a
        // smaller count.
        if (keys == 0) keys = m.localization->size();
        EXPECT_EQ(m.localization->size(), keys) << "every language has every key";
    }
    EXPECT_GT(keys, 3u);

    // The loop ends with Russian loaded, so the language is set and the table loaded again before
    // exact texts are compared.
    setLanguage(SystemLanguage::English);
    m.LoadLocalization();
    EXPECT_EQ(m.GetString("X_DAY", "3"), "Day 3");
    setLanguage(SystemLanguage::German);
    m.LoadLocalization();
    EXPECT_EQ(m.GetString("7_DAY"), "Tag 7");
    // This text contains a comma, which would end a plain cell, so the check also covers a quoted
    // cell of the real table.
    EXPECT_EQ(m.GetString("NOTICKET"),
              "Keine Höllentickets mehr! Sieh dir ein Video an, um eins zu bekommen.");
}

}  // namespace
}  // namespace rf
