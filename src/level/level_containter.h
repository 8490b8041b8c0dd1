// The level assembly: builds the selected level from its template, spawns dogs and bees, and holds the
// moving parts fixed until the player's line starts play.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pv {

class Object;
class MapController;
enum class ModePlay;

// The saved physics of one loose block.
struct rigBody {
    float mass = 0;
    float gravity = 0;
};

class LevelContainter : public Component {
public:
    enum class SpecialBee { Shot = 0, King = 1, Red = 2, None = 3 };

    static LevelContainter* lcon;

    // --- scene-set fields
    Ref<Object> ObjContainter;
    Ref<Object> bee;
    Ref<Object> hardBee;
    Ref<Object> dog;
    Ref<Object> shotBee;
    Ref<Object> kingBee;
    Ref<Object> redBee;
    std::vector<Ref<Object>> posMoveBee;

    // --- the built level
    std::vector<Ref<Object>> blocksCanFallInMap;
    std::vector<rigBody> blockStats;
    Ref<MapController> currentMap;
    std::vector<Ref<Object>> _beeBox;
    std::vector<Ref<Object>> _dogs;
    int beesInMap = 0;
    float fill3Star = 0;
    float fill2Star = 0;
    float maxLength = 0;
    SpecialBee specialBee = SpecialBee::None;
    Ref<Object> specialBox;
    bool HardBee = false;
    bool waterFlow = false;
    std::string buildError;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnDestroy() override;

    // False when the level cannot be built; `buildError` then says why.
    bool CreateMap(ModePlay hard);
    void ActiveBlocks();
    void ResetAll();
    void fixBlocks(bool activ);
    void spawnBee(Object* parent, int id, int idBox);
    void spawnDog(Object* parent);
    void spawnSpecial(Object* parent);

    // Bees per hive for n bees over `hives` hives (the level design depends on these counts).
    static std::vector<int> BeeDistribution(int n, int hives);
};

}  // namespace pv
