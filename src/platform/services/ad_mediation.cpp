// The ad-mediation stand-in. Calls only change state and queue events; the events go out at the start of
// the next frame, so a listener never runs inside the call that caused it (as with a real service).
#include "platform/services/ad_mediation.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/services/settings_section.h"

namespace pv {
namespace {

// Simulates an ad service with timers and settings in place of a network. A unit goes from idle to
// loading to ready, and showing it returns it to idle; the banner has its own state and reloads by
// itself. Calls change that state and queue events, then OnFrameBegin lets Tick finish whatever
// has come due and Dispatch hand the queue to the listeners. Loads and shows are dropped until a
// Tick has completed the start that InitializeSdk asked for.
const AdErrorInfo kNoFill{204, "NoFill", "no ad to show right now"};
constexpr int kInvalidUnitCode = -5001;
// Seconds a finished ad stays up before the headless player closes it.
constexpr double kHeadlessCloseDelay = 0.5;
constexpr int kInvalidKeyCode = -5002;
const AdErrorInfo kNotReady{-23, "AdNotReady", "no ad is loaded for this unit"};
const AdErrorInfo kAlreadyShowing{-24, "FullscreenAdAlreadyShowing", "another full-screen ad is on screen"};

// A fixed amount per format, so runs give repeatable revenue events.
double Revenue(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return 0.0042;
        case AdFormat::Rewarded:
            return 0.0125;
        case AdFormat::Banner:
            return 0.0006;
    }
    return 0;
}

// Both limits are allowed values. A missing key is silent and a bad one is logged; in both cases
// `out` keeps its value, so the caller's default stands.
bool ReadNumber(const nlohmann::json& ads, const char* key, double lo, double hi, double& out) {
    auto it = ads.find(key);
    if (it == ads.end()) return false;
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= lo &&
        it->get<double>() <= hi) {
        out = it->get<double>();
        return true;
    }
    LogWarn(
        Format("ads settings: \"{}\" must be a number from {} to {}; {} ignored", key, lo, hi, it->dump()));
    return false;
}

void ReadText(const nlohmann::json& ads, const char* key, std::string& out) {
    auto it = ads.find(key);
    if (it == ads.end()) return;
    if (it->is_string() && !it->get<std::string>().empty())
        out = it->get<std::string>();
    else
        LogWarn(Format("ads settings: \"{}\" must be a non-empty text; ignored", key));
}

}  // namespace

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
    }
    return "?";
}

// Starts from the defaults and lets each key override its own field, so one bad value does not
// spoil the rest. Anything but an object gives plain defaults.
AdSettings AdSettings::Parse(const nlohmann::json& ads) {
    AdSettings s;
    if (!ads.is_object()) return s;
    ReadText(ads, "sdkKey", s.sdkKey);
    ReadText(ads, "interstitial", s.interstitialId);
    ReadText(ads, "rewarded", s.rewardedId);
    ReadText(ads, "banner", s.bannerId);
    ReadNumber(ads, "loadDelay", 0, 600, s.loadDelay);
    ReadNumber(ads, "showSeconds", 0.1, 600, s.showSeconds);
    ReadNumber(ads, "bannerRefresh", 1, 3600, s.bannerRefresh);
    double failLoads = 0;
    // ReadNumber deals in doubles, so a fraction is cut off here: 2.7 becomes 2.
    if (ReadNumber(ads, "failLoads", 0, 100000, failLoads)) s.failLoads = static_cast<int>(failLoads);
    if (auto it = ads.find("fill"); it != ads.end()) {
        if (it->is_boolean())
            s.fill = it->get<bool>();
        else
            LogWarn("ads settings: \"fill\" must be true or false; ignored");
    }
    if (auto it = ads.find("watch"); it != ads.end()) {
        // A value that is not a text compares unequal to both words and so ends in the warning.
        if (*it == "complete" || *it == "close")
            s.watchToEnd = *it == "complete";
        else
            LogWarn("ads settings: \"watch\" must be \"complete\" or \"close\"; ignored");
    }
    return s;
}

AdMediation::AdMediation(World& world, const PlatformConfig& config)
    : world_(world), headless_(config.headless) {
    settings_ = AdSettings::Parse(SettingsSection(config, "ads"));
}

int AdMediation::AddListener(Listener l) {
    listeners_.emplace_back(nextListener_, std::move(l));
    return nextListener_++;
}

