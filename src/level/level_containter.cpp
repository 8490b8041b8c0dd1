// The level assembly.
#include "level/level_containter.h"

#include <cmath>

#include "actors/bees/bee_controller.h"
#include "actors/bees/bee_controller2.h"
#include "actors/bees/hard_bee_controller.h"
#include "actors/dog/dog_controller.h"
#include "drawing/drawing_manager.h"
#include "level/game_controller.h"
#include "level/level_services.h"
#include "level/map_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/data_module.h"
#include "platform/render/sprite_renderer.h"
#include "progress/pref_manager.h"

namespace pv {

// Turns the level number of the chosen mode into live objects. CreateMap picks a template name,
// instantiates it under ObjContainter, spawns the special bee, the hive bees and the dogs, enters
// them in GameController, and last takes the physics bodies off the loose blocks. When play
// starts, the controller calls ActiveBlocks to give those bodies back; ResetAll later removes the
// map. GameController must have run Awake before CreateMap, since the two meet through the static
// pointers gcon and lcon.
LevelContainter* LevelContainter::lcon = nullptr;

namespace {

// Turns off only the object's own picture; whatever is spawned beneath it stays visible.
void HideOwnSprite(Object* o) {
    if (auto* sr = o ? o->GetComponent<SpriteRenderer>() : nullptr) sr->SetEnabled(false);
}

bool OwnSpriteFlipX(Object* o) {
    auto* sr = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    return sr && sr->flipX;
}

}  // namespace

void LevelContainter::Fields(FieldVisitor& f) {
    f("ObjContainter", ObjContainter);
    f("bee", bee);
    f("hardBee", hardBee);
    f("dog", dog);
    f("shotBee", shotBee);
    f("kingBee", kingBee);
    f("redBee", redBee);
    f("posMoveBee", posMoveBee);
}

void LevelContainter::Awake() {
    lcon = this;
}

void LevelContainter::OnDestroy() {
    if (lcon == this) lcon = nullptr;
}

// Each count derives from the one before, so the list is not a split of n and may add up to more.
// For 10 bees and 3 hives: 10 - 10/3 = 7, then 7 >= 5 gives 7 - 7/2 = 4, then 4 < 5 keeps 4, so
// the result is 7, 4, 4. Divisions round down. Zero hives or more than seven give an empty list.
std::vector<int> LevelContainter::BeeDistribution(int n, int hives) {
    std::vector<int> out;
    if (hives == 1) return {n};
    if (hives < 2 || hives > 7) return out;
    int r = n;
    for (int i = 0; i < hives; ++i) {
        if (r == n) {
            r -= r / hives;
        } else if (r >= n / (hives - 1)) {
            r -= r / (hives - 1);
        }
        out.push_back(r);
    }
    return out;
}

bool LevelContainter::CreateMap(ModePlay hard) {
    buildError.clear();
    GameController* gcon = GameController::gcon;
    PrefManager* pref = PrefManager::pref;
    if (!gcon || !pref) {
        buildError = "no level controller or no profile";
        return false;
    }
    // The spawn calls append, so entries from an earlier build would otherwise stay and count as
    // dogs and bees of this level.
    gcon->targets.clear();
    gcon->Enemies.clear();

    const std::vector<std::string>* maps = &pref->Maps;
    int levelNumber = pref->CurrentLevel();
    if (hard == ModePlay::Hard) {
        maps = &pref->HardMaps;
        levelNumber = pref->CurrentHardLevel();
    } else if (hard == ModePlay::Boss) {
        maps = &pref->BossMaps;
        levelNumber = pref->CurrentBossLevel();
    }
    if (maps->empty()) {
        buildError = "the mode has no level templates";
        return false;
    }
    // A number past the end plays the last level: 101 of 100 becomes 100, at index 99. The empty
    // list is ruled out first because clamp needs a high bound that is not below the low one.
    levelNumber = std::clamp(levelNumber, 1, static_cast<int>(maps->size()));
    const std::string& name = (*maps)[levelNumber - 1];
    if (name.empty()) {
        buildError = Format("level {} has no level file", levelNumber);
        return false;
    }
    auto* data = world().GetModule<DataModule>();
    std::string error;
    const Object* templ = data ? data->loader().Template(name, error) : nullptr;
    if (!templ) {
        buildError = Format("cannot load level '{}': {}", name, data ? error : "no data loader");
        return false;
    }
    Object* built = world().Instantiate(*templ, ObjContainter.Get());
    currentMap = built->GetComponent<MapController>();
    if (!currentMap) {
        buildError = Format("level '{}' has no MapController", name);
        world().DestroyImmediate(built);
        return false;
    }
    // Runs ahead of the spawning: specialBox, _beeBox, _dogs and beesInMap are read below, and
    // CreateMap itself sets none of them.
    currentMap->FindLocationsOfTiles();
    HideOwnSprite(built);
    // Settled before any dog is spawned, because spawnDog copies it into canSwim.
    waterFlow = false;
    for (auto& child : built->children())
        if (svc::HasBuoyancyArea(child.get())) waterFlow = true;
    if (specialBox) spawnSpecial(specialBox.Get());

    std::vector<int> perHive = BeeDistribution(beesInMap, static_cast<int>(_beeBox.size()));
    // perHive is either empty or as long as _beeBox, so h is in range for both. Numbering restarts
    // in each hive, with the id from 1 and the place in the box from 0.
    for (size_t h = 0; h < perHive.size(); ++h) {
        Object* hive = _beeBox[h].Get();
        for (int id = 1; id <= perHive[h]; ++id)
            spawnBee(hive, id, id - 1);
    }
    for (auto& point : _dogs)
        if (point) spawnDog(point.Get());
    if (gcon->targets.empty()) {
        // Nothing to shield: the countdown would win the level by itself.
        buildError = Format("level '{}' has no dog", name);
        return false;
    }

    currentMap->_ActiveBlocks(false);
    fixBlocks(false);
    if (gcon->drawTool) gcon->drawTool->lenghLimit = maxLength;
    return true;
}

void LevelContainter::spawnBee(Object* parent, int id, int idBox) {
    GameController* gcon = GameController::gcon;
    Ref<Object>& templ = HardBee ? hardBee : bee;
    if (!templ || !parent || !gcon) return;
    Object* b = world().Instantiate(*templ, parent);
    BeeBase* ctrl = nullptr;
    if (HardBee) {
        ctrl = b->GetComponent<BeeController2>();
        // This bee is held out of the physics by its body, found through the controller or else on
        // the bee itself. The other kind gets a trigger capsule instead, which senses overlaps
        // without pushing.
        if (ctrl) svc::SetBodySimulated(ctrl->body ? ctrl->body.Get() : b, false);
    } else {
        ctrl = b->GetComponent<BeeController>();
        svc::SetCapsuleTrigger(b, true);
    }
    if (ctrl) {
        ctrl->left = OwnSpriteFlipX(parent);
        ctrl->_idBee = id;
        ctrl->_idInBox = idBox;
        // With beesInMap at 10, ids 1 to 4 get 0 and ids from 5 up get 1; the half is that of the
        // whole map, though ids restart per hive.
        ctrl->direction = id >= beesInMap / 2 ? 1 : 0;
    }
    gcon->Enemies.push_back(b);
}

void LevelContainter::spawnDog(Object* parent) {
    GameController* gcon = GameController::gcon;
    if (!dog || !parent || !gcon) return;
    Object* d = world().Instantiate(*dog, parent);
    d->transform().SetLocalScale({1, 1, 1});
    HideOwnSprite(parent);
    if (auto* ctrl = d->GetComponent<DogController>()) ctrl->canSwim = waterFlow;
    gcon->targets.push_back(d);
}

void LevelContainter::spawnSpecial(Object* parent) {
    GameController* gcon = GameController::gcon;
    if (!gcon || !parent) return;
    Ref<Object>* templ = nullptr;
    Vec3 at{0, 0, 0};
    switch (specialBee) {
        case SpecialBee::Red:
            templ = &redBee, at = {-0.51f, -0.09f, 0};
            break;
        case SpecialBee::King:
            templ = &kingBee, at = {0, 0, 0};
            break;
        case SpecialBee::Shot:
            templ = &shotBee, at = {-0.57f, -0.37f, 0};
            break;
        case SpecialBee::None:
            return;
    }
    if (!*templ) return;
    Object* b = world().Instantiate(**templ, parent);
    b->transform().SetLocalPosition(at);
    if (auto* hb = b->GetComponent<HardBeeController>()) {
        hb->specialBee = true;
        auto* sr = parent->GetComponentInParent<SpriteRenderer>();
        hb->left = sr && sr->flipX;
        hb->_idBee = 0;
        hb->_idInBox = 0;
        hb->direction = 0;
        svc::SetCapsuleTrigger(b, true);
    }
    gcon->SpecialEnemies = b;
    b->transform().SetLocalPosition(at);
    // The bee sits upright in its box whichever way the holder is turned: its y takes the holder's sign.
    Vec3 s = b->transform().localScale();
    float boxY = parent->transform().localScale().y;
    // The x scale ends up negative or zero whatever it was. For y, a holder at -1 and a bee at 0.5
    // give -0.5, and the two signs cancel.
    b->transform().SetLocalScale({-std::fabs(s.x), boxY < 0 ? -std::fabs(s.y) : std::fabs(s.y), s.z});
    if (specialBee == SpecialBee::Shot && !posMoveBee.empty() && posMoveBee[0])
        posMoveBee[0]->transform().SetLocalPosition(at);
}

void LevelContainter::fixBlocks(bool activ) {
    if (blocksCanFallInMap.empty()) return;
    // The two lists run in parallel, so blockStats must be at least as long as the block list when
    // bodies are added. An empty entry is skipped without shifting the pairs.
    for (size_t i = 0; i < blocksCanFallInMap.size(); ++i) {
        Object* block = blocksCanFallInMap[i].Get();
        if (!block) continue;
        if (activ) {
            const rigBody& stats = blockStats[i];
            svc::AddBody(block, stats.mass, stats.gravity, true);
        } else {
            svc::RemoveBody(block);
        }
    }
}

void LevelContainter::ActiveBlocks() {
    if (currentMap) currentMap->_ActiveBlocks(true);
    fixBlocks(true);
}

void LevelContainter::ResetAll() {
    Object* container = ObjContainter.Get();
    if (!container || container->children().empty()) return;
    // Only the first child is destroyed, so the map has to be the first object under the
    // container.
    world().DestroyImmediate(container->children().front().get());
}

}  // namespace pv
