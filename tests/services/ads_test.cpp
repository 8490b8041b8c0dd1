// The ad gateway over the mediation stand-in: noAds, pacing, back-off, rewarded ads watched or closed,
// the five reward owners, the banner, and the offline paths.
#include "level/game_controller.h"
#include "level/ui_controller.h"
#include "platform/audio/audio_module.h"
#include "platform/services/ad_mediation.h"
#include "services/ad_broker.h"
#include "services/wait_for_inters.h"
#include "services_fixture.h"

namespace pv::test {
namespace {

// Drives AdBroker through scripted ad outcomes and reads the result from gold, recorded event
// lines and the mediation's state. QuickAds builds the script: loads without delay and one-second
// ads, with a test's overrides replacing keys of the same name. AdsWorld turns it into a running
// world with a profile, a broker and its WaitForInters, already stepped three frames, so with the
// default script ads are loaded when a test begins. Tests then call the broker and advance time
// with Seconds or Frames, because an ad needs that time to run and close.
json QuickAds(json overrides = json::object()) {
    json ads = {{"loadDelay", 0}, {"showSeconds", 1}};
    ads.update(overrides);
    return ads;
}

class AdsWorld : public ServicesWorld {
public:
    explicit AdsWorld(json ads = QuickAds(), bool noAds = false, json device = json::object())
        : ServicesWorld(json{{"ads", ads}, {"device", device}}) {
        pref = AddProfile();
        // The ids come from the mediation's own settings because a unit id it does not know fails
        // to load.
        const AdSettings& units = world->GetModule<AdMediation>()->settings();
        Object* o = world->CreateObject("Ads");
        // The object stays inactive while the ids and noAds are filled in, so the components start
        // with their settings in place. Added to an active object, the broker could start before
        // it had them.
        o->SetActive(false);
        broker = o->AddComponent<AdBroker>();
        broker->sdkKey = units.sdkKey;
        broker->adIntersId = units.interstitialId;
        broker->adRewardedId = units.rewardedId;
        broker->bannerAdUnitId = units.bannerId;
        broker->noAds = noAds;
        pacing = o->AddComponent<WaitForInters>();
        o->SetActive(true);
        Frames(3);  // start, initialise, first loads
    }
    AdMediation& ads() { return *world->GetModule<AdMediation>(); }
    int Gold() { return pref->CurrentGold(); }
    // Times of one unit's load requests, in the order recorded; the gaps between them are the
    // retry waits.
    std::vector<double> LoadTimes(const std::string& unit) {
        std::vector<double> t;
        for (auto& l : AdLines("load"))
            if (l["unit"] == unit) t.push_back(l["t"]);
        return t;
    }

