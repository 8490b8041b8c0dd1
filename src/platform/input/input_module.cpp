// The pointer and key state machine: queued events become this frame's down/held/up flags.
#include "platform/input/input_module.h"

#include <cctype>

namespace pv {

std::string InputModule::NormalizeKeyName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool InputModule::GetKey(std::string_view name) const {
    auto it = keys_.find(NormalizeKeyName(name));
    return it != keys_.end() && it->second.held;
}

bool InputModule::GetKeyDown(std::string_view name) const {
    auto it = keys_.find(NormalizeKeyName(name));
    return it != keys_.end() && it->second.down;
}

bool InputModule::GetKeyUp(std::string_view name) const {
    auto it = keys_.find(NormalizeKeyName(name));
    return it != keys_.end() && it->second.up;
}

void InputModule::InjectPointerDown(Vec2 p) {
    queue_.push_back({Kind::Down, p, {}});
}
void InputModule::InjectPointerMove(Vec2 p) {
    queue_.push_back({Kind::Move, p, {}});
}
void InputModule::InjectPointerUp(Vec2 p) {
    queue_.push_back({Kind::Up, p, {}});
}

void InputModule::InjectKey(std::string_view name, bool down) {
    queue_.push_back({down ? Kind::KeyDown : Kind::KeyUp, {}, NormalizeKeyName(name)});
}

void InputModule::ReleaseAll() {
    if (held_) InjectPointerUp(position_);
    for (auto& [name, k] : keys_)
        if (k.held) queue_.push_back({Kind::KeyUp, {}, name});
}

void InputModule::CapturePointer() {
    if (held_) captured_ = true;
}

void InputModule::OnFrameBegin() {
    if (pump_) pump_();
    // A captured press ends with the frame that showed its release.
    if (captured_ && !held_) captured_ = false;
    downThisFrame_ = upThisFrame_ = false;
    for (auto& [name, k] : keys_)
        k.down = k.up = false;

    // One transition per button (and per key) a frame, so nothing pressed and released between two
    // frames goes unseen; later events wait for the next frame.
    bool pointerChanged = false;
    while (!queue_.empty()) {
        Event& e = queue_.front();
        if (e.kind == Kind::Down || e.kind == Kind::Up) {
            bool down = e.kind == Kind::Down;
            if (down == held_) {  // a repeated press or a release without a press changes nothing
                position_ = e.position;
                queue_.pop_front();
                continue;
            }
            if (pointerChanged) break;
            pointerChanged = true;
            held_ = down;
            (down ? downThisFrame_ : upThisFrame_) = true;
            position_ = e.position;
        } else if (e.kind == Kind::Move) {
            position_ = e.position;
        } else {
            KeyState& k = keys_[e.key];
            bool down = e.kind == Kind::KeyDown;
            if (down == k.held) {
                queue_.pop_front();
                continue;
            }
            if (k.down || k.up) break;
            k.held = down;
            (down ? k.down : k.up) = true;
        }
        queue_.pop_front();
    }
}

}  // namespace pv