void AdMediation::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

// Due times, refresh times and the countdown are all taken from this one clock, so they can be
// compared directly.
double AdMediation::Now() const {
    return world_.time().unscaledTime;
}

void AdMediation::Line(const char* action, AdFormat format, const std::string& unit,
                       const std::string& note) {
    nlohmann::ordered_json f = {{"action", action}, {"unit", unit}, {"format", AdFormatName(format)}};
    if (!note.empty()) f["note"] = note;
    world_.events().Emit("ad", f);
}

// A guard for the start of a public call: true means the call has been logged and the caller must
// return without touching state.
bool AdMediation::Ignored(const char* action, AdFormat format, const std::string& unit) {
    if (initialized_) return false;
    // The game may ask before (or without) starting the service; a real service drops such calls too.
    LogInfo(Format("ads: {} of {} unit \"{}\" ignored: the service is not initialised", action,
                   AdFormatName(format), unit));
    Line(action, format, unit, "ignored: not initialised");
    return true;
}

// Just notes the request; Tick completes it, so calls made later in the same frame are still
// ignored. Asking again while pending or done has no effect.
void AdMediation::InitializeSdk() {
    if (initialized_ || initPending_) return;
    initPending_ = true;
    world_.events().Emit("ad", {{"action", "initialize"}});
}

// Checks run from the broadest cause to the narrowest: a wrong key is reported even if the unit is
// wrong too, and the simulated lack of ads comes last.
bool AdMediation::DecideFill(AdFormat format, const std::string& unit, int loadNumber,
                             AdErrorInfo& error) const {
    const std::string& expected = format == AdFormat::Interstitial ? settings_.interstitialId
                                  : format == AdFormat::Rewarded   ? settings_.rewardedId
                                                                   : settings_.bannerId;
    if (sdkKey_ != settings_.sdkKey) {
        error = {kInvalidKeyCode, "InvalidConfiguration",
                 "the SDK key is not the one this service was set up with"};
        return false;
    }
    if (unit != expected) {
        error = {kInvalidUnitCode, "InvalidAdUnitId",
                 Format("\"{}\" is not a {} unit of this app", unit, AdFormatName(format))};
        return false;
    }
    // Load numbers start at 1, so with failLoads at 2 the first and second loads fail and the
    // third can fill. Turning fill off fails them regardless of the count.
    if (loadNumber <= settings_.failLoads || !settings_.fill) {
        error = kNoFill;
        return false;
    }
    return true;
}

AdInfo AdMediation::InfoFor(AdFormat format, const std::string& unit) const {
    return {unit, AdFormatName(format), "StandInNetwork", "", Revenue(format)};
}

// Decides the outcome at once but keeps it in the unit until the delay is over, when Tick reports
// it. A request for a unit that is loading or ready is logged and goes no further.
void AdMediation::Load(AdFormat format, const std::string& unit) {
    if (Ignored("load", format, unit)) return;
    Line("load", format, unit);
    Unit& u = units_[{format, unit}];
    if (u.state != Unit::State::Idle) return;  // already loading or loaded
    u.state = Unit::State::Loading;
    // Must be raised before DecideFill, which expects the number of the load now starting.
    u.loads += 1;
    u.dueAt = Now() + settings_.loadDelay;
    u.fills = DecideFill(format, unit, u.loads, u.error);
}

bool AdMediation::IsReady(AdFormat format, const std::string& unit) const {
    // Uses find so that a mere question does not create an entry for the unit.
    auto it = units_.find({format, unit});
    return it != units_.end() && it->second.state == Unit::State::Ready;
}

void AdMediation::Show(AdFormat format, const std::string& unit) {
    if (Ignored("show", format, unit)) return;
    AdInfo info = InfoFor(format, unit);
    AdErrorInfo error;
    // An ad on screen takes precedence, so that is the error given even when the requested unit is
    // not ready either.
    if (showing_)
        error = kAlreadyShowing;
    else if (!IsReady(format, unit))
        error = kNotReady;
    // An empty code name stands for no error. A refused show leaves the unit's state alone, so a
    // ready ad stays ready.
    if (!error.codeName.empty()) {
        Line("show_failed", format, unit, error.codeName);
        Queue({AdEventKind::DisplayFailed, format, unit, info, error});
        return;
    }
    Line("show", format, unit);
    // Done as the ad opens, not when it closes, so the next load can already run behind it.
    units_[{format, unit}].state = Unit::State::Idle;  // a shown ad is used up
    showing_ = Showing{format, unit, info, Now(), false};
    Queue({AdEventKind::Displayed, format, unit, info, {}});
    Queue({AdEventKind::RevenuePaid, format, unit, info, {}});
}

