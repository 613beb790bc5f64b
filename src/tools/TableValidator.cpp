/*
 * Checks the game's CSV tables and collects every problem found as a list of file, row, column and
 * message. For each file a Table loads and splits the data, then one check function walks its rows
 * through the cell helpers, which report bad cells themselves and hand back an optional value. A
 * check therefore goes on after a bad cell, and one run can show many problems. Row 0 with an
 * empty column stands for the file as a whole; data rows count from 1.
 */
#include "tools/TableValidator.h"

#include <array>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <set>

#include "data/CSV.h"
#include "data/GradeSetGenerator.h"
#include "data/TableLimits.h"
#include "level/colorManager.h"
#include "scene/RingCatalog.h"

namespace rf {
namespace {

// Labels of variable.csv rows 1..26; nothing reads them, but a label out of place means every
// variable below it has moved to another row.
constexpr std::array<const char*, 26> kVariableNames = {
    "SpiritMax",        "RespiritTime",     "RemoveADPrice",    "ADForSpirit",
    "SpiritTradeRate1", "SpiritTradeRate2", "SpiritTradeRate3", "ADForRevive",
    "ReviveTradeRate1", "ReviveTradeRate2", "ReviveTradeRate3", "EnterUseSpirit",
    "FinishGiveSpirit", "ADForSpiritMax",   "ADForReviveMax",   "ReviveConfirm",
    "DaySpirit",        "ReviveRate",       "ProtectLevel",     "FailBlessCount",
    "PumpinBoxCount",   "ShowNoadsCount",   "SkinTestCount",    "GiftStartLevel",
    "GiftShowTime",     "ADForReviveLev"};

// Skin ids run from 0 to 19. The gift and login tables store id + 1, so there the same constant is
// the highest allowed value.
constexpr int kSkinCount = 20;
constexpr int kHellThemes = 16;
constexpr int kPumpkinRows = 7;
constexpr int kGiftCounters = 20;
constexpr int kGiftCategories = 5;

// Keeps empty fields, so positions stay fixed: "a##b" gives "a", "" and "b". The result is never
// empty, since even an empty text gives one empty field; callers that count entries must handle
// that case first.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        parts.emplace_back(text, start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// One table under check: the split file and the problem list it reports into.
class Table {
  public:
    // Only a reference to the problem list is kept, so the list must outlive the table; the file
    // name is copied because it goes into every report.
    Table(std::vector<TableProblem>& out, std::string file) : _out(out), _file(std::move(file)) {}

