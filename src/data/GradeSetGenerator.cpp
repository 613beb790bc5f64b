#include "data/GradeSetGenerator.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace rf {
namespace {

// A fixed, portable sequence (splitmix64). The standard distributions are not specified bit for
// bit across libraries, so only the raw 64-bit output is used.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : _state(seed) {}
    uint64_t next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // An integer in [0, n).
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t _state;
};

constexpr uint64_t kSeed = 0x52696E6746616C6Cull;

// a / b rounded half away from zero, b > 0.
int roundDiv(int a, int b) { return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b); }

int wrapAngle(int a) { return ((a % 360) + 360) % 360; }

// ---------------------------------------------------------------------------------------------
// The curve: target tower length (tenths of a layer) and grade mix (percent, grades 1..6) at a
// few anchor levels; rows in between are interpolated linearly.
struct Anchor {
    int level;
    int tenths;
    std::array<int, 6> mix;
};

constexpr std::array<Anchor, 12> kCurve = {{
    {1, 90, {100, 0, 0, 0, 0, 0}},
    {5, 110, {70, 30, 0, 0, 0, 0}},
    {10, 140, {40, 45, 15, 0, 0, 0}},
    {20, 180, {20, 45, 30, 5, 0, 0}},
    {35, 220, {10, 35, 40, 15, 0, 0}},
    {50, 260, {5, 25, 40, 25, 5, 0}},
    {75, 300, {4, 15, 36, 35, 10, 0}},
    {100, 340, {3, 10, 30, 40, 15, 2}},
    {150, 400, {3, 6, 20, 40, 24, 7}},
    {200, 460, {2, 5, 14, 40, 29, 10}},
    {250, 520, {2, 4, 10, 40, 32, 12}},
    {300, 580, {2, 3, 8, 40, 32, 15}},
}};

enum class Kind { Plain, Peak5, Peak10, Breather, Challenge, Depth };

struct Shape {
    int lengthPct;  // tower length against the curve
    int shiftPct;   // > 0: share of every grade moved one grade harder; < 0: easier
};

Shape shapeOf(Kind kind) {
    switch (kind) {
        case Kind::Peak5: return {108, 6};
        case Kind::Peak10: return {115, 12};
        case Kind::Breather: return {88, -10};
        case Kind::Challenge: return {110, 15};
        case Kind::Depth: return {140, -20};
        case Kind::Plain: break;
    }
    return {100, 0};
}

constexpr std::array<int, 4> kDepthLevels = {31, 101, 181, 261};

bool isChallenge(int level) { return level >= 10 && (level - 10) % 12 == 0; }
bool isDepth(int level) {
    return std::find(kDepthLevels.begin(), kDepthLevels.end(), level) != kDepthLevels.end();
}

Kind kindOf(int level) {
    if (isDepth(level)) return Kind::Depth;
    if (isChallenge(level)) return Kind::Challenge;
    if (level < 5) return Kind::Plain;
    if (level % 10 == 0) return Kind::Peak10;
    if (level % 5 == 0) return Kind::Peak5;
    if (level % 5 == 1) return Kind::Breather;
    return Kind::Plain;
}

// `total` split in proportion to `weights` by largest remainders; ties go to the larger weight,
// then to the easier grade.
std::array<int, 6> apportion(int total, const std::array<int, 6>& weights) {
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    std::array<int, 6> counts{};
    if (sum <= 0 || total <= 0) return counts;
    std::array<int, 6> rest{};
    int given = 0;
    for (size_t g = 0; g < 6; ++g) {
        counts[g] = total * weights[g] / sum;
        rest[g] = total * weights[g] % sum;
        given += counts[g];
    }
    std::array<size_t, 6> order = {0, 1, 2, 3, 4, 5};
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (rest[a] != rest[b]) return rest[a] > rest[b];
        return weights[a] > weights[b];
    });
    for (size_t i = 0; given < total; i = (i + 1) % 6) {
        if (weights[order[i]] > 0) {
            ++counts[order[i]];
            ++given;
        }
    }
    return counts;
}

