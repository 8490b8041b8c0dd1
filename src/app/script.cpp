// Script parsing. Strokes are expanded here into one pointer event per frame along the polyline.
#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace pv {

namespace {

// Turns JSON into a flat list of timed input steps and plays that list against a run's event
// lines. ParseScript lets ParseStep append the steps of each entry, stamps them with their phase
// and sorts them. ScriptClock then cuts the sorted list into one range per phase: OnEvent gives
// the next waiting phase its start time, and Due hands out the steps whose time has come. The
// clock refers to the script and Due returns pointers into it, so the script must outlive both and
// its step list must not change meanwhile.
bool ReadPoint(const nlohmann::json& j, Vec2& p) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    p = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Point at arc-length fraction `f` of a polyline.
Vec2 AlongPolyline(const std::vector<Vec2>& pts, const std::vector<float>& cum, float f) {
    float total = cum.back();
    // Covers a stroke of one point or of identical points, where there is no length to divide by.
    if (total <= 0) return pts.front();
    float d = f * total;
    // Finds the segment that holds distance d. With lengths {0, 3, 7} and f = 0.5, d is 3.5, the
    // first larger entry is index 2, and t = 0.5 / 4 = 0.125 along the second segment. At f = 1
    // the search runs off the end, and the cap on the index brings it back to the last segment.
    auto it = std::upper_bound(cum.begin(), cum.end(), d);
    size_t i = std::min<size_t>(std::max<ptrdiff_t>(it - cum.begin(), 1), pts.size() - 1);
    float seg = cum[i] - cum[i - 1];
    float t = seg > 0 ? (d - cum[i - 1]) / seg : 0;
    return Vec2::Lerp(pts[i - 1], pts[i], std::clamp(t, 0.0f, 1.0f));
}

// Appends the steps of one JSON entry, or nothing when it returns false, as the checks of each
// kind come before its push. The first key found in the order pointer, stroke, tap, key decides
// the kind. The phase stays 0 here; ParseScript fills it in.
bool ParseStep(const nlohmann::json& s, std::vector<ScriptStep>& out, std::string& error, double frame) {
    if (!s.is_object()) {
        error = "a step must be an object";
        return false;
    }
    if (s.contains("after") && (!s["after"].is_string() || s["after"].get<std::string>().empty())) {
        error = "\"after\" must be an event condition";
        return false;
    }
    if (!s.contains("at") || !s["at"].is_number() || s["at"].get<double>() < 0) {
        error = "\"at\" must be a time in seconds, 0 or more";
        return false;
    }
    double at = s["at"].get<double>();
    if (s.contains("pointer")) {
        ScriptStep st;
        st.at = at;
        std::string action = s["pointer"].is_string() ? s["pointer"].get<std::string>() : "";
        if (action == "down")
            st.kind = ScriptStep::Kind::PointerDown;
        else if (action == "move")
            st.kind = ScriptStep::Kind::PointerMove;
        else if (action == "up")
            st.kind = ScriptStep::Kind::PointerUp;
        else {
            error = "\"pointer\" must be down, move or up";
            return false;
        }
        // When both points are given, the world point wins and the screen point is not read.
        if (s.contains("world")) {
            st.world = true;
            if (!ReadPoint(s["world"], st.point)) {
                error = "\"world\" must be [x, y]";
                return false;
            }
        } else if (s.contains("screen")) {
            st.world = false;
            if (!ReadPoint(s["screen"], st.point)) {
                error = "\"screen\" must be [x, y]";
                return false;
            }
        } else {
            error = "a pointer step needs \"world\" or \"screen\"";
            return false;
        }
        out.push_back(st);
        return true;
    }
    if (s.contains("stroke")) {
        const auto& pts = s["stroke"];
        if (!pts.is_array() || pts.empty()) {
            error = "\"stroke\" must be a non-empty array of [x, y]";
            return false;
        }
        std::vector<Vec2> p(pts.size());
        for (size_t i = 0; i < pts.size(); ++i)
            if (!ReadPoint(pts[i], p[i])) {
                error = "stroke point " + std::to_string(i) + " must be [x, y]";
                return false;
            }
        double duration = s.value("duration", 0.5);
        if (!(duration >= 0)) {
            error = "\"duration\" must be 0 or more";
            return false;
        }
        std::vector<float> cum(p.size(), 0.0f);
        for (size_t i = 1; i < p.size(); ++i)
            cum[i] = cum[i - 1] + Vec2::Distance(p[i - 1], p[i]);
        out.push_back({at, ScriptStep::Kind::PointerDown, true, p.front(), {}, false});
        // At least one move, so a stroke of zero duration still reaches its end point. A duration
        // of 0.5 at 1/60 s gives 30 moves: the down comes at `at`, the moves from at + 1/60 to at
        // + 0.5, and the up at at + 31/60.
        int frames = std::max(1, static_cast<int>(std::lround(duration / frame)));
        for (int k = 1; k <= frames; ++k) {
            // The last k gives exactly 1, so the final move lies on the last point and the release
            // follows there.
            float f = static_cast<float>(k) / frames;
            out.push_back(
                {at + k * frame, ScriptStep::Kind::PointerMove, true, AlongPolyline(p, cum, f), {}, false});
        }
        out.push_back({at + (frames + 1) * frame, ScriptStep::Kind::PointerUp, true, p.back(), {}, false});
        return true;
    }
    if (s.contains("tap")) {
        if (!s["tap"].is_string() || s["tap"].get<std::string>().empty()) {
            error = "\"tap\" must name an object path";
            return false;
        }
        ScriptStep st;
        st.at = at;
        st.kind = ScriptStep::Kind::Tap;
        st.target = s["tap"].get<std::string>();
        out.push_back(st);
        return true;
    }
    if (s.contains("key")) {
        if (!s["key"].is_string() || !s.contains("down") || !s["down"].is_boolean()) {
            error = "a key step needs \"key\" (a name) and \"down\" (true or false)";
            return false;
        }
        ScriptStep st;
        st.at = at;
        st.kind = ScriptStep::Kind::Key;
        st.target = s["key"].get<std::string>();
        st.down = s["down"].get<bool>();
        out.push_back(st);
        return true;
    }
    error = "a step needs one of \"pointer\", \"stroke\", \"tap\" or \"key\"";
    return false;
}

}  // namespace