    // Reads and splits the file the way the game does. False (and reported) when there is
    // nothing to check.
    bool load(const std::filesystem::path& dir) {
        // Binary mode hands the bytes to the CSV loader unchanged, without line-end translation.
        std::ifstream in(dir / _file, std::ios::binary);
        if (!in) {
            report(0, "", "missing file: the game runs with an empty table");
            return false;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // The order matters: the row count is asked for only once loading has succeeded.
        if (bytes.empty() || !csv.loadDataPublic(bytes) || csv.getCount() == 0) {
            report(0, "", "empty or undecodable file: the game runs with an empty table");
            return false;
        }
        return true;
    }

    // Appends in the order problems are found, so the list follows the order of the files and,
    // within one, the order of its checks.
    void report(int row, const std::string& column, const std::string& message) {
        _out.push_back({_file, row, column, message});
    }

    // Reports every column the game reads that the header lacks; true when all are there.
    bool requireColumns(const std::vector<std::string>& names) {
        // Goes through all names instead of stopping at the first gap, so a single run lists every
        // missing column.
        bool all = true;
        for (const std::string& name : names) {
            if (csv.getcol(name) < 0) {
                report(0, name, "missing column: the game reads it and gets 0 or \"\"");
                all = false;
            }
        }
        return all;
    }

    // An unreadable cell is reported here and comes back as nullopt. Callers only need to test the
    // optional before using it and must not report the same failure again.
    std::optional<int> intCell(int row, const std::string& column) {
        try {
            return csv.getInt(row, column);
        } catch (const CsvParseError& e) {
            report(row, column, quoted(e.cell()) + " is not an integer");
            return std::nullopt;
        }
    }

    // Same contract as intCell, for cells that may hold a fraction.
    std::optional<float> floatCell(int row, const std::string& column) {
        try {
            return csv.getFloat(row, column);
        } catch (const CsvParseError& e) {
            report(row, column, quoted(e.cell()) + " is not a number");
            return std::nullopt;
        }
    }

    // An int cell that must lie in [low, high].
    std::optional<int> intInRange(int row, const std::string& column, int low, int high,
                                  const std::string& why) {
        // Both bounds are allowed values. An out-of-range number is reported but still returned;
        // only a cell that cannot be parsed gives nullopt, which skips the range test.
        std::optional<int> v = intCell(row, column);
        if (v && (*v < low || *v > high)) {
            report(row, column,
                   std::to_string(*v) + " is outside " + std::to_string(low) + ".." +
                       std::to_string(high) + ": " + why);
        }
        return v;
    }

    // The "boost" cell: three '#' fields, the third the number of extra boosts. Fewer fields
    // count as none.
    void checkBoost(int row) {
        // For "1#0#2" the count is 2, while "1#0" has two fields and passes without a report. The
        // first two fields are not looked at.
        const std::vector<std::string> fields = split(csv.getString(row, "boost"), '#');
        if (fields.size() < 3) return;
        const std::optional<int> n = csvParseInt(fields[2]);
        if (!n) {
            report(row, "boost", "extra boost count " + quoted(fields[2]) + " is not an integer");
        } else if (*n < 0) {
            report(row, "boost", "extra boost count " + std::to_string(*n) + " is negative");
        } else if (*n > limits::kMaxExtraBoosts) {
            report(row, "boost",
                   "extra boost count " + std::to_string(*n) + " is beyond " +
                       std::to_string(limits::kMaxExtraBoosts) +
                       ": the builder places at most that many");
        }
    }

    // The "manual" cell: returns its number of entries when the builder uses it (6 or more),
    // else 0. Checks every entry as the builder reads it: grade, template index and yaw of a
    // three-field entry, the grade clamped into 1..6 and the index checked against that pool.
    int checkManual(int row, bool hellStage) {
        const std::string cell = csv.getString(row, "manual");
        // An empty cell has to bypass split, which would return one empty entry and make a level
        // without a hand-made tower look as if it had one.
        const std::vector<std::string> entries =
            cell.empty() ? std::vector<std::string>{} : split(cell, '#');
        if (entries.size() < 6) {
            // A hell stage is reported even when the cell is empty, because it depends on these
            // entries. An ordinary level is reported only for 1 to 5 entries, since an empty cell
            // there just means the tower comes from the degree columns.
            if (hellStage) {
                report(row, "manual",
                       std::to_string(entries.size()) +
                           " hand-made entries: a stage needs at least 6, with fewer it builds 3 "
                           "begin layers");
            } else if (!entries.empty()) {
                report(row, "manual",
                       std::to_string(entries.size()) +
                           " hand-made entries are ignored: a hand-made level needs at least 6");
            }
            return 0;
        }
        if (entries.size() > static_cast<size_t>(limits::kMaxManualEntries)) {
            report(row, "manual",
                   std::to_string(entries.size()) + " hand-made entries are beyond " +
                       std::to_string(limits::kMaxManualEntries) + ": the builder drops the rest");
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::vector<std::string> f = split(entries[i], ':');
            if (f.size() < 3) continue;  // repeats the entry before it
            // Entries are numbered from 1 in messages, with the raw text beside the number so it
            // can be searched for in the cell.
            const std::string where = "entry " + std::to_string(i + 1) + " " + quoted(entries[i]);
            // All three fields are parsed before anything is skipped, so one entry can yield up to
            // three reports. The pool test further down needs both grade and index.
            const std::optional<int> grade = csvParseInt(f[0]);
            const std::optional<int> index = csvParseInt(f[1]);
            if (!grade) report(row, "manual", where + ": grade is not an integer");
            if (!index) report(row, "manual", where + ": template index is not an integer");
            if (!csvParseFloat(f[2])) report(row, "manual", where + ": angle is not a number");
            if (!grade || !index) continue;
            // Grades 0 and 1 become 1, 2 to 5 stay as they are, 6 and 9 become 6. This also keeps
            // g - 1 within 0..5, which the two array lookups below rely on.
            const int g = *grade < 2 ? 1 : *grade > 5 ? 6 : *grade;
            const int pool = kRingPoolSizes[static_cast<size_t>(g - 1)];
            if (*index < 0 || *index >= pool) {
                report(row, "manual",
                       where + ": template " + std::to_string(*index) + " is not in the " +
                           kRingPoolNames[static_cast<size_t>(g - 1)] + " pool (" +
                           std::to_string(pool) + " templates); the builder uses template 0");
            }
        }
        // Counts every entry, including those that repeat the one before or were reported as
        // faulty, because each still stands for a layer.
        return static_cast<int>(entries.size());
    }

    // Public so that the check functions can read cells and the row count directly when no helper
    // fits.
    CSV csv;

  private:
    std::vector<TableProblem>& _out;
    std::string _file;
};

void checkVariables(Table& t) {
    // The headings are taken from the file itself and used only to name the column in reports.
    const std::string labelColumn = t.csv.getString(0, 0);
    const std::string valueColumn = t.csv.getString(0, 1);
    // Walks the expected names, not the rows present, so missing rows at the end are noticed. Rows
    // after the 26th are not looked at.
    for (int r = 1; r <= static_cast<int>(kVariableNames.size()); ++r) {
        const std::string name = kVariableNames[static_cast<size_t>(r - 1)];
        // csv.length is the number of the last data row; this test must come before the direct
        // indexing into m_ArrayData below.
        if (r > t.csv.length) {
            t.report(r, "", "row missing: " + name + " reads 0");
            continue;
        }
        const std::vector<std::string>& cells = t.csv.m_ArrayData[static_cast<size_t>(r)];
        // Also protects the access to cells[0] that follows.
        if (cells.size() < 2) {
            t.report(r, "", "no value cell (a blank line?): " + name + " reads 0");
            continue;
        }
        // A wrong label does not end the row: its value is still checked, as the position decides
        // which variable it feeds.
        if (cells[0] != name) {
            t.report(r, labelColumn,
                     "label " + quoted(cells[0]) + " where " + name +
                         " belongs: the variables below it have moved");
        }
        try {
            const int value = t.csv.getInt(r, "NULL");
            // The name comes from the expected list, not from the cell, so this limit follows the
            // row's position even if the label is wrong.
            if (name == "PumpinBoxCount" && (value < 0 || value > limits::kMaxStagePickups)) {
                t.report(r, valueColumn,
                         std::to_string(value) + " pumpkins is outside 0.." +
                             std::to_string(limits::kMaxStagePickups) +
                             ": the builder places at most that many");
            }
        } catch (const CsvParseError& e) {
            t.report(r, valueColumn, quoted(e.cell()) + " is not an integer");
        }
    }
}

void checkGradeSet(Table& t) {
    std::vector<std::string> degree;
    // Builds the names degree1 to degree10, used for the header check and again for the cells of
    // each row.
    for (int g = 1; g <= 10; ++g)
        degree.push_back("degree" + std::to_string(g));
    // The result is carried into each row: without all ten columns a layer total would be
    // misleading, so it is not judged.
    const bool hasDegrees = t.requireColumns(degree);
    t.requireColumns({"manual", "type", "color", "boost"});
    if (t.csv.length != kGradeSetRows) {
        t.report(0, "",
                 std::to_string(t.csv.length) + " data rows where the levels need exactly " +
                     std::to_string(kGradeSetRows));
    }
    // A wrong row count does not stop the check; whatever rows exist are still examined.
    for (int r = 1; r <= t.csv.length; ++r) {
        // The sum in layers may be used only while this stays true. One bad degree cell clears it,
        // but the remaining cells are still checked.
        bool degreesOk = hasDegrees;
        long long layers = 0;
        for (const std::string& col : degree) {
            const std::optional<int> v = t.intCell(r, col);
            if (!v) {
                degreesOk = false;
            } else if (*v < 0) {
                t.report(r, col, std::to_string(*v) + " layers: a count cannot be negative");
                degreesOk = false;
            } else if (*v > limits::kMaxGradeLayers) {
                t.report(r, col,
                         std::to_string(*v) + " layers are beyond " +
                             std::to_string(limits::kMaxGradeLayers) +
                             " for one grade: the builder builds at most that many");
                degreesOk = false;
            } else {
                layers += *v;
            }
        }
        t.intInRange(r, "type", 0, 2, "level types are 0 normal 1 challenge 2 depth");
        t.intInRange(r, "color", 0, colorManager::kSchemeCount - 1,
                     "there are " + std::to_string(colorManager::kSchemeCount) + " colour schemes");
        t.checkBoost(r);
        const int manual = t.checkManual(r, false);
        // A hand-made tower replaces the degree counts altogether: with 8 entries the row has 8
        // layers, whatever its degree cells say. Any smaller cell came back as 0 and falls through
        // to the sum.
        if (manual >= 6) {
            layers = manual;
        } else if (degreesOk) {
            // Table rows start at 1 and levelBonus counts from 0, so row 1 asks for level 0. The
            // bonus layers are added to the row's own before the tower limit is tested.
            const std::array<int, 11> bonus = levelBonus(r - 1);
            // The 0LL start value makes the sum run in long long, like layers.
            layers += std::accumulate(bonus.begin(), bonus.end(), 0LL);
            if (layers > limits::kMaxTowerLayers) {
                t.report(r, "",
                         "the tower has " + std::to_string(layers) + " layers, beyond " +
                             std::to_string(limits::kMaxTowerLayers) + ": the builder stops there");
            }
        } else {
            // Neither source gave a usable layer count, so the minimum below cannot be judged; the
            // cause has already been reported.
            continue;
        }
        // From level 10 on boosts and flashes go on layers 6 to count - 7, which needs 11 layers;
        // before that the fixed boost positions need 6.
        const int needed = r >= 10 ? 11 : 6;
        // With 8 layers, row 9 passes because it needs 6, while row 10 is reported because it
        // needs 11.
        if (layers < needed) {
            t.report(r, "",
                     "the tower has " + std::to_string(layers) +
                         " layers: this level needs at least " + std::to_string(needed) +
                         " for its stage items");
        }
    }
}

// A missing column is reported but does not end the check, so the rows are still examined.
void checkHell(Table& t) {
    t.requireColumns({"name", "desc", "manual", "type", "color", "boost"});
    if (t.csv.length == 0) t.report(0, "", "no stages");
    if (t.csv.length > kHellStageLimit) {
        // Reported once, on the first stage beyond the limit, and not again for each stage after
        // it.
        t.report(kHellStageLimit + 1, "",
                 std::to_string(t.csv.length) + " stages: only stages 1 to " +
                     std::to_string(kHellStageLimit) + " can keep a record");
    }
    for (int r = 1; r <= t.csv.length; ++r) {
        if (t.csv.getString(r, "name").empty()) t.report(r, "name", "empty stage name");
        // The returned count is not needed: with the hell flag set, checkManual itself reports a
        // stage with too few entries.
        t.checkManual(r, true);
        t.intInRange(r, "type", 0, 1,
                     "a hell stage of type 2 would turn every deadly contact into a clear");
        // Here the column selects a theme, so the bound differs from that of the ordinary levels,
        // where the same column selects a colour scheme.
        t.intInRange(
            r, "color", 0, kHellThemes - 1,
            "the value is the stage's theme index, 0 to " + std::to_string(kHellThemes - 1));
        t.checkBoost(r);
    }
}

void checkSkins(Table& t) {
    t.requireColumns(
        {"skinid", "open", "level", "dig", "days", "material", "cash", "name", "desc"});
    // Holds only ids within 0..19, so an out-of-range id is reported for its range and not also as
    // a duplicate.
    std::set<int> seen;
    for (int r = 1; r <= t.csv.length; ++r) {
        const std::optional<int> id = t.intCell(r, "skinid");
        // Placeholder rows carry -1 and may occur more than once; their other cells are still
        // checked below.
        if (id && *id != -1) {
            if (*id < 0 || *id >= kSkinCount) {
                t.report(r, "skinid",
                         std::to_string(*id) + " is outside 0..19 (or -1 for a placeholder)");
            } else if (!seen.insert(*id).second) {
                t.report(r, "skinid", "skin " + std::to_string(*id) + " is listed twice");
            }
        }
        // The values are dropped on purpose: reading them through intCell is what reports a cell
        // that is not an integer.
        for (const char* col : {"open", "level", "dig", "days"})
            t.intCell(r, col);
        const std::optional<int> material = t.intCell(r, "material");
        t.floatCell(r, "cash");
        // The pumpkin tip counts down from these fixed numbers.
        for (auto [skin, goal] : {std::pair{6, 9}, std::pair{7, 66}}) {
            // Skin 6 must ask for 9 and skin 7 for 66, so skin 6 with 10 materials is reported. A
            // value of 0 or less is left out of the comparison, as are all other skins.
            if (id && *id == skin && material && *material > 0 && *material != goal) {
                t.report(r, "material",
                         std::to_string(*material) + " materials, but the pumpkin tip for skin " +
                             std::to_string(skin) + " counts to " + std::to_string(goal));
            }
        }
    }
}

void checkPumpkins(Table& t) {
    t.requireColumns({"rate"});
    if (t.csv.length != kPumpkinRows) {
        t.report(0, "",
                 std::to_string(t.csv.length) + " reward rows where the rewards are rows 1 to " +
                     std::to_string(kPumpkinRows));
    }
    for (int r = 1; r <= t.csv.length; ++r) {
        // A weight of 0 is accepted; only negative or unreadable weights are reported.
        const std::optional<int> rate = t.intCell(r, "rate");
        if (rate && *rate < 0) t.report(r, "rate", "a weight cannot be negative");
    }
}

// The gift table: every column the shop reads, counters inside Base::shopDatas, skins that exist.
void checkGifts(Table& t) {
    // These names serve twice, in the list of required columns and in the loop over the cells, so
    // an item added here is covered by both.
    const std::vector<std::string> items = {"noad",   "coin",           "crown",          "spirit",
                                            "revive", "infiniteSpirit", "infiniteRevive", "skin"};
    const std::vector<std::string> prices = {"seead", "usecoin", "usecrown", "usespirit"};
    std::vector<std::string> columns = {"nid",      "type", "time",   "limit",
                                        "daycount", "img",  "version"};
    columns.insert(columns.end(), items.begin(), items.end());
    columns.insert(columns.end(), prices.begin(), prices.end());
    // Stops at a missing column, after all gaps have been listed, because the row checks below
    // read every one of these columns.
    if (!t.requireColumns(columns)) return;
    if (t.csv.length == 0) t.report(0, "", "no packs: the shop lists nothing");
    for (int r = 1; r <= t.csv.length; ++r) {
        t.intInRange(r, "nid", 0, kGiftCounters - 1,
                     "a pack's counter is one of the 20 shop counters; the game skips the row");
        t.intInRange(
            r, "type", 1, kGiftCategories,
            "categories are 1 stamina, 2 coins and revives, 3 no adverts, 4 offers only, 5 skins");
        // The upper bound is inclusive because of the shift by one: skin 19 is written as 20, and
        // 0 means the pack has no skin.
        t.intInRange(r, "skin", 0, kSkinCount, "the value is skin id + 1 (0 = none)");
        // Set by a single positive amount. Negative and unreadable cells do not count as content,
        // so a row made up of those is also reported as empty.
        bool any = false;
        for (const std::string& col : items) {
            const std::optional<int> v = t.intCell(r, col);
            if (v && *v < 0) t.report(r, col, "a pack cannot take items away");
            if (v && *v > 0) any = true;
        }
        if (!any) t.report(r, "", "the pack holds nothing");
        // A price of 0 passes, which leaves a pack free to use only some of the four ways to pay.
        for (const std::string& col : prices) {
            const std::optional<int> v = t.intCell(r, col);
            if (v && *v < 0) t.report(r, col, "a negative price would pay the player");
        }
        for (const char* col : {"time", "limit", "daycount", "img", "version"})
            t.intCell(r, col);
    }
}

// The login table: seven day rows and the weekly loop row. The seven-day panel draws each day
// from its revive and stamina amounts, and the weekly loop from row 8's stamina.
void checkLogin(Table& t) {
    const std::vector<std::string> items = {"noad",   "coin",           "crown",          "spirit",
                                            "revive", "infiniteSpirit", "infiniteRevive", "skin"};
    std::vector<std::string> columns = items;
    columns.push_back("time");
    // The row checks run only with the full set of columns; the gaps themselves have been reported
    // by then.
    if (!t.requireColumns(columns)) return;
    if (t.csv.length != 8) {
        t.report(0, "",
                 "8 rows wanted (days 1 to 7, then the weekly loop), found " +
                     std::to_string(t.csv.length));
    }
    for (int r = 1; r <= t.csv.length; ++r) {
        for (const std::string& col : items) {
            const std::optional<int> v = t.intCell(r, col);
            if (v && *v < 0) t.report(r, col, "a login reward cannot take items away");
        }
        t.intInRange(r, "skin", 0, kSkinCount, "the value is skin id + 1 (0 = none)");
        const std::optional<int> spirit = t.intCell(r, "spirit");
        // Only an exact 0 is reported here, since a negative amount was already caught by the loop
        // over the items. The rule covers row 8 as well.
        if (spirit && *spirit == 0)
            t.report(r, "spirit",
                     "every login row needs a stamina amount, or its cell cannot be drawn");
        // The revive rule stops at row 7, because the loop row is drawn from its stamina alone.
        if (r <= 7) {
            const std::optional<int> revive = t.intCell(r, "revive");
            if (revive && *revive == 0)
                t.report(r, "revive", "every day row needs a revive amount: the day cell shows it");
        }
    }
}

}  // namespace

// An empty result means that none of the checks found anything. Nothing is thrown for a missing
// file; it becomes an entry in the list like any other problem.
std::vector<TableProblem> validateTables(const std::filesystem::path& dataDir) {
    std::vector<TableProblem> problems;
    struct Check {
        const char* file;
        void (*check)(Table&);
    };
    // Pairs each file with its check; the order here is also the order of the files in the result.
    // The array size has to be changed along with the entries.
    constexpr std::array<Check, 7> checks = {{{"variable.csv", checkVariables},
                                              {"GradeSet.csv", checkGradeSet},
                                              {"GradeSetHell.csv", checkHell},
                                              {"skin.csv", checkSkins},
                                              {"pumpin.csv", checkPumpkins},
                                              {"GiftShop.csv", checkGifts},
                                              {"Login7Day.csv", checkLogin}}};
    for (const Check& c : checks) {
        // Each file gets a fresh Table, while all of them append to the same list.
        Table table(problems, c.file);
        // When loading fails, load has already reported why, so only this file's check is skipped
        // and the next file follows.
        if (table.load(dataDir)) c.check(table);
    }
    return problems;
}

// Gives one line such as "skin.csv:3:skinid: skin 4 is listed twice". A problem of the whole file
// has row 0 and no column, which reads "skin.csv:0:: " before the message.
std::string formatProblem(const TableProblem& p) {
    return p.file + ":" + std::to_string(p.row) + ":" + p.column + ": " + p.message;
}

}  // namespace rf
