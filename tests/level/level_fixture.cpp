/*
 * Writes level tables as CSV text and assembles in code the scene that tower and theme tests run
 * in. Theme presence, theme types and pool sizes are read while load() creates the objects, so a
 * test has to change them before that call. Tables can be replaced before or after it, because
 * setTables() also resets the registry that caches them. chooseTheme() works through the switcher
 * pointer that load() stores, and build() through the Base instance, so both need a loaded scene;
 * a theme meant to affect the layers is chosen before build().
 */
#include "level/level_fixture.h"

#include "data/Config.h"
#include "frontend/ShopShowControll.h"
#include "platform/render.h"
#include "scene/GameScene.h"

namespace rf::test {

namespace {
// Column order has to match the header in gradeSetText(). A default row 1 becomes "1,,3", then
// nine zeros for the other degrees, zeros for type and color, and an empty boost. Nothing is
// quoted, so a comma inside manual or boost would shift the columns after it.
std::string rowText(int id, const LevelRow& r) {
    std::string s = std::to_string(id) + "," + r.manual;
    for (int d : r.degrees)
        s += "," + std::to_string(d);
    s += "," + std::to_string(r.type) + "," + std::to_string(r.color) + "," + r.boost;
    return s;
}
const char* kPools[6] = {"begin", "easy", "mid", "hard", "harder", "hell"};
}  // namespace

// Ids run from 1 to rowCount without gaps; a row missing from the map is written with LevelRow's
// defaults, and a key outside that range is ignored.
std::string gradeSetText(const std::map<int, LevelRow>& rows, int rowCount) {
    std::string s =
        "level,manual,degree1,degree2,degree3,degree4,degree5,degree6,degree7,degree8,degree9,"
        "degree10,type,color,boost\n";
    for (int i = 1; i <= rowCount; ++i) {
        auto it = rows.find(i);
        s += rowText(i, it == rows.end() ? LevelRow{} : it->second) + "\n";
    }
    return s;
}

// Stage ids come from the position in the vector, starting at 1. The degrees of a LevelRow have no
// column here and are left out.
std::string hellText(const std::vector<LevelRow>& stages) {
    std::string s = "stage,name,desc,manual,type,color,boost\n";
    int id = 1;
    for (const LevelRow& r : stages) {
        s += std::to_string(id) + ",Stage " + std::to_string(id) + ",desc," + r.manual + "," +
             std::to_string(r.type) + "," + std::to_string(r.color) + "," + r.boost + "\n";
        ++id;
    }
    return s;
}

LevelFixture::LevelFixture(std::array<int, 6> sizes) : poolSizes(sizes) {
    themePresent.fill(true);
}

// Both tables are overridden on each call, so leaving out the hell text also replaces whatever an
// earlier call had set.
void LevelFixture::setTables(const std::string& gradeSet, const std::string& hell) {
    Resources::overrideText("GradeSet", gradeSet);
    Resources::overrideText("GradeSetHell", hell);
    Config::resetStatics();  // the registry reads a table once; let it read the new ones
}

void LevelFixture::load() {
    initialiseGame();
    h.load([this](Scene& s) {
        GameObject* canvas = s.createObject("Canvas");
        auto* ui = canvas->addComponent<UI>();
        GameObject* stage = s.createObject("stageText", &canvas->transform());
        ui->stageText = stage->addComponent<Text>();
        stage->setActive(false);
        ui->InfoBox = s.createObject("InfoBox", &canvas->transform());
        ui->HelInfoBox = s.createObject("HelInfoBox", &canvas->transform());
        ui->gameScence = s.createObject("gameScence", &canvas->transform());
        GameObject* shop = s.createObject("shop", &canvas->transform());
        ui->shopShowControll = shop->addComponent<ShopShowControll>();
        shop->setActive(false);

        GameObject* ballObj = s.createObject("Ball");
        ballObj->setTag("mc");
        ballObj->transform().setLocalPosition({0, 5, -4});
        ballObj->addComponent<mc>();

        GameObject* scheme = s.createObject("colorScheme");
        themes = scheme->addComponent<ChangeThemes>();
        themes->m_BackGroundParent = s.createObject("bg", &scheme->transform());
        themes->m_EffectParent = s.createObject("fx", &scheme->transform());
        themes->m_BackGroundBase = s.createObject("bgBase", &scheme->transform());
        // All themes share the same materials and light, so tests tell them apart by object name,
        // theme type and background.
        auto makeTheme = [&](const std::string& name, ThemeType type) {
            GameObject* o = s.createObject(name, &scheme->transform());
            auto* t = o->addComponent<Theme>();
            t->m_ThemeType = type;
            t->m_Panzi = themePanzi;
            t->m_DiePanzi = themeDie;
            t->x_Panzi = themeX;
            t->m_ClinderMat = themeColumn;
            t->m_ThemeLight = Color{0.2f, 0.3f, 0.4f, 1.0f};
            t->m_BackGround = Template("bgTemplate." + name, [name](Scene& sc) {
                return sc.createObject("background." + name);
            });
            return o;
        };
        for (int i = 0; i < 16; ++i) {
            // A slot switched off in themePresent keeps its default value, which lets a test
            // exercise the switcher's fallback to the boss theme.
            if (themePresent[static_cast<size_t>(i)])
                themes->m_Themes[static_cast<size_t>(i)] =
                    makeTheme("theme" + std::to_string(i), themeTypes[static_cast<size_t>(i)]);
        }
        themes->m_BossTheme = makeTheme("boss", ThemeType::Cake);

        GameObject* tower = s.createObject("Tower");
        auto* b = tower->addComponent<Base>();
        b->currentYOffset = 0.0f;
        b->constructAngle = 0.0f;
        GameObject* first = s.createObject("first", &tower->transform());
        for (const std::string& tag : pieceTags) {
            s.createObject("piece." + tag, &first->transform())->setTag(tag);
        }
        b->platforms = {Handle<GameObject>(first)};
        b->firstPlatform = first;
        b->mainBranch = s.createObject("mainBranch");
        auto makeLayer = [this](const std::string& name) {
            // The inner lambda runs whenever a layer is instantiated, possibly long after load()
            // has returned. It therefore copies the name, but it reads pieceTags and templateMat
            // through this, so the fixture must stay alive and in place while layers are made.
            return Template(name, [this, name](Scene& sc) {
                GameObject* layer = sc.createObject(name);
                for (const std::string& tag : pieceTags) {
                    GameObject* p = sc.createObject("piece." + tag, &layer->transform());
                    p->setTag(tag);
                    p->addComponent<MeshRenderer>()->setSharedMaterial(templateMat);
                }
                return layer;
            });
        };
        // The order has to match kPools and poolSizes; "easy.2" is then the third template of the
        // second pool.
        std::vector<Template>* pools[6] = {&b->begin, &b->easy,   &b->mid,
                                           &b->hard,  &b->harder, &b->hell};
        for (int p = 0; p < 6; ++p) {
            for (int i = 0; i < poolSizes[static_cast<size_t>(p)]; ++i)
                pools[p]->push_back(makeLayer(std::string(kPools[p]) + "." + std::to_string(i)));
        }
        b->finish = Template("finish", [](Scene& sc) {
            GameObject* f = sc.createObject("finish");
            f->setTag("Finish");
            return f;
        });
        // The mesh is created inside the lambda, so each column instance owns its own and changing
        // one leaves the others alone.
        b->UnitGeom = Template("column", [](Scene& sc) {
            GameObject* c = sc.createObject("column");
            c->addComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>();
            c->addComponent<MeshRenderer>();
            return c;
        });
        auto pickup = [](const std::string& name) {
            return Template(name, [name](Scene& sc) { return sc.createObject(name); });
        };
        b->boost = pickup("boost");
        b->flash = pickup("flash");
        b->pumpin = pickup("pumpin");
    });
    h.step();
}

void LevelFixture::chooseTheme(int gameType, int index) {
    themes->change(gameType, index);
}

void LevelFixture::build() {
    base()->deletePlatforms();
    base()->GetBaseData();
    base()->CreateLevel();
}

// A handle that no longer resolves still adds an entry, so positions in the result match indices
// in platforms.
std::vector<std::string> LevelFixture::layerNames() const {
    std::vector<std::string> names;
    for (const auto& p : base()->platforms)
        names.push_back(p ? p->name() : "<gone>");
    return names;
}

}  // namespace rf::test
