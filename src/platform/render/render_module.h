// The renderer of a world: the window (or none, headless), the scene pass through the main camera,
// overlay drawers on top (the UI), and offscreen frames for screenshots and benchmarks.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/platform_config.h"
#include "platform/core/world.h"
#include "platform/render/painter.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"
#include "platform/render/view.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace pv {

class SpriteMask;

class Camera;
class Renderer;
class InputModule;

class RenderModule : public WorldModule {
public:
    // Headless (config.headless) opens no window; frames are drawn only offscreen, on request.
    RenderModule(World& world, const PlatformConfig& config);
    ~RenderModule() override;

    // Windowed: opens the window and its renderer; false with `error` when SDL cannot.
    bool Init(std::string& error);

    bool headless() const { return headless_; }
    SpriteLibrary& sprites() { return sprites_; }
    FontRegistry& fonts() { return *fonts_; }

    // --- the screen: the window's drawable pixels, or the configured size when headless.
    Vec2 screenSize() const { return {screenW_, screenH_}; }
    // The current screen's mapping through the main camera (the input's and the cameras' conversions).
    View ScreenView() const;
    // Tests and tools may pretend a window size (headless only).
    void SetScreenSize(float width, float height);

    // --- overlays drawn after the scene pass, lowest order first (the UI canvas, the toast).
    int AddOverlay(std::function<void(Painter&)> draw, int order = 0);
    void RemoveOverlay(int id);

    // --- sorting layers: index of a name in the scene's "sortingLayers" (unknown names go last, in the
    // order first seen).
    int SortingLayerIndex(const std::string& name);

    // The target rectangles of every active SpriteMask in this view (gathered once per drawn frame).
    const std::vector<RectF>& MaskRects(const View& view);
    // Adds every active mask's shape to the painter's mask layer.
    void DrawMaskCoverage(Painter& painter);

    // --- the window
    bool QuitRequested() const { return quit_; }
    SDL_Window* window() const { return window_; }  // null when headless
    void RequestQuit() { quit_ = true; }
    void ToggleFullscreen();

    // Draws the whole frame (clear, scene, overlays) with this painter.
    void DrawFrame(Painter& painter);
    // When the frame being drawn (or the last one) began, for overlays that spend spare time of a frame.
    std::chrono::steady_clock::time_point frameStart() const { return frameStart_; }
    // Draws the current frame into an offscreen width × height software surface (kept for reuse).
    SDL_Surface* RenderOffscreen(int width = 540, int height = 960);
    bool SaveScreenshot(const std::string& path, std::string& error, int width = 540, int height = 960);
    RenderContext* windowContext() { return windowCtx_.get(); }
    RenderContext* offscreenContext() { return offscreenCtx_.get(); }  // null before the first offscreen frame

    // Polls the window's events into the input module (installed as its event pump).
    void PumpEvents();

    void OnRender() override;
    void OnSceneLoaded(const nlohmann::json& settings) override;

    // Cameras that are active and enabled, in the order they came to life (kept by Camera itself).
    std::vector<Camera*>& runningCameras() { return runningCameras_; }
    const std::vector<Camera*>& runningCameras() const { return runningCameras_; }

private:
    std::vector<Camera*> runningCameras_;
    void UpdateScreenSize();
    void DrawScene(Painter& painter);
    void DrawToast(Painter& painter);

    World& world_;
    bool headless_;
    SpriteLibrary sprites_;
    std::unique_ptr<FontRegistry> fonts_;
    float screenW_, screenH_;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool paused_ = false;
    bool sdlVideo_ = false;
    bool primaryFinger_ = false;
    int64_t primaryFingerId_ = 0;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* windowRenderer_ = nullptr;
    std::unique_ptr<RenderContext> windowCtx_;
    SDL_Surface* offscreen_ = nullptr;
    SDL_Renderer* offscreenRenderer_ = nullptr;
    std::unique_ptr<RenderContext> offscreenCtx_;

    struct Overlay {
        int id, order;
        std::function<void(Painter&)> draw;
    };
    std::vector<Overlay> overlays_;
    std::chrono::steady_clock::time_point frameStart_;
    int nextOverlay_ = 1;
    std::vector<std::string> sortingLayers_{"Default"};
    std::vector<Renderer*> drawList_;
    std::vector<RectF> maskRects_;
    std::vector<Ref<SpriteMask>> masks_;  // the masks of maskRects_
    uint64_t maskFrame_ = ~0ull;
    View maskView_;
};

// Renders the current frame offscreen at 540 × 960 and writes a PNG; false with `error` when the world
// has no renderer or the file cannot be written.
bool SaveScreenshot(World& world, const std::string& path, std::string& error);
// The window was closed (always false headless or without a renderer).
bool QuitRequested(World& world);

}  // namespace pv
