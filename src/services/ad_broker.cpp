// The ad gateway. Every handler runs on the main thread (the service delivers its events at the start of
// a frame); the retry waits are this object's delayed calls, so they end with it.
#include "services/ad_broker.h"

#include <algorithm>

#include "level/game_controller.h"
#include "level/level_services.h"
#include "level/ui_controller.h"
#include "platform/audio/audio_module.h"
#include "platform/core/log.h"
#include "platform/device/device_module.h"
#include "progress/pref_manager.h"
#include "services/log_event_manager.h"
#include "services/wait_for_inters.h"

namespace pv {

// Loads and shows interstitial, rewarded and banner ads through the world's AdMediation module and
// pays out rewards. Awake keeps a single instance, Start subscribes to the module and then starts
// its SDK, and the SdkInitialized event requests the first ads. From then on OnAdEvent routes
// events by format and unit id, and a closed or failed full-screen ad leads to the next load.
// ShowRewarded stores purpose and amount, which GrantReward reads once the ad is hidden. With
// noAds set, Start leaves the SDK alone, interstitials and banners are skipped, and rewards are
// granted at once.
AdBroker* AdBroker::instance = nullptr;

void AdBroker::Fields(FieldVisitor& f) {
    f("sdkKey", sdkKey);
    f("adIntersId", adIntersId);
    f("adRewardedId", adRewardedId);
    f("bannerAdUnitId", bannerAdUnitId);
    f("noAds", noAds);
}

double AdBroker::RetryDelay(int attempt) {
    // Doubles the wait with each failure in a row up to a cap: attempt 1 gives 2, attempt 3 gives
    // 8, attempt 6 and beyond give 64. The clamp also keeps the shift valid for negative or large
    // counts.
    return static_cast<double>(1 << std::clamp(attempt, 0, 6));
}

void AdBroker::Awake() {
    if (!instance) {
        instance = this;
        return;
    }
    // A second broker removes its own object. Its Start returns early, because instance still
    // points at the first one.
    if (instance != this) world().Destroy(gameObject());
}

void AdBroker::OnDestroy() {
    // Released first, so a broker destroyed under an open ad does not leave the time scale at 0
    // and the audio paused.
    HoldGameForAd(false);
    if (listener_)
        if (AdMediation* m = ads()) m->RemoveListener(listener_);
    listener_ = 0;
    // A duplicate on its way out must not clear the pointer to the broker in use.
    if (instance == this) instance = nullptr;
}

AdMediation* AdBroker::ads() const {
    // Returning null without a world lets OnDestroy call this during teardown; callers test the
    // result.
    return HasWorld() ? world().GetModule<AdMediation>() : nullptr;
}

bool AdBroker::Online() const {
    auto* device = world().GetModule<DeviceModule>();
    // A world without a device module counts as online.
    return !device || device->online();
}

void AdBroker::Start() {
    if (instance != this) return;
    AdMediation* m = ads();
    if (!m) {
        if (!noAds) LogError("ads: no ad service in this world; no ad will be shown");
        return;
    }
    Ref<AdBroker> self(this);
    // Subscribed before InitializeSdk, so the SdkInitialized event that triggers the first loads
    // cannot slip by. The Ref turns a late event into a no-op once the broker is gone.
    listener_ = m->AddListener([self](const AdEvent& e) {
        if (self) self->OnAdEvent(e);
    });
    if (noAds) return;
    m->SetSdkKey(sdkKey);
    m->InitializeSdk();
}

// A full-screen ad covers the game: time, sound and music stop under it (the overlay takes the pointer)
// and go on when it is closed. Scaled waits stop with the time, so a level load or a result flow that
// asked for the ad carries on only after it.
void AdBroker::HoldGameForAd(bool hold) {
    // Repeated calls with the same value must do nothing. Holding at scale 1 saves 1 and sets 0; a
    // second hold without this test would save that 0, and releasing would leave the game frozen.
    if (hold == holdingGame_ || !HasWorld()) return;
    holdingGame_ = hold;
    TimeState& time = world().time();
    if (hold) {
        timeScaleBeforeAd_ = time.timeScale;
        time.timeScale = 0;
    } else {
        time.timeScale = timeScaleBeforeAd_;
    }
    if (auto* audio = world().GetModule<AudioModule>()) audio->SetPaused(hold);
}

void AdBroker::Update() {
    AdMediation* m = ads();
    // Follows the module's state each frame rather than the Hidden event, so the game resumes even
    // if no such event arrives. A missing module counts as not showing.
    HoldGameForAd(m && m->showing());
}

void AdBroker::OnAdEvent(const AdEvent& e) {
    // Answered before the format switch because it concerns all three formats: nothing is loaded
    // or created until the SDK is ready.
    if (e.kind == AdEventKind::SdkInitialized) {
        InitializeInterstitialAds();
        InitializeRewardedAds();
        InitializeBannerAds();
        return;
    }
    switch (e.format) {
        case AdFormat::Interstitial:
            // Events for other unit ids are ignored, here and in the two cases below.
            if (e.unit == adIntersId) OnInterstitialEvent(e);
            break;
        case AdFormat::Rewarded:
            if (e.unit == adRewardedId) OnRewardedEvent(e);
            break;
        case AdFormat::Banner:
            if (e.unit == bannerAdUnitId) OnBannerEvent(e);
            break;
    }
}

// --- interstitial

void AdBroker::InitializeInterstitialAds() {
    LoadInterstitial();
}

void AdBroker::LoadInterstitial() {
    if (AdMediation* m = ads()) m->LoadInterstitial(adIntersId);
}

void AdBroker::OnInterstitialEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            // A successful load ends the run of failures, so the next failure starts again from
            // the shortest wait.
            retryAttempt = 0;
            break;
        case AdEventKind::LoadFailed:
            // Diagnostics go to the debug log; the player's clipboard is theirs.
            LogInfo("code: " + e.error.codeName + " message: " + e.error.message);
            // Raised before the delay is computed, so the first retry waits RetryDelay(1) = 2 and
            // the second 4.
            retryAttempt += 1;
            Invoke([this] { LoadInterstitial(); }, RetryDelay(retryAttempt));
            break;
        case AdEventKind::DisplayFailed:
            // An ad that failed to display is replaced at once, without touching the retry count.
            LoadInterstitial();
            break;
        case AdEventKind::Hidden:
            // The pause between interstitials is counted from the closing of the ad, not from its
            // opening; ShowInterstitial checks it through Ready.
            if (WaitForInters::instance) WaitForInters::instance->restart();
            LoadInterstitial();
            break;
        case AdEventKind::RevenuePaid:
            LogEventManager::OnPaidEvent(world(), e.unit, e.info);
            break;
        default:
            break;
    }
}

