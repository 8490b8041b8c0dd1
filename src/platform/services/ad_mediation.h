// The ad-mediation stand-in: interstitial, rewarded and banner units with load, is-ready, show and hide,
// and their events, delivered on the main thread at the start of a frame.
//
// Loads complete after a configurable delay of real time (the frame clock in headless runs), filled or
// not; the first few loads of each unit can be made to fail so the caller's back-off shows. A shown
// full-screen ad runs a countdown: a rewarded ad pays its reward when the countdown ends. In a window the
// player closes it (ad_overlay draws it and its close button); headless runs close it by themselves,
// half a second after the countdown, or - for a rewarded ad with "watch": "close" - halfway through it.
//
// Settings ("ads"): "sdkKey", "interstitial", "rewarded", "banner" (the key and unit ids this service
// accepts; loads for another unit or after another key fail), "loadDelay" (seconds, default 1), "fill"
// (default true), "failLoads" (the first N loads of each unit fail, default 0), "watch" ("complete" or
// "close"), "showSeconds" (countdown, default 5), "bannerRefresh" (seconds, default 30).
//
// Every load, show and hide, and each load's outcome, is an `ad` event line {action, unit, format}.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/platform_config.h"
#include "platform/core/world.h"

namespace pv {

// The vendor name the stand-in reports in its impression data.
inline constexpr const char* kMediationVendor = "PelvoranStandInMediation";

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* AdFormatName(AdFormat f);  // "INTER", "REWARDED", "BANNER"

struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // USD
};

struct AdErrorInfo {
    int code = 0;
    std::string codeName;
    std::string message;
};

enum class AdEventKind {
    SdkInitialized,
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Clicked,
    Hidden,
    RevenuePaid,
    RewardReceived,
    Expanded,
    Collapsed
};

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    AdInfo info;
    AdErrorInfo error;
};

struct AdSettings {
    std::string sdkKey = "pv-standin-sdk-key";
    std::string interstitialId = "pv-standin-inter";
    std::string rewardedId = "pv-standin-rewarded";
    std::string bannerId = "pv-standin-banner";
    double loadDelay = 1.0;
    bool fill = true;
    int failLoads = 0;
    bool watchToEnd = true;
    double showSeconds = 5.0;
    double bannerRefresh = 30.0;

    // Unknown or out-of-range values keep their defaults, with a warning.
    static AdSettings Parse(const nlohmann::json& ads);
};

class AdMediation : public WorldModule {
public:
    AdMediation(World& world, const PlatformConfig& config);

    const AdSettings& settings() const { return settings_; }

    using Listener = std::function<void(const AdEvent&)>;
    int AddListener(Listener l);
    void RemoveListener(int id);

    void SetSdkKey(const std::string& key) { sdkKey_ = key; }
    void InitializeSdk();
    bool initialized() const { return initialized_; }

    // Before the service is initialised these are ignored (logged, and an `ad` line with "ignored").
    void LoadInterstitial(const std::string& unit) { Load(AdFormat::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const { return IsReady(AdFormat::Interstitial, unit); }
    void ShowInterstitial(const std::string& unit) { Show(AdFormat::Interstitial, unit); }
    void LoadRewardedAd(const std::string& unit) { Load(AdFormat::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const { return IsReady(AdFormat::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit) { Show(AdFormat::Rewarded, unit); }

    // The banner sits at the bottom centre and loads and refreshes itself once created.
    void CreateBanner(const std::string& unit);
    void SetBannerBackgroundColor(const std::string& unit, Color color);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);

    // --- what is on screen (the overlay draws it; tests read it)
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        AdInfo info;
        double startedAt = 0;
        bool rewardSent = false;
    };
    const Showing* showing() const { return showing_ ? &*showing_ : nullptr; }
    double Remaining() const;  // seconds of countdown left
    bool CanClose() const;     // rewarded: always (closing early forfeits); interstitial: after the countdown
    void CloseAd();            // the player's close button
    void ClickAd();            // a tap on the full-screen ad
    void ClickBanner();        // a tap on the banner strip
    bool bannerVisible() const { return banner_.created && banner_.shown && banner_.loaded; }
    Color bannerColor() const { return banner_.color; }

    void OnFrameBegin() override;

private:
    struct Unit {
        enum class State { Idle, Loading, Ready } state = State::Idle;
        int loads = 0;
        double dueAt = 0;
        bool fills = true;
        AdErrorInfo error;
    };
    struct BannerState {
        std::string unit;
        bool created = false, shown = false, loaded = false, loading = false;
        int loads = 0;
        double dueAt = 0, nextRefresh = 0;
        bool fills = true;
        AdErrorInfo error;
        Color color = Color::Black();
    };

    double Now() const;
    void Line(const char* action, AdFormat format, const std::string& unit, const std::string& note = "");
    bool Ignored(const char* action, AdFormat format, const std::string& unit);
    // Whether the next load of `unit` fills, else the error it fails with.
    bool DecideFill(AdFormat format, const std::string& unit, int loadNumber, AdErrorInfo& error) const;
    AdInfo InfoFor(AdFormat format, const std::string& unit) const;
    void Load(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    void Show(AdFormat format, const std::string& unit);
    void StartBannerLoad();
    void Queue(AdEvent e) { queue_.push_back(std::move(e)); }
    void Tick();
    void Dispatch();

    World& world_;
    bool headless_;
    AdSettings settings_;
    std::string sdkKey_;
    bool initialized_ = false;
    bool initPending_ = false;
    std::map<std::pair<AdFormat, std::string>, Unit> units_;
    std::optional<Showing> showing_;
    BannerState banner_;
    std::vector<AdEvent> queue_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace pv
