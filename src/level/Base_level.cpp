// The level builder of Base: from one row of a level table to the tower the ball falls through.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "data/CSV.h"
#include "data/Config.h"
#include "data/TableLimits.h"
#include "framework/Debug.h"
#include "framework/MeshClipFunctions.h"
#include "framework/SceneHelpers.h"
#include "frontend/PlayerText.h"
#include "frontend/ShopShowControll.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "level/ChangeThemes.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/saturate.h"

namespace rf {
namespace {

// Builds the tower from one table row and strips the pieces that do not suit the level type or
// theme. Base::CreateLevel follows the row's hand-made entries or, failing those, draws layers by
// grade, then adds the finish, the pillar and the pickups. The shared state is platforms: index 0
// outlives a level, built layers follow it and the finish comes last, so pickups can be placed
// only once the list is complete. currentYOffset carries the height from layer to layer.
// Base::StartGame calls deletePlatforms first, so that building starts at index 1 again.
struct Grade {
    int low, high;  // turn between layers, degrees, drawn from [low, high)
    float step;     // vertical step
};

// Grades 1..10; index 0 is unused.
const Grade kGrades[11] = {{20, 60, 15.0f},  {20, 60, 15.0f},  {60, 80, 15.0f},  {80, 120, 17.5f},
                           {90, 180, 18.0f}, {90, 220, 18.0f}, {90, 260, 18.0f}, {90, 180, 18.0f},
                           {90, 180, 18.0f}, {90, 180, 18.0f}, {90, 180, 18.0f}};

// `where()` names the cell in the error; it is worked out only when there is one (a tall
// hand-made tower reads hundreds of fields).
template <class Where>
int parseIntField(std::string_view field, const Where& where) {
    // A malformed field throws and stops the build with the cell named, instead of passing as
    // zero.
    if (auto v = csvParseInt(field)) return *v;
    throw std::runtime_error("[Base] " + where() + ": '" + std::string(field) +
                             "' is not an integer");
}

template <class Where>
float parseFloatField(std::string_view field, const Where& where) {
    if (auto v = csvParseFloat(field)) return *v;
    throw std::runtime_error("[Base] " + where() + ": '" + std::string(field) +
                             "' is not a number");
}

// The next '#'-separated entry of `rest` (as splitText splits), taken off its front.
std::string_view takeEntry(std::string_view& rest) {
    // From "3:1:45#2:0:90" this returns "3:1:45" and leaves "2:0:90". After the last entry the
    // rest is empty and further calls return empty views, so the caller has to count the entries
    // itself.
    const size_t at = rest.find('#');
    const std::string_view entry = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + 1);
    return entry;
}

// An even chance of either sense: an integer from [-5, 5), negative gives -1.
int randomSign() {
    return Random::range(-5, 5) < 0 ? -1 : 1;
}

// Views, so a tag of another length is told apart without reading either string.
bool isOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
    for (std::string_view t : tags) {
        if (tag == t) return true;
    }
    return false;
}

// Removing a piece switches it off at once and destroys it at the end of the frame.
void removePiece(GameObject* piece) {
    piece->setActive(false);
    piece->scene().destroy(piece);
}

// A piece with another tag, or a theme without the matching material, keeps the material it came
// with.
void applyThemeMaterial(const Theme& theme, GameObject* piece) {
    MaterialRef m;
    if (piece->compareTag("Untagged"))
        m = theme.m_Panzi;
    else if (piece->compareTag("Fail"))
        m = theme.m_DiePanzi;
    else if (piece->compareTag("chenshi"))
        m = theme.x_Panzi;
    if (!m) return;
    if (auto* r = piece->getComponent<MeshRenderer>()) r->setSharedMaterial(m);
}

void applyThemeMaterials(GameObject* layer, const Theme* theme) {
    if (!theme || !layer) return;
    for (Transform* c : layer->transform().children())
        applyThemeMaterial(*theme, c->gameObject());
}

// Grades 4 and 7 to 10 share both this pool and the same kGrades values, so they build alike.
const std::vector<Template>* poolOf(const Base& b, int grade) {
    switch (grade) {
        case 1:
            return &b.begin;
        case 2:
            return &b.easy;
        case 3:
            return &b.mid;
        case 5:
            return &b.harder;
        case 6:
            return &b.hell;
        default:
            return &b.hard;  // 4 and 7..10
    }
}

}  // namespace