double AdMediation::Remaining() const {
    if (!showing_) return 0;
    // With showSeconds 5 and a start at 10, time 12 leaves 3 and anything from 15 on leaves 0.
    return std::max(0.0, settings_.showSeconds - (Now() - showing_->startedAt));
}

bool AdMediation::CanClose() const {
    if (!showing_) return false;
    // A rewarded ad may be closed during its countdown at the cost of the reward, which Tick sends
    // just for an ad still on screen; other formats must run out first.
    return showing_->format == AdFormat::Rewarded || Remaining() <= 0;
}

void AdMediation::CloseAd() {
    if (!CanClose()) return;
    // The copy is needed because the reset destroys the record the log line and the event are
    // built from.
    Showing s = *showing_;
    showing_.reset();
    Line("hide", s.format, s.unit);
    Queue({AdEventKind::Hidden, s.format, s.unit, s.info, {}});
}

void AdMediation::ClickAd() {
    if (!showing_) return;
    Line("click", showing_->format, showing_->unit);
    Queue({AdEventKind::Clicked, showing_->format, showing_->unit, showing_->info, {}});
}

void AdMediation::ClickBanner() {
    if (!bannerVisible()) return;
    Line("click", AdFormat::Banner, banner_.unit);
    Queue({AdEventKind::Clicked, AdFormat::Banner, banner_.unit, InfoFor(AdFormat::Banner, banner_.unit), {}});
}

void AdMediation::CreateBanner(const std::string& unit) {
    if (Ignored("load", AdFormat::Banner, unit)) return;
    // ShowBanner may come before creation and leaves its wish in banner_; it survives the reset
    // below if the unit is the same.
    bool keepShown = banner_.shown && banner_.unit == unit;
    // Replacing the whole state also restarts the load count, so the failLoads setting applies
    // afresh to a recreated banner.
    banner_ = BannerState{};
    banner_.unit = unit;
    banner_.created = true;
    banner_.shown = keepShown;
    StartBannerLoad();
}

// Shared by creation and the automatic reloads in Tick. As with Load, the outcome is fixed now and
// reported once dueAt is reached.
void AdMediation::StartBannerLoad() {
    Line("load", AdFormat::Banner, banner_.unit);
    banner_.loading = true;
    banner_.loads += 1;
    banner_.dueAt = Now() + settings_.loadDelay;
    banner_.fills = DecideFill(AdFormat::Banner, banner_.unit, banner_.loads, banner_.error);
}

void AdMediation::SetBannerBackgroundColor(const std::string& unit, Color color) {
    if (banner_.created && banner_.unit == unit) banner_.color = color;
}

void AdMediation::ShowBanner(const std::string& unit) {
    if (Ignored("show", AdFormat::Banner, unit)) return;
    Line("show", AdFormat::Banner, unit);
    // There is one banner at a time; a request for a different unit than the created one is logged
    // but changes nothing.
    if (banner_.unit != unit && banner_.created) return;
    if (!banner_.created) banner_.unit = unit;  // shown as soon as it is created
    bool wasVisible = bannerVisible();
    banner_.shown = true;
    // Revenue and a new refresh period belong to the moment the banner becomes visible, so showing
    // a visible banner again does not pay twice.
    if (!wasVisible && bannerVisible()) {
        banner_.nextRefresh = Now() + settings_.bannerRefresh;
        Queue({AdEventKind::RevenuePaid, AdFormat::Banner, unit, InfoFor(AdFormat::Banner, unit), {}});
    }
}

void AdMediation::HideBanner(const std::string& unit) {
    if (Ignored("hide", AdFormat::Banner, unit)) return;
    Line("hide", AdFormat::Banner, unit);
    // Just the wish to be shown is dropped; the banner stays created and keeps its load state.
    if (banner_.unit == unit) banner_.shown = false;
}

