// The game's one gateway to the ad-mediation service: the interstitial, rewarded and banner units, and
// the dispatch of a finished rewarded ad to the part of the game that asked for it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/services/ad_mediation.h"

namespace pv {

enum class AdReward { StarLost = 0, DoubleWin = 1, AddCoin = 2, TrySkin = 3, SkipLevel = 4 };

class AdBroker : public Component {
public:
    static AdBroker* instance;

    // --- scene-set fields
    std::string sdkKey;
    std::string adIntersId;
    std::string adRewardedId;
    std::string bannerAdUnitId;
    bool noAds = false;

    // --- run-time state
    bool rewardEarned = false;
    bool isBannerShowing = false;
    // Consecutive load failures of the interstitial, and of the rewarded unit: each unit backs off on its
    // own, so one unit's failures or success never stretch or cut the other's waits.
    int retryAttempt = 0;
    int rewardedRetryAttempt = 0;
    AdReward rewardOption = AdReward::StarLost;
    int quantity = 0;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowBanner(bool isShow);
    void ShowInterstitial();
    void ShowRewarded(AdReward option, int quantityNum);

    // Seconds before the next load after `attempt` consecutive failures: 2, 4, 8, 16, 32, then 64.
    static double RetryDelay(int attempt);

private:
    AdMediation* ads() const;
    bool Online() const;
    void OnAdEvent(const AdEvent& e);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void OnInterstitialEvent(const AdEvent& e);
    void OnRewardedEvent(const AdEvent& e);
    void OnBannerEvent(const AdEvent& e);
    void OnRewardedAdHidden();
    void GrantReward();
    void HoldGameForAd(bool hold);

    int listener_ = 0;
    bool holdingGame_ = false;
    float timeScaleBeforeAd_ = 1;
};

}  // namespace pv
