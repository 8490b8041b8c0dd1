// The level scene's win panel: endless pulses and shakes of its icons, the total-star label, and the
// coin shower from the collect button to the gold counter.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace pv {

class Label;

class UIWin : public Component {
public:
    Ref<Object> iconSkin;
    Ref<Object> iconGold;
    Ref<Object> doubleCollect;
    Ref<Object> collect;
    Ref<Label> txtStar;
    Ref<Object> icCoinRt;
    Ref<Object> coinPrefab;
    Ref<Object> coinParent;
    Vec3 minScale{0.1f, 0.1f, 0.1f};
    Vec3 shakeRotation{0, 0, 15};
    float delayIconSkin = 0.5f;
    float delayDoubleCollect = 0.5f;
    float delayIconGold = 0.5f;
    float iconSkinDuration = 0.5f;
    float doubleCollectDuration = 0.5f;
    float iconGoldDuration = 0.5f;
    float moveDuration = 0.5f;
    float delaycoin = 0.025f;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;

    // Starts the coin shower and returns at once.
    void DoAnimation();

private:
    void Pulse(Ref<Object> target, float duration, float delay);
    void Shake(Ref<Object> target, float duration, float delay);
    Task CoinShower();
    void LaunchCoin();
};

}  // namespace pv
