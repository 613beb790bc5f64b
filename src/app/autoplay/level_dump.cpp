/*
 * Builds one level or hell stage in an engine with scripted input, then prints its theme, layers,
 * column segments and pickups. The setup order matters: the prefs are written before the scene
 * loads, one step runs before Base and the ball are fetched, and the game mode is set before
 * StartGame.
 */
#include "app/autoplay/level_dump.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "data/CSV.h"
#include "data/Config.h"
#include "framework/MeshClipFunctions.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "level/ChangeThemes.h"
#include "level/colorManager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "scene/GameScene.h"

namespace rf {

int dumpLevel(int n, bool hell, std::FILE* out) {
    if (hell) {
        const int stages = Config::Instance()->helldata()->length;
        // Stages count from 1, so n equal to the length is still valid. A bad stage is refused
        // before any pref is written.
        if (n < 1 || n > stages) {
            std::fprintf(stderr, "ringfall: hell stages are 1 to %d\n", stages);
            return 2;
        }
    }
    PlatformLog::setQuiet(true);
    // A hell run stores a fixed level here; its stage number n goes into Base::GameMode below
    // instead.
    Prefs::SetInt("currentLevel", hell ? 19 : n);
    Prefs::SetInt("currentSpirit", 1);
    Engine engine(std::make_shared<ScriptedInput>());
    engine.scene().setBuilder(buildGameScene);
    engine.scene().load();
    engine.step();
    Base* base = Base::Instance();
    mc* ball = mc::Instance();
    if (!base || !ball) return 1;
    // Zero stands for ordinary levels, which is why a hell stage must be at least 1.
    Base::GameMode = hell ? n : 0;
    if (colorManager* cm = ball->colorSchemen.get()) cm->ChangeThemes();
    base->StartGame();
    engine.step();  // the column's clip runs on the next frame
    PlatformLog::setQuiet(false);

    Theme* theme = ChangeThemes::m_chooseTheme();
    if (hell) {
        std::fprintf(out, "hell stage %d \"%s\": type %d, colour %d\n", n,
                     Config::Instance()->helldata()->getString(n, "name").c_str(), Base::gametype,
                     Base::currentColor);
    } else {
        // The row repeats after 300 levels: n = 299 prints row 300 and n = 300 prints row 1 again.
        std::fprintf(out, "level %d (shown as %d, row %d): type %d, colour %d\n", n, n + 1,
                     n % 300 + 1, Base::gametype, Base::currentColor);
    }
    std::fprintf(out, "theme: %s (type %d), glass kind %d\n",
                 theme ? theme->gameObject()->name().c_str() : "none",
                 theme ? static_cast<int>(theme->m_ThemeType) : -1, ball->isGlass);
    std::fprintf(out, "%zu entries in platforms\n", base->platforms.size());
    struct Item {
        int layer;
        std::string name;
        Vec3 at;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < base->platforms.size(); ++i) {
        GameObject* layer = base->platforms[i].get();
        // An empty entry prints no line but keeps its index, so the layer numbers in the output
        // can skip.
        if (!layer) continue;
        std::map<std::string, int> tags;
        for (Transform* t : layer->transform().children()) {
            GameObject* piece = t->gameObject();
            if (!piece->activeSelf()) continue;
            // rfind with position 0 matches only names that begin with "pickup". What matches here
            // goes to the list printed last and is left out of the tag counts.
            if (piece->name().rfind("pickup", 0) == 0 || piece->compareTag("boost") ||
                piece->compareTag("flash") || piece->compareTag("pumpin")) {
                items.push_back(
                    {static_cast<int>(i), piece->name(), piece->transform().position()});
                continue;
            }
            ++tags[piece->tag()];
        }
        std::string pieces;
        for (const auto& [tag, count] : tags)
            pieces += " " + tag + "=" + std::to_string(count);
        const Vec3 p = layer->transform().position();
        std::fprintf(out, "  %3zu  %-16s y %8.1f  yaw %7.1f %s\n", i, layer->name().c_str(), p.y,
                     yawOf(layer->transform().rotation()), pieces.c_str());
    }
    if (GameObject* branch = base->mainBranch.get()) {
        std::fprintf(out, "column: %zu segments\n", branch->transform().childCount());
        for (Transform* t : branch->transform().children()) {
            auto* clip = t->gameObject()->getComponent<MeshClipFunctions>();
            auto* filter = t->gameObject()->getComponent<MeshFilter>();
            // The joined string is a temporary that lives until the whole fprintf call is over, so
            // its c_str() stays valid. Three indices make one triangle, and a missing filter or
            // mesh counts as 0.
            std::fprintf(out, "  segment y %7.1f%s\n", t->position().y,
                         clip ? (" clipped, " +
                                 std::to_string(filter && filter->sharedMesh
                                                    ? filter->sharedMesh->triangles.size() / 3
                                                    : 0) +
                                 " triangles left")
                                    .c_str()
                              : "");
        }
    }
    std::fprintf(out, "pickups: %zu\n", items.size());
    for (const Item& it : items) {
        std::fprintf(out, "  layer %3d  %-14s at (%.2f, %.2f, %.2f)\n", it.layer, it.name.c_str(),
                     it.at.x, it.at.y, it.at.z);
    }
    return 0;
}

}  // namespace rf
