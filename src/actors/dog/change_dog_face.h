// Dog skins on the rig: how a dog state becomes a picture for the level's skin (rig data set, animation
// name, face sprites), and the two UI rigs that show the dog outside play.
#pragma once

#include <string>
#include <vector>

#include "actors/dog/dog_controller.h"
#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/rig/skeleton.h"

namespace pv {

class Object;
class SkeletonAnimation;
class SkeletonGraphic;

class ChangeDogFace : public Component {
public:
    // Indexed by skin id - 1.
    std::vector<RigDataSet> dogSkins;
    RigDataSet supDog;    // alert rig, one animation per skin named by its id
    RigDataSet dBombDog;  // bomb-death rig, one animation per skin
    std::vector<SpriteRef> dogs;
    std::vector<SpriteRef> eyeHole;
    std::vector<SpriteRef> eyeL;
    std::vector<SpriteRef> eyeR;

    void Fields(FieldVisitor& f) override;

    void ChangeDFace(Object* dog, StateDog state, bool firstChange);
    // The win popup's dog wears the level's skin.
    void ChangeWinSkin(Object* dogWin);
    void ChangePreviewSkin(Object* picture, int skin);

    static void ReloadDataAssetAnim(SkeletonAnimation* rig, const RigDataSet& skelData,
                                    const std::string& animationName);
    static void ReloadDataAssetGraphic(SkeletonGraphic* rig, const RigDataSet& skelData,
                                       const std::string& animationName);

    // The animation a state shows for a skin on the dog's own rig (Idle draws its number at random).
    std::string AnimationFor(StateDog state, int skin);
    // The bomb-death animation name of a skin; empty for an unknown skin.
    static std::string BombName(int skin);

private:
    int skin() const;
    template <class T>
    static const T* At(const std::vector<T>& list, int k) {
        return k >= 0 && k < static_cast<int>(list.size()) ? &list[k] : nullptr;
    }
};

}  // namespace pv