void AdMediation::Tick() {
    double now = Now();
    if (initPending_) {
        // Completing the start comes first, so the service counts as initialised before listeners
        // hear of it in the Dispatch that follows.
        initPending_ = false;
        initialized_ = true;
        Queue({AdEventKind::SdkInitialized, AdFormat::Interstitial, "", {}, {}});
    }
    for (auto& [key, u] : units_) {
        if (u.state != Unit::State::Loading || now < u.dueAt) continue;
        const auto& [format, unit] = key;
        if (u.fills) {
            u.state = Unit::State::Ready;
            Line("loaded", format, unit);
            Queue({AdEventKind::Loaded, format, unit, InfoFor(format, unit), {}});
        } else {
            // Back to idle so that the game can ask again; unlike the banner, these units do not
            // retry by themselves.
            u.state = Unit::State::Idle;
            Line("load_failed", format, unit, u.error.codeName);
            Queue({AdEventKind::LoadFailed, format, unit, {}, u.error});
        }
    }
    if (banner_.created) {
        // The next refresh is counted from the end of a load. With a delay of 1 and a refresh of
        // 10, a load ending at 1 is followed by one starting at 11 and ending at 12.
        if (banner_.loading && now >= banner_.dueAt) {
            banner_.loading = false;
            bool wasVisible = bannerVisible();
            // A banner keeps trying by itself: after a failure, and to refresh a shown one.
            banner_.nextRefresh = now + settings_.bannerRefresh;
            if (banner_.fills) {
                banner_.loaded = true;
                Line("loaded", AdFormat::Banner, banner_.unit);
                Queue({AdEventKind::Loaded,
                       AdFormat::Banner,
                       banner_.unit,
                       InfoFor(AdFormat::Banner, banner_.unit),
                       {}});
                // A refresh that lands on a visible banner counts as a new impression and pays
                // again; one that lands on a hidden banner does not.
                if (bannerVisible() || wasVisible)
                    Queue({AdEventKind::RevenuePaid,
                           AdFormat::Banner,
                           banner_.unit,
                           InfoFor(AdFormat::Banner, banner_.unit),
                           {}});
            } else {
                Line("load_failed", AdFormat::Banner, banner_.unit, banner_.error.codeName);
                Queue({AdEventKind::LoadFailed, AdFormat::Banner, banner_.unit, {}, banner_.error});
            }
        } else if (!banner_.loading && now >= banner_.nextRefresh && (banner_.shown || !banner_.loaded)) {
            // Reached when the refresh time has passed and the banner is either shown or still
            // without an ad; a loaded but hidden banner waits.
            StartBannerLoad();
        }
    }
    if (showing_) {
        if (showing_->format == AdFormat::Rewarded && Remaining() <= 0 && !showing_->rewardSent) {
            // The countdown stays at 0 while the ad remains open, so this flag keeps the reward
            // from being sent every frame.
            showing_->rewardSent = true;
            Line("reward", AdFormat::Rewarded, showing_->unit);
            Queue({AdEventKind::RewardReceived, AdFormat::Rewarded, showing_->unit, showing_->info, {}});
        } else if (headless_) {
            // The headless player taps the close button a moment after it appears (or, closing a
            // rewarded ad early, halfway through the countdown).
            double shown = now - showing_->startedAt;
            // With showSeconds 5, a rewarded ad set to close early goes at 2.5 without its reward;
            // otherwise the close comes at 5.5, after the branch above has sent any reward in an
            // earlier frame.
            bool closeEarly = showing_->format == AdFormat::Rewarded && !settings_.watchToEnd &&
                              shown >= settings_.showSeconds / 2;
            if (shown >= settings_.showSeconds + kHeadlessCloseDelay || closeEarly) CloseAd();
        }
    }
}

void AdMediation::Dispatch() {
    // Events raised by listeners (a load after a failure, say) go out in the same pass, in order.
    for (size_t i = 0; i < queue_.size() && i < 10000; ++i) {
        // Taken by value because a listener may queue more events, which can move the stored ones.
        AdEvent e = queue_[i];
        // Listeners may add or remove themselves while being called; such changes take effect from
        // the next event.
        auto copy = listeners_;
        for (auto& [id, l] : copy)
            l(e);
    }
    // The limit of 10000 keeps listeners that answer events with more events from holding up the
    // frame for ever; whatever is left beyond it is dropped here.
    queue_.clear();
}

// Tick goes first so that what comes due now is delivered in this same frame, behind the events
// queued by calls since the last one.
void AdMediation::OnFrameBegin() {
    Tick();
    Dispatch();
}

}  // namespace pv
