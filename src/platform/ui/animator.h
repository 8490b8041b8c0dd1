// Animator: named states of short keyframe tracks on scale, rotation, anchored position and alpha.
//
// In data:
//   {"type": "Animator", "defaultState": "Idle", "states": [
//     {"name": "Pulse", "loop": true, "tracks": [
//       {"property": "scale", "keys": [[0, 1], [0.3, 1.15], [0.6, 1]]},
//       {"property": "rotation", "path": "Ribbon", "smooth": true, "keys": [[0, -10], [1, 10]]},
//       {"property": "position", "keys": [[0, [0, 0]], [0.5, [0, 40]]]},
//       {"property": "alpha", "keys": [[0, 0], [0.2, 1]]}]}]}
// Keys are [time in seconds, value]; scale takes a number (uniform) or [x, y]; position is the anchored
// position of a UI element (the local position otherwise); alpha drives a CanvasGroup on the target
// (added when missing). `path` names a descendant of the animator's object. A state ends at its last key;
// a looping state starts over, a state played once holds its last values.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"

namespace pv {

enum class AnimProperty { Scale, Rotation, Position, Alpha };

struct AnimKey {
    float time = 0;
    Vec2 value;  // scalars use x
};

struct AnimTrack {
    AnimProperty property = AnimProperty::Scale;
    std::string path;
    bool smooth = false;  // ease in and out between keys instead of straight lines
    std::vector<AnimKey> keys;

    Vec2 Evaluate(float t) const;
};

struct AnimState {
    std::string name;
    bool loop = false;
    float speed = 1;
    std::vector<AnimTrack> tracks;

    float length() const;
};

void to_json(nlohmann::json& j, const AnimState& s);
void from_json(const nlohmann::json& j, AnimState& s);

class Animator : public Component {
public:
    std::vector<AnimState> states;
    std::string defaultState;
    bool unscaledTime = false;

    void Fields(FieldVisitor& f) override {
        f("states", states);
        f("defaultState", defaultState);
        f("unscaledTime", unscaledTime);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Plays a state from its start; playing the state that is already playing goes on unless
    // `normalizedTime` (0..1) is given. Called while disabled or hidden, the state starts when the
    // animator is next enabled. Unknown names are logged and change nothing.
    void Play(const std::string& stateName, float normalizedTime = std::numeric_limits<float>::quiet_NaN());

    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    bool HasState(const std::string& name) const { return Find(name) != nullptr; }
    // A state played once that has reached its end.
    bool finished() const;

    // Advances by the frame time (the UI module calls it once per frame) and writes the values.
    void Tick(float scaledDt, float unscaledDt);
    void Evaluate();

private:
    const AnimState* Find(const std::string& name) const;
    void Begin(const AnimState& s, float normalizedTime);
    std::string current_;
    std::string pending_;
    float pendingTime_ = 0;
    float time_ = 0;
};

}  // namespace pv
