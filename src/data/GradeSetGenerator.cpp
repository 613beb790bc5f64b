#include "data/GradeSetGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "data/RingSectors.h"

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
int roundDiv(int a, int b) {
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

int wrapAngle(int a) {
    return ((a % 360) + 360) % 360;
}

// ---------------------------------------------------------------------------------------------
// The curve is set by what a layer costs a person. The difficulty report's casual player (a
// quarter second to react, a thumb that turns the tower at 400 degrees a second, a few degrees
// off its aim) dies on a layer with about these chances, in thousandths, measured on towers of a
// single grade: with the builder's own random turns, and with the turns this generator writes
// into composed towers. A shaft of four lined-up layers and the ring it smashes (a chain) costs
// almost nothing: the charged ball breaks whatever it meets.
constexpr std::array<int, 6> kRandomRisk = {11, 55, 80, 250, 300, 350};
constexpr std::array<int, 6> kComposedRisk = {4, 25, 55, 200, 250, 300};
constexpr int kChainRisk = 3;

// Anchors of the curve: the chance (thousandths) that the casual player clears a level at the
// first try, and the tower length; rows in between are interpolated.
struct Anchor {
    int level;
    int survival;
    int layers;
};

constexpr std::array<Anchor, 11> kCurve = {{
    {1, 850, 9},
    {10, 720, 13},
    {20, 650, 16},
    {35, 580, 19},
    {50, 520, 22},
    {51, 500, 25},
    {100, 420, 30},
    {150, 340, 35},
    {200, 270, 40},
    {250, 220, 45},
    {300, 180, 50},
}};

// Levels up to this one keep the builder's random layout (and so its easing after failures);
// from the next one on, the generator composes every tower itself, which also leaves out the
// builder's bonus layers: at level 300 they alone would be 63 layers of the hard grades.
constexpr int kLastRandomLevel = 50;

enum class Kind { Plain, Peak5, Peak10, Breather, Challenge, Depth };

struct Shape {
    int lengthPct;  // tower length against the curve
    int riskPct;    // risk against the curve
};

Shape shapeOf(Kind kind) {
    switch (kind) {
        case Kind::Peak5:
            return {106, 110};
        case Kind::Peak10:
            return {112, 120};
        case Kind::Breather:
            return {92, 85};
        case Kind::Challenge:
            return {110, 120};
        case Kind::Depth:
            return {180, 100};
        case Kind::Plain:
            break;
    }
    return {100, 100};
}

constexpr std::array<int, 4> kDepthLevels = {31, 101, 181, 261};

bool isChallenge(int level) {
    return level >= 10 && (level - 10) % 12 == 0;
}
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

struct Target {
    int layers;
    double risk;  // -ln(first-try clear chance) the tower may cost
};

Target targetOf(int level, SplitMix& rng) {
    const Kind kind = kindOf(level);
    const Shape shape = shapeOf(kind);
    size_t seg = 0;
    while (seg + 2 < kCurve.size() && kCurve[seg + 1].level < level)
        ++seg;
    const Anchor& a = kCurve[seg];
    const Anchor& b = kCurve[seg + 1];
    const int num = std::clamp(level, a.level, b.level) - a.level;
    const int den = std::max(1, b.level - a.level);
    const int survival = a.survival + roundDiv((b.survival - a.survival) * num, den);
    int layers10 = 10 * a.layers + roundDiv(10 * (b.layers - a.layers) * num, den);
    const int jitter = rng.below(21) - 10;
    if (kind == Kind::Plain || kind == Kind::Breather) layers10 += jitter;
    Target t;
    t.layers = std::max(8, roundDiv(layers10 * shape.lengthPct, 1000));
    t.risk = -std::log(survival / 1000.0) * shape.riskPct / 100.0;
    return t;
}

// The highest grade a level's ordinary layers may have, and how many layers of grade 4 and up.
int topGrade(int level) {
    return level < 4 ? 1 : level < 7 ? 2 : level < 30 ? 3 : 4;
}
int hardLimit(int level) {
    if (level < 30) return 0;
    if (level <= kLastRandomLevel) return level < 42 ? 1 : 2;
    // Composed towers meet the hard grades in their chains; an ordinary hard layer, where the
    // thumb must be exact, comes in only late.
    return level <= 150 ? 0 : 1 + (level - 150) / 75;
}

// Raises layers one grade at a time while the tower stays within its risk: always from the grade
// with the most layers, weighted by the grade (ties drawn), so the mix spreads instead of piling
// up in the second grade.
std::array<int, 6> spread(int count, double risk, const std::array<int, 6>& costs, int top,
                          int hardCap, SplitMix& rng) {
    std::array<int, 6> e{};
    e[0] = count;
    double used = count * costs[0] / 1000.0;
    constexpr int kKeepWarmUp = 2;
    for (;;) {
        int best = -1;
        int bestCount = 0;
        int ties = 0;
        for (int g = 0; g + 1 < top; ++g) {
            if (e[static_cast<size_t>(g)] <= (g == 0 ? kKeepWarmUp : 0)) continue;
            if (g + 1 >= 3 && e[3] + e[4] + e[5] >= hardCap) continue;
            const double step =
                (costs[static_cast<size_t>(g + 1)] - costs[static_cast<size_t>(g)]) / 1000.0;
            if (used + step > risk) continue;
            // Weighted by the square of the grade, so that layers move on up early.
            const int n = e[static_cast<size_t>(g)] * (g + 1) * (g + 1);
            if (n > bestCount) {
                best = g;
                bestCount = n;
                ties = 1;
            } else if (n == bestCount && rng.below(++ties) == 0) {
                best = g;
            }
        }
        if (best < 0) break;
        --e[static_cast<size_t>(best)];
        ++e[static_cast<size_t>(best + 1)];
        used += (costs[static_cast<size_t>(best + 1)] - costs[static_cast<size_t>(best)]) / 1000.0;
    }
    return e;
}

// The builder's turn between two layers of a grade, drawn the same way it draws them.
struct TurnRange {
    int low, high;
};
constexpr std::array<TurnRange, 6> kTurns = {
    {{20, 60}, {60, 80}, {80, 120}, {90, 180}, {90, 220}, {90, 260}}};

int drawTurn(int grade, SplitMix& rng) {
    const TurnRange r = kTurns[static_cast<size_t>(grade - 1)];
    const int turn = r.low + rng.below(r.high - r.low);
    return rng.below(2) ? turn : -turn;
}

// What a template holds at an angle of its layer's frame.
char sectorAt(const ManualEntry& e, double angle) {
    const char* s = kRingSectors[static_cast<size_t>(std::clamp(e.grade, 1, 6) - 1)]
                                [static_cast<size_t>(e.index % 8)];
    const int n = static_cast<int>(std::strlen(s));
    const double width = 360.0 / n;
    const int i = static_cast<int>(std::lround((angle - 270.0) / width));
    return s[((i % n) + n) % n];
}

// The ball drops through the middle of a gap of `upper` (a player aims there) and lands where
// `lower` is below it: fair when nothing deadly lies within the reach of a late thumb of that
// spot. The layers share the tower's turn, so the spot in the lower frame is the upper one plus
// the difference of their yaws.
bool fairDrop(const ManualEntry& upper, const ManualEntry& lower) {
    const char* s = kRingSectors[static_cast<size_t>(std::clamp(upper.grade, 1, 6) - 1)]
                                [static_cast<size_t>(upper.index % 8)];
    const int n = static_cast<int>(std::strlen(s));
    const double width = 360.0 / n;
    constexpr double kReach = 24.0;  // degrees either side
    for (int i = 0; i < n; ++i) {
        if (s[i] != '_' || s[(i + n - 1) % n] == '_') continue;  // the first sector of a gap
        int len = 0;
        while (len < n && s[(i + len) % n] == '_')
            ++len;
        const double middle = 270.0 + width * (i + (len - 1) / 2.0);
        const double below = middle + lower.angle - upper.angle;
        for (double d = -kReach; d <= kReach; d += 3.0) {
            if (sectorAt(lower, below + d) == 'F') return false;
        }
    }
    return true;
}

// A composed tower: ordinary layers turned as the builder turns them, with chains spread
// evenly among them (a shaft of four lined-up layers and a ring of the hard grades below it).
// Every ordinary layer and every shaft is placed so that the drop onto it is fair; the ring a
// chain ends in is smashed by the charged ball, so the layer after it is measured against the
// shaft.
std::vector<ManualEntry> composeTower(int level, const Target& t, SplitMix& rng) {
    const bool depth = isDepth(level);
    const int chains = std::max(1, depth ? t.layers / 6 : t.layers / 9);
    const int plain = std::max(4, t.layers - 5 * chains);
    const int top = depth ? 4 : topGrade(level);
    const int cap = depth ? plain / 3 : hardLimit(level);
    const double risk = depth ? 4.0 : std::max(0.0, t.risk - chains * kChainRisk / 1000.0);
    const std::array<int, 6> mix = spread(plain, risk, kComposedRisk, top, cap, rng);
    // The ordinary layers in a drawn order, the warm-up grades first.
    std::vector<int> grades;
    for (int g = 0; g < 6; ++g) {
        for (int i = 0; i < mix[static_cast<size_t>(g)]; ++i)
            grades.push_back(g + 1);
    }
    for (size_t i = grades.size(); i > 3; --i) {
        const size_t j = 2 + static_cast<size_t>(rng.below(static_cast<int>(i) - 2));
        std::swap(grades[i - 1], grades[j]);
    }
    std::vector<ManualEntry> out;
    int yaw = rng.below(360);
    bool hasAbove = false;
    ManualEntry above;  // where the ball drops from onto the next layer
    // A layer of grade g turned on from the one above, drawn again until its drop is fair.
    auto place = [&](int g) {
        ManualEntry e{g, rng.below(8), wrapAngle(yaw + drawTurn(g, rng))};
        for (int attempt = 0; hasAbove && attempt < 40 && !fairDrop(above, e); ++attempt) {
            e = {g, rng.below(8), wrapAngle(yaw + drawTurn(g, rng))};
        }
        yaw = e.angle;
        above = e;
        hasAbove = true;
        return e;
    };
    size_t next = 0;
    for (int c = 0; c <= chains; ++c) {
        // The ordinary layers before chain c (or after the last one).
        const size_t until = c == chains ? grades.size()
                                         : grades.size() * static_cast<size_t>(c + 1) /
                                               static_cast<size_t>(chains + 1);
        for (; next < until; ++next)
            out.push_back(place(grades[next]));
        if (c == chains) break;
        const int shaft = level > 150 && rng.below(3) == 0 ? 2 : 1;
        const int hard = level < 100 ? 4 : level < 180 ? 4 + rng.below(2) : 5 + rng.below(2);
        const ManualEntry shaftLayer = place(shaft);
        for (int i = 0; i < 4; ++i)
            out.push_back(shaftLayer);
        out.push_back({depth ? 6 : hard, rng.below(8), wrapAngle(yaw + rng.below(360))});
    }
    return out;
}

// Composed towers the difficulty report found far harder for the casual player than their
// neighbours (a spot where a late thumb lands on a deadly piece): drawn again with the given
// round. Rerun the report after changing the curve and list the spikes it shows.
constexpr std::array<std::pair<int, int>, 42> kRedrawn = {
    {{69, 1},  {93, 1},  {109, 1}, {126, 2}, {132, 2}, {135, 1}, {139, 1}, {141, 1}, {144, 1},
     {147, 1}, {156, 1}, {158, 1}, {167, 1}, {171, 1}, {177, 1}, {178, 1}, {183, 1}, {185, 2},
     {190, 2}, {191, 1}, {209, 1}, {211, 1}, {213, 2}, {219, 1}, {228, 2}, {229, 1}, {231, 1},
     {234, 1}, {235, 1}, {239, 1}, {254, 1}, {257, 1}, {262, 2}, {267, 1}, {268, 1}, {271, 1},
     {283, 1}, {285, 1}, {290, 1}, {295, 3}, {297, 1}, {300, 1}}};

int redrawOf(int level) {
    for (const auto& [l, round] : kRedrawn) {
        if (l == level) return round;
    }
    return 0;
}

GradeSetRow curveRow(int level, SplitMix& rng) {
    const Kind kind = kindOf(level);
    const Target t = targetOf(level, rng);
    GradeSetRow row;
    row.level = level;
    if (level <= kLastRandomLevel && kind != Kind::Depth) {
        const std::array<int, 6> e =
            spread(t.layers, t.risk, kRandomRisk, topGrade(level), hardLimit(level), rng);
        for (size_t g = 0; g < 6; ++g)
            row.degree[g] = e[g];
    } else {
        row.manual = composeTower(level, t, rng);
        // The degree cells mirror the hand-made grades; they are what the level falls back to if
        // the "manual" cell is ever cut below six entries.
        for (const ManualEntry& e : row.manual)
            ++row.degree[static_cast<size_t>(e.grade - 1)];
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
        for (int i = 0; i < n; ++i)
            entries.push_back({grade, index, wrapAngle(start + i * step)});
        return *this;
    }
    // n layers alternating between two yaws.
    Layout& zigzag(int grade, int index, int n, int a, int b) {
        for (int i = 0; i < n; ++i)
            entries.push_back({grade, index, wrapAngle(i % 2 ? b : a)});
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
        Layout()
            .line(1, 3, 4, 30)
            .line(2, 1, 1, 210)
            .line(1, 3, 4, 120)
            .line(2, 1, 1, 300)
            .spiral(2, 2, 3, 0, 70));
    add(13, 0, 0, Layout().spiral(2, 3, 14, 0, 30));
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

std::string boostCell(int n) {
    return "0#0#" + std::to_string(n);
}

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
    std::vector<GradeSetRow> rows;
    rows.reserve(kGradeSetRows);
    for (int level = 1; level <= kGradeSetRows; ++level) {
        // A sequence of its own per row, so that retuning one row leaves the others as they are.
        SplitMix rng(kSeed ^ (0xD1B54A32D192ED03ull * static_cast<uint64_t>(level)) ^
                     (0x8CB92BA72F3D8DD7ull * static_cast<uint64_t>(redrawOf(level))));
        rows.push_back(curveRow(level, rng));
    }
    for (const SetPiece& p : setPieces()) {
        GradeSetRow& row = rows[static_cast<size_t>(p.level - 1)];
        row.manual = p.entries;
        // The degree cells mirror the hand-made grades; they are what the level falls back to if
        // the "manual" cell is ever cut below six entries.
        row.degree = {};
        for (const ManualEntry& e : p.entries)
            ++row.degree[static_cast<size_t>(e.grade - 1)];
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
        for (int k = 0; k < 6; ++k)
            l.line(3, 4, 3, k * 100).line(4, 1, 1, k * 100 + 180);
        add("Orchard Drop", "Deep shafts between the branches", 0, 6, 0, l);
    }
    {
        Layout l;
        for (int k = 0; k < 7; ++k)
            l.spiral(4, 2, 4, k * 120, k % 2 ? -30 : 30);
        add("Switchback", "Swing left then right then left again", 1, 5, 0, l);
    }
    add("Iron Teeth", "Half turns with no time to think", 1, 7, 0,
        Layout().zigzag(4, 3, 10, 0, 180).zigzag(5, 0, 16, 90, 270));
    {
        Layout l;
        for (int k = 0; k < 6; ++k)
            l.line(4, 5, 4, k * 60).line(5, 1, 1, k * 60 + 150);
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
        for (int k = 0; k < 9; ++k)
            l.line(4, 6, 3, k * 80).line(6, 5, 1, k * 80 + 200);
        add("Stone Garden", "Quiet lines hide the deadly rings", 0, 15, 2, l);
    }
    add("Black Helix", "A long helix of the hardest rings", 1, 9, 2,
        Layout().spiral(5, 6, 10, 0, -20).spiral(6, 6, 30, 160, 25));
    {
        Layout l;
        l.spiral(5, 7, 8, 0, 45).zigzag(6, 7, 12, 0, 180).spiral(6, 0, 16, 0, -30);
        for (int k = 0; k < 4; ++k)
            l.line(6, 1, 3, k * 90);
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
    std::string text =
        joinRow({"level", "manual", "degree1", "degree2", "degree3", "degree4", "degree5",
                 "degree6", "degree7", "degree8", "degree9", "degree10", "type", "color", "boost"});
    for (const GradeSetRow& row : gradeSetRows()) {
        std::vector<std::string> cells = {std::to_string(row.level), formatManual(row.manual)};
        for (int d : row.degree)
            cells.push_back(std::to_string(d));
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
