/*
 * Turns tables of ring descriptions into named templates and fills the tower's Base with them.
 * makePools writes the tables, ringPools keeps the single copy, and the template helpers return
 * the template registered under a name or add one with a recipe that builds the object when run.
 * installLevelContent joins the two: it points Base's lists at the templates, then creates the
 * first platform and the column parent directly in the given scene. Templates last beyond a scene,
 * so their recipes receive the Scene as an argument and capture no scene object.
 */
#include "scene/LevelContent.h"

#include <memory>
#include <string>

#include "data/RingSectors.h"
#include "gameplay/Base.h"
#include "level/ColumnMesh.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "scene/SharedMaterials.h"

namespace rf {
namespace {

using D = RingDecoration;

// Twelve sectors of 30° unless a row says otherwise (sixteen of 22.5°); the ball's gap never
// gets narrower than 30°. Difficulty rises through the pools: wide gaps and at most one deadly
// sector at the start, single gaps among deadly sectors at the end. Every ring keeps a gap with
// safe ground beside it. Item holders float over safe sectors on the ball's circle.
RingPools makePools() {
    // The first index into kRingSectors is the pool and the second is the ring's number, both
    // typed by hand, so moving a row means changing its name and its index together. Names must
    // differ across all pools: templates are found by name, and a second ring with a used name
    // would silently get the first one's template.
    RingPools p;
    // A row without decorations, such as ring.begin.1, leaves the list empty.
    p.pools[0] = {
        // begin
        {.name = "ring.begin.0", .sectors = kRingSectors[0][0], .decorations = {D{"coin", 4}}},
        {.name = "ring.begin.1", .sectors = kRingSectors[0][1]},
        {.name = "ring.begin.2",
         .sectors = kRingSectors[0][2],
         .decorations = {D{"wall", 2}, D{"window", 3}, D{"wall", 7}}},
        {.name = "ring.begin.3", .sectors = kRingSectors[0][3], .decorations = {D{"coin", 2}}},
        {.name = "ring.begin.4",
         .sectors = kRingSectors[0][4],
         .decorations = {D{"dragonfruit", 3}}},
        {.name = "ring.begin.5", .sectors = kRingSectors[0][5], .decorations = {D{"fence", 2}}},
        {.name = "ring.begin.6",
         .sectors = kRingSectors[0][6],
         .decorations = {D{"fence", 1}, D{"miner lamp", 3}, D{"warning labels", 4}}},
        {.name = "ring.begin.7",
         .sectors = kRingSectors[0][7],
         .decorations = {D{"dragonfruit", 2}, D{"zhizhu", 7}, D{"candy", 1}, D{"Fail_0", 5}}},
    };
    p.pools[1] = {
        // easy
        {.name = "ring.easy.0", .sectors = kRingSectors[1][0], .decorations = {D{"coin", 5}}},
        {.name = "ring.easy.1", .sectors = kRingSectors[1][1], .decorations = {D{"Fail_0", 4}}},
        {.name = "ring.easy.2", .sectors = kRingSectors[1][2], .decorations = {D{"wall", 1}}},
        {.name = "ring.easy.3", .sectors = kRingSectors[1][3], .decorations = {D{"miner lamp", 2}}},
        {.name = "ring.easy.4", .sectors = kRingSectors[1][4], .decorations = {D{"window", 4}}},
        {.name = "ring.easy.5",
         .sectors = kRingSectors[1][5],
         .decorations = {D{"dragonfruit", 6}}},
        {.name = "ring.easy.6",
         .sectors = kRingSectors[1][6],
         .decorations = {D{"wall", 1}, D{"window", 5}, D{"warning labels", 8}}},
        {.name = "ring.easy.7", .sectors = kRingSectors[1][7], .decorations = {D{"diamond", 2}}},
    };
    p.pools[2] = {
        // mid
        {.name = "ring.mid.0", .sectors = kRingSectors[2][0], .decorations = {D{"fence", 5}}},
        {.name = "ring.mid.1", .sectors = kRingSectors[2][1], .decorations = {D{"Fail_0", 9}}},
        {.name = "ring.mid.2", .sectors = kRingSectors[2][2], .decorations = {D{"coin", 2}}},
        {.name = "ring.mid.3",
         .sectors = kRingSectors[2][3],
         .decorations = {D{"wall", 0}, D{"window", 1}}},
        {.name = "ring.mid.4", .sectors = kRingSectors[2][4], .decorations = {D{"dragonfruit", 4}}},
        {.name = "ring.mid.5",
         .sectors = kRingSectors[2][5],
         .decorations = {D{"Fail_0", 4}, D{"miner lamp", 6}}},
        {.name = "ring.mid.6", .sectors = kRingSectors[2][6], .decorations = {D{"diamond", 6}}},
        {.name = "ring.mid.7",
         .sectors = kRingSectors[2][7],
         .decorations = {D{"warning labels", 3}}},
    };
    p.pools[3] = {
        // hard
        {.name = "ring.hard.0", .sectors = kRingSectors[3][0], .decorations = {D{"wall", 4}}},
        {.name = "ring.hard.1", .sectors = kRingSectors[3][1], .decorations = {D{"Fail_0", 5}}},
        {.name = "ring.hard.2", .sectors = kRingSectors[3][2], .decorations = {D{"crown", 5}}},
        {.name = "ring.hard.3", .sectors = kRingSectors[3][3], .decorations = {D{"fence", 4}}},
        {.name = "ring.hard.4", .sectors = kRingSectors[3][4], .decorations = {D{"coin", 3}}},
        {.name = "ring.hard.5",
         .sectors = kRingSectors[3][5],
         .decorations = {D{"dragonfruit", 7}}},
        {.name = "ring.hard.6",
         .sectors = kRingSectors[3][6],
         .decorations = {D{"Fail_0", 2}, D{"miner lamp", 4}}},
        {.name = "ring.hard.7", .sectors = kRingSectors[3][7], .decorations = {D{"diamond", 0}}},
    };
    // A decoration kind may occur more than once on a ring: ring.harder.4 has "Fail_0" at both 2
    // and 10.
    p.pools[4] = {
        // harder
        {.name = "ring.harder.0", .sectors = kRingSectors[4][0], .decorations = {D{"Fail_0", 1}}},
        {.name = "ring.harder.1", .sectors = kRingSectors[4][1], .decorations = {D{"window", 7}}},
        {.name = "ring.harder.2", .sectors = kRingSectors[4][2], .decorations = {D{"coin", 9}}},
        {.name = "ring.harder.3",
         .sectors = kRingSectors[4][3],
         .decorations = {D{"warning labels", 0}}},
        {.name = "ring.harder.4",
         .sectors = kRingSectors[4][4],
         .decorations = {D{"Fail_0", 2}, D{"Fail_0", 10}}},
        {.name = "ring.harder.5",
         .sectors = kRingSectors[4][5],
         .decorations = {D{"dragonfruit", 3}}},
        {.name = "ring.harder.6", .sectors = kRingSectors[4][6], .decorations = {D{"coin", 10}}},
        {.name = "ring.harder.7", .sectors = kRingSectors[4][7], .decorations = {D{"crown", 1}}},
    };
    // Decoration numbers count sectors from 0, so the 13 on ring.hell.4 needs a sixteen-sector
    // row; with twelve sectors the highest number is 11.
    p.pools[5] = {
        // hell
        {.name = "ring.hell.0", .sectors = kRingSectors[5][0], .decorations = {D{"Fail_0", 4}}},
        {.name = "ring.hell.1", .sectors = kRingSectors[5][1]},
        {.name = "ring.hell.2", .sectors = kRingSectors[5][2], .decorations = {D{"diamond", 4}}},
        {.name = "ring.hell.3", .sectors = kRingSectors[5][3], .decorations = {D{"Fail_0", 7}}},
        {.name = "ring.hell.4",
         .sectors = kRingSectors[5][4],
         .decorations = {D{"miner lamp", 13}}},
        {.name = "ring.hell.5", .sectors = kRingSectors[5][5], .decorations = {D{"Fail_0", 5}}},
        {.name = "ring.hell.6", .sectors = kRingSectors[5][6], .decorations = {D{"diamond", 11}}},
        {.name = "ring.hell.7", .sectors = kRingSectors[5][7], .decorations = {D{"crown", 0}}},
    };
    // The only ring here that sets layerTag; the others keep RingDef's default.
    p.finish = {.name = "ring.finish", .sectors = "XXXXXXXXXXXX", .layerTag = "Finish"};
    // Sector 0 is under the ball at the start; the decorations give every start-up hiding rule
    // (level type, Boli and Cake themes, the theme filter) something to act on.
    p.firstPlatform = {
        .name = "FirstPlatform",
        .sectors = "SSSSSSSSS___",
        .decorations = {D{"candy", 3}, D{"zhizhu", 5}, D{"wall", 2}, D{"window", 1}, D{"fence", 7},
                        D{"miner lamp", 8}, D{"warning labels", 6}, D{"dragonfruit", 4}}};
    return p;
}

// Registered once per process; later installs (every scene reload) reuse the same templates.
Template ensureTemplate(const std::string& name, Template::Recipe recipe) {
    // A name already registered wins and the recipe passed in is dropped, so changing what a
    // recipe captures has no effect on later calls with the same name.
    if (Template t = Templates::find(name)) return t;
    return Templates::add(name, std::move(recipe));
}

// Looks the name up itself instead of using ensureTemplate, because the layout would otherwise be
// computed on every reload just to be thrown away. The recipe holds its own copy of def and so
// does not depend on the caller's object.
Template ringTemplate(const RingDef& def) {
    if (Template t = Templates::find(def.name)) return t;
    // Shared and const, so every ring made from this template, and every copy of the recipe, reads
    // one layout instead of working it out again.
    auto layout = std::make_shared<const RingLayout>(ringLayout(def));
    return Templates::add(def.name, [def, layout](Scene& s) { return makeRing(s, def, *layout); });
}

// The tag is captured by value: callers pass string literals, whose temporary strings are gone by
// the time the recipe runs.
Template pickupTemplate(const std::string& name, const std::string& triggerTag) {
    return ensureTemplate(name, [triggerTag](Scene& s) { return makePickup(s, triggerTag); });
}

Template columnTemplate() {
    return ensureTemplate("column.segment", [](Scene& s) {
        // Built when the recipe first runs, then shared by all segments, so a change to this mesh
        // would show on every one of them.
        static MeshRef mesh =
            makeColumnMesh(kColumnRadius, kColumnHeight, kColumnSides, kColumnRings);
        GameObject* seg = s.createObject("UnitGeom");
        seg->addComponent<MeshFilter>()->sharedMesh = mesh;
        seg->addComponent<MeshRenderer>()->setSharedMaterial(sharedMaterials().baseCylinderRef);
        return seg;
    });
}

}  // namespace

// The tables are built on the first call and live until the process ends, so the reference may be
// kept.
const RingPools& ringPools() {
    static const RingPools pools = makePools();
    return pools;
}

// Meant to run once for each newly built scene. The lists and templates could be filled again
// without harm, but each call also creates another first platform and another mainBranch.
void installLevelContent(Scene& scene, Base& base) {
    const RingPools& content = ringPools();
    // Must stay in the order of RingPools::pools, since the loop pairs them by index: 0 is begin
    // and 5 is hell. Swapping two entries would compile and quietly change the difficulty.
    std::vector<Template>* pools[6] = {&base.begin, &base.easy,   &base.mid,
                                       &base.hard,  &base.harder, &base.hell};
    for (size_t g = 0; g < 6; ++g) {
        // Emptied first so that a repeated install leaves eight templates in a pool, not sixteen.
        pools[g]->clear();
        for (const RingDef& def : content.pools[g])
            pools[g]->push_back(ringTemplate(def));
    }
    base.finish = ringTemplate(content.finish);
    base.UnitGeom = columnTemplate();
    // The first string is the process-wide template name, the second the tag handed to makePickup
    // unchanged; note that "pumpin" is lower case, unlike the other two.
    base.boost = pickupTemplate("pickup.boost", "Boost");
    base.flash = pickupTemplate("pickup.flash", "Flash");
    base.pumpin = pickupTemplate("pickup.pumpin", "pumpin");

    // Made straight from its definition, not through a template, because a scene needs just one
    // and needs it at once.
    GameObject* first = makeRing(scene, content.firstPlatform);
    // false keeps the ring's local placement, which puts it at the tower's origin instead of
    // holding its world position.
    first->transform().setParent(&base.transform(), false);
    // Assigned, not appended, so the list starts with exactly this ring, the same object that
    // firstPlatform points at.
    base.platforms = {Handle<GameObject>(first)};
    base.firstPlatform = first;

    // Created without a parent, unlike the first platform, so it does not take on the tower's
    // transform here.
    base.mainBranch = scene.createObject("mainBranch");
}

}  // namespace rf
