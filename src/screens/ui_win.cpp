// UIWin: the icon loops restart themselves from their tweens' completion; the coin shower is a sequence
// of this component, so it ends with the level scene instead of touching what the scene took with it.
#include "screens/ui_win.h"

#include "level/ui_controller.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"
#include "progress/pref_manager.h"
#include "screens/screen_util.h"

namespace pv {

// Animates the win panel. Awake starts three icon loops, each of which begins its next round when
// the current tween completes, and OnEnable refreshes the star total at every showing. DoAnimation
// starts CoinShower, which launches coins one by one through LaunchCoin and then tells
// UIController to update the gold display. Waits between coins run on real time, while each coin's
// flight is a tween of its own that outlasts the launch step.
void UIWin::Fields(FieldVisitor& f) {
    f("iconSkin", iconSkin);
    f("iconGold", iconGold);
    f("doubleCollect", doubleCollect);
    f("collect", collect);
    f("txtStar", txtStar);
    f("icCoinRt", icCoinRt);
    f("coinPrefab", coinPrefab);
    f("coinParent", coinParent);
    f("minScale", minScale);
    f("shakeRotation", shakeRotation);
    f("delayIconSkin", delayIconSkin);
    f("delayDoubleCollect", delayDoubleCollect);
    f("delayIconGold", delayIconGold);
    f("iconSkinDuration", iconSkinDuration);
    f("doubleCollectDuration", doubleCollectDuration);
    f("iconGoldDuration", iconGoldDuration);
    f("moveDuration", moveDuration);
    f("delaycoin", delaycoin);
}

void UIWin::Awake() {
    Pulse(iconGold, iconGoldDuration, delayIconGold);
    Shake(iconSkin, iconSkinDuration, delayIconSkin);
    Pulse(doubleCollect, doubleCollectDuration, delayDoubleCollect);
}

void UIWin::OnEnable() {
    PrefManager* pref = PrefManager::pref;
    if (!txtStar || !pref) return;
    txtStar->SetText(std::to_string(pref->CurrentStar()) + "/" + std::to_string(pref->Maps.size() * 3));
}

// Plays one punch and calls itself again on completion with the same values, so the delay comes
// before every round: the defaults give half a second of rest, then half a second of motion. The
// loop ends when the panel or the target is gone.
void UIWin::Pulse(Ref<Object> target, float duration, float delay) {
    if (!target) return;
    Ref<UIWin> self(this);
    Tweens(world())
        .PunchScale(*target, minScale, duration, 10, 1)
        .SetDelay(delay)
        .OnComplete([self, target, duration, delay] {
            if (self) self->Pulse(target, duration, delay);
        });
}

void UIWin::Shake(Ref<Object> target, float duration, float delay) {
    if (!target) return;
    // Held as a Ref because completion comes later, when the panel may already be destroyed.
    Ref<UIWin> self(this);
    Tweens(world())
        .ShakeRotation(*target, duration, shakeRotation, 10, 90, true)
        .SetDelay(delay)
        .OnComplete([self, target, duration, delay] {
            if (self) self->Shake(target, duration, delay);
        });
}

void UIWin::DoAnimation() {
    StartSequence(CoinShower());
}

// At least five coins fly. The draw is 5 to 9, so a sixth needs a draw above 5 (4 in 5), a seventh
// above 6 (3 in 5), and a tenth is impossible.
Task UIWin::CoinShower() {
    PlayScreenSound(world(), "Coin_1");
    // The bound is drawn again before every coin, so the count itself is random (5 to 9).
    for (int i = 0; i < world().random().Range(5, 10); ++i) {
        LaunchCoin();
        co_await WaitRealtime(delaycoin);
    }
    // Runs one delaycoin after the last launch and does not wait for coins to land; with the
    // default times, the last ones are still flying.
    if (UIController::uicon) UIController::uicon->ChangeGoldValue();
}

void UIWin::LaunchCoin() {
    if (!coinPrefab || !coinParent || !collect || !icCoinRt) return;
    Object* coin = world().Instantiate(*coinPrefab, coinParent.Get());
    coin->SetActive(true);
    // Scatters the starting points within a radius of 3 around the collect button; z is left as it
    // is.
    Vec2 spread = world().random().InsideUnitCircle() * 3.0f;
    Vec3 start = collect->transform().position();
    coin->transform().SetPosition({start.x + spread.x, start.y + spread.y, start.z});
    Ref<Object> flying(coin);
    World* w = &world();
    // The goal position is read once at launch, so a coin does not follow a counter that moves
    // later. The callback captures the world and the coin, not this panel.
    Tweens(world()).Move(*coin, icCoinRt->transform().position(), moveDuration).OnComplete([flying, w] {
        if (flying) flying->SetActive(false);
        PlayScreenSound(*w, "Coin_2");
    });
}

}  // namespace pv
