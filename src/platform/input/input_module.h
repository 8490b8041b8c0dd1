// The primary pointer (mouse button 0 or the first finger) and the keyboard, fed by the window or by scripts.
//
// Positions are screen pixels of the window's drawable area with the origin at the bottom left (y up).
// Events are queued and applied at the start of the next frame, so "went down this frame" holds for exactly
// one frame; a press and a release queued for the same frame are spread over two frames, so a quick tap is
// never lost and game code always sees down, then (held), then up.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/core/world.h"

namespace pv {

class InputModule : public WorldModule {
public:
    // --- the primary pointer; only button 0 exists (any other button reads as not pressed)
    bool GetMouseButtonDown(int button) const { return button == 0 && !captured_ && downThisFrame_; }
    bool GetMouseButton(int button) const { return button == 0 && !captured_ && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && !captured_ && upThisFrame_; }
    Vec2 mousePosition() const { return position_; }  // screen pixels, origin bottom left

    // --- keys by name, case and spaces ignored: "Left Shift" == "leftshift", "Space", "A", "F11".
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

    // --- injection: scripts, tests and the window's event pump all come through here.
    void InjectPointerDown(Vec2 screenPx);
    void InjectPointerMove(Vec2 screenPx);
    void InjectPointerUp(Vec2 screenPx);
    void InjectKey(std::string_view name, bool down);
    // Forget everything pressed (focus loss): the pointer and keys go up on the next frame.
    void ReleaseAll();

    // Something drawn over the game (a full-screen ad) takes the current press: from now until the frame
    // after it is released, the pointer reads as not pressed, so neither its press nor its release reaches
    // what lies underneath. Call it after reading the press yourself. No effect while nothing is held.
    void CapturePointer();
    bool pointerCaptured() const { return captured_; }

    // Called first in OnFrameBegin (the window polls its events here, so they count for this frame).
    void SetEventPump(std::function<void()> pump) { pump_ = std::move(pump); }

    void OnFrameBegin() override;

    static std::string NormalizeKeyName(std::string_view name);

private:
    enum class Kind { Down, Move, Up, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        Vec2 position;
        std::string key;
    };
    struct KeyState {
        bool held = false, down = false, up = false;
    };

    std::function<void()> pump_;
    std::deque<Event> queue_;
    Vec2 position_;
    bool held_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    bool captured_ = false;
    std::unordered_map<std::string, KeyState> keys_;
};

}  // namespace pv
