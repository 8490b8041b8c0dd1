// The skin shop on the persistent object: its tiles at the first open, buying with and without enough gold,
// equipping an owned skin, the rewarded ad for gold, and the same tiles from the level and the menu.
#include <gtest/gtest.h>

#include "app/script.h"
#include "level/game_controller.h"
#include "level/ui_controller.h"
#include "menu_fixture.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "screens/ui_customize.h"
#include "screens/ui_skin.h"

namespace pv::test {
namespace {

// Works the skin shop mostly by tapping and checks the tiles, the gold labels, the profile and the
// stored JSON against each other. The popup hangs under the persistent object, so the Shop helper
// finds the same tiles from the menu and from a level. Tests put gold in the store before loading,
// or edit skinData before the first open builds the tiles. LookOf and ExpectLook reduce a tile to
// its visible state, so one purchase can be checked on both the new skin and the old one.
constexpr const char* kShop = "Persistent/Canvas/Shop";
constexpr const char* kTiles = "Persistent/Canvas/Shop/Safe/Panel/Scroll/Content";
constexpr const char* kShopButton = "Canvas/Safe/Home/Top/Skins";
constexpr const char* kMenuGold = "Canvas/Safe/Home/Top/Gold/Text";

// Gold to start with, and skin 3 already owned (skin 1 is worn, as on every new profile).
MenuRun::Setup Gold(int gold) {
    // The amount is captured by value, so the callback stays valid after this function returns and
    // until Open runs it.
    return [gold](Store& s) { s.SetInt("Gold", gold); };
}

// Borrows the run and looks objects up by path on each call, so one Shop can be used across scene
// loads. Gold and Status dereference what they find, so the shop's objects must exist before they
// are called.
struct Shop {
    MenuRun& run;