    PrefManager* pref = nullptr;
    AdBroker* broker = nullptr;
    WaitForInters* pacing = nullptr;
};

TEST(Ads, RetryDelayDoublesUpToSixtyFourSeconds) {
    // Attempt n waits 2 to the power n seconds, with n held at 6: attempt 3 gives 8, while 6, 7
    // and 50 give 64. The cap also keeps a long run of failures from overflowing the delay.
    int attempts[] = {0, 1, 2, 3, 4, 5, 6, 7, 50};
    double delays[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(AdBroker::RetryDelay(attempts[i]), delays[i]) << attempts[i];
}

TEST(Ads, NoAdsGrantsAddCoinAtOnceAndShowsNothing) {
    AdsWorld s(QuickAds(), /*noAds=*/true);
    int before = s.Gold();
    s.broker->ShowRewarded(AdReward::AddCoin, 15);
    EXPECT_EQ(s.Gold(), before + 15) << "granted in the call, without an ad";
    s.broker->ShowInterstitial();
    s.broker->ShowBanner(true);
    s.Seconds(3);
    // With noAds the mediation is not even initialised, although an interstitial and a banner were
    // asked for and three seconds passed.
    EXPECT_FALSE(s.ads().initialized());
    EXPECT_TRUE(s.AdLines("show").empty());
    EXPECT_TRUE(s.AdLines("initialize").empty());
    // The one load request of the reward reaches the service that never started, which drops it.
    auto loads = s.AdLines("load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["note"], "ignored: not initialised");
    EXPECT_TRUE(s.Analytics().empty());
}

TEST(Ads, TheFirstInterstitialShowsAtOnceAndTheNextWaitsForThePause) {
    AdsWorld s;
    const std::string inter = s.broker->adIntersId;
    ASSERT_TRUE(s.ads().IsInterstitialReady(inter));
    s.broker->ShowInterstitial();
    EXPECT_EQ(s.CountAnalytics("INTERSTITIAL_ADS"), 1);
    s.Seconds(2);  // watched and closed
    EXPECT_EQ(s.AdLines("hide").size(), 1u);
    EXPECT_FALSE(s.pacing->Ready());
    ASSERT_TRUE(s.ads().IsInterstitialReady(inter)) << "reloaded after closing";

    // About 21 seconds of game time have now passed since the ad closed, short of the 35 needed.
    // The call is dropped quietly: neither a show nor an error is counted.
    s.Seconds(20);
    s.broker->ShowInterstitial();
    EXPECT_EQ(s.CountAnalytics("INTERSTITIAL_ADS"), 1);
    EXPECT_EQ(s.CountAnalytics("INTERSTITIAL_ADS_ERROR"), 0);
    EXPECT_EQ(s.AdLines("show").size(), 1u);

    // 1 + 20 + 16 makes about 37 seconds of game time, just over the pause. The second of the ad
    // itself does not count, as game time stands still under it.
    s.Seconds(16);  // past the 35 s pause
    EXPECT_TRUE(s.pacing->Ready());
    s.broker->ShowInterstitial();
    EXPECT_EQ(s.CountAnalytics("INTERSTITIAL_ADS"), 2);
}

// A full-screen ad stops the game under it: no game time passes and the sound is paused until it closes.
TEST(Ads, AFullScreenAdHoldsTimeAndSoundUntilItCloses) {
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        AdsWorld s;
        // Added before the ad is shown, so that there is a module to pause.
        auto* audio = s.world->AddModule<AudioModule>(*s.world, false);
        if (rewarded)
            s.broker->ShowRewarded(AdReward::AddCoin, 15);
        else
            s.broker->ShowInterstitial();
        ASSERT_NE(s.ads().showing(), nullptr);
        EXPECT_EQ(s.world->time().timeScale, 0.0f);
        EXPECT_TRUE(audio->paused());
        double gameTime = s.world->time().time;
        // Half a second is inside the one-second ad, so the game clock must not have moved at all.
        s.Seconds(0.5);
        EXPECT_EQ(s.world->time().time, gameTime);
        s.Seconds(2);  // watched and closed
        ASSERT_EQ(s.ads().showing(), nullptr);
        EXPECT_EQ(s.world->time().timeScale, 1.0f);
        EXPECT_FALSE(audio->paused());
        // A restored time scale is not enough; the clock has to be seen running again.
        s.Seconds(0.5);
        EXPECT_GT(s.world->time().time, gameTime);
    }
}

TEST(Ads, ThePauseCountsGameTimeOnly) {
    AdsWorld s;
    s.pacing->restart();
    s.world->time().timeScale = 0;
    // 40 seconds would be enough for the 35-second pause if real time counted, but at time scale 0
    // none of it does. The 36 seconds at scale 1 are then enough alone.
    s.Seconds(40);
    EXPECT_FALSE(s.pacing->Ready());
    s.world->time().timeScale = 1;
    s.Seconds(36);
    EXPECT_TRUE(s.pacing->Ready());
}

TEST(Ads, LoadFailuresBackOffPerUnit) {
    // Eight loads fail for each of the two units, and the ninth fills.
    AdsWorld s(QuickAds({{"failLoads", 8}}));
    // The eight waits add up to 254 seconds, so 400 leaves ample time in which an unwanted tenth
    // load would show.
    s.Seconds(400);
    const double frame = 1.0 / 60;
    // The list starts at 2, not 1, because the first failure already counts as attempt 1 when its
    // delay is worked out. From the sixth failure on the wait is 64.
    const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64, 64};
    for (const std::string& unit : {s.broker->adIntersId, s.broker->adRewardedId}) {
        auto t = s.LoadTimes(unit);
        // Eight gaps need nine load times; stopping here keeps t[i + 1] in range below.
        ASSERT_GE(t.size(), expected.size() + 1) << unit;
        // A retry goes out one frame after its delay has run down, so a 2-second wait is seen as
        // about 2.017. The tolerance is little more than one frame.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(t[i + 1] - t[i], expected[i] + frame, 0.02) << unit << " wait " << i;
        EXPECT_EQ(t.size(), expected.size() + 1) << unit << ": the ninth load fills and the loads stop";
    }
    // A filled load sets the counters back to 0, so a later failure starts again from the short
    // wait.
    EXPECT_EQ(s.broker->retryAttempt, 0);
    EXPECT_EQ(s.broker->rewardedRetryAttempt, 0);
    EXPECT_TRUE(s.ads().IsInterstitialReady(s.broker->adIntersId));
    EXPECT_TRUE(s.Lines("clipboard").empty()) << "the player's clipboard is left alone";
}

TEST(Ads, ARewardedAdClosedBeforeItsRewardGrantsNothingAndReloads) {
    // The ad would run four seconds but the viewer closes it early, within the three seconds
    // stepped below.
    AdsWorld s(QuickAds({{"watch", "close"}, {"showSeconds", 4}}));
    int before = s.Gold();
    // Counted before the show, so that the reload after closing can be told from the first load.
    size_t loadsBefore = s.LoadTimes(s.broker->adRewardedId).size();
    s.broker->ShowRewarded(AdReward::AddCoin, 15);
    // VIDEO_REWARD counts the ad being shown, not the reward: it is sent here although nothing is
    // granted.
    EXPECT_EQ(s.CountAnalytics("VIDEO_REWARD"), 1);
    s.Seconds(3);
    EXPECT_EQ(s.AdLines("hide").size(), 1u);
    EXPECT_TRUE(s.AdLines("reward").empty());
    EXPECT_FALSE(s.broker->rewardEarned);
    EXPECT_EQ(s.Gold(), before);
    EXPECT_EQ(s.LoadTimes(s.broker->adRewardedId).size(), loadsBefore + 1);
    EXPECT_TRUE(s.ads().IsRewardedAdReady(s.broker->adRewardedId));
}

TEST(Ads, AWatchedRewardedAdReportsItsImpression) {
    AdsWorld s;
    s.broker->ShowRewarded(AdReward::AddCoin, 15);
    s.Seconds(2);
    // Counted over all analytics lines, since showing the ad sends other events too.
    int impressions = 0;
    for (auto& l : s.Lines("analytics"))
        if (l["name"] == "ad_impression") {
            ++impressions;
            EXPECT_EQ(l["params"]["ad_format"], "REWARDED");
            EXPECT_EQ(l["params"]["ad_unit_name"], s.broker->adRewardedId);
        }
    EXPECT_EQ(impressions, 1);
}

// Each case pairs a reward with a check of the state its owner should reach. The check runs twice,
// and must fail just after the ad opens and hold once it has been watched. DoubleWin, for
// instance, must add 20 gold to the profile and leave goldEarn() at 40.
TEST(Ads, EachRewardReachesItsOwner) {
    struct Case {
        AdReward reward;
        int quantity;
        std::function<bool(AdsWorld&, GameController&, UIController&, int goldBefore)> granted;
    } cases[] = {
        {AdReward::StarLost, 0,
         [](AdsWorld&, GameController& g, UIController&, int) { return g.starGet == 3; }},
        {AdReward::DoubleWin, 0,
         [](AdsWorld& s, GameController& g, UIController&, int gold) {
             return s.Gold() == gold + 20 && g.goldEarn() == 40;
         }},
        {AdReward::AddCoin, 15,
         [](AdsWorld& s, GameController&, UIController&, int gold) { return s.Gold() == gold + 15; }},
        {AdReward::TrySkin, 0,
         [](AdsWorld&, GameController&, UIController& u, int) {
             return u.previewPanel && !u.previewPanel->activeSelf();
         }},
        {AdReward::SkipLevel, 0,
         [](AdsWorld&, GameController& g, UIController&, int) { return g.Skipped && g.starGet == 3; }},
    };
    for (const auto& c : cases) {
        // A fresh world per case keeps one reward's gold and stars out of the next case's check.
        AdsWorld s;
        Object* level = s.world->CreateObject("Level");
        // Inactive until previewPanel is set, so the controllers start with the panel in place.
        level->SetActive(false);
        auto* gcon = level->AddComponent<GameController>();
        auto* uicon = level->AddComponent<UIController>();
        uicon->previewPanel = s.world->CreateObject("Preview");
        level->SetActive(true);
        s.Frames(1);
        // Set after the first frame, so start-up code cannot overwrite it. The StarLost and
        // SkipLevel checks look for 3 and would mean nothing if the stars began there.
        gcon->starGet = 0;
        int gold = s.Gold();
        ASSERT_TRUE(s.ads().IsRewardedAdReady(s.broker->adRewardedId));
        s.broker->ShowRewarded(c.reward, c.quantity);
        EXPECT_FALSE(c.granted(s, *gcon, *uicon, gold))
            << "not before the ad is watched: " << static_cast<int>(c.reward);
        s.Seconds(2);
        EXPECT_EQ(s.AdLines("reward").size(), 1u);
        EXPECT_TRUE(c.granted(s, *gcon, *uicon, gold)) << static_cast<int>(c.reward);
    }
}

TEST(Ads, ARewardWhoseOwnerIsGoneIsDroppedWithALine) {
    AdsWorld s;
    // No controller may be left from an earlier test, or the reward would find an owner.
    ASSERT_EQ(GameController::gcon, nullptr);
    s.broker->ShowRewarded(AdReward::SkipLevel, 0);
    s.Seconds(2);
    // The line carries the enum's number, which is 4 for SkipLevel.
    EXPECT_TRUE(s.Logged("ads: reward 4 not granted"));
}

TEST(Ads, TheBannerEventIsSentOncePerShowing) {
    AdsWorld s;
    s.broker->ShowBanner(true);
    // The repeated call while the banner is up sends no second event; after hiding, a new showing
    // counts again. That makes three requests to show, but two events and two show lines.
    s.broker->ShowBanner(true);
    s.Frames(2);
    EXPECT_EQ(s.CountAnalytics("BANNER_ADS"), 1);
    EXPECT_TRUE(s.ads().bannerVisible());
    EXPECT_EQ(s.ads().bannerColor(), Color::Black());
    s.broker->ShowBanner(false);
    EXPECT_FALSE(s.ads().bannerVisible());
    EXPECT_FALSE(s.broker->isBannerShowing);
    s.broker->ShowBanner(true);
    EXPECT_EQ(s.CountAnalytics("BANNER_ADS"), 2);
    EXPECT_EQ(s.AdLines("show").size(), 2u);
    EXPECT_EQ(s.AdLines("hide").size(), 1u);
}

TEST(Ads, WithNoAdReadyTheErrorsAreSentOnlyOnline) {
    for (bool online : {true, false}) {
        // With "fill" off no load succeeds, so both show calls find nothing ready.
        AdsWorld s(QuickAds({{"fill", false}}), false, {{"online", online}});
        // The popup starts hidden, so its active state afterwards tells whether the broker opened
        // it. Offline, the popup takes the place of the error events.
        Object* popup = s.world->CreateObject("No Internet");
        popup->SetActive(false);
        s.pref->noInternetPop = popup;
        s.broker->ShowInterstitial();
        s.broker->ShowRewarded(AdReward::AddCoin, 15);
        EXPECT_EQ(s.CountAnalytics("INTERSTITIAL_ADS_ERROR"), online ? 1 : 0);
        EXPECT_EQ(s.CountAnalytics("VIDEO_REWARD_ERROR"), online ? 1 : 0);
        EXPECT_EQ(s.CountAnalytics("BANNER_ADS_LOAD_FAIL"), online ? 1 : 0);
        EXPECT_EQ(popup->activeSelf(), !online);
        EXPECT_TRUE(s.AdLines("show").empty());
    }
}

TEST(Ads, ASecondBrokerGivesWay) {
    AdsWorld s;
    Object* again = s.world->CreateObject("Ads again");
    again->AddComponent<AdBroker>();
    s.Frames(1);
    // The first broker keeps the shared instance, and the newcomer's whole object is gone after
    // one frame.
    EXPECT_EQ(AdBroker::instance, s.broker);
    EXPECT_EQ(s.world->Find("Ads again"), nullptr);
}

TEST(Ads, AWrongUnitIdNeverFills) {
    AdsWorld s;
    s.broker->adIntersId = "not-a-unit";
    s.broker->ShowInterstitial();  // not ready: an error event while online
    s.ads().LoadInterstitial("not-a-unit");
    s.Frames(2);
    auto failed = s.AdLines("load_failed");
    ASSERT_FALSE(failed.empty());
    // The last failure is the one read, as it belongs to the latest request.
    EXPECT_EQ(failed.back()["note"], "InvalidAdUnitId");
}

}  // namespace
}  // namespace pv::test
