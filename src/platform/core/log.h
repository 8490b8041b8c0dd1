// The debug log: diagnostics to stderr (or a file); warnings and errors also become `log` event lines.
#pragma once

#include <string>
#include <string_view>

#include <spdlog/fmt/fmt.h>

namespace pv {

class EventLog;

void LogDebug(std::string_view text);
void LogInfo(std::string_view text);
void LogWarn(std::string_view text);
void LogError(std::string_view text);

// Where warnings and errors are echoed as event lines; only lines logged on the main thread are echoed,
// so the event log stays deterministic.
void SetLogEvents(EventLog* events);
// Sends the debug log to a file instead of stderr (empty path: back to stderr).
void SetLogFile(const std::string& path);
// "debug", "info", "warn", "error", "off".
void SetLogLevel(const std::string& level);

template <class... A>
std::string Format(fmt::format_string<A...> f, A&&... args) {
    return fmt::format(f, std::forward<A>(args)...);
}

}  // namespace pv
