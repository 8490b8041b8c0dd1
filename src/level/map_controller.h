// One level template: its scenery, where the dogs, hives and special bee go, which parts may move, and the
// level's numbers. Every field is set by the level file.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Object;
class PushMachine;
class SpiderController;
class BombController;
class beeholdCheck;

class MapController : public Component {
public:
    std::vector<Ref<Object>> beeBoxes;
    std::vector<Ref<Object>> dogs;
    std::vector<Ref<Object>> hedgehog;
    std::vector<Ref<Object>> blocksCanFall;  // objects carrying the loose blocks' rigid bodies
    std::vector<Ref<PushMachine>> machines;
    std::vector<Ref<SpiderController>> spiders;
    std::vector<Ref<BombController>> bombsInMap;
    int numberOfBees = 0;
    std::vector<Ref<Object>> BanRange;
    bool hardMode = false;
    bool shootBee = false;
    bool largeBee = false;
    bool kingBee = false;
    float _timePlay = 7;
    float _maxLength = 0;
    float _length2Star = 0;
    float _length3Star = 0;
    Ref<beeholdCheck> beeHardHolder;

    void Fields(FieldVisitor& f) override;

    // Copies the template's lists and numbers to the level assembly and the level controller.
    void FindLocationsOfTiles();
    // false: the moving parts stay fixed (level built); true: they are released (play starts).
    void _ActiveBlocks(bool activ);
};

}  // namespace pv
