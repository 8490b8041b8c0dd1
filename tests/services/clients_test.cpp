// The service client family: the installation token and crash reports.
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/services/crash_report.h"
#include "platform/services/service_clients.h"
#include "services_fixture.h"

namespace pv::test {
namespace {

// Fetches an installation token and returns it as a plain string, for tests that follow the token
// through the store and across restarts. The callback arrives on a later frame, so the helper
// steps the world once before it returns. That step is also needed because the callback writes to
// a local variable here. The crash tests work differently: a forked child starts the app and dies,
// and the parent judges its exit status and the report it left in the folder.
std::string Token(ServicesWorld& s, bool forceRefresh) {
    std::string token = "unset";
    s.world->GetModule<ServiceClients>()->GetInstallationToken(forceRefresh, [&](const TokenResult& r) {
        EXPECT_FALSE(r.cancelled || r.faulted);
        token = r.token;
    });
    EXPECT_EQ(token, "unset") << "the token arrives later, on the main thread";
    s.Frames(1);
    return token;
}

TEST(ServiceClients, TheInstallationTokenIsMadeOnceAndKept) {
    // Both worlds below use this one folder, which is what makes the second a restart of the same
    // installation.
    auto install = FreshDir("install");
    std::string first;
    {
        ServicesWorld s({}, install);
        first = Token(s, false);
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(Token(s, false), first);
        EXPECT_EQ(s.store().GetString(kInstallationTokenKey), first);
    }
    {
        ServicesWorld s({}, install);
        EXPECT_EQ(Token(s, false), first) << "the next start keeps it";
        // A forced refresh replaces the stored token as well, so the old one does not come back
        // later.
        std::string fresh = Token(s, true);
        EXPECT_NE(fresh, first);
        EXPECT_EQ(s.store().GetString(kInstallationTokenKey), fresh);
    }
}

TEST(ServiceClients, AMangledStoredTokenIsReplaced) {
    ServicesWorld s;
    // The stored text is not 32 hexadecimal characters, so a new token is made and written over
    // it.
    s.store().SetString(kInstallationTokenKey, "'; DROP TABLE kv; --");
    std::string token = Token(s, false);
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(s.store().GetString(kInstallationTokenKey), token);
}

TEST(ServiceClients, ATokenRequestWithoutAStoreFaults) {
    World w;
    PlatformConfig config;
    w.AddModule<ServiceClients>(w, config);
    bool faulted = false;
    w.GetModule<ServiceClients>()->GetInstallationToken(false,
                                                        [&](const TokenResult& r) { faulted = r.faulted; });
    // The failure too is delivered by a step of the world, not inside the request.
    w.Step(1.0 / 60);
    EXPECT_TRUE(faulted);
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(CrashReport, AFatalSignalLeavesAReportAndStillKillsTheProcess) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer runtime owns fatal signals in this build";
#endif
    struct Case {
        int signal;
        const char* name;
    } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}};
    for (const auto& c : cases) {
        auto dir = FreshDir("crash");
        // The signal is raised in a child, so the test process lives on to read the report.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ServiceApp app(dir, 4242);
            // Code 3 means that the app did not start. The parent rejects it, so a failed start
            // cannot pass for a crash.
            if (!app.Start()) _exit(3);
            raise(c.signal);
            // Reached only if the signal did not end the process, and 0 is a failure for the
            // parent. _exit leaves without running the exit handlers inherited from the parent.
            _exit(0);
        }
        int status = 0;
        // Waiting also makes sure the child has finished writing before the report is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The previous handler takes over: the default action, or a sanitizer's report and exit.
        if (WIFSIGNALED(status))
            EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3) << c.name;
        std::string report = ReadAll(CrashReportPath(dir));
        EXPECT_NE(report.find(std::string("signal: ") + c.name + " (" + std::to_string(c.signal) + ")"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("seed: 4242"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("build: ") + BuildName()), std::string::npos) << report;
        EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
        // The heading with its line break is 11 characters long, so at least two more must follow
        // it.
        EXPECT_GT(report.size(), report.find("backtrace:\n") + 12) << "some frames: " << report;
    }
}

TEST(CrashReport, ARealFaultIsReportedToo) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer runtime owns fatal signals in this build";
#endif
    auto dir = FreshDir("crash");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The app is a temporary, destroyed at the end of this statement, so the handler has to go
        // on working without it.
        ServiceApp(dir, 1).Start();
        // Volatile keeps the compiler from dropping the write, so the fault really happens.
        volatile int* nothing = nullptr;
        *nothing = 1;
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
    EXPECT_NE(ReadAll(CrashReportPath(dir)).find("signal: SIGSEGV"), std::string::npos);
}

}  // namespace
}  // namespace pv::test
