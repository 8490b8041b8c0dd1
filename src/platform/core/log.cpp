// Debug log on spdlog. The event echo is bound to the thread that installed it.
#include "platform/core/log.h"

#include <thread>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/core/event_log.h"

namespace pv {

namespace {
// Keeps one process-wide logger and passes warnings and errors on as event lines. The log
// functions reach it through State(), which builds the stderr logger on first use; SetLogFile
// later swaps the logger but keeps its level.
struct LogState {
    EventLog* events = nullptr;
    std::thread::id mainThread;
    std::shared_ptr<spdlog::logger> logger;
};

LogState& State() {
    static LogState s = [] {
        LogState st;
        st.logger = spdlog::stderr_logger_st("pelvoran");
        st.logger->set_pattern("[%l] %v");
        st.logger->set_level(spdlog::level::info);
        return st;
    }();
    return s;
}

void Echo(const char* level, std::string_view text) {
    LogState& s = State();
    if (!s.events || std::this_thread::get_id() != s.mainThread) return;
    s.events->Emit("log", {{"level", level}, {"text", std::string(text)}});
}
}  // namespace

void LogDebug(std::string_view text) {
    // The text goes in as an argument, not as the format string, so braces in it are printed as
    // they stand.
    State().logger->debug("{}", text);
}
void LogInfo(std::string_view text) {
    State().logger->info("{}", text);
}
void LogWarn(std::string_view text) {
    State().logger->warn("{}", text);
    Echo("warn", text);
}
void LogError(std::string_view text) {
    State().logger->error("{}", text);
    Echo("error", text);
}

// Null turns the echo off. The bare pointer is kept, so it must be cleared before the event log is
// destroyed.
void SetLogEvents(EventLog* events) {
    State().events = events;
    State().mainThread = std::this_thread::get_id();
}

void SetLogFile(const std::string& path) {
    LogState& s = State();
    auto level = s.logger->level();
    // spdlog's registry refuses a second logger of the same name, so the old one has to leave it
    // first.
    spdlog::drop("pelvoran");
    if (path.empty()) {
        s.logger = spdlog::stderr_logger_st("pelvoran");
    } else {
        try {
            s.logger = spdlog::basic_logger_st("pelvoran", path);
        } catch (const spdlog::spdlog_ex&) {
            s.logger = spdlog::stderr_logger_st("pelvoran");
            s.logger->warn("cannot open log file {}; logging to stderr", path);
        }
    }
    s.logger->set_pattern("[%l] %v");
    s.logger->set_level(level);
    s.logger->flush_on(spdlog::level::warn);
}

void SetLogLevel(const std::string& level) {
    // An unknown name silences the log, since from_str maps it to off.
    State().logger->set_level(spdlog::level::from_str(level));
}

}  // namespace pv