    // Goes through the menu's own button, so the home panel must be showing; in a level the shop
    // has another button. Success means both that the popup is visible and that its tiles are
    // built.
    bool Open() {
        if (!run.Tap(kShopButton)) return false;
        run.Step();  // the popup's first frame builds the tiles
        return run.At(kShop)->activeSelf() && UICustomize::Instance && UICustomize::Instance->built();
    }
    UISkin* Tile(const std::string& id) { return run.Get<UISkin>(std::string(kTiles) + "/Skin " + id); }
    std::string Gold() { return run.Get<Label>(std::string(kShop) + "/Safe/Panel/Gold/Text")->text; }
    ESkinStatus Status(const std::string& id) { return Tile(id)->skinData()->status; }
};

// What a tile shows: which button, its sprite, the frame and the label or price.
struct Look {
    // Whether the status button is showing; price says the same of the price button. The status
    // sprite matters only when this is true.
    bool status;
    std::string statusSprite;
    bool price;
    std::string frame;
    std::string text;
};

// Reads the tile as a player sees it. The text comes from the price label while the price button
// is on and from the status label otherwise. An image without a sprite gives an empty name.
Look LookOf(UISkin& t) {
    Look l;
    l.status = t.btnSkinStatus->gameObject()->activeSelf();
    l.price = t.btnSkinPrice->gameObject()->activeSelf();
    auto* img = t.btnSkinStatus->gameObject()->GetComponent<Image>();
    l.statusSprite = img->sprite ? img->sprite.name() : "";
    l.frame = t.Frame->sprite ? t.Frame->sprite.name() : "";
    l.text = l.price ? t.txtPrice->text : t.txtUseStatus->text;
    return l;
}

// Compares part by part under a trace with the tile's name, so a failure tells which tile and
// which part differ. The status sprite is skipped when no status button is wanted, which lets
// Price leave that field empty.
void ExpectLook(UISkin& t, const Look& want) {
    Look got = LookOf(t);
    SCOPED_TRACE(t.gameObject()->name);
    EXPECT_EQ(got.status, want.status);
    EXPECT_EQ(got.price, want.price);
    if (want.status) {
        EXPECT_EQ(got.statusSprite, want.statusSprite);
    }
    EXPECT_EQ(got.frame, want.frame);
    EXPECT_EQ(got.text, want.text);
}

// These are the texts of a new profile's language, in which the worn label is Chinese and the
// owned one reads Unlocked.
const Look kInUse{true, "ui/button_blue", false, "ui/skin_tile_selected", "正在使用"};
const Look kOwned{true, "ui/button_green", false, "ui/skin_tile", "Unlocked"};
// A locked tile keeps the plain frame and shows its price as bare digits, so Price(100) expects
// the text "100".
Look Price(int p) {
    return {false, "", true, "ui/skin_tile", std::to_string(p)};
}

TEST(SkinShop, FirstOpenShowsEverySkinByItsStatus) {
    MenuRun run("shop_first");
    ASSERT_TRUE(run.Open());
    // The records are counted from zero and the ids from 1, so index 2 is the skin with id "3".
    run.pref().skinData[2].status = ESkinStatus::Unlock;  // skin 3 owned before the shop first opens
    Shop shop{run};
    ASSERT_TRUE(shop.Open());
    Object* content = run.At(kTiles);
    ASSERT_EQ(content->children().size(), run.pref().skins.size());
    // The number is pinned as well, because tests here address tiles by id up to "14".
    ASSERT_EQ(content->children().size(), 14u);
    ExpectLook(*shop.Tile("1"), kInUse);
    ExpectLook(*shop.Tile("3"), kOwned);
    ExpectLook(*shop.Tile("2"), Price(run.pref().skins[1].price));
    ExpectLook(*shop.Tile("14"), Price(run.pref().skins[13].price));
    // The worn skin's tile is already the selected one, before any tile has been tapped.
    EXPECT_EQ(run.pref().selectedUseSkin.Get(), shop.Tile("1")->gameObject());
    EXPECT_EQ(shop.Tile("2")->txtName->text, run.pref().skins[1].name);
    // Each icon is a portrait drawn from the rig in that skin: distinct pictures, no art file behind them.
    std::string first, second;
    for (const char* id : {"1", "2"}) {
        UISkin* t = shop.Tile(id);
        ASSERT_TRUE(t->imgSkin->sprite) << id;
        EXPECT_EQ(t->imgSkin->sprite.name(), "portraits/dog_" + std::string(id));
        (id[0] == '1' ? first : second) = t->imgSkin->sprite->svg;
    }
    // A picture with no transform in it, or the same picture for both skins, fails here.
    EXPECT_NE(first.find("matrix("), std::string::npos);
    EXPECT_NE(first, second);
    EXPECT_EQ(shop.Gold(), "x0");
}

TEST(SkinShop, ALanguageChosenLaterReachesTheTilesAtTheNextOpen) {
    MenuRun run("shop_lang");
    ASSERT_TRUE(run.Open());
    Shop shop{run};
    ASSERT_TRUE(shop.Open());
    ASSERT_EQ(shop.Tile("1")->txtUseStatus->text, "正在使用");
    ASSERT_TRUE(run.Tap(std::string(kShop) + "/Safe/Panel/Back"));
    // The title is expected to change at once, even with the shop closed. The tiles are read only
    // after the shop has been opened again.
    run.pref().SetLanguage(7);
    EXPECT_EQ(run.Get<Label>(std::string(kShop) + "/Safe/Panel/Header/Title")->text, "Kustomisasi");
    ASSERT_TRUE(shop.Open());
    EXPECT_EQ(shop.Tile("1")->txtUseStatus->text, "Digunakan");
    // The font has to change together with the text: language 7 uses "eng", language 1 below uses
    // "vi".
    EXPECT_EQ(shop.Tile("1")->txtUseStatus->font, "eng");
    run.pref().SetLanguage(1);
    // The shop is still showing from the last open, so this also covers a refresh without a Back
    // in between.
    run.pref().OpenShop();
    EXPECT_EQ(shop.Tile("1")->txtUseStatus->text, "Đang dùng");
    EXPECT_EQ(shop.Tile("1")->txtUseStatus->font, "vi");
}

TEST(SkinShop, BuyingTakesThePriceOnlyWhenTheGoldIsThere) {
    // Skin 2 costs 100, so 99 is the highest balance that is refused, 100 leaves exactly 0 and 250
    // leaves 150.
    struct Case {
        int gold;
        bool bought;
    } cases[] = {{99, false}, {100, true}, {250, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        MenuRun run("shop_buy");
        ASSERT_TRUE(run.Open(Gold(c.gold)));
        Shop shop{run};
        ASSERT_TRUE(shop.Open());
        ASSERT_EQ(run.pref().skins[1].price, 100);
        // Events have been recorded since the world was built, so the count before the tap is the
        // baseline. The sound is expected once even when the purchase is refused.
        int buys = run.Count("sound", "Buy");
        ASSERT_TRUE(run.Tap(shop.Tile("2")->btnSkinPrice->gameObject()));
        EXPECT_EQ(run.Count("sound", "Buy"), buys + 1);
        int after = c.bought ? c.gold - 100 : c.gold;
        EXPECT_EQ(run.pref().CurrentGold(), after);
        // A refusal raises one toast and a purchase raises none.
        EXPECT_EQ(run.pref().toasts.size(), c.bought ? 0u : 1u);
        // The shop's balance and the menu's under it change at once.
        EXPECT_EQ(shop.Gold(), "x" + std::to_string(after));
        EXPECT_EQ(run.Get<Label>(kMenuGold)->text, "x" + std::to_string(after));
        // Buying also equips: skin 2 becomes the worn one and skin 1 falls back to owned. A
        // refusal leaves both tiles as they were.
        ExpectLook(*shop.Tile("2"), c.bought ? kInUse : Price(100));
        ExpectLook(*shop.Tile("1"), c.bought ? kOwned : kInUse);
        ASSERT_NE(run.pref().CurrentSkin(), nullptr);
        EXPECT_EQ(run.pref().CurrentSkin()->id, c.bought ? "2" : "1");
        // The store holds the same statuses: the next level and the next start wear the bought skin.
        auto stored =
            nlohmann::json::parse(run.world->GetModule<StoreModule>()->store().GetString("SkinData"));
        // Statuses are stored as numbers: 1 is worn, 2 is owned and 3 is locked. After a purchase
        // the first two records read 2 and 1, otherwise 1 and 3.
        EXPECT_EQ(stored[0]["status"], c.bought ? 2 : 1);
        EXPECT_EQ(stored[1]["status"], c.bought ? 1 : 3);
        for (size_t i = 2; i < stored.size(); ++i)
            EXPECT_EQ(stored[i]["status"], 3) << i;
    }
}

TEST(SkinShop, TheMenuDogWearsTheSkinEquippedInTheShop) {
    MenuRun run("shop_mascot");
    ASSERT_TRUE(run.Open(Gold(500)));
    auto* mascot = run.Get<Image>("Canvas/Safe/Home/Mascot");
    ASSERT_TRUE(mascot && mascot->sprite);
    EXPECT_EQ(mascot->sprite.name(), "dog/face_1");
    Shop shop{run};
    ASSERT_TRUE(shop.Open());
    // Buying equips at once, so this single tap is enough to change the mascot, with no second tap
    // on the status button.
    ASSERT_TRUE(run.Tap(shop.Tile("3")->btnSkinPrice->gameObject()));
    run.Step();
    EXPECT_EQ(mascot->sprite.name(), "dog/face_3");
}

TEST(SkinShop, EquippingAnOwnedSkinCostsNothingAndTheWornOneIsNotSoldAgain) {
    MenuRun run("shop_equip");
    ASSERT_TRUE(run.Open(Gold(500)));
    run.pref().skinData[2].status = ESkinStatus::Unlock;
    Shop shop{run};
    ASSERT_TRUE(shop.Open());
    // An owned tile offers its status button instead of a price, and tapping that swaps the worn
    // skin with the balance still at 500.
    ASSERT_TRUE(run.Tap(shop.Tile("3")->btnSkinStatus->gameObject()));
    EXPECT_EQ(run.pref().CurrentGold(), 500);
    ExpectLook(*shop.Tile("3"), kInUse);
    ExpectLook(*shop.Tile("1"), kOwned);
    EXPECT_EQ(run.pref().CurrentSkin()->id, "3");
    // Tapping the worn skin again leaves everything as it was.
    ASSERT_TRUE(run.Tap(shop.Tile("3")->btnSkinStatus->gameObject()));
    ExpectLook(*shop.Tile("3"), kInUse);
    EXPECT_EQ(run.pref().CurrentGold(), 500);
    // Every record is counted, since a second worn skin could sit on a tile that is not checked
    // above.
    int used = 0;
    for (auto& r : run.pref().skinData)
        used += r.status == ESkinStatus::Used;
    EXPECT_EQ(used, 1);
}

TEST(SkinShop, EquippingReplacesTheWornSkinEvenWhenTheDefaultComesLater) {
    MenuRun run("shop_default");
    ASSERT_TRUE(run.Open());
    PrefManager& p = run.pref();
    p.skinDefaultData = 5;  // a default skin listed after the worn one, still locked
    // Skin 3 becomes the only worn one, with 1 and 2 owned. Equipping 2 must then release 3, the
    // skin really worn, and not the default.
    p.skinData[0].status = ESkinStatus::Unlock;
    p.skinData[1].status = ESkinStatus::Unlock;
    p.skinData[2].status = ESkinStatus::Used;
    Shop shop{run};
    ASSERT_TRUE(shop.Open());
    ExpectLook(*shop.Tile("3"), kInUse);
    ASSERT_TRUE(run.Tap(shop.Tile("2")->btnSkinStatus->gameObject()));
    // Collecting ids instead of a count shows which skins are worn if more than one is left.
    std::vector<std::string> worn;
    for (auto& r : p.skinData)
        if (r.status == ESkinStatus::Used) worn.push_back(r.id);
    EXPECT_EQ(worn, std::vector<std::string>{"2"});
    ExpectLook(*shop.Tile("3"), kOwned);
    // The swap must not turn the locked default into an owned skin as a side effect.
    EXPECT_EQ(shop.Status("5"), ESkinStatus::Lock);
}

TEST(SkinShop, TheGoldAdPaysOnceWhenItEndsAndRefreshesTheLabels) {
    MenuRun run("shop_ad");
    ASSERT_TRUE(run.Open(Gold(20)));
    // Ninety frames are 1.5 seconds.
    run.Step(90);  // the stand-in's rewarded ad has loaded
    Shop shop{run};
    ASSERT_TRUE(shop.Open());
    ASSERT_TRUE(run.Tap(std::string(kShop) + "/Safe/Panel/Ads Gold"));
    EXPECT_EQ(run.pref().CurrentGold(), 20) << "no gold before the ad has been watched";
    // Stops at the first change of the balance, or after 8 seconds. The ad pays 15, which takes 20
    // to 35.
    run.StepUntil([&] { return run.pref().CurrentGold() != 20; }, 8);
    EXPECT_EQ(run.pref().CurrentGold(), 35);
    EXPECT_EQ(shop.Gold(), "x35");
    EXPECT_EQ(run.Get<Label>(kMenuGold)->text, "x35");
    // Two more seconds, in which a second payment would show.
    run.Step(120);
    EXPECT_EQ(run.pref().CurrentGold(), 35);
}

TEST(SkinShop, TheLevelAndTheMenuOpenTheSameTiles) {
    MenuRun run("shop_level");
    ASSERT_TRUE(run.Open(Gold(300)));
    Shop shop{run};
    ASSERT_TRUE(shop.Open());
    // Kept as a pointer to compare identity later: the tiles must survive the scene loads and not
    // be built anew.
    Object* tile2 = shop.Tile("2")->gameObject();
    ASSERT_TRUE(run.Tap(std::string(kShop) + "/Safe/Panel/Back"));
    EXPECT_FALSE(run.At(kShop)->activeSelf());

    // The scene change takes further frames. The wait covers the loading popup as well as the
    // scene name, because a popup still on screen could take the next tap.
    run.pref().OpenGame();
    run.StepUntil(
        [&] { return run.world->sceneName() == "GamePlay" && !run.pref().loadingPop->activeSelf(); }, 3);
    ASSERT_TRUE(UIController::uicon);
    ASSERT_TRUE(run.Tap("Canvas/Safe/Top/Shop"));
    run.Step();
    ASSERT_TRUE(run.At(kShop)->activeSelf());
    EXPECT_EQ(shop.Tile("2")->gameObject(), tile2);
    EXPECT_EQ(run.At(kTiles)->children().size(), 14u);
    ASSERT_TRUE(run.Tap(shop.Tile("2")->btnSkinPrice->gameObject()));
    EXPECT_EQ(run.pref().CurrentGold(), 200);
    EXPECT_EQ(run.Get<Label>("Canvas/Safe/Top/Gold/Text")->text, "x200");
    ASSERT_TRUE(GameController::gcon);
    // The dog already in this level keeps skin 1; a purchase made here reaches only the next
    // level's dog.
    EXPECT_EQ(GameController::gcon->DogSkin, 1);

    // The next level's dog wears the skin just bought.
    run.pref().OpenGame();
    run.StepUntil(
        [&] { return run.world->sceneName() == "GamePlay" && !run.pref().loadingPop->activeSelf(); }, 3);
    ASSERT_TRUE(GameController::gcon);
    EXPECT_EQ(GameController::gcon->DogSkin, 2);
    ASSERT_TRUE(run.Tap("Canvas/Safe/Top/Shop"));
    ASSERT_TRUE(run.At(kShop)->activeSelf());

    // Home with the shop still open: the scene load closes it.
    run.pref().StartSequence(run.pref().LoadSlider(0, false, false, false, false));
    run.StepUntil(
        [&] { return run.world->sceneName() == "LoadingScene" && !run.pref().loadingPop->activeSelf(); }, 3);
    ASSERT_TRUE(MainMenu::main);
    EXPECT_FALSE(run.At(kShop)->activeSelf());
    ASSERT_TRUE(shop.Open());
    // Still the object from the first open, after two level loads and the return to the menu.
    EXPECT_EQ(shop.Tile("2")->gameObject(), tile2);
    ExpectLook(*shop.Tile("2"), kInUse);
    EXPECT_EQ(run.Get<Label>(kMenuGold)->text, "x200");
}

// A null object or one without a RectTransform gives a default rectangle instead of a crash. The
// width check on the tiles below guards against taking that for a real one.
RectF RectOf(Object* o) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->WorldRect() : RectF{};
}

bool Inside(const RectF& inner, const RectF& outer) {
    const float eps = 0.5f;
    return inner.x >= outer.x - eps && inner.y >= outer.y - eps &&
           inner.x + inner.w <= outer.x + outer.w + eps && inner.y + inner.h <= outer.y + outer.h + eps;
}

TEST(SkinShop, ThePopupFitsEveryScreenShape) {
    struct Shape {
        const char* name;
        int w, h;
        nlohmann::json safeArea;  // null: the whole screen
    } shapes[] = {
        {"9x16", 540, 960, nullptr},
        {"9x20", 540, 1200, nullptr},
        {"3x4", 768, 1024, nullptr},
        {"tall_notch", 443, 960, nlohmann::json::array({0, 40, 443, 860})},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        // MenuRun offers no way to set the window size, so each shape builds its own world here.
        // The shape's name and the process id keep the save folders apart.
        auto save = std::filesystem::temp_directory_path() /
                    (std::string("pv_shop_shape_") + s.name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(save);
        PlatformConfig config;
        config.headless = true;
        config.dataDir = PV_DATA_DIR;
        config.saveDir = save;
        config.windowWidth = s.w;
        config.windowHeight = s.h;
        // The device setting is written only for a shape that has a safe area; the others keep the
        // default settings.
        if (!s.safeArea.is_null()) config.settings = {{"device", {{"safeArea", s.safeArea}}}};
        std::string error;
        auto world = CreateGameWorld(config, error);
        ASSERT_TRUE(world) << error;
        ASSERT_TRUE(world->LoadSceneNow("Start"));
        // Waits at most 180 frames, three seconds, until the menu exists and the loading popup is
        // gone.
        for (int i = 0; i < 180 && !(MainMenu::main && !PrefManager::pref->loadingPop->activeSelf()); ++i)
            world->Step(1.0 / 60);
        ASSERT_TRUE(MainMenu::main);
        PrefManager::pref->OpenShop();
        // The first frame builds the tiles, so a second one passes before anything is measured.
        world->Step(1.0 / 60);
        world->Step(1.0 / 60);

        RectF safe{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        // The array is read as x, y, width and height, so 0, 40, 443, 860 covers y from 40 to 900
        // on a screen 960 high.
        if (!s.safeArea.is_null())
            safe = {s.safeArea[0].get<float>(), s.safeArea[1].get<float>(), s.safeArea[2].get<float>(),
                    s.safeArea[3].get<float>()};
        const std::string panel = std::string(kShop) + "/Safe/Panel";
        // The empty part stands for the panel itself.
        for (const char* part : {"", "/Header/Title", "/Gold", "/Ads Gold", "/Scroll", "/Back"})
            EXPECT_TRUE(Inside(RectOf(FindByPath(*world, panel + part)), safe))
                << part << " leaves the safe area";
        // The first row's three tiles are whole inside the list: nothing is cut at the sides.
        RectF list = RectOf(FindByPath(*world, panel + "/Scroll"));
        for (const char* id : {"1", "2", "3"}) {
            RectF tile = RectOf(FindByPath(*world, std::string(kTiles) + "/Skin " + id));
            EXPECT_GT(tile.w, 0) << id;
            EXPECT_TRUE(Inside(tile, list)) << "tile " << id << " is cut by the list's edge";
        }
        // The world goes before the folder it saves to, the same order as in MenuRun's destructor.
        world.reset();
        std::filesystem::remove_all(save);
    }
}

TEST(SkinShop, TheListScrollsByDrag) {
    MenuRun run("shop_drag");
    ASSERT_TRUE(run.Open());
    Shop shop{run};
    ASSERT_TRUE(shop.Open());
    RectF list = RectOf(run.At(std::string(kShop) + "/Safe/Panel/Scroll"));
    Object* last = shop.Tile("14")->gameObject();
    // Without this condition the final check could pass with no scrolling at all.
    ASSERT_FALSE(Inside(RectOf(last), list)) << "the last tile should start below the fold";
    // Sends one pointer event and then steps a frame, so each move is handled in a frame of its
    // own. The point is marked as not being a world position.
    auto pointer = [&](ScriptStep::Kind kind, float y) {
        ScriptStep step;
        step.kind = kind;
        step.world = false;
        step.point = {540, y};
        std::string error;
        EXPECT_TRUE(ApplyScriptStep(*run.world, step, error)) << error;
        run.Step();
    };
    pointer(ScriptStep::Kind::PointerDown, 300);
    // Twenty-four moves of 50 take the pointer from 300 to 1500. Growing y is the direction that
    // brings later rows into view.
    for (float y = 350; y <= 1500; y += 50)
        pointer(ScriptStep::Kind::PointerMove, y);
    pointer(ScriptStep::Kind::PointerUp, 1500);
    run.Step(90);  // the list comes to rest inside its bounds
    EXPECT_TRUE(Inside(RectOf(last), list)) << "the drag should bring the last row into view";
    EXPECT_EQ(run.pref().CurrentGold(), 0);
    EXPECT_EQ(run.pref().toasts.size(), 0u) << "a drag over a price button is no purchase";
}

}  // namespace
}  // namespace pv::test