void AdBroker::ShowInterstitial() {
    if (noAds) return;
    AdMediation* m = ads();
    if (m && m->IsInterstitialReady(adIntersId)) {
        // Too soon after the last one: returns without showing or logging anything, and callers
        // get no signal.
        if (WaitForInters::instance && !WaitForInters::instance->Ready()) return;
        m->ShowInterstitial(adIntersId);
        // Holds the game right away instead of at the next Update, so no scaled time passes in
        // between. It goes by showing(), so nothing is held if no ad opened.
        HoldGameForAd(m->showing());
        LogEventManager::TrackEvent(world(), "INTERSTITIAL_ADS");
    } else if (Online()) {
        // Reported only while online; being offline already explains why no ad was ready.
        LogEventManager::TrackEvent(world(), "INTERSTITIAL_ADS_ERROR");
    }
}

// --- rewarded

void AdBroker::InitializeRewardedAds() {
    LoadRewardedAd();
}

void AdBroker::LoadRewardedAd() {
    if (AdMediation* m = ads()) m->LoadRewardedAd(adRewardedId);
}

void AdBroker::OnRewardedEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            rewardedRetryAttempt = 0;
            break;
        case AdEventKind::LoadFailed:
            // Counted apart from the interstitial failures, so trouble with one format does not
            // lengthen the waits of the other.
            rewardedRetryAttempt += 1;
            Invoke([this] { LoadRewardedAd(); }, RetryDelay(rewardedRetryAttempt));
            break;
        case AdEventKind::DisplayFailed:
            LoadRewardedAd();
            break;
        case AdEventKind::RewardReceived:
            // Only remembered here. The payout waits for Hidden, so an ad closed without this
            // event grants nothing.
            rewardEarned = true;
            break;
        case AdEventKind::Hidden:
            OnRewardedAdHidden();
            break;
        case AdEventKind::RevenuePaid:
            LogEventManager::OnPaidEvent(world(), e.unit, e.info);
            break;
        default:
            break;
    }
}