// The loop starts at 1 to spare platforms[0], and the list is cut back to that one entry.
// CreateLevel relies on this, since its n starts at 0 and must name the latest layer.
void Base::deletePlatforms() {
    Scene& s = gameObject()->scene();
    for (size_t i = 1; i < platforms.size(); ++i) {
        if (GameObject* o = platforms[i].get()) s.destroy(o);
    }
    if (platforms.size() > 1) platforms.resize(1);
}

// Draws from [lo, hi) and pulls the result into range. With 22 platforms the last usable index is
// 20, so a draw of 21 becomes 20 and a draw of 0 becomes 1; from three platforms up, neither the
// first layer nor the finish is returned.
int Base::pickupLayer(int lo, int hi) const {
    int i = Random::range(lo, hi);
    const int last = static_cast<int>(platforms.size()) - 2;  // the ring above the finish
    if (i > last) i = last;
    if (i < 1) i = 1;
    return i;
}

// The pickup becomes a child of the layer, so it turns with the tower and goes when the layer is
// destroyed. A missing template, a bad index or a dead layer gives null, which lets the caller
// count what was really placed.
GameObject* Base::placePickup(const Template& item, int index, float angleDegrees) {
    if (!item || index < 0 || index >= static_cast<int>(platforms.size())) return nullptr;
    GameObject* layer = platforms[static_cast<size_t>(index)].get();
    if (!layer) return nullptr;
    // On the circle the ball traces about the tower axis, so that turning the tower can always
    // bring the pickup under the ball (angle 270 is the ball's own line).
    Vec3 ball{0, 0, -4};
    // Without a ball the default point gives a radius of 4, and angle 270 then lands on x 0, z -4,
    // the default point itself.
    if (mc* m = mc::Instance()) ball = m->transform().position();
    const float r = std::sqrt(ball.x * ball.x + ball.z * ball.z);
    const float a = angleDegrees * kDeg2Rad;
    Vec3 at{r * std::cos(a), layer->transform().position().y + 5.0f, r * std::sin(a)};
    return gameObject()->scene().instantiate(item, &layer->transform(), at, identityQuat());
}

