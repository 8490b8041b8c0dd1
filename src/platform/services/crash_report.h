// Crash reporting: on a fatal signal, a short report (signal, backtrace, build, seed) in the save folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace pv {

// The report a crash leaves in `folder` (one file; the latest crash replaces the one before).
std::filesystem::path CrashReportPath(const std::filesystem::path& folder);

// Handles SIGSEGV, SIGABRT, SIGFPE and SIGILL for the whole process. The first call installs the handlers;
// later calls only change where the report goes and what it names. Safe from any thread. After writing the
// report the handler hands the signal to whatever handled it before (a sanitizer, or the default action),
// so the process still dies with the original signal. False when the handlers cannot be installed.
bool InstallCrashHandler(const std::filesystem::path& folder, const std::string& build, uint64_t seed);

// The build's name as crash reports and logs give it.
const char* BuildName();

}  // namespace pv
