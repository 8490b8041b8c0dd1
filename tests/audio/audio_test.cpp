// AudioManager over silent audio sources: switches, clip lookup, the assigned-clip rule, volumes, music,
// the single-instance rule; when clips are made (never without a device, the music off the main thread);
// and the synthesised clips themselves.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/audio_module.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/register.h"
#include "platform/store/store.h"
#include "progress/pref_manager.h"
#include "services/audio_manager.h"
#include "services/banner.h"

namespace pv {
namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformConfig config;
        config.headless = true;
        InstallAudio(world, config);
        RegisterAudioTypes(world.types());
        world.events().SetRecording(true);
        prefs.SetStore(store.get());
        PrefManager::pref = &prefs;
    }
    void TearDown() override { PrefManager::pref = nullptr; }

    // A manager object as the first scene holds it: two sources, the clip list by name.
    AudioManager* MakeManager(const std::string& name = "Audio") {
        Object* o = world.CreateObject(name);
        o->SetActive(false);
        auto* sound = world.CreateObject("Sound", o)->AddComponent<AudioSource>();
        auto* music = world.CreateObject("Music", o)->AddComponent<AudioSource>();
        music->loop = true;
        auto* m = o->AddComponent<AudioManager>();
        auto* audio = world.GetModule<AudioModule>();
        for (const auto& n : SynthClipNames())
            m->audioClips.push_back(audio->FindClip(n));
        m->audioSound = sound;
        m->audioMusic = music;
        o->SetActive(true);  // created: Awake runs with the fields in place, as after a scene load
        return m;
    }
    std::vector<std::string> Played(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& l : world.events().recorded())
            if (l.value("kind", "") == kind) out.push_back(l.value("clip", ""));
        return out;
    }

    World world;
    std::unique_ptr<Store> store = MakeMemoryStore();
    PrefManager prefs;
};

TEST_F(AudioTest, CreationStartsTheMusicAndLaterManagersStandDown) {
    AudioManager* first = MakeManager();
    EXPECT_EQ(AudioManager::Instance.Get(), first);
    EXPECT_EQ(Played("music"), std::vector<std::string>{"Music"});
    EXPECT_TRUE(first->audioMusic->isPlaying());

    AudioManager* second = MakeManager("Audio 2");
    Ref<Object> secondObject(second->gameObject());
    world.Step(1.0 / 60);
    EXPECT_EQ(AudioManager::Instance.Get(), first);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Played("music").size(), 1u);
}

TEST_F(AudioTest, SoundOffSilencesEffectsButNotMusic) {
    prefs.SetSound(false);
    AudioManager* m = MakeManager();
    m->PlaySound("Done", 1, 1);
    EXPECT_TRUE(Played("sound").empty());
    EXPECT_EQ(Played("music"), std::vector<std::string>{"Music"});
}

TEST_F(AudioTest, MusicOffAtStartUpWaitsForTheSwitch) {
    prefs.SetMusic(false);
    AudioManager* m = MakeManager();
    EXPECT_TRUE(Played("music").empty());
    EXPECT_FALSE(m->audioMusic->isPlaying());
    prefs.SetMusic(true);
    m->PlayMusic("Music");
    EXPECT_EQ(Played("music"), std::vector<std::string>{"Music"});
    m->StopMusic();
    EXPECT_FALSE(m->audioMusic->isPlaying());
}

TEST_F(AudioTest, LookupIgnoresCaseAndMissingNamesAreIgnored) {
    AudioManager* m = MakeManager();
    struct Case {
        const char* asked;
        const char* found;
    };
    const Case cases[] = {{"bee_attack", "Bee_Attack"},
                          {"BUTTON_CLICK_KIMU", "Button_Click_Kimu"},
                          {"Star", "Star"},
                          {"Stars", nullptr},
                          {"", nullptr}};
    for (const Case& c : cases) {
        AudioClipPtr clip = m->GetClip(c.asked);
        if (c.found) {
            ASSERT_TRUE(clip) << c.asked;
            EXPECT_EQ(clip->name, c.found);
        } else {
            EXPECT_FALSE(clip) << c.asked;
        }
    }
    m->PlaySound("coin_1", 1, 1);
    m->PlaySound("No such clip", 1, 1);
    EXPECT_EQ(Played("sound"), std::vector<std::string>{"Coin_1"});
}

TEST_F(AudioTest, SameFrameRequestsOverlap) {
    AudioManager* m = MakeManager();
    m->PlaySound("Draw", 1, 1);
    m->PlaySound("Draw", 1, 1);
    EXPECT_EQ(Played("sound"), (std::vector<std::string>{"Draw", "Draw"}));
}

TEST_F(AudioTest, LoopRequestAssignsWithoutPlayingAndBlocksThatNameOnly) {
    AudioManager* m = MakeManager();
    m->_loop = 5;
    m->PlaySound("Sound_Bee", 2, 0.8f);
    EXPECT_EQ(m->_loop, 0);
    ASSERT_TRUE(m->audioSound->clip);
    EXPECT_EQ(m->audioSound->clip->name, "Sound_Bee");
    EXPECT_TRUE(Played("sound").empty());
    EXPECT_FLOAT_EQ(m->audioSound->volume, 0.8f);

    m->PlaySound("Sound_Bee", 1, 1);  // same name as the assigned clip: nothing
    m->PlaySound("sound_bee", 1, 1);  // the check is case-sensitive, the lookup is not: it plays
    m->PlaySound("Done", 1, 1);
    EXPECT_EQ(Played("sound"), (std::vector<std::string>{"Sound_Bee", "Done"}));
}