GradeSetRow randomRow(int level, SplitMix& rng) {
    const Kind kind = kindOf(level);
    const Shape shape = shapeOf(kind);

    size_t seg = 0;
    while (seg + 2 < kCurve.size() && kCurve[seg + 1].level < level) ++seg;
    const Anchor& a = kCurve[seg];
    const Anchor& b = kCurve[seg + 1];
    const int num = std::clamp(level, a.level, b.level) - a.level;
    const int den = b.level - a.level;

    int tenths = a.tenths + roundDiv((b.tenths - a.tenths) * num, den);
    // Weights in hundredths of a percent so that small shifts survive integer division.
    std::array<int, 6> w{};
    for (size_t g = 0; g < 6; ++g) {
        w[g] = 100 * a.mix[g] + roundDiv(100 * (b.mix[g] - a.mix[g]) * num, den);
    }
    // One draw per row whatever the kind, so that changing one row's kind leaves the others.
    const int jitter = rng.below(21) - 10;
    if (kind == Kind::Plain || kind == Kind::Breather) tenths += jitter;

    if (shape.shiftPct > 0) {
        for (size_t g = 5; g-- > 0;) {
            const int moved = w[g] * shape.shiftPct / 100;
            w[g] -= moved;
            w[g + 1] += moved;
        }
    } else if (shape.shiftPct < 0) {
        for (size_t g = 1; g < 6; ++g) {
            const int moved = w[g] * -shape.shiftPct / 100;
            w[g] -= moved;
            w[g - 1] += moved;
        }
    }

    const int target = std::max(8, roundDiv(tenths * shape.lengthPct, 1000));
    std::array<int, 6> e = apportion(target, w);

    // The builder adds grade-4 and grade-5 layers of its own from level 51 and 151 on. Where that
    // exceeds the curve's share, take the difference from the warm-up grades first, then from the
    // table's own grade 5 and 4 layers, and last from up to half the hell layers, so the tower
    // grows no longer than it must.
    const std::array<int, 11> bonus = levelBonus(level - 1);
    e[3] = std::max(e[3], bonus[4]);
    e[4] = std::max(e[4], bonus[5]);
    int over = std::accumulate(e.begin(), e.end(), 0) - target;
    constexpr int kKeepWarmUp = 2;
    for (size_t g : {size_t{2}, size_t{1}, size_t{0}}) {
        while (over > 0 && e[g] > 0 && e[0] + e[1] + e[2] > kKeepWarmUp) {
            --e[g];
            --over;
        }
    }
    while (over > 0 && e[4] > bonus[5]) --e[4], --over;
    while (over > 0 && e[3] > bonus[4]) --e[3], --over;
    const int floor6 = (e[5] + 1) / 2;
    while (over > 0 && e[5] > floor6) --e[5], --over;

    GradeSetRow row;
    row.level = level;
    for (size_t g = 0; g < 6; ++g) {
        row.degree[g] = e[g] - bonus[g + 1];
    }
    row.type = kind == Kind::Challenge ? 1 : kind == Kind::Depth ? 2 : 0;
    if (kind == Kind::Challenge) row.color = 1 + ((level - 10) / 12 * 4) % 9;
    const int layers = towerLayers(row);
    if (kind != Kind::Depth && level >= 20) {
        row.extraBoosts = layers >= 56 ? 2 : layers >= 36 ? 1 : 0;
    }
    return row;
}

// ---------------------------------------------------------------------------------------------
// Hand-made layouts. Within one run the template stays the same, so equal yaws stack the gaps
// into a shaft and a constant step turns them into a staircase, whatever the template looks like.
class Layout {
public:
    // n layers at the same yaw: the gaps line up.
    Layout& line(int grade, int index, int n, int angle) {
        return spiral(grade, index, n, angle, 0);
    }
    // n layers, each `step` degrees on from the one above.
    Layout& spiral(int grade, int index, int n, int start, int step) {
        for (int i = 0; i < n; ++i) entries.push_back({grade, index, wrapAngle(start + i * step)});
        return *this;
    }
    // n layers alternating between two yaws.
    Layout& zigzag(int grade, int index, int n, int a, int b) {
        for (int i = 0; i < n; ++i) entries.push_back({grade, index, wrapAngle(i % 2 ? b : a)});
        return *this;
    }
    std::vector<ManualEntry> entries;
};

struct SetPiece {
    int level;
    int color;
    int extraBoosts;
    std::vector<ManualEntry> entries;
};

