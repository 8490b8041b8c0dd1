// One level template.
#include "level/map_controller.h"

#include "actors/bees/beehold_check.h"
#include "actors/hazards/hazards.h"
#include "level/game_controller.h"
#include "level/level_containter.h"
#include "level/level_services.h"
#include "progress/pref_manager.h"

namespace pv {

namespace {

// What a level can use: a phone keeps a few dozen bees flying (two hundred is already slow), a countdown
// shorter than a second is won before it is seen, and no line is longer than a few screens.
constexpr FieldRange kBeeCount{0, 200};
constexpr FieldRange kCountdown{1, 600};
constexpr FieldRange kLineLength{0, 1000};

}  // namespace

// Ties each field to its key in the level file, so a key must keep its spelling for existing
// levels to load. The bee count, the countdown and the three line lengths also carry the ranges
// above.
void MapController::Fields(FieldVisitor& f) {
    f("beeBoxes", beeBoxes);
    f("dogs", dogs);
    f("hedgehog", hedgehog);
    f("blocksCanFall", blocksCanFall);
    f("machines", machines);
    f("spiders", spiders);
    f("bombsInMap", bombsInMap);
    f("numberOfBees", numberOfBees, kBeeCount);
    f("BanRange", BanRange);
    f("hardMode", hardMode);
    f("shootBee", shootBee);
    f("largeBee", largeBee);
    f("kingBee", kingBee);
    f("_timePlay", _timePlay, kCountdown);
    f("_maxLength", _maxLength, kLineLength);
    f("_length2Star", _length2Star, kLineLength);
    f("_length3Star", _length3Star, kLineLength);
    f("beeHardHolder", beeHardHolder);
}

// Does nothing unless both the assembly and the level controller exist. The assembly's lists are
// cleared before filling, so a second call replaces their entries. Null references are skipped.
void MapController::FindLocationsOfTiles() {
    LevelContainter* lcon = LevelContainter::lcon;
    GameController* gcon = GameController::gcon;
    if (!lcon || !gcon) return;
    lcon->_beeBox.clear();
    lcon->_dogs.clear();
    lcon->blockStats.clear();
    lcon->blocksCanFallInMap.clear();
    for (auto& h : beeBoxes)
        if (h) lcon->_beeBox.push_back(h);
    for (auto& d : dogs)
        if (d) lcon->_dogs.push_back(d);
    for (auto& m : machines)
        if (m) gcon->machines.push_back(m);
    // Both lists grow in the same pass, after the null check, so blockStats[i] belongs to
    // blocksCanFallInMap[i].
    for (auto& b : blocksCanFall) {
        if (!b) continue;
        rigBody stats;
        svc::BodyStats(b.Get(), stats.mass, stats.gravity);
        lcon->blocksCanFallInMap.push_back(b);
        lcon->blockStats.push_back(stats);
    }
    if (shootBee && beeHardHolder) {
        lcon->posMoveBee.clear();
        for (auto& m : beeHardHolder->connectedMarker)
            lcon->posMoveBee.push_back(m);
    }
    lcon->HardBee = hardMode;
    lcon->beesInMap = numberOfBees;
    lcon->maxLength = hardMode ? 0 : _maxLength;
    PrefManager* pref = PrefManager::pref;
    // Boss and hard levels get 8 seconds whatever the template says. In normal mode the template's
    // time counts only on level 1: a _timePlay of 10 gives 10 there and 7 on level 5.
    if (pref && pref->CurrentMode != ModePlay::Normal) {
        gcon->_setTime = 8;
    } else {
        bool firstLevel = pref && pref->CurrentLevel() == 1;
        gcon->_setTime = (firstLevel || _timePlay == 7) ? _timePlay : 7;
    }
    lcon->fill2Star = _length2Star;
    lcon->fill3Star = _length3Star;
    using SB = LevelContainter::SpecialBee;
    // The first flag set wins: with shootBee and kingBee both true the result is Shot.
    lcon->specialBee = shootBee ? SB::Shot : largeBee ? SB::Red : kingBee ? SB::King : SB::None;
    if (beeHardHolder) lcon->specialBox = beeHardHolder->gameObject();
}

void MapController::_ActiveBlocks(bool activ) {
    for (auto& h : hedgehog) {
        if (!h) continue;
        if (activ) {
            // Negative mass and gravity scale leave the new body at its defaults; the last
            // argument asks for continuous collision.
            svc::AddBody(h.Get(), -1, -1, true);
            svc::PlayRigAnimation(h.Get(), 0, "idle 1", true);
        } else {
            svc::RemoveBody(h.Get());
            svc::PlayRigAnimation(h.Get(), 0, "idle 2", true);
        }
    }
    // The ban areas work the other way round: shown while the parts are fixed, hidden once play
    // starts.
    for (auto& b : BanRange)
        if (b) b->SetActive(!activ);
    // Spiders and bombs are only ever started here, so fixing the level leaves them untouched.
    if (!activ) return;
    for (auto& s : spiders)
        if (s) s->ActiveSpider();
    for (auto& b : bombsInMap)
        if (b) b->StartFall();
}

}  // namespace pv
