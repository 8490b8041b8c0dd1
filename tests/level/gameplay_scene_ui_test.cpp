// The shipped level scene's screen layer: every fixed text follows the chosen language (the language
// manager's record, the HUD's level words, nothing else that reads as a word), and the win popup's and
// the skin preview's dogs are UI rigs that wear the skin they are given; every button answers with the
// click sound.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <tuple>

#include "../support/headless_game.h"
#include "app/bootstrap.h"
#include "level/game_controller.h"
#include "level/ui_controller.h"
#include "platform/render/render_module.h"
#include "platform/rig/skeleton_animation.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "progress/pref_manager.h"
#include "screens/language_manager.h"
#include "screens/local_texts.h"

namespace pv::test {
namespace {

// Boots the game from the Start scene to a prepared level 1 in one language, so each test begins
// on the live level screen. Tests reach objects by path with At and LabelAt, and take the
// controllers from their static pointers once the constructor has returned. The expectations in
// the constructor do not stop a test, so the tests assert again on what they dereference.
struct LevelScene : HeadlessGame {
    explicit LevelScene(int language) : HeadlessGame("pv_gameplay_ui_test_" + std::to_string(language)) {
        EXPECT_TRUE(world->LoadSceneNow("Start"));
        StepUntil([&] { return world->sceneName() == "LoadingScene"; }, 2);
        world->Step(1.0 / 60);
        pref = PrefManager::pref;
        EXPECT_NE(pref, nullptr);
        // The language is set before the level is loaded, so the level scene comes up in it; no
        // test switches language while the level is on screen.
        pref->SetLanguage(language);
        pref->StartSequence(pref->LoadSlider(1, false, false, false, false));
        StepUntil([&] { return world->sceneName() == "GamePlay"; }, 2);
        EXPECT_EQ(world->sceneName(), "GamePlay");
        // The controller's static pointer may still be null right after the scene name changes, so
        // it is tested before prepare is read.
        StepUntil([&] { return GameController::gcon && !GameController::gcon->prepare; }, 1);
        world->Step(1.0 / 60);
    }
    // Any object of the scene by path, shown or hidden.
    Object* At(const std::string& path) {
        // A bare root name returns the root itself. Otherwise the root's name and its slash are
        // cut off and the rest is looked up below it: "Canvas/Win/Panel/Title" becomes
        // Find("Win/Panel/Title") on Canvas. The slash in the prefix keeps a root from matching a
        // longer name that merely begins the same way. A failed lookup goes on to the next root,
        // so two roots may share a name.
        for (auto& r : world->roots()) {
            if (path == r->name) return r.get();
            if (path.rfind(r->name + "/", 0) != 0) continue;
            if (Transform* t = r->transform().Find(path.substr(r->name.size() + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    // Null means either that the path leads nowhere or that the object has no label; callers
    // assert before using the result.
    Label* LabelAt(const std::string& path) {
        Object* o = At(path);
        return o ? o->GetComponent<Label>() : nullptr;
    }

    PrefManager* pref = nullptr;
};

// Where the level scene shows each text of the language manager's record.
const std::pair<const char*, TextKey> kRecordLabels[] = {
    {"Canvas/Win/Panel/Title", TextKey::completeTxt},
    {"Canvas/Win/Panel/Double/Text", TextKey::doubleColTxt},
    {"Canvas/Collect Star/Panel/Title", TextKey::col3StarTxt},
    {"Canvas/Rate/Panel/Title", TextKey::rateUsTxt},
    {"Canvas/Rate/Panel/Question", TextKey::rateTxt},
    {"Canvas/Rate/Panel/Rate Now/Text", TextKey::confirmTxt},
    {"Canvas/Preview/Panel/Title", TextKey::previewTxt},
    {"Canvas/Preview/Panel/Question", TextKey::preTxt},
    {"Canvas/Preview/Panel/Try/Text", TextKey::tryTxt},
    {"Canvas/Preview/Panel/Try/Levels", TextKey::fiveLvlTxt},
    {"Canvas/Win/Panel/Collect/Text", TextKey::collectTxt},
    {"Canvas/Collect Star/Panel/Watch/Text", TextKey::collectTxt},
    {"Canvas/Safe/Top/Skip/Text", TextKey::skipTxt},
    {"Canvas/Collect Star/Panel/No/Text", TextKey::skipTxt},
    {"Canvas/Safe/Top/Replay/Text", TextKey::retryTxt},
    {"Canvas/Preview/Panel/Close/Text", TextKey::noTxt},
};
// These are kept apart from the record's labels because their font can differ: language 3 expects
// "eng" for the record and "other" here.
const char* const kLevelLabels[] = {"Canvas/Safe/Top/Level", "Canvas/Win/Panel/Level"};

// A text no language has to translate: numbers, counts, signs ("x20", "0/30", "X").
bool LanguageNeutral(const std::string& text) {
    // Works on UTF-8 bytes. Every byte of a non-ASCII character is 0x80 or above, so one accented
    // or Chinese letter is enough to fail. The unsigned type makes that comparison work and keeps
    // isalpha within its valid range. "x20" passes, "Level 1" fails at the L, and an empty text
    // passes.
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
        if (std::isalpha(c) && c != 'x' && c != 'X') return false;
    }
    return true;
}

// Walks depth first, a parent before its children, without looking at the active flag, so labels
// in closed popups are collected too.
void CollectLabels(Object* o, std::vector<Label*>& out) {
    if (auto* l = o->GetComponent<Label>()) out.push_back(l);
    for (auto& c : o->children())
        CollectLabels(c.get(), out);
}

TEST(GamePlaySceneTexts, EveryFixedTextFollowsTheLanguage) {
    struct Case {
        int language;
        const char* complete;  // the win popup's title, as written
        const char* levelLabel;
        const char* recordFont;
        const char* hudFont;
    };
    const Case cases[] = {
        {0, "闯关成功!", "关卡 1", "eng", "eng"},    {3, "पूरा हुआ!", "स्तर 1", "eng", "other"},
        {7, "Selesai!", "关卡 1", "eng", "eng"},     {1, "Hoàn thành!", "Màn 1", "vi", "vi"},
        {5, "បានបញ្ចប់!", "កម្រិត 1", "other", "other"}, {11, "Complete!", "Level 1", "eng", "eng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A fresh game per language; it goes out of scope at the end of the pass, before the next
        // one is built.
        LevelScene s(c.language);
        ASSERT_NE(UIController::uicon, nullptr);
        ASSERT_NE(UIController::uicon->gameLang.Get(), nullptr);

        // The title is compared with a literal from the case table, which does not depend on
        // LanguageText, the source of the expectations in the loop below.
        Label* title = s.LabelAt("Canvas/Win/Panel/Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, c.complete);
        // Holds each label checked by path, so the sweep at the end can skip it by pointer. A new
        // label with words in it fails that sweep until its path is added to one of the two
        // tables.
        std::set<const Label*> managed;
        for (auto& [path, key] : kRecordLabels) {
            SCOPED_TRACE(path);
            Label* l = s.LabelAt(path);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->text, LanguageText(key, c.language));
            EXPECT_EQ(l->font, c.recordFont);
            managed.insert(l);
        }
        for (const char* path : kLevelLabels) {
            SCOPED_TRACE(path);
            Label* l = s.LabelAt(path);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->text, c.levelLabel);
            EXPECT_EQ(l->font, c.hudFont);
            managed.insert(l);
        }
        // The two underline bars take the language's width and height.
        const UnderlineBars bars = *UnderlineBarsFor(c.language);
        const std::tuple<const char*, float, float> underlines[] = {
            {"Canvas/Preview/Panel/Close/Under No/Bar", bars.noWidth, bars.noY},
            {"Canvas/Preview/Panel/Try/Under Try/Bar", bars.tryWidth, bars.tryY}};
        for (auto [path, width, y] : underlines) {
            SCOPED_TRACE(path);
            Object* bar = s.At(path);
            ASSERT_NE(bar, nullptr);
            auto* rt = bar->GetComponent<RectTransform>();
            EXPECT_NEAR(rt->size().x, width, 1e-3f);
            // The height is one constant for both bars and all languages. Only the width and the y
            // position vary, and y is local, measured from the bar's parent.
            EXPECT_NEAR(rt->size().y, kUnderlineHeight, 1e-3f);
            EXPECT_NEAR(bar->transform().localPosition().y, y, 1e-3f);
        }
        // Whatever else the screen writes reads the same in every language.
        std::vector<Label*> all;
        CollectLabels(s.At("Canvas"), all);
        for (Label* l : all) {
            if (managed.contains(l)) continue;
            EXPECT_TRUE(LanguageNeutral(l->text)) << l->gameObject()->Path() << ": '" << l->text << "'";
        }
    }
}

// The frame rectangle (y down) of a UI element in a 540 × 960 offscreen frame.
SDL_Rect FrameRect(Object* o) {
    // World rectangles have y going up, while frame rows go down, so the top row is measured from
    // the screen's top to the rectangle's upper edge. With a 1080 × 1920 screen k is 0.5, and a
    // rectangle with y 200 and height 300 starts at row (1920 - 200 - 300) * 0.5 = 710 and is 150
    // rows high. One factor serves both axes, so the screen must have the frame's 9:16 shape.
    RectF r = o->GetComponent<RectTransform>()->WorldRect();
    Vec2 screen = o->world()->GetModule<UiModule>()->screenSize();
    float k = 540 / screen.x;
    return {static_cast<int>(r.x * k), static_cast<int>((screen.y - r.y - r.h) * k),
            static_cast<int>(r.w * k), static_cast<int>(r.h * k)};
}

// The pixels of a frame region half a second after `show` (past any popup's opening animation).
std::vector<Uint32> ShownPixels(LevelScene& s, const std::function<void()>& show, SDL_Rect r) {
    // The show call comes first and the 30 steps after it, so each capture is taken at the same
    // moment of the popup's animation. The rectangle is not clipped and must lie within the 540 ×
    // 960 frame.
    show();
    for (int i = 0; i < 30; ++i)
        s.world->Step(1.0 / 60);
    SDL_Surface* f = s.world->GetModule<RenderModule>()->RenderOffscreen(540, 960);
    std::vector<Uint32> out;
    SDL_LockSurface(f);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            Uint32 v = 0;
            // Copies just the bytes of one pixel into a zeroed value, so 3-byte and 4-byte formats
            // both work and no alignment is needed. Rows are found through pitch because they may
            // be padded. The values are raw, and comparable only between frames of the same
            // format.
            std::memcpy(&v, static_cast<Uint8*>(f->pixels) + y * f->pitch + x * f->format->BytesPerPixel,
                        f->format->BytesPerPixel);
            out.push_back(v);
        }
    SDL_UnlockSurface(f);
    return out;
}

// Compares position by position up to the shorter list, so both lists must come from the same
// rectangle for the count to mean anything.
int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

TEST(GamePlaySceneDogs, TheWinAndPreviewDogsWearTheGivenSkin) {
    LevelScene s(0);
    UIController* ui = UIController::uicon;
    GameController* gcon = GameController::gcon;
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(gcon, nullptr);
    struct Case {
        const char* dog;  // the picture's path
        std::function<void(int)> show;
    };
    const Case cases[] = {
        {"Canvas/Win/Panel/Dog",
         [&](int skin) {
             // The win popup takes its skin from the controller, so the skin is set before the
             // popup opens; the preview gets it as an argument.
             gcon->DogSkin = skin;
             ui->ShowWinPopup(false);
             // The other panels are closed so that they cannot cover the dog in the captured
             // frame.
             ui->RateBox->SetActive(false);
             ui->previewPanel->SetActive(false);
         }},
        {"Canvas/Preview/Panel/Dog",
         [&](int skin) {
             ui->winPanel->SetActive(false);
             ui->ShowPreview(skin);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dog);
        Object* dog = s.At(c.dog);
        ASSERT_NE(dog, nullptr);
        auto* rig = dog->GetComponentInChildren<SkeletonGraphic>(true);
        ASSERT_NE(rig, nullptr);
        c.show(2);
        EXPECT_TRUE(dog->activeInHierarchy());
        EXPECT_EQ(rig->skeleton().data().skin, "2");
        EXPECT_EQ(rig->skeleton().animationName(), "Win");
        // The popup gets half a second to open before its dog is measured. The rectangle is then
        // reused for every capture, which keeps the pixel lists aligned.
        for (int i = 0; i < 30; ++i)
            s.world->Step(1.0 / 60);
        const SDL_Rect r = FrameRect(dog);
        ASSERT_GT(r.w * r.h, 0);
        const int area = r.w * r.h;
        // Each show restarts the popup's animations and the rig's, so equal shows give equal frames.
        rig->SetVisible(false);
        // The baseline is the same popup with the same skin but the rig hidden, so whatever
        // differs from it was drawn by the rig.
        std::vector<Uint32> empty = ShownPixels(
            s, [&] { c.show(2); }, r);
        rig->SetVisible(true);
        std::vector<Uint32> skin2 = ShownPixels(
            s, [&] { c.show(2); }, r);
        // For a 200 × 200 picture the area is 40000, so more than 4000 pixels must change.
        EXPECT_GT(Differing(skin2, empty), area / 10);  // the rig draws into its picture's rectangle
        // A repeated show must match to the pixel. Without this, a difference between two skins
        // could come from animation timing instead of the skin.
        EXPECT_EQ(Differing(ShownPixels(
                                s, [&] { c.show(2); }, r),
                            skin2),
                  0);
        std::vector<Uint32> skin8 = ShownPixels(
            s, [&] { c.show(8); }, r);
        EXPECT_EQ(rig->skeleton().data().skin, "8");
        EXPECT_GT(Differing(skin8, skin2), area / 20);  // another skin changes what shows
        std::string error;
        // The name is taken two levels up: for "Canvas/Win/Panel/Dog" that is Win, giving
        // gameplay_dog_Win.png, so the two cases write separate pictures.
        const std::string png = testing::TempDir() + "gameplay_dog_" + dog->parent()->parent()->name + ".png";
        EXPECT_TRUE(SaveScreenshot(*s.world, png, error)) << error;
    }
}

TEST(GamePlaySceneButtons, EveryButtonClicksOnce) {
    LevelScene scene(0);
    // Recording has to be on before the first tap, since the counter below reads only recorded
    // events.
    scene.world->events().SetRecording(true);
    // Counts all click sounds since recording began. The total keeps growing, so each button is
    // judged by the difference around its own tap. Events without a kind or clip fall back to an
    // empty text and add 0.
    auto clicks = [&] {
        int n = 0;
        for (auto& e : scene.world->events().recorded())
            n += e.value("kind", "") == "sound" && e.value("clip", "") == "Button_Click_Kimu";
        return n;
    };
    // Popup buttons first, each with its popup opened; the buttons that leave the level come last.
    struct Case {
        const char* popup;
        const char* button;
    } cases[] = {
        {"", "Canvas/Safe/Top/Shop"},
        {"Canvas/Collect Star", "Canvas/Collect Star/Panel/Watch"},
        {"Canvas/Collect Star", "Canvas/Collect Star/Panel/No"},
        {"Canvas/Win", "Canvas/Win/Panel/Double"},
        {"Canvas/Win", "Canvas/Win/Panel/Collect"},
        {"Canvas/Preview", "Canvas/Preview/Panel/Try"},
        {"Canvas/Preview", "Canvas/Preview/Panel/Close"},
        {"Canvas/Rate", "Canvas/Rate/Panel/Close"},
        {"", "Canvas/Safe/Top/Skip"},
        {"", "Canvas/Safe/Top/Home"},
    };
    for (const Case& c : cases) {
        // An empty popup path marks a button on the level screen itself, with nothing to open
        // first.
        Object* popup = *c.popup ? scene.At(c.popup) : nullptr;
        if (*c.popup) {
            ASSERT_NE(popup, nullptr) << c.popup;
            popup->SetActive(true);
        }
        Object* button = scene.At(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        // Read after the popup is opened and right before the tap, so sounds made earlier are not
        // charged to this button.
        int before = clicks();
        EXPECT_TRUE(TapUiObject(*scene.world, button)) << c.button;
        EXPECT_EQ(clicks() - before, 1) << c.button;
        // The popup and any open shop are closed again so that neither lies over the next button
        // to be tapped.
        if (popup) popup->SetActive(false);
        if (scene.pref->shopPop) scene.pref->shopPop->SetActive(false);
    }
    // The no-connection popup of the persistent object.
    Object* noInternet = scene.pref->noInternetPop.Get();
    ASSERT_NE(noInternet, nullptr);
    noInternet->SetActive(true);
    Transform* ok = noInternet->transform().Find("Panel/OK");
    ASSERT_NE(ok, nullptr);
    int before = clicks();
    EXPECT_TRUE(TapUiObject(*scene.world, &ok->gameObject()));
    EXPECT_EQ(clicks() - before, 1);
    // The OK button must also close its popup; nothing in the test hides it.
    EXPECT_FALSE(noInternet->activeSelf());
}

}  // namespace
}  // namespace pv::test
