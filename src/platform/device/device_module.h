// Phone services: links, clipboard, toast, reachability, date, screen size and safe area, platform name.
//
// Headless runs never touch the desktop: opening a link and writing the clipboard become event lines
// (`open_url` {url}, `clipboard` {text}); a toast is an event line (`toast` {text}) in every run and is
// also shown as overlay text for about two seconds when something renders.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/world.h"

namespace pv {

struct DeviceDate {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
};

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom left
};

class DeviceModule : public WorldModule {
public:
    // `settings` is the "device" object of the run's settings: "online" (bool, default true),
    // "safeArea" ([x, y, w, h] pixels, default the whole screen), "platform" (overrides the name),
    // "date" ("YYYY-MM-DD", overrides today: keeps headless runs reproducible).
    DeviceModule(World& world, bool headless, const nlohmann::json& settings = nlohmann::json::object());

    void OpenURL(const std::string& url);
    void SetClipboardText(const std::string& text);
    std::string clipboardText() const { return clipboard_; }  // the last text this run wrote
    void ShowToast(const std::string& text, double seconds = 2.0);
    // The toast to draw now (empty when none), by the frame clock.
    const std::string& CurrentToast() const;

    bool online() const { return online_; }
    void SetOnline(bool online) { online_ = online; }

    DeviceDate Today() const;

    // The screen is the game's 9:16 frame inside the window (the renderer keeps it current); headless
    // runs use the configured window size.
    void SetScreenSize(float width, float height) { screenW_ = width, screenH_ = height; }
    float screenWidth() const { return screenW_; }
    float screenHeight() const { return screenH_; }
    ScreenRect safeArea() const;

    // "Linux", "Android", "iOS", "Windows", "Mac OS X"... as SDL names it, unless overridden.
    const std::string& platformName() const { return platform_; }
    bool IsAndroid() const { return platform_ == "Android"; }

private:
    World& world_;
    bool headless_;
    bool online_ = true;
    bool hasSafeArea_ = false;
    ScreenRect safeArea_;
    std::string platform_;
    std::string fixedDate_;
    std::string clipboard_;
    std::string toast_;
    double toastUntil_ = -1;
    float screenW_ = 540, screenH_ = 960;
};

}  // namespace pv