void Base::CreateLevel() {
    Scene& scene = gameObject()->scene();
    mc* ball = mc::Instance();
    UI* ui = UI::Instance();
    mc::stat = mc::PLAYING;
    if (!Prefs::HasKey("isFirstPlay")) {
        if (GameObject* hint = m_Beginer_RightLeft.get()) hint->setActive(true);
    }
    // Without spirit the shop opens and nothing is built. The ball is not activated either, as
    // that happens only at the end of a full build.
    if (!isInifiteSpirite && currentSpirit < 1) {
        if (ui && ui->shopShowControll) ui->shopShowControll->ShowShop(1);
        return;
    }

    Config* config = Config::Instance();
    int row;
    if (GameMode == 0) {
        currentdata = config->basedata();
        // The rows repeat every 300 levels: level 299 reads row 300, level 300 reads row 1 and
        // level 301 reads row 2. In hell mode GameMode is itself the row number.
        row = currentLevel % 300 + 1;
    } else {
        currentdata = config->helldata();
        row = GameMode;
        if (ui) {
            if (Text* stage = ui->stageText.get()) {
                stage->text = shownText(currentdata->getString(row, "name"));
                stage->gameObject()->setActive(true);
            }
        }
    }

    const char* const table = GameMode == 0 ? "GradeSet.csv" : "GradeSetHell.csv";
    // A count beyond the sane bounds is a damaged cell: build with the bound, and say so.
    auto bounded = [&](int value, int high, const std::string& column) {
        // With a bound of 50, 70 builds with 50 and -3 with 0, each with a warning.
        if (value >= 0 && value <= high) return value;
        const int used = value < 0 ? 0 : high;
        Debug::LogWarning(std::string("[Base] ") + table + " row " + std::to_string(row) +
                          " column " + column + ": " + std::to_string(value) + " is outside 0.." +
                          std::to_string(high) + "; building with " + std::to_string(used));
        return used;
    };
    // The hand-made entries, read one after another from the cell (no list is made: a tall
    // tower has a hundred of them).
    const std::string manual = currentdata->getString(row, "manual");
    std::string_view entries = manual;
    // There is one entry more than there are separators, so "a#b#c" counts 3, while an empty cell
    // counts 0.
    size_t entryCount =
        manual.empty() ? 0 : static_cast<size_t>(std::count(manual.begin(), manual.end(), '#')) + 1;
    if (entryCount > static_cast<size_t>(limits::kMaxManualEntries)) {
        // Called for its warning alone; the count is capped first so that the cast to int cannot
        // overflow.
        bounded(static_cast<int>(std::min<size_t>(entryCount, 1u << 30)), limits::kMaxManualEntries,
                "manual");
        entryCount = static_cast<size_t>(limits::kMaxManualEntries);
    }
    bool handMade = entryCount >= 6;
    int budget = 0;
    // Extra layers for grades 4, 5 and 6 that keep growing after the rows start to repeat. Level
    // 100 gets 10, 0 and 0; level 300 gets 50, 15 and 0; from level 700 on all three are at their
    // caps of 50, 30 and 20.
    const int bonus4 = currentLevel > 50 ? std::min(50, (currentLevel - 50) / 5) : 0;
    const int bonus5 = currentLevel > 150 ? std::min(30, (currentLevel - 150) / 10) : 0;
    const int bonus6 = currentLevel > 300 ? std::min(20, (currentLevel - 300) / 20) : 0;
    if (!handMade) {
        if (GameMode != 0) {
            entries = "0#0#0";
            entryCount = 3;
            handMade = true;
        } else {
            // Past level 300 the budget comes from row 300 while the counts per grade still come
            // from the repeating row, so the budget may end the build before the counts are used
            // up.
            const int budgetRow = currentLevel > 300 ? 300 : row;
            for (int g = 1; g <= 10; ++g) {
                const std::string column = "degree" + std::to_string(g);
                budget += bounded(currentdata->getInt(budgetRow, column), limits::kMaxGradeLayers,
                                  column);
            }
            budget = std::min(budget + bonus4 + bonus5 + bonus6, limits::kMaxTowerLayers);
        }
    }

    // Set before any layer is placed, because trimming removes pieces according to gametype.
    gametype = currentdata->getInt(row, "type");
    currentColor = currentdata->getInt(row, "color");

    std::vector<std::string> boostFields = splitText(currentdata->getString(row, "boost"), '#');
    // Only the third field is used here, and a cell with fewer than three means no extra boosts.
    if (boostFields.size() < 3) boostFields = {"0", "0", "0"};
    const int extraBoosts = bounded(
        parseIntField(boostFields[2], [&] { return "boost cell of row " + std::to_string(row); }),
        limits::kMaxExtraBoosts, "boost");

    Transform* root = &transform();
    const Theme* const theme = ChangeThemes::m_chooseTheme();  // building a layer changes none
    int n = 0;  // layers placed; platforms[n] is the most recent
    // Each layer is trimmed once it is placed and again before the next is placed; nothing
    // changes it in between, so the second pass would only remove the same pieces again.
    int trimmed = -1;
    auto trim = [&](int index) {
        if (index == trimmed) return;
        trimmed = index;
        HidePlatformsObject(index, theme);
    };
    // Places a layer at currentYOffset and leaves the offset alone. The caller lowers it
    // afterwards, so it is always the height of the next layer.
    auto append = [&](const Template& t, float yaw) {
        GameObject* layer =
            scene.instantiate(t, root, {0, currentYOffset, 0}, angleAxis(yaw, {0, 1, 0}));
        platforms.emplace_back(layer);
        return layer;
    };

    if (!handMade) {
        for (int g = 1; g <= 10; ++g) {
            const std::string column = "degree" + std::to_string(g);
            GradeCount[static_cast<size_t>(g)] =
                std::min(std::max(currentdata->getInt(row, column), 0), limits::kMaxGradeLayers);
        }
        GradeCount[4] += bonus4;
        GradeCount[5] += bonus5;
        GradeCount[6] += bonus6;
        const int fails = Prefs::GetInt("FailCount", 0);
        const int bless = Config::var(Config::FailBlessCount);
        // Easing needs a level below 50, and the number of passes is the failures less twice
        // bless. With bless at 3, seven failures give one pass and eight give two; six or fewer
        // give none.
        if (currentLevel < 50 && fails > bless) {
            // Past that many passes every layer is already of grade 2 or less.
            const long long passes =
                std::min<long long>(fails - 2LL * bless, 10LL * limits::kMaxGradeLayers);
            for (long long pass = 0; pass < passes; ++pass) {
                // Going downwards matters: the layer moved into g - 1 makes that count positive,
                // so it moves on within the same pass. The net effect of a pass is one layer from
                // the highest grade in use, if that is 3 or more, to grade 2. Counts of two in
                // grade 3 and one in grade 5 become two in grade 3 and one in grade 2. The total
                // stays the same, so the budget still fits.
                for (int g = 10; g >= 3; --g) {
                    if (GradeCount[static_cast<size_t>(g)] > 0) {
                        GradeCount[static_cast<size_t>(g)] -= 1;
                        GradeCount[static_cast<size_t>(g - 1)] += 1;
                    }
                }
            }
        }
        for (int g = 1; g <= 10; ++g) {
            const int count = GradeCount[static_cast<size_t>(g)];
            if (count < 1) continue;
            trim(n);
            const std::vector<Template>& pool = *poolOf(*this, g);
            const Grade& grade = kGrades[g];
            for (int placed = 0; placed < count && n < budget; ++placed) {
                // A grade with a count needs a pool that is not empty, because the draw indexes it
                // directly.
                const Template& t =
                    pool[static_cast<size_t>(Random::range(0, static_cast<int>(pool.size())))];
                GameObject* layer = append(t, constructAngle);
                ++n;
                currentYOffset -= grade.step;
                // The layer just placed used the old angle; this turn is for the next one. Grade 3
                // turns it by 80 to 119 degrees either way and sets it 17.5 lower.
                const int turn = Random::range(grade.low, grade.high);
                constructAngle += static_cast<float>(randomSign() * turn);
                trim(n);
                applyThemeMaterials(layer, theme);
            }
        }
    } else {
        // These four live outside the loop, so an entry with fewer than three fields repeats the
        // values of the last full one, or these defaults if there has been none.
        const std::vector<Template>* pool = &begin;
        int index = 1;
        float angle = 0.0f;
        float step = 0.0f;
        for (size_t e = 0; e < entryCount; ++e) {
            const std::string_view entry = takeEntry(entries);
            // grade:index:angle; fields past the third are ignored.
            std::string_view f[3];
            size_t fields = 0;
            for (size_t start = 0;;) {
                const size_t at = entry.find(':', start);
                // For the last field `at` is npos and the length runs far past the end, which
                // substr cuts to what is there. "4:2:90" gives 4, 2 and 90 with fields at 3.
                if (fields < 3) f[fields] = entry.substr(start, at - start);
                ++fields;
                if (at == std::string_view::npos) break;
                start = at + 1;
            }
            auto where = [&] {
                return "manual entry " + std::to_string(e + 1) + " of row " + std::to_string(row);
            };
            if (fields >= 3) {
                int grade = parseIntField(f[0], where);
                // Everything below 2 becomes 1 and everything above 5 becomes 6, so a 7 builds
                // from the hell pool; 2 to 5 stay as written.
                if (grade < 2) grade = 1;
                if (grade > 5) grade = 6;
                pool = poolOf(*this, grade);
                step = kGrades[grade].step;
                index = parseIntField(f[1], where);
                angle = parseFloatField(f[2], where);
            }
            // An index outside the pool falls back to its first template. This is checked for
            // short entries too, since they reuse the carried index.
            if (index < 0 || index >= static_cast<int>(pool->size())) index = 0;
            trim(n);
            GameObject* layer = append((*pool)[static_cast<size_t>(index)], angle);
            ++n;
            currentYOffset -= step;
            trim(n);
            applyThemeMaterials(layer, theme);
        }
    }

    constructAngle += static_cast<float>(randomSign() * Random::range(90, 180));
    // The offset is not lowered after the finish, so from here on currentYOffset is the height of
    // the finish. The pillar below depends on that.
    append(finish, constructAngle);

    if (theme && mainBranch) {
        // Segments are 15 apart and start at 60, above the tower. With the finish at -300, k is 20
        // and i runs to 24, which puts the last segment at -300; at -310 it lands at -315. That
        // last one is clipped at the finish height.
        const int k = static_cast<int>(std::ceil(std::fabs(currentYOffset / 15.0f)));
        for (int i = 0; i <= k + 4; ++i) {
            GameObject* seg = scene.instantiate(UnitGeom, &mainBranch->transform());
            if (!seg) break;
            seg->transform().setPosition({0, 60.0f - 15.0f * static_cast<float>(i), 0});
            if (theme->m_ClinderMat) {
                if (auto* r = seg->getComponent<MeshRenderer>())
                    r->setSharedMaterial(theme->m_ClinderMat);
            }
            if (i == k + 4)
                seg->addComponent<MeshClipFunctions>()->SetPlane(currentYOffset, identityQuat());
        }
    }

    extraBoostsPlaced = 0;
    const int count = static_cast<int>(platforms.size());
    for (int b = 0; b < extraBoosts; ++b) {
        // Keeps the extra boosts off the two ends of the tower: 102 platforms give a draw from 5
        // to 85. Multiplying before dividing keeps the percentage from rounding to zero.
        const int index = pickupLayer(count * 5 / 100, count * 85 / 100);
        const float a = Random::range(0.0f, 360.0f);
        if (placePickup(boost, index, a)) ++extraBoostsPlaced;
    }

    // Has to wait until the finish is in the list, because pickupLayer works out its limits from
    // the size of platforms.
    if (GameMode == 0) addStageBuff();

    if (ball) ball->playFrontScenceEffect();
    ThemeChangeFirstPlatform();
    if (GameObject* o = firstPlatform.get()) o->setActive(true);
    if (GameObject* o = mainBranch.get()) o->setActive(true);
    // Base::update ignores input until this is set, so the tower cannot be turned before it is
    // complete.
    if (ball) ball->isActive = true;
    if (ui) {
        if (GameObject* o = ui->InfoBox.get()) o->setActive(GameMode == 0);
        if (GameObject* o = ui->HelInfoBox.get()) o->setActive(GameMode != 0);
        if (GameObject* o = ui->gameScence.get()) o->setActive(true);
    }
}