bool ParseScript(const nlohmann::json& doc, Script& out, std::string& error, double frameSeconds) {
    const nlohmann::json* steps = &doc;
    // Cleared first and filled while parsing, so after a failure it may hold part of a script and
    // must not be played.
    out = Script{};
    if (doc.is_object()) {
        if (doc.contains("after")) {
            if (!doc["after"].is_string()) {
                error = "\"after\" must be an event condition";
                return false;
            }
            out.after = doc["after"].get<std::string>();
        }
        if (!doc.contains("steps")) {
            error = "a script object needs \"steps\"";
            return false;
        }
        steps = &doc["steps"];
    }
    if (!steps->is_array()) {
        error = "a script is an array of steps";
        return false;
    }
    size_t phase = 0;
    for (size_t i = 0; i < steps->size(); ++i) {
        std::string why;
        const nlohmann::json& step = (*steps)[i];
        // One entry may become many steps, so the range from here to the end of the list gets the
        // phase, not just one step.
        size_t first = out.steps.size();
        if (!ParseStep(step, out.steps, why, frameSeconds)) {
            error = "step " + std::to_string(i) + ": " + why;
            return false;
        }
        if (step.contains("after")) {
            // Pushing first makes the phase number one more than the index of its condition: the
            // first such entry starts phase 1, anchored by laterAfter[0].
            out.laterAfter.push_back(step["after"].get<std::string>());
            phase = out.laterAfter.size();
        }
        for (size_t k = first; k < out.steps.size(); ++k)
            out.steps[k].phase = phase;
    }
    // Steps with equal times must keep their file order, or a release could overtake its press.
    // ScriptClock's binary searches also depend on the phases being in order.
    std::stable_sort(out.steps.begin(), out.steps.end(), [](const ScriptStep& a, const ScriptStep& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.at < b.at;
    });
    return true;
}

ScriptClock::ScriptClock(const Script& script)
    : script_(script),
      origin_(script.PhaseCount(), -1.0),
      next_(script.PhaseCount(), script.steps.size()),
      end_(script.PhaseCount(), script.steps.size()),
      remaining_(script.steps.size()) {
    // Steps are sorted by phase, so each phase is one run of them (empty for a phase of no steps).
    for (size_t p = 0; p < next_.size(); ++p) {
        // With step phases 0, 0, 1, 3, phase 2 gets the range from 3 to 3, which is empty, and
        // phase 3 the range from 3 to 4.
        auto before = [p](const ScriptStep& st) { return st.phase < p; };
        auto upTo = [p](const ScriptStep& st) { return st.phase <= p; };
        next_[p] = static_cast<size_t>(
            std::partition_point(script.steps.begin(), script.steps.end(), before) - script.steps.begin());
        end_[p] = static_cast<size_t>(std::partition_point(script.steps.begin(), script.steps.end(), upTo) -
                                      script.steps.begin());
    }
    // Without a condition the first phase starts at time zero, and events are matched against the
    // first later phase from the beginning.
    if (script.after.empty()) {
        origin_[0] = 0;
        waiting_ = 1;
    }
}

void ScriptClock::OnEvent(const std::string& kind, const nlohmann::ordered_json& line, double now) {
    if (waiting_ >= origin_.size()) return;
    const std::string& condition = waiting_ == 0 ? script_.after : script_.laterAfter[waiting_ - 1];
    if (!EventMatches(condition, kind, line)) return;
    // Moves on by one phase only, so two phases with the same condition need two separate events.
    origin_[waiting_++] = now;
}

std::vector<const ScriptStep*> ScriptClock::Due(double now) {
    std::vector<const ScriptStep*> due;
    // Phases below waiting_ are anchored, so the -1 of a waiting phase never enters the sum. After
    // a long frame several steps can be due at once, and all of them are returned together.
    for (size_t p = 0; p < waiting_; ++p) {
        while (next_[p] < end_[p] && script_.steps[next_[p]].at + origin_[p] <= now + 1e-9) {
            due.push_back(&script_.steps[next_[p]++]);
            --remaining_;
        }
    }
    return due;
}

bool LoadScriptFile(const std::string& path, Script& out, std::string& error, double frameSeconds) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open script " + path;
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (!ParseScript(doc, out, error, frameSeconds)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool EventMatches(const std::string& condition, const std::string& kind, const nlohmann::ordered_json& line) {
    size_t colon = condition.find(':');
    if (colon == std::string::npos) return condition == kind;
    // For "scene_loaded:GamePlay" the colon is at 12, and the 12 characters before it must equal
    // the kind in full. Only the first colon separates, so later ones belong to the name.
    if (condition.compare(0, colon, kind) != 0 || colon != kind.size()) return false;
    std::string name = condition.substr(colon + 1);
    auto it = line.find("name");
    return it != line.end() && it->is_string() && it->get<std::string>() == name;
}

}  // namespace pv