std::vector<SetPiece> setPieces() {
    std::vector<SetPiece> pieces;
    auto add = [&](int level, int color, int boosts, const Layout& l) {
        pieces.push_back({level, color, boosts, l.entries});
    };
    // Teaching levels.
    add(2, 0, 0, Layout().line(1, 0, 5, 0).spiral(1, 0, 5, 45, 45));
    add(3, 0, 0, Layout().spiral(1, 1, 5, 0, 60).spiral(1, 1, 5, 180, -60));
    add(6, 0, 0, Layout().zigzag(1, 2, 6, 0, 180).line(2, 0, 4, 90));
    add(8, 0, 0,
        Layout().line(1, 3, 4, 30).line(2, 1, 1, 210).line(1, 3, 4, 120).line(2, 1, 1, 300).spiral(
            2, 2, 3, 0, 70));
    add(13, 0, 0, Layout().spiral(2, 3, 14, 0, 30));
    add(19, 0, 0,
        Layout().spiral(2, 4, 5, 0, 70).zigzag(3, 0, 6, 90, 270).line(3, 1, 4, 45).spiral(
            3, 2, 3, 100, -50));
    // Set pieces.
    add(37, 4, 0, Layout().spiral(3, 3, 8, 0, 40).spiral(3, 3, 8, 320, -40).line(3, 5, 3, 180));
    add(55, 7, 0, Layout().spiral(3, 6, 2, 0, 90).spiral(4, 0, 20, 180, 36));
    {
        Layout l;
        for (int k = 0; k < 8; ++k) l.line(4, 1, 3, k * 135);
        add(77, 2, 0, l);
    }
    add(99, 9, 0,
        Layout().spiral(3, 7, 6, 0, 60).zigzag(4, 2, 10, 30, 210).line(5, 0, 4, 120).spiral(
            5, 1, 8, 0, -45));
    {
        Layout l;
        for (int k = 0; k < 8; ++k) l.spiral(5, k % 2 ? 3 : 2, 4, k * 90, k % 2 ? -30 : 30);
        add(124, 5, 1, l);
    }
    {
        Layout l;
        for (int k = 0; k < 5; ++k) l.line(4, 4, 4, k * 72).line(5, 5, 1, k * 72 + 150);
        l.spiral(5, 6, 8, 0, 40);
        add(153, 3, 1, l);
    }
    add(177, 8, 1, Layout().spiral(3, 4, 4, 0, 20).spiral(5, 2, 32, 80, 20));
    {
        Layout l;
        for (int k = 0; k < 10; ++k) l.zigzag(5, 3, 3, 90, 270).line(6, k % 8, 1, k * 36);
        add(199, 1, 1, l);
    }
    {
        Layout l;
        for (int n = 2; n <= 6; ++n) l.line(5, 7, n, n * 50).line(6, 0, 1, n * 50 + 180);
        l.spiral(6, 1, 15, 0, 24);
        add(227, 6, 1, l);
    }
    add(253, 2, 2,
        Layout().spiral(4, 6, 6, 0, 72).spiral(5, 4, 12, 36, 72).spiral(6, 2, 24, 0, -72));
    {
        Layout l;
        for (int k = 0; k < 9; ++k) l.line(5, k % 8, 4, k * 40).line(6, 4, 1, k * 40 + 180);
        add(277, 7, 2, l);
    }
    add(299, 9, 2,
        Layout()
            .spiral(4, 7, 4, 0, 45)
            .zigzag(5, 6, 8, 0, 180)
            .spiral(6, 5, 16, 0, 30)
            .zigzag(6, 6, 8, 90, 270)
            .spiral(6, 7, 12, 0, -40));
    return pieces;
}

std::string joinRow(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        line += cells[i];
    }
    line += '\n';
    return line;
}

std::string boostCell(int n) { return "0#0#" + std::to_string(n); }

}  // namespace

std::array<int, 11> levelBonus(int currentLevel) {
    std::array<int, 11> bonus{};
    if (currentLevel > 50) bonus[4] = std::min(50, (currentLevel - 50) / 5);
    if (currentLevel > 150) bonus[5] = std::min(30, (currentLevel - 150) / 10);
    if (currentLevel > 300) bonus[6] = std::min(20, (currentLevel - 300) / 20);
    return bonus;
}

int towerLayers(const GradeSetRow& row) {
    if (row.manual.size() >= 6) return static_cast<int>(row.manual.size());
    const std::array<int, 11> bonus = levelBonus(row.level - 1);
    return std::accumulate(row.degree.begin(), row.degree.end(), 0) +
           std::accumulate(bonus.begin(), bonus.end(), 0);
}

std::vector<GradeSetRow> gradeSetRows() {
    SplitMix rng(kSeed);
    std::vector<GradeSetRow> rows;
    rows.reserve(kGradeSetRows);
    for (int level = 1; level <= kGradeSetRows; ++level) rows.push_back(randomRow(level, rng));
    for (const SetPiece& p : setPieces()) {
        GradeSetRow& row = rows[static_cast<size_t>(p.level - 1)];
        row.manual = p.entries;
        // The degree cells mirror the hand-made grades; they are what the level falls back to if
        // the "manual" cell is ever cut below six entries.
        row.degree = {};
        for (const ManualEntry& e : p.entries) ++row.degree[static_cast<size_t>(e.grade - 1)];
        row.type = 0;
        row.color = p.color;
        row.extraBoosts = p.extraBoosts;
    }
    return rows;
}