void Base::addStageBuff() {
    const int L = currentLevel;
    const int count = static_cast<int>(platforms.size());
    if (count < 6) return;
    // Levels 4 to 8 put the boost on layers 1 to 5 at the ball's own angle, straight in its path.
    // The check for six platforms above makes sure that layer 5 exists.
    if (L >= 4 && L <= 8) {
        placePickup(boost, L - 3, 270.0f);
    } else if (L >= 9) {
        placePickup(boost, pickupLayer(6, count - 6), Random::range(0.0f, 360.0f));
    }
    if (L >= 48) placePickup(flash, pickupLayer(6, count - 6), Random::range(0.0f, 360.0f));
    const bool skinsLeft = strSkin.size() >= 8 && (strSkin[6] == '0' || strSkin[7] == '0');
    // True for levels 4, 9, 14 and so on, as long as skin 6 or 7 is still marked '0'; a skin
    // string shorter than eight characters counts as nothing left. The 1LL keeps the sum from
    // overflowing.
    if ((L + 1LL) % 5 == 0 && skinsLeft) {
        // With ten boxes configured and seven opened, three are placed. Once more have been opened
        // than configured, the number is negative and the loop places none.
        const int pumpkins =
            std::min(saturatedSum(Config::var(Config::PumpinBoxCount),
                                  -static_cast<long long>(Prefs::GetInt("GotPumpinCount", 0))),
                     limits::kMaxStagePickups);
        for (int p = 0; p < pumpkins; ++p) {
            placePickup(pumpin, pickupLayer(2, count - 2), Random::range(0.0f, 360.0f));
        }
    }
}

