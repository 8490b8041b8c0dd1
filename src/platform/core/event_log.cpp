// Event lines are written as ordered JSON so that t, frame and kind come first and runs diff cleanly.
#include "platform/core/event_log.h"

#include <cmath>

#include "platform/core/time_state.h"

namespace pv {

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
    if (out_) {
        *out_ << line.dump() << '\n';
        out_->flush();
    }
    if (recording_) recorded_.push_back(line);
    auto copy = listeners_;
    for (auto& [id, l] : copy)
        l(kind, line);
}

}  // namespace pv
