// The event lines of a run: one JSON object per line with t, frame and kind, for headless runs and tests.
#pragma once

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pv {

struct TimeState;

// A coordinate for an event line, in world units rounded to millimetres: plenty for a replay to show where,
// and short lines.
inline double EventMm(float v) {
    return std::round(static_cast<double>(v) * 1000) / 1000;
}

class EventLog {
public:
    using Fields = nlohmann::ordered_json;
    using Listener = std::function<void(const std::string& kind, const Fields& line)>;

    explicit EventLog(const TimeState& time) : time_(time) {}

    void SetSink(std::ostream* out) { out_ = out; }
    // Listeners see every line, also without a sink (tests, the runner's --until).
    int AddListener(Listener l);
    void RemoveListener(int id);
    // Keeps every line in memory (tests).
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<Fields>& recorded() const { return recorded_; }
    void ClearRecorded() { recorded_.clear(); }

    void Emit(const std::string& kind, const Fields& fields = Fields::object());

private:
    const TimeState& time_;
    std::ostream* out_ = nullptr;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
    bool recording_ = false;
    std::vector<Fields> recorded_;
};

}  // namespace pv
