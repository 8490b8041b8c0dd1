// The renderer: window and events, the scene pass through the main camera, overlays, offscreen frames.
#include "platform/render/render_module.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/device/device_module.h"
#include "platform/input/input_module.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_mask.h"

namespace pv {

namespace {

// Turns the world into pixels and the window's events into input. PumpEvents drains SDL's queue,
// keeping screen size and pause state current; OnRender and RenderOffscreen each take a view from
// the main camera, wrap it in a Painter and hand it to DrawFrame, which layers background, scene,
// overlays and toast. The window and the offscreen surface each have their own renderer and
// context but share one sprite library and font registry. Drawing to a window needs a successful
// Init first, while offscreen frames create what they need on demand.
std::filesystem::path DataDirOf(const PlatformConfig& config) {
    return config.dataDir.empty() ? FindDataDir() : config.dataDir;
}

nlohmann::json FontsSettings(const PlatformConfig& config) {
    if (config.settings.is_object() && config.settings.contains("fonts")) return config.settings["fonts"];
    return nlohmann::json::object();
}

// Floats are compared exactly, so the slightest camera move counts as a different view and makes
// MaskRects gather again.
bool SameView(const View& a, const View& b) {
    return a.targetWidth == b.targetWidth && a.targetHeight == b.targetHeight && a.frame.x == b.frame.x &&
           a.frame.y == b.frame.y && a.frame.w == b.frame.w && a.frame.h == b.frame.h &&
           a.cameraPosition == b.cameraPosition && a.orthographicSize == b.orthographicSize;
}

}  // namespace

// Touches no SDL video: the window waits for Init. A configured width or height below 1 becomes 1,
// so later divisions and views have a real size to work with.
RenderModule::RenderModule(World& world, const PlatformConfig& config)
    : world_(world),
      headless_(config.headless),
      sprites_(DataDirOf(config) / "art"),
      fonts_(
          std::make_unique<FontRegistry>(FontSettings::FromJson(FontsSettings(config), DataDirOf(config)))),
      screenW_(static_cast<float>(std::max(1, config.windowWidth))),
      screenH_(static_cast<float>(std::max(1, config.windowHeight))) {}

// The order matters. Contexts cache textures belonging to their renderer, so they go while it
// still exists; the offscreen renderer goes before the surface it draws into, and the window's
// renderer before the window. SDL's subsystems are shut down last, and only if Init started them.
RenderModule::~RenderModule() {
    windowCtx_.reset();
    offscreenCtx_.reset();
    if (offscreenRenderer_) SDL_DestroyRenderer(offscreenRenderer_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
    if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool RenderModule::Init(std::string& error) {
    // A headless run succeeds here without a window, which leaves windowCtx_ null and makes
    // OnRender stop before drawing.
    if (headless_ || window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = Format("SDL video: {}", SDL_GetError());
        return false;
    }
    // Set as soon as the subsystems run, so the destructor shuts them down even when a later step
    // of Init fails.
    sdlVideo_ = true;
    // SDL reads this hint as each texture is created, so it has to be set before the first one;
    // "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Fingers arrive as touch events; the mouse copies SDL makes of them would press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ = SDL_CreateWindow("Pelvoran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(screenW_), static_cast<int>(screenH_),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = Format("SDL window: {}", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer the window still opens on SDL's software one, which OnRender
    // then serves by compositing into the window surface.
    if (!windowRenderer_) windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!windowRenderer_) {
        error = Format("SDL renderer: {}", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(windowRenderer_, SDL_BLENDMODE_BLEND);
    windowCtx_ = std::make_unique<RenderContext>(windowRenderer_, sprites_, *fonts_);
    // On a high-DPI display the drawable can have more pixels than the window size asked for, so
    // the real size replaces the configured one.
    UpdateScreenSize();
    return true;
}

void RenderModule::SetScreenSize(float width, float height) {
    // With a window open, the renderer's output size is the only source of the screen size, so
    // requests are ignored.
    if (window_) return;
    screenW_ = std::max(1.0f, width);
    screenH_ = std::max(1.0f, height);
}

void RenderModule::UpdateScreenSize() {
    if (!windowRenderer_) return;
    int w = 0, h = 0;
    // A failed query or a zero size keeps the last good values, so the screen size never drops to
    // zero.
    if (SDL_GetRendererOutputSize(windowRenderer_, &w, &h) == 0 && w > 0 && h > 0) {
        screenW_ = static_cast<float>(w);
        screenH_ = static_cast<float>(h);
    }
}

View RenderModule::ScreenView() const {
    if (Camera* cam = Camera::Main(world_, this)) return cam->ViewFor(screenW_, screenH_);
    return View::Make(screenW_, screenH_, {0, 0}, 10);
}

void RenderModule::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateScreenSize();
}

void RenderModule::PumpEvents() {
    if (!window_) return;
    auto* input = world_.GetModule<InputModule>();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    UpdateScreenSize();
    // Window coordinates (points) to drawable pixels, origin bottom left.
    auto toScreen = [&](float x, float y) {
        // Example: a 400 x 800 window with an 800 x 1600 drawable scales by 2, so a click at (100,
        // 200) becomes (200, 1600 - 400) = (200, 1200), measured from the bottom.
        float sx = screenW_ / static_cast<float>(std::max(1, winW));
        float sy = screenH_ / static_cast<float>(std::max(1, winH));
        return Vec2{x * sx, screenH_ - y * sy};
    };
    // Minimising can also take the focus away, so several events may report one change; only a
    // real change gets through. Held input is released before the world hears of the pause, so no
    // press stays down while the matching release goes elsewhere.
    auto setPaused = [&](bool p) {
        if (p == paused_) return;
        paused_ = p;
        if (p && input) input->ReleaseAll();
        world_.SendApplicationPause(p);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Only recorded here: the loop that runs the game has to ask QuitRequested and
                // stop by itself.
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    setPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                         e.window.event == SDL_WINDOWEVENT_RESTORED)
                    setPaused(false);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    UpdateScreenSize();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events that SDL derived from touch are dropped here too, as the finger
                // cases already deliver them.
                if (!input || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input->InjectPointerDown(
                        toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                else
                    input->InjectPointerUp(
                        toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (input && e.motion.which != SDL_TOUCH_MOUSEID)
                    input->InjectPointerMove(
                        toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!input) break;
                // Touch coordinates are fractions of the window: into pixels before anything else.
                Vec2 p{e.tfinger.x * screenW_, (1.0f - e.tfinger.y) * screenH_};
                // One finger drives the pointer. If A lands, then B, B is ignored; when A lifts,
                // the pointer goes up and B stays ignored until it lifts and lands again. The
                // remembered id keeps B's movement from dragging A's press.
                if (e.type == SDL_FINGERDOWN && !primaryFinger_) {
                    primaryFinger_ = true;
                    primaryFingerId_ = e.tfinger.fingerId;
                    input->InjectPointerDown(p);
                } else if (primaryFinger_ && e.tfinger.fingerId == primaryFingerId_) {
                    if (e.type == SDL_FINGERUP) {
                        primaryFinger_ = false;
                        input->InjectPointerUp(p);
                    } else {
                        input->InjectPointerMove(p);
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key repeats its down event; dropping repeats gives one down per press and
                // keeps a held F11 from flipping fullscreen back and forth.
                if (e.key.repeat) break;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                if (input) input->InjectKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
}

int RenderModule::AddOverlay(std::function<void(Painter&)> draw, int order) {
    // Ids only count up and are independent of position, so an id stays valid for RemoveOverlay
    // however the list is sorted or shortened.
    int id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(draw)});
    // The stable sort keeps overlays of equal order in the sequence they were added, so a later
    // one draws on top.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderModule::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

int RenderModule::SortingLayerIndex(const std::string& name) {
    for (size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == name) return static_cast<int>(i);
    // An unknown name is appended, so it sorts above the layers known so far. OnSceneLoaded may
    // reorder the list, so an index should not be kept across scene loads.
    sortingLayers_.push_back(name);
    return static_cast<int>(sortingLayers_.size() - 1);
}

void RenderModule::OnSceneLoaded(const nlohmann::json& settings) {
    auto it = settings.find("sortingLayers");
    // Settings without a layer list leave the current order as it was.
    if (it == settings.end() || !it->is_array()) return;
    std::vector<std::string> layers;
    for (auto& n : *it)
        if (n.is_string()) layers.push_back(n.get<std::string>());
    // A list that omits "Default" gets it at the bottom. Example: with Default, A, B known and B,
    // C listed, the result is Default, B, C, A.
    if (std::find(layers.begin(), layers.end(), "Default") == layers.end())
        layers.insert(layers.begin(), "Default");
    // Names met before keep a place after the listed ones.
    for (auto& old : sortingLayers_)
        if (std::find(layers.begin(), layers.end(), old) == layers.end()) layers.push_back(old);
    sortingLayers_ = std::move(layers);
}

const std::vector<RectF>& RenderModule::MaskRects(const View& view) {
    // One gathering serves all calls in a frame with the same view, so a mask moved after the
    // first call shows its new place next frame. The returned reference is to a member that a call
    // with another view overwrites.
    if (maskFrame_ == world_.time().frameCount && SameView(view, maskView_)) return maskRects_;
    maskFrame_ = world_.time().frameCount;
    maskView_ = view;
    maskRects_.clear();
    masks_.clear();
    for (SpriteMask* m : world_.FindObjectsOfType<SpriteMask>())
        if (m->isActiveAndEnabled()) {
            maskRects_.push_back(view.WorldToTarget(m->bounds()));
            masks_.emplace_back(m);
        }
    return maskRects_;
}

void RenderModule::DrawMaskCoverage(Painter& painter) {
    // Called for its side effect: it fills masks_ for this view. The list may date from earlier in
    // the frame, so each entry is tested again before use.
    MaskRects(painter.view());
    for (const Ref<SpriteMask>& m : masks_)
        if (m) m->DrawCoverage(painter);
}

void RenderModule::DrawScene(Painter& painter) {
    struct Item {
        int layer, order;
        float z;
        size_t seq;
        Renderer* r;
    };
    std::vector<Item> items;
    size_t seq = 0;
    const View& view = painter.view();
    for (Renderer* r : world_.FindObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        Bounds2D b = r->bounds();
        // Bounds whose min equals max give no area to test against the frame, so such a renderer
        // is drawn rather than culled.
        if (b.min != b.max) {
            RectF t = view.WorldToTarget(b);
            if (RectF::Intersect(t, view.frame).Empty()) continue;
        }
        items.push_back(
            {SortingLayerIndex(r->sortingLayerName), r->sortingOrder, r->transform().position().z, seq++, r});
    }
    // Within a layer and order, larger z is drawn first, so z 5 lies beneath z 2. std::sort is not
    // stable; seq settles full ties by the order found, so equal items do not swap.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    for (auto& it : items)
        it.r->Draw(painter);
}

void RenderModule::DrawToast(Painter& painter) {
    auto* device = world_.GetModule<DeviceModule>();
    if (!device) return;
    const std::string& text = device->CurrentToast();
    if (text.empty()) return;
    const View& v = painter.view();
    // Sizes are in reference units times this scale. At 0.5 the text is 20 high with padding 20
    // and 12, so a 300 x 40 layout gets a 340 x 64 box.
    float s = v.referenceScale();
    TextStyle style;
    style.size = 40 * s;
    style.align = TextAlign::MiddleCenter;
    style.wrapWidth = 860 * s;
    style.richText = false;
    auto layout = painter.LayoutText(text, style);
    float padX = 40 * s, padY = 24 * s;
    float w = layout->size.x + 2 * padX, h = layout->size.y + 2 * padY;
    Vec2 c = v.ReferenceToTarget({kReferenceWidth * 0.5f, 300});
    RectF box{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    painter.FillRect(box, {0.1f, 0.1f, 0.12f, 0.85f});
    painter.DrawText(*layout, {box.x + padX, box.y + padY, layout->size.x, layout->size.y});
}

void RenderModule::DrawFrame(Painter& painter) {
    frameStart_ = std::chrono::steady_clock::now();
    SDL_Renderer* r = painter.sdl();
    SDL_RenderSetClipRect(r, nullptr);
    const View& v = painter.view();
    Camera* cam = Camera::Main(world_);
    Color bg = cam ? cam->backgroundColor : Color{0.55f, 0.80f, 0.95f, 1};
    bg.a = 1;
    painter.Clear(bg);
    // The background has already filled the whole target; from here on drawing is held to the
    // view's frame, so any part of the target outside it shows only that colour.
    painter.PushClip(v.frame);
    DrawScene(painter);
    // Overlays may add or remove overlays while drawing: iterate over a copy.
    auto overlays = overlays_;
    // Because of the copy, an overlay removed by an earlier one still draws this frame, and one
    // added now first draws in the next.
    for (auto& o : overlays)
        o.draw(painter);
    DrawToast(painter);
    painter.PopClip();
}

void RenderModule::OnRender() {
    // Done before the window check, so the device module learns the frame size in headless runs as
    // well.
    if (auto* device = world_.GetModule<DeviceModule>()) {
        View v = ScreenView();
        device->SetScreenSize(v.frame.w, v.frame.h);
    }
    if (!windowCtx_) return;
    // A software window renderer draws into the window's surface, fetched anew as a resize replaces it.
    if (windowCtx_->software()) windowCtx_->SetCompositeTarget(SDL_GetWindowSurface(window_));
    Painter painter(*windowCtx_, ScreenView());
    DrawFrame(painter);
    SDL_RenderPresent(windowRenderer_);
}

SDL_Surface* RenderModule::RenderOffscreen(int width, int height) {
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    // A new size needs a new surface, renderer and context, torn down in that order of dependence;
    // the same size reuses them along with the cached rasters.
    if (offscreen_ && (offscreen_->w != width || offscreen_->h != height)) {
        offscreenCtx_.reset();
        SDL_DestroyRenderer(offscreenRenderer_);
        SDL_FreeSurface(offscreen_);
        offscreenRenderer_ = nullptr;
        offscreen_ = nullptr;
    }
    if (!offscreen_) {
        offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!offscreen_) return nullptr;
        offscreenRenderer_ = SDL_CreateSoftwareRenderer(offscreen_);
        if (!offscreenRenderer_) {
            SDL_FreeSurface(offscreen_);
            offscreen_ = nullptr;
            return nullptr;
        }
        SDL_SetRenderDrawBlendMode(offscreenRenderer_, SDL_BLENDMODE_BLEND);
        offscreenCtx_ = std::make_unique<RenderContext>(offscreenRenderer_, sprites_, *fonts_);
        offscreenCtx_->SetCompositeTarget(offscreen_);
    }
    Camera* cam = Camera::Main(world_);
    // The view is made for the requested size, not the screen's, so the picture may be framed
    // differently from the window.
    View view = cam ? cam->ViewFor(static_cast<float>(width), static_cast<float>(height))
                    : View::Make(static_cast<float>(width), static_cast<float>(height), {0, 0}, 10);
    Painter painter(*offscreenCtx_, view);
    DrawFrame(painter);
    // SDL may queue draw calls; flushing makes sure they have reached the surface before anyone
    // reads its pixels.
    SDL_RenderFlush(offscreenRenderer_);
    // The module keeps ownership: the caller must not free the surface, and the next offscreen
    // frame overwrites or replaces it.
    return offscreen_;
}

bool RenderModule::SaveScreenshot(const std::string& path, std::string& error, int width, int height) {
    if (path.empty()) {
        error = "no screenshot path";
        return false;
    }
    SDL_Surface* s = RenderOffscreen(width, height);
    if (!s) {
        error = Format("offscreen frame: {}", SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        error = Format("cannot write {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

bool SaveScreenshot(World& world, const std::string& path, std::string& error) {
    auto* r = world.GetModule<RenderModule>();
    if (!r) {
        error = "no renderer in this world";
        return false;
    }
    // The picture of the screen the game laid itself out for.
    Vec2 size = r->screenSize();
    // The size is rounded to whole pixels, so a width of 1079.6 gives a picture 1080 wide.
    return r->SaveScreenshot(path, error, static_cast<int>(std::lround(size.x)),
                             static_cast<int>(std::lround(size.y)));
}

bool QuitRequested(World& world) {
    auto* r = world.GetModule<RenderModule>();
    // A world without a render module never asks to quit.
    return r && r->QuitRequested();
}

}  // namespace pv
