// Dog skins on the rig.
#include "actors/dog/change_dog_face.h"

#include "level/game_controller.h"
#include "platform/core/world.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

namespace {

// Turns a dog state and a skin id into what is shown: the active rig object, its data set and its
// animation. ChangeDFace serves the dog in play: it stores the state on the dog, then branches to
// the alert rig, the poison rig or the dog's own rig, which gets its animation name from
// AnimationFor. Skin ids start at 1 and the lists at 0, so list lookups pass id - 1 through the
// bounds check in At. The win popup and the preview load the skin's data set with a fixed
// animation.
const char* const kBombNames[14] = {"dog",        "black cat", "小熊猫",    "frog",   "jerry",
                                    "seal water", "pig",       "black dog", "poppy",  "doremon",
                                    "mommy",      "skin 10",   "skin 11",   "skin 12"};

void Show(Object* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

Object* RigObject(const Ref<SkeletonAnimation>& rig) {
    return rig ? rig->gameObject() : nullptr;
}

}  // namespace

void ChangeDogFace::Fields(FieldVisitor& f) {
    f("dogSkins", dogSkins);
    f("supDog", supDog);
    f("dBombDog", dBombDog);
    f("dogs", dogs);
    f("eyeHole", eyeHole);
    f("eyeL", eyeL);
    f("eyeR", eyeR);
}

int ChangeDogFace::skin() const {
    return GameController::gcon ? GameController::gcon->DogSkin : 1;
}

std::string ChangeDogFace::BombName(int skin) {
    // Skin 1 reads entry 0 and skin 14 entry 13; 0 or 15 fails the range test and never reaches
    // the table.
    return skin >= 1 && skin <= 14 ? kBombNames[skin - 1] : "";
}

std::string ChangeDogFace::AnimationFor(StateDog state, int skin) {
    switch (state) {
        case StateDog::Idle: {
            int n = 1;
            if (skin == 1 || skin == 9) n = world().random().Range(1, 6);
            if (skin == 2 || skin == 10 || skin == 11) n = world().random().Range(1, 3);
            return "idle " + std::to_string(n);
        }
        case StateDog::BeHit:
            return "Hurt 1";
        case StateDog::Die:
            return "Die";
        case StateDog::Win:
            return "Win";
        case StateDog::DieHit:
            return "Hurt 2";
        case StateDog::Drowning:
            return "Drown";
        case StateDog::DieBomb:
            return BombName(skin);
        // Victory and None end here; ChangeDFace returns before asking for NearEnemies or DiePoi.
        default:
            return "";
    }
}

void ChangeDogFace::ChangeDFace(Object* dogObject, StateDog state, bool firstChange) {
    auto* dog = dogObject ? dogObject->GetComponent<DogController>() : nullptr;
    if (!dog) return;
    // Dropping a repeated state keeps its animation from restarting and Idle from drawing a new
    // number; firstChange passes, so an idle dog can still be dressed again.
    if (!firstChange && state == dog->currentState) return;
    int s = skin();
    int k = s - 1;
    static const SpriteRef kNoSprite;
    auto sprite = [&](const std::vector<SpriteRef>& list) {
        const SpriteRef* p = At(list, k);
        return p ? *p : kNoSprite;
    };
    if (firstChange) dog->ChangeFaceDog(sprite(dogs));
    // Stored before the rig checks, so the state changes even for a dog without a rig.
    dog->currentState = state;

    SkeletonAnimation* rig = dog->skeleton.Get();
    SkeletonAnimation* poison = dog->diePoison.Get();
    if (state == StateDog::NearEnemies) {
        Show(RigObject(dog->diePoison), false);
        if (rig) {
            ReloadDataAssetAnim(rig, supDog, std::to_string(s));
            rig->SetSortingOrder(3);
        }
        dog->SetFaceNearBee(sprite(eyeHole), sprite(eyeL), sprite(eyeR));
        return;
    }
    if (state == StateDog::DiePoi) {
        Show(RigObject(dog->skeleton), false);
        Show(RigObject(dog->diePoison), true);
        if (poison) {
            // Reloads the data set this rig already has, so the poison picture does not depend on
            // the skin.
            ReloadDataAssetAnim(poison, poison->skeletonDataAsset, "Smoke");
            poison->SetSortingOrder(3);
        }
        Show(dog->eyeHole.Get(), false);
        dog->eyeFollowing = false;
        return;
    }
    Show(dog->eyeHole.Get(), false);
    dog->eyeFollowing = false;
    Show(RigObject(dog->diePoison), false);
    Show(RigObject(dog->skeleton), true);
    std::string name = AnimationFor(state, s);
    if (!rig) return;
    static const RigDataSet kNoSet;
    // The bomb death shares one rig and picks the skin by animation name; the other states pick
    // the rig by skin and the animation by state. A skin outside dogSkins gets the empty set.
    const RigDataSet* set = state == StateDog::DieBomb ? &dBombDog : At(dogSkins, k);
    ReloadDataAssetAnim(rig, set ? *set : kNoSet, name);
    rig->SetSortingOrder(3);
}

void ChangeDogFace::ChangeWinSkin(Object* dogWin) {
    auto* rig = dogWin ? dogWin->GetComponentInChildren<SkeletonGraphic>(true) : nullptr;
    const RigDataSet* set = At(dogSkins, skin() - 1);
    if (rig && set) ReloadDataAssetGraphic(rig, *set, "Win");
}

void ChangeDogFace::ChangePreviewSkin(Object* picture, int skinId) {
    auto* rig = picture ? picture->GetComponentInChildren<SkeletonGraphic>(true) : nullptr;
    const RigDataSet* set = At(dogSkins, skinId - 1);
    if (rig && set) ReloadDataAssetGraphic(rig, *set, "Win");
}

void ChangeDogFace::ReloadDataAssetAnim(SkeletonAnimation* rig, const RigDataSet& skelData,
                                        const std::string& animationName) {
    if (rig) rig->Reload(skelData, animationName);
}

void ChangeDogFace::ReloadDataAssetGraphic(SkeletonGraphic* rig, const RigDataSet& skelData,
                                           const std::string& animationName) {
    if (rig) rig->Reload(skelData, animationName);
}

}  // namespace pv