std::vector<HellStageRow> hellStageRows() {
    std::vector<HellStageRow> rows;
    auto add = [&](std::string name, std::string desc, int type, int color, int boosts,
                   const Layout& l) {
        const int stage = static_cast<int>(rows.size()) + 1;
        rows.push_back({stage, std::move(name), std::move(desc), l.entries, type, color, boosts});
    };
    add("Ember Gate", "A slow spiral to find the rhythm", 1, 1, 0,
        Layout().spiral(2, 0, 10, 0, 40).spiral(3, 1, 10, 0, -40));
    add("Glass Stair", "Short steps that never stop turning", 1, 2, 0,
        Layout().spiral(3, 2, 22, 0, 25));
    add("Twin Coils", "Two spirals turning against each other", 1, 3, 0,
        Layout().spiral(3, 3, 12, 0, 45).spiral(4, 0, 12, 180, -45));
    {
        Layout l;
        for (int k = 0; k < 6; ++k) l.line(3, 4, 3, k * 100).line(4, 1, 1, k * 100 + 180);
        add("Orchard Drop", "Deep shafts between the branches", 0, 6, 0, l);
    }
    {
        Layout l;
        for (int k = 0; k < 7; ++k) l.spiral(4, 2, 4, k * 120, k % 2 ? -30 : 30);
        add("Switchback", "Swing left then right then left again", 1, 5, 0, l);
    }
    add("Iron Teeth", "Half turns with no time to think", 1, 7, 0,
        Layout().zigzag(4, 3, 10, 0, 180).zigzag(5, 0, 16, 90, 270));
    {
        Layout l;
        for (int k = 0; k < 6; ++k) l.line(4, 5, 4, k * 60).line(5, 1, 1, k * 60 + 150);
        add("Chimney", "Line up the shafts and smash through", 1, 8, 0, l);
    }
    add("Five Points", "Round and round on five fixed marks", 1, 10, 1,
        Layout().spiral(5, 2, 30, 0, 72));
    add("Candy Spiral", "A sweet spiral with a bitter end", 0, 12, 1,
        Layout().spiral(3, 5, 14, 0, 30).spiral(5, 3, 10, 0, -36).line(6, 0, 4, 90));
    add("Night Bells", "Ring after ring swinging to and fro", 1, 11, 1,
        Layout().zigzag(5, 4, 12, 0, 180).spiral(6, 1, 18, 45, 40));
    add("Widow Web", "Every ring turns the other way", 1, 13, 1,
        Layout().zigzag(5, 5, 8, 30, 210).zigzag(6, 2, 10, 120, 300).spiral(6, 3, 14, 0, 50));
    add("Furnace", "Hell rings from the very first drop", 1, 14, 1,
        Layout().spiral(6, 4, 34, 0, 33));
    {
        Layout l;
        for (int k = 0; k < 9; ++k) l.line(4, 6, 3, k * 80).line(6, 5, 1, k * 80 + 200);
        add("Stone Garden", "Quiet lines hide the deadly rings", 0, 15, 2, l);
    }
    add("Black Helix", "A long helix of the hardest rings", 1, 9, 2,
        Layout().spiral(5, 6, 10, 0, -20).spiral(6, 6, 30, 160, 25));
    {
        Layout l;
        l.spiral(5, 7, 8, 0, 45).zigzag(6, 7, 12, 0, 180).spiral(6, 0, 16, 0, -30);
        for (int k = 0; k < 4; ++k) l.line(6, 1, 3, k * 90);
        add("Abyss", "The last stage and the longest fall", 1, 0, 2, l);
    }
    return rows;
}

std::string formatManual(const std::vector<ManualEntry>& entries) {
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) text += '#';
        text += std::to_string(entries[i].grade) + ':' + std::to_string(entries[i].index) + ':' +
                std::to_string(entries[i].angle);
    }
    return text;
}

std::string generateGradeSet() {
    std::string text = joinRow({"level", "manual", "degree1", "degree2", "degree3", "degree4",
                                "degree5", "degree6", "degree7", "degree8", "degree9", "degree10",
                                "type", "color", "boost"});
    for (const GradeSetRow& row : gradeSetRows()) {
        std::vector<std::string> cells = {std::to_string(row.level), formatManual(row.manual)};
        for (int d : row.degree) cells.push_back(std::to_string(d));
        cells.push_back(std::to_string(row.type));
        cells.push_back(std::to_string(row.color));
        cells.push_back(boostCell(row.extraBoosts));
        text += joinRow(cells);
    }
    return text;
}

std::string generateGradeSetHell() {
    std::string text = joinRow({"stage", "name", "desc", "manual", "type", "color", "boost"});
    for (const HellStageRow& row : hellStageRows()) {
        text += joinRow({std::to_string(row.stage), row.name, row.desc, formatManual(row.manual),
                         std::to_string(row.type), std::to_string(row.color),
                         boostCell(row.extraBoosts)});
    }
    return text;
}

}  // namespace rf