void Base::HidePlatformsObject(int platcount) {
    HidePlatformsObject(platcount, ChangeThemes::m_chooseTheme());
}

// There are two sieves. The level type goes first: type 0 drops every listed decoration, type 1
// keeps walls and windows, and type 2 keeps fences, warning labels and lamps. Only a piece that
// survives this is put to the theme's rule.
void Base::HidePlatformsObject(int platcount, const Theme* theme) {
    if (platcount < 0 || platcount >= static_cast<int>(platforms.size())) return;
    GameObject* layer = platforms[static_cast<size_t>(platcount)].get();
    if (!layer) return;
    std::vector<Transform*> pieces = layer->transform().children();
    for (Transform* t : pieces) {
        GameObject* piece = t->gameObject();
        const std::string& tag = piece->tag();
        bool remove = false;
        switch (gametype) {
            case 0:
                remove = isOneOf(tag, {"wall", "window", "fence", "warning labels", "candy",
                                       "miner lamp", "zhizhu"});
                break;
            case 1:
                remove = isOneOf(tag, {"zhizhu", "fence", "warning labels", "miner lamp", "candy"});
                break;
            case 2:
                remove = isOneOf(tag, {"wall", "window", "candy", "zhizhu"});
                break;
            default:
                break;
        }
        if (remove) {
            removePiece(piece);
        } else if (theme) {
            HidePlatformPer(theme->m_ThemeType, piece, theme);
        }
    }
}

