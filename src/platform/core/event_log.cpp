// Event lines are written as ordered JSON so that t, frame and kind come first and runs diff cleanly.
#include "platform/core/event_log.h"

#include <cmath>

#include "platform/core/time_state.h"
#include "platform/core/utf8.h"

namespace pv {

namespace {

// Lines carry names and messages from data files and from outside; a malformed byte in one of them must
// not stop the run (the JSON writer refuses such text), so it becomes U+FFFD everywhere the line goes.
void RepairText(EventLog::Fields& j, int depth = 0) {
    if (j.is_string()) {
        auto& s = j.get_ref<std::string&>();
        if (!IsValidUtf8(s)) s = ToValidUtf8(s);
        return;
    }
    if (!j.is_structured() || depth > 16) return;
    if (j.is_object()) {
        bool badKey = false;
        for (auto it = j.begin(); it != j.end() && !badKey; ++it)
            badKey = !IsValidUtf8(it.key());
        if (badKey) {
            EventLog::Fields repaired = EventLog::Fields::object();
            for (auto it = j.begin(); it != j.end(); ++it)
                repaired[ToValidUtf8(it.key())] = std::move(it.value());
            j = std::move(repaired);
        }
    }
    for (auto& e : j)
        RepairText(e, depth + 1);
}

}  // namespace

int EventLog::AddListener(Listener l) {
    listeners_.emplace_back(nextListener_, std::move(l));
    return nextListener_++;
}

void EventLog::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void EventLog::Emit(const std::string& kind, const Fields& fields) {
    Fields line;
    line["t"] = std::round(time_.time * 10000.0) / 10000.0;
    line["frame"] = time_.frameCount;
    line["kind"] = kind;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    RepairText(line);
    if (out_) {
        // The replacing writer still guards what the repair cannot reach (text nested very deep).
        *out_ << line.dump(-1, ' ', false, Fields::error_handler_t::replace) << '\n';
        out_->flush();
    }
    if (recording_) recorded_.push_back(line);
    auto copy = listeners_;
    for (auto& [id, l] : copy)
        l(kind, line);
}

}  // namespace pv