void AdBroker::OnRewardedAdHidden() {
    // The reward is paid before the next load is requested, while rewardOption and quantity still
    // belong to the ad just closed.
    if (rewardEarned) GrantReward();
    LoadRewardedAd();
}

// Purpose and amount are kept in members because the payout comes later, from an event that does
// not carry them.
void AdBroker::ShowRewarded(AdReward option, int quantityNum) {
    rewardOption = option;
    quantity = quantityNum;
    if (noAds) {
        // Takes the same path as a watched ad, so the reward is granted before this call returns.
        rewardEarned = true;
        OnRewardedAdHidden();
        return;
    }
    AdMediation* m = ads();
    if (m && m->IsRewardedAdReady(adRewardedId)) {
        // The flag stays true after a payout, so it is cleared before each ad; otherwise closing
        // this one early would pay again.
        rewardEarned = false;
        m->ShowRewardedAd(adRewardedId);
        HoldGameForAd(m->showing());
        LogEventManager::TrackEvent(world(), "VIDEO_REWARD");
    } else if (Online()) {
        LogEventManager::TrackEvent(world(), "VIDEO_REWARD_ERROR");
    } else if (PrefManager::pref) {
        // Reached when no ad is ready and the device is offline, the one case in which the profile
        // object is told about the connection.
        PrefManager::pref->NoInternet();
    }
}

void AdBroker::GrantReward() {
    // The owner of a purpose lives in one scene; a reward that arrives after it is gone is dropped with a
    // line rather than called on nothing.
    auto missing = [this](const char* who) {
        LogWarn(Format("ads: reward {} not granted: {} is not there", static_cast<int>(rewardOption), who));
    };
    switch (rewardOption) {
        case AdReward::StarLost:
            if (GameController::gcon)
                GameController::gcon->EarnStarLost();
            else
                missing("the level controller");
            break;
        case AdReward::DoubleWin:
            if (UIController::uicon)
                UIController::uicon->EarnDoubleCollect();
            else
                missing("the level screen");
            break;
        case AdReward::AddCoin:
            if (PrefManager::pref) {
                // Gold is added before the shop reloads, so the reload comes after the balance has
                // changed. This is the only purpose that uses quantity.
                PrefManager::pref->AddGold(quantity);
                svc::ReloadShop(PrefManager::pref->shopPop.Get());
            } else
                missing("the profile");
            break;
        case AdReward::TrySkin:
            if (UIController::uicon)
                UIController::uicon->EarnTrySkin();
            else
                missing("the level screen");
            break;
        case AdReward::SkipLevel:
            if (GameController::gcon)
                GameController::gcon->EarnSkipLevel();
            else
                missing("the level controller");
            break;
    }
}

// --- banner

void AdBroker::InitializeBannerAds() {
    AdMediation* m = ads();
    if (!m) return;
    // The banner is created once the SDK is ready, before its background colour is set under the
    // same unit id.
    m->CreateBanner(bannerAdUnitId);
    m->SetBannerBackgroundColor(bannerAdUnitId, Color::Black());
}

void AdBroker::OnBannerEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::LoadFailed:
            if (Online()) LogEventManager::TrackEvent(world(), "BANNER_ADS_LOAD_FAIL");
            break;
        case AdEventKind::RevenuePaid:
            LogEventManager::OnPaidEvent(world(), e.unit, e.info);
            break;
        default:
            break;
    }
}

void AdBroker::ShowBanner(bool isShow) {
    if (noAds) return;
    AdMediation* m = ads();
    // Acts only on a change of state: a second call with true neither asks the module again nor
    // logs another BANNER_ADS event, and hiding a banner that was not shown does nothing.
    if (isShow && !isBannerShowing) {
        if (m) m->ShowBanner(bannerAdUnitId);
        isBannerShowing = true;
        LogEventManager::TrackEvent(world(), "BANNER_ADS");
    } else if (!isShow && isBannerShowing) {
        if (m) m->HideBanner(bannerAdUnitId);
        isBannerShowing = false;
    }
}

}  // namespace pv