void Base::HidePlatformPer(ThemeType type, GameObject* piece) {
    // Only a spike piece asks which theme is chosen.
    const bool spike = piece && piece->alive() && piece->compareTag("Fail_0");
    HidePlatformPer(type, piece, spike ? ChangeThemes::m_chooseTheme() : nullptr);
}

void Base::HidePlatformPer(ThemeType type, GameObject* piece, const Theme* chosen) {
    if (!piece || !piece->alive()) return;
    const std::string& tag = piece->tag();
    // Spikes are settled here and return, so for them the type argument plays no part.
    if (tag == std::string_view("Fail_0")) {
        // Kept only under the ChenShi theme, judged by the chosen theme itself.
        if (!chosen || chosen->m_ThemeType != ThemeType::ChenShi) removePiece(piece);
        return;
    }
    bool remove = false;
    switch (type) {
        case ThemeType::ShuiGuo_HuoLongGuo:
            remove = tag == std::string_view("chenshi");
            break;
        case ThemeType::TaiKong:
            remove = tag == std::string_view("dragonfruit");
            break;
        case ThemeType::ShuiGuo:
            remove = isOneOf(tag, {"dragonfruit", "wall", "window", "fence", "warning labels",
                                   "candy", "miner lamp", "zhizhu", "chenshi"});
            break;
        case ThemeType::ChenShi:
            remove = isOneOf(tag, {"dragonfruit", "chenshi"});
            break;
        case ThemeType::Defualt:
        case ThemeType::Boli:
        case ThemeType::Cake:
            remove = isOneOf(tag, {"dragonfruit", "chenshi"});
            break;
    }
    if (remove) removePiece(piece);
}

// Works on platforms[0], which deletePlatforms keeps from level to level. For Boli and Cake the
// decorations are only switched off, while HidePlatformPer destroys what the theme rules out;
// Defualt takes the second step alone, and other themes leave the layer untouched.
void Base::HidePlatformsObjectOnStart(ThemeType type) {
    if (platforms.empty()) return;
    GameObject* first = platforms[0].get();
    if (!first) return;
    std::vector<Transform*> pieces = first->transform().children();
    if (type == ThemeType::Boli || type == ThemeType::Cake) {
        for (Transform* t : pieces) {
            GameObject* piece = t->gameObject();
            if (isOneOf(piece->tag(), {"wall", "window", "fence", "warning labels", "candy",
                                       "miner lamp", "zhizhu"})) {
                piece->setActive(false);
            }
        }
        for (Transform* t : pieces)
            HidePlatformPer(type, t->gameObject());
    } else if (type == ThemeType::Defualt) {
        for (Transform* t : pieces)
            HidePlatformPer(type, t->gameObject());
    }
}

// Runs at the start of the scene and again after each build. Materials can be set anew each time,
// but removal is final: a piece taken out for one theme does not come back when another is chosen.
void Base::ThemeChangeFirstPlatform() {
    Theme* theme = ChangeThemes::m_chooseTheme();
    GameObject* first = firstPlatform.get();
    if (!theme || !first) return;
    std::vector<Transform*> pieces = first->transform().children();
    for (Transform* t : pieces) {
        applyThemeMaterial(*theme, t->gameObject());
        HidePlatformPer(theme->m_ThemeType, t->gameObject(), theme);
    }
}

}  // namespace rf
