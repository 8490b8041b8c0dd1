// The fatal-signal handler. Everything it touches is prepared beforehand in fixed buffers: inside the
// handler only async-signal-safe calls run (open, write, close, sigaction, raise), plus backtrace(), whose
// library is loaded up front so the first call inside a crash does not allocate.
#include "platform/services/crash_report.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace pv {
#if !defined(__EMSCRIPTEN__)
namespace {

constexpr std::array<int, 4> kSignals = {SIGSEGV, SIGABRT, SIGFPE, SIGILL};
constexpr size_t kPathMax = 4096;
constexpr size_t kHeaderMax = 1024;

// The handler reads these; a writer fills the inactive slot and then flips `gActive`, so a crash during an
// update still sees one complete path and header.
struct ReportSetup {
    char path[kPathMax] = {};
    char header[kHeaderMax] = {};
};
ReportSetup gSetups[2];
volatile sig_atomic_t gActive = 0;
struct sigaction gPrevious[NSIG];
std::mutex gInstallMutex;
bool gInstalled = false;
alignas(16) char gAltStack[64 * 1024];

void WriteAll(int fd, const char* s, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

void WriteText(int fd, const char* s) {
    WriteAll(fd, s, strlen(s));
}

void WriteNumber(int fd, long long v) {
    char buf[24];
    size_t i = sizeof buf;
    bool negative = v < 0;
    unsigned long long u =
        negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (negative) buf[--i] = '-';
    WriteAll(fd, buf + i, sizeof buf - i);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        default:
            return "signal";
    }
}

void OnFatalSignal(int sig, siginfo_t* /*info*/, void* /*context*/) {
    int savedErrno = errno;
    const ReportSetup& setup = gSetups[gActive];
    int fd = open(setup.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteText(fd, "pelvoran crash report\nsignal: ");
        WriteText(fd, SignalName(sig));
        WriteText(fd, " (");
        WriteNumber(fd, sig);
        WriteText(fd, ")\n");
        WriteText(fd, setup.header);
        WriteText(fd, "backtrace:\n");
        void* frames[64];
        int n = backtrace(frames, 64);
        backtrace_symbols_fd(frames, n, fd);
        close(fd);
    }
    const char note[] = "pelvoran: fatal signal, crash report written to the save folder\n";
    WriteAll(STDERR_FILENO, note, sizeof note - 1);

    // Hand over to the previous handler. A fault re-raises by itself when the instruction runs again; a
    // raised signal is pending (blocked while we run) and arrives as soon as we return.
    struct sigaction previous = gPrevious[sig];
    if (previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
    sigaction(sig, &previous, nullptr);
    raise(sig);
    errno = savedErrno;
}

void Fill(ReportSetup& s, const std::filesystem::path& folder, const std::string& build, uint64_t seed) {
    std::string path = CrashReportPath(folder).string();
    std::string header = "build: " + build + "\nseed: " + std::to_string(seed) + "\n";
    std::snprintf(s.path, sizeof s.path, "%s", path.c_str());
    std::snprintf(s.header, sizeof s.header, "%s", header.c_str());
}

}  // namespace
#endif

std::filesystem::path CrashReportPath(const std::filesystem::path& folder) {
    return folder / "crash_report.txt";
}

const char* BuildName() {
#ifdef NDEBUG
    return "pelvoran release (" __VERSION__ ")";
#else
    return "pelvoran debug (" __VERSION__ ")";
#endif
}

#if defined(__EMSCRIPTEN__)
// In a browser a fatal error is a trap that aborts the module, not a signal, and there is no native stack
// to walk. The page writes the report from its abort handler, with the script stack (web/index.html); here
// it learns where the report goes and how it starts.
EM_JS(void, PvWebSetCrashReport, (const char* path, const char* header), {
    Module.pvCrashReport = {path : UTF8ToString(path), header : UTF8ToString(header)};
});

bool InstallCrashHandler(const std::filesystem::path& folder, const std::string& build, uint64_t seed) {
    std::string header = "build: " + build + "\nseed: " + std::to_string(seed) + "\n";
    PvWebSetCrashReport(CrashReportPath(folder).string().c_str(), header.c_str());
    return true;
}
#else
bool InstallCrashHandler(const std::filesystem::path& folder, const std::string& build, uint64_t seed) {
    std::lock_guard<std::mutex> lock(gInstallMutex);
    int next = 1 - gActive;
    Fill(gSetups[next], folder, build, seed);
    gActive = next;
    if (gInstalled) return true;

    void* warmup[2];
    backtrace(warmup, 2);  // loads the unwinder now rather than inside a crash

    // Lets a stack overflow on this thread still be reported. A stack someone else installed (a sanitizer
    // runtime frees its own at thread exit) is left in place: it serves the handler just as well.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t alt{};
        alt.ss_sp = gAltStack;
        alt.ss_size = sizeof gAltStack;
        sigaltstack(&alt, nullptr);
    }

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        if (sigaction(sig, &action, &gPrevious[sig]) != 0) return false;
    gInstalled = true;
    return true;
}

#endif

}  // namespace pv