TEST_F(AudioTest, VolumeCarriesToTheNextRequest) {
    AudioManager* m = MakeManager();
    auto* banner = m->gameObject()->AddComponent<Banner>();
    banner->StartSound();
    EXPECT_EQ(Played("sound"), std::vector<std::string>{"Star"});
    EXPECT_FLOAT_EQ(m->audioSound->volume, 0.5f);
    m->PlaySound("Coin_2", 1, 1.0f);
    EXPECT_FLOAT_EQ(m->audioSound->volume, 1.0f);
    m->PlaySound("missing", 1, 0.2f);  // a missing clip changes nothing
    EXPECT_FLOAT_EQ(m->audioSound->volume, 1.0f);
}

// A world with the mixer open on SDL's dummy driver (the test environment's), or none when headless.
struct ClipWorld {
    World world;
    AudioModule* audio = nullptr;
    explicit ClipWorld(bool device) {
        world.deterministic = true;  // a frame waits for background jobs, so the music lands on a known frame
        RegisterAudioTypes(world.types());
        audio = world.AddModule<AudioModule>(world, device);
    }
    AudioSource* Source(const std::string& name, bool loop) {
        auto* s = world.CreateObject(name)->AddComponent<AudioSource>();
        s->loop = loop;
        return s;
    }
    std::vector<std::string> Made() const {
        std::vector<std::string> out;
        for (const auto& [name, clip] : audio->clips())
            if (!clip->pcm.empty() || clip->chunk) out.push_back(name);
        return out;
    }
};

TEST(AudioClips, NothingIsSynthesisedWithoutADevice) {
    ClipWorld w(false);
    ASSERT_FALSE(w.audio->hasDevice());
    EXPECT_EQ(w.audio->clips().size(), SynthClipNames().size());  // every name resolves for scene data
    AudioSource* music = w.Source("Music", true);
    music->clip = w.audio->FindClip("Music");
    music->Play();
    AudioSource* fx = w.Source("Sound", false);
    for (const std::string& name : SynthClipNames())
        fx->PlayOneShot(w.audio->FindClip(name));
    w.world.Step(1.0 / 60);
    EXPECT_TRUE(w.Made().empty());
    EXPECT_TRUE(music->isPlaying());
}

TEST(AudioClips, ADeviceMakesOnlyWhatIsPlayedAndTheMusicInTheBackground) {
    ClipWorld w(true);
    if (!w.audio->hasDevice()) GTEST_SKIP() << "no audio device (SDL_AUDIODRIVER=dummy gives one)";
    EXPECT_TRUE(w.Made().empty());
    AudioSource* music = w.Source("Music", true);
    music->clip = w.audio->FindClip("Music");
    music->Play();
    // Not made on this thread: the source counts as playing and would start when the samples arrive.
    EXPECT_FALSE(music->clip->chunk);
    EXPECT_TRUE(music->isPlaying());
    music->Stop();  // ... but it was stopped before that
    EXPECT_FALSE(music->isPlaying());
    AudioSource* fx = w.Source("Sound", false);
    fx->PlayOneShot(w.audio->FindClip("Done"));
    EXPECT_EQ(w.Made(), std::vector<std::string>{"Done"});

    w.world.Step(1.0 / 60);
    EXPECT_EQ(w.Made(), (std::vector<std::string>{"Done", "Music"}));
    ASSERT_TRUE(music->clip->chunk);
    EXPECT_FALSE(music->isPlaying());  // the stopped play stays stopped
    // One copy, in the device's format: stereo frames, longer than eight seconds.
    const std::vector<int16_t>& pcm = music->clip->pcm;
    EXPECT_EQ(pcm.size() % 2, 0u);
    EXPECT_GT(pcm.size(), 2u * 8 * static_cast<size_t>(music->clip->sampleRate));
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
}

TEST(ClipSynth, EveryClipIsShortSoftAndClean) {
    for (const std::string& name : SynthClipNames()) {
        std::vector<float> s;
        ASSERT_TRUE(SynthesizeClip(name, 44100, s)) << name;
        const float seconds = static_cast<float>(s.size()) / 44100;
        // A click is a kink no smooth voice makes: a large second difference between neighbouring samples.
        float peak = 0, kink = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            if (i && i + 1 < s.size()) kink = std::max(kink, std::fabs(s[i + 1] - 2 * s[i] + s[i - 1]));
        }
        EXPECT_GT(peak, 0.1f) << name;  // audible
        EXPECT_LE(peak, 0.6f) << name;  // never at full scale
        EXPECT_LT(kink, 0.4f) << name;  // no clicks
        if (name == "Music") {
            EXPECT_GT(seconds, 8.0f);
            // A seamless loop: the end leads into the start without a step.
            EXPECT_LT(std::fabs(s.back() - s.front()), 0.1f);
        } else {
            EXPECT_LT(seconds, 2.0f) << name;
            EXPECT_LT(std::fabs(s.front()), 0.01f) << name;
            EXPECT_LT(std::fabs(s.back()), 0.01f) << name;
        }
    }
    std::vector<float> none;
    EXPECT_FALSE(SynthesizeClip("Unknown", 22050, none));
}

}  // namespace
}  // namespace pv
