// Remote configuration through the service start-up: the Boss-mode offer over two starts, the developer
// switch, the interstitial pause and its validation, failed, throttled and pending fetches, a missing
// dependency, and a fetch over HTTP.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>
#include <thread>

#include "platform/services/remote_config.h"
#include "platform/services/service_clients.h"
#include "services/service_bootstrap.h"
#include "services_fixture.h"

namespace pv::test {
namespace {

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything reads the file.
    std::ofstream(p) << text;
}

// Settings whose remote source is a file in `dir` holding `values`.
json FileRemote(const std::filesystem::path& dir, const json& values, json remote = json::object()) {
    WriteFile(dir / "remote.json", values.dump());
    // Replaces any "source" the caller passed but keeps the other keys of `remote`, so a test can
    // combine a file source with further options.
    remote["source"] = "file:" + (dir / "remote.json").string();
    return {{"remote", remote}};
}

// Eight frames are enough for the start-up and its fetch to finish in these tests. A test that has
// to see the state before the fetch has ended steps the world itself.
void StartServices(ServicesWorld& s) {
    s.world->CreateObject("Services")->AddComponent<ServiceBootstrap>();
    s.Frames(8);
}

// Both worlds use the same folder and so act as two starts of one installation. Each has its own
// block, so the first world and its store are gone before the second opens the same profile file.
TEST(RemoteConfig, BossOnIsOfferedAtOnceButNotAtTheNextStartBeforeItsFetch) {
    auto install = FreshDir("install");
    json settings = FileRemote(install, {{"BEE_BOSS", "ON"}});
    {
        ServicesWorld s(settings, install);
        PrefManager* pref = s.AddProfile();
        EXPECT_FALSE(pref->BossAvailable);
        StartServices(s);
        EXPECT_TRUE(pref->BossAvailable);
        EXPECT_EQ(s.store().GetString("NewMode"), "ON");
    }
    {
        ServicesWorld s(settings, install);
        PrefManager* pref = s.AddProfile();
        s.world->CreateObject("Services")->AddComponent<ServiceBootstrap>();
        // One frame is too early for the fetch to have applied its values, so whatever the profile
        // shows here comes from the stored "NewMode" alone.
        s.Frames(1);
        EXPECT_FALSE(pref->BossAvailable) << "the stored \"ON\" is not what the profile offers the mode for";
        s.Frames(8);
        EXPECT_TRUE(pref->BossAvailable);
    }
}

// The opposite of "ON": the fetched text is stored but does not change the running profile. The
// second start never adds the service start-up, which proves that the offer is read from the store
// when the profile is created.
TEST(RemoteConfig, WithMoreObjectsIsOfferedFromTheNextStartOn) {
    auto install = FreshDir("install");
    json settings = FileRemote(install, {{"BEE_BOSS", "WITH_MORE_OBJECTS"}});
    {
        ServicesWorld s(settings, install);
        PrefManager* pref = s.AddProfile();
        StartServices(s);
        EXPECT_FALSE(pref->BossAvailable);
        EXPECT_EQ(s.store().GetString("NewMode"), "WITH_MORE_OBJECTS");
    }
    {
        ServicesWorld s(settings, install);
        EXPECT_TRUE(s.AddProfile()->BossAvailable);
    }
}

// The remote "OFF" would normally be stored and withhold the mode. With hackFullMap set the mode
// is available and the key is never written, while the other remote value still takes effect.
TEST(RemoteConfig, TheDeveloperSwitchLeavesNewModeAlone) {
    auto install = FreshDir("install");
    ServicesWorld s(FileRemote(install, {{"BEE_BOSS", "OFF"}, {"TIME_FOR_INTER", 20}}), install);
    PrefManager* pref = s.AddProfile(/*hackFullMap=*/true);
    StartServices(s);
    EXPECT_FALSE(s.store().HasKey("NewMode"));
    EXPECT_TRUE(pref->BossAvailable);
    EXPECT_EQ(WaitForInters::desTime, 20) << "the pause is applied all the same";
}

// The fixture sets the pause to 35 before each case, so 35 means that the remote value was refused
// and the old pause kept. A key missing from the source gives 45 instead, which is not a refusal
// and logs nothing.
TEST(RemoteConfig, ThePauseTakesOnlyWholeSecondsFromZeroToAnHour) {
    struct Case {
        json remote;  // the value of TIME_FOR_INTER in the source; null: not in the source
        float expected;
    } cases[] = {
        {30, 30}, {"30", 30},  {0, 0},     {3600, 3600}, {nullptr, 45}, {3601, 35},
        {-1, 35}, {"abc", 35}, {12.5, 35}, {true, 35},   {"30s", 35},   {"99999999999999999999", 35},
    };
    for (const auto& c : cases) {
        auto install = FreshDir("pause");
        json values = {{"BEE_BOSS", "OFF"}};
        // Leaves the key out altogether for the null case, since a null stored in the file would
        // be a different input.
        if (!c.remote.is_null()) values["TIME_FOR_INTER"] = c.remote;
        ServicesWorld s(FileRemote(install, values), install);
        StartServices(s);
        EXPECT_EQ(WaitForInters::desTime, c.expected) << c.remote.dump();
        // The expected pause also tells whether a log line is due: "30s" expects 35 and a line,
        // while 3600, the largest accepted value, expects none.
        EXPECT_EQ(s.Logged("remote TIME_FOR_INTER"), c.expected == 35) << c.remote.dump();
    }
}

// The text must match exactly; a trailing newline is enough to have "ON" refused and logged.
TEST(RemoteConfig, AnOddBossTextChangesNothing) {
    auto install = FreshDir("install");
    ServicesWorld s(FileRemote(install, {{"BEE_BOSS", "ON\n"}}), install);
    // Has to be stored before AddProfile, because the profile takes its offer from the store while
    // it is being created.
    s.store().SetString("NewMode", "WITH_MORE_OBJECTS");
    PrefManager* pref = s.AddProfile();
    StartServices(s);
    EXPECT_EQ(s.store().GetString("NewMode"), "WITH_MORE_OBJECTS");
    EXPECT_TRUE(pref->BossAvailable);
    EXPECT_TRUE(s.Logged("remote BEE_BOSS"));
}

// An unsupported scheme is expected to log only the failure reason, while the other failures log
// the error line as well. In each case the pause stays at the fixture's 35 and nothing is stored.
TEST(RemoteConfig, FailedFetchesAreLoggedAndApplyNothing) {
    struct Case {
        json remote;
        std::vector<std::string> lines;
    } cases[] = {
        {{{"fail", "error"}}, {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {{{"fail", "throttled"}}, {"Fetch encountered an error.", "Fetch throttled until "}},
        {{{"source", "file:/nonexistent/remote.json"}},
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {{{"source", "ftp://example.invalid/remote.json"}}, {"Fetch failed for unknown reason"}},
    };
    for (const auto& c : cases) {
        // A new world per case also resets the static pause and the recorded log, so no case can
        // pass on the lines of an earlier one.
        ServicesWorld s(json{{"remote", c.remote}});
        PrefManager* pref = s.AddProfile();
        StartServices(s);
        for (auto& line : c.lines)
            EXPECT_TRUE(s.Logged(line)) << c.remote.dump() << " should log " << line;
        EXPECT_EQ(WaitForInters::desTime, 35);
        EXPECT_FALSE(s.store().HasKey("NewMode"));
        EXPECT_FALSE(pref->BossAvailable);
    }
}

TEST(RemoteConfig, AThrottledFetchKeepsFailingUntilItsEndTime) {
    ServicesWorld s(json{{"remote", {{"fail", "throttled"}, {"throttleSeconds", 600}}}});
    StartServices(s);
    auto& remote = s.world->GetModule<ServiceClients>()->remoteConfig();
    auto end = remote.info().throttledEndTime;
    // The limit is 500 seconds rather than the configured 600, which leaves room for the time
    // spent between the fetch and this check.
    EXPECT_GT(end, std::chrono::system_clock::now() + std::chrono::seconds(500));
    bool faulted = false;
    // The callback writes to a local variable by reference, so the frames that deliver it have to
    // run before the test returns.
    remote.FetchAsync(0, [&](const FetchResult& r) { faulted = r.faulted; });
    s.Frames(2);
    EXPECT_TRUE(faulted);
    EXPECT_EQ(remote.info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // A fetch refused during the throttle must not push the end time further back, or repeated
    // attempts would never get through.
    EXPECT_EQ(remote.info().throttledEndTime, end);
}

// Two start-ups in one world begin overlapping fetches. The one that ends first finds the other
// still running, logs the pending line and leaves the values alone; the last one applies them.
// Exactly one pending line shows that the second did not take this path too.
TEST(RemoteConfig, AFetchThatEndsWhileAnotherRunsReportsPending) {
    auto install = FreshDir("install");
    ServicesWorld s(FileRemote(install, {{"TIME_FOR_INTER", 25}}), install);
    s.world->CreateObject("Services A")->AddComponent<ServiceBootstrap>();
    s.world->CreateObject("Services B")->AddComponent<ServiceBootstrap>();
    s.Frames(8);
    int pending = 0;
    for (auto& t : s.LogTexts())
        pending += t == "Latest Fetch call still pending.";
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(WaitForInters::desTime, 25) << "the later fetch applies its values";
}

// The missing dependency is reported and the sequence ends there: the absence of "remote" lines
// shows that no fetch was even begun, so both pause and profile keep their starting state.
TEST(RemoteConfig, UnresolvedDependenciesStopTheStartUp) {
    ServicesWorld s(json{{"services", {{"dependencies", "missing"}}}});
    PrefManager* pref = s.AddProfile();
    StartServices(s);
    EXPECT_TRUE(s.Logged("Could not resolve all service dependencies: UnavailableMissing"));
    EXPECT_TRUE(s.Lines("remote").empty()) << "no fetch";
    EXPECT_EQ(WaitForInters::desTime, 35);
    EXPECT_FALSE(pref->BossAvailable);
}

// The object is destroyed before a single frame has run, so the later steps of the start-up must
// not depend on the component or its object still existing.
TEST(RemoteConfig, TheStartUpOutlivesTheObjectThatBeganIt) {
    auto install = FreshDir("install");
    ServicesWorld s(FileRemote(install, {{"TIME_FOR_INTER", 50}}), install);
    Object* o = s.world->CreateObject("Services");
    o->AddComponent<ServiceBootstrap>();
    s.world->DestroyImmediate(o);
    s.Frames(8);
    EXPECT_EQ(WaitForInters::desTime, 50);
}

// Text counts as a number only if all of it is plain digits with an optional minus: "45" and "-3"
// are read, "+7" and "4 5" are not. A float is accepted when it has no fraction, so 45.0 gives 45
// and 45.5 gives nothing. Booleans are never numbers.
TEST(RemoteConfig, WholeNumberReads) {
    struct Case {
        json value;
        std::optional<long long> expected;
    } cases[] = {
        {45, 45},
        {"45", 45},
        {"-3", -3},
        {45.0, 45},
        {45.5, std::nullopt},
        {"4 5", std::nullopt},
        {"", std::nullopt},
        {false, std::nullopt},
        {nullptr, std::nullopt},
        {"+7", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoteValue(c.value, ValueSource::Remote).LongValue(), c.expected) << c.value;
    EXPECT_EQ(RemoteValue(30, ValueSource::Remote).StringValue(), "30");
    EXPECT_EQ(RemoteValue("ON", ValueSource::Remote).StringValue(), "ON");
}

// Reading and parsing refuse different things: ReadSource rejects folders, oversized files and
// unknown schemes, ParseValues judges the content. That is why the list file is read successfully
// and fails only when parsed.
TEST(RemoteConfig, SourcesAreCheckedBeforeTheyAreRead) {
    auto dir = FreshDir("sources");
    WriteFile(dir / "ok.json", R"({"A": "x", "B": 2, "C": {"nested": 1}, "D": [1]})");
    WriteFile(dir / "big.json", "{\"A\": \"" + std::string(70000, 'x') + "\"}");
    WriteFile(dir / "list.json", "[1, 2]");
    std::string text, error;
    EXPECT_TRUE(RemoteConfig::ReadSource((dir / "ok.json").string(), text, error)) << error;
    EXPECT_TRUE(RemoteConfig::ReadSource("file://" + (dir / "ok.json").string(), text, error)) << error;
    std::map<std::string, json> values;
    std::vector<std::string> skipped;
    // `text` still holds ok.json from the read just above. Nested objects and arrays are left out
    // by name instead of failing the whole document, so "A" and "B" survive.
    ASSERT_TRUE(RemoteConfig::ParseValues(text, values, skipped, error));
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(skipped, (std::vector<std::string>{"C", "D"}));

    EXPECT_FALSE(RemoteConfig::ReadSource(dir.string(), text, error)) << "a folder";
    EXPECT_FALSE(RemoteConfig::ReadSource((dir / "big.json").string(), text, error)) << "too large";
    EXPECT_FALSE(RemoteConfig::ReadSource("gopher://host/x", text, error));
    ASSERT_TRUE(RemoteConfig::ReadSource((dir / "list.json").string(), text, error));
    values.clear();
    EXPECT_FALSE(RemoteConfig::ParseValues(text, values, skipped, error)) << "not an object";
}

// One HTTP answer on a loopback port, for one request.
class OneShotServer {
public:
    // The socket is bound and listening before the thread starts, so a client that connects
    // straight after construction waits in the backlog instead of being refused. The port is left
    // at 0 for the system to pick a free one, and getsockname reads back which it was.
    OneShotServer(int status, std::string body) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, status, body = std::move(body)] {
            int c = ::accept(fd_, nullptr, nullptr);
            // Reached when the server is destroyed without having had a request.
            if (c < 0) return;
            std::string request;
            char buf[1024];
            // The blank line that ends the headers can be split across two reads, so the search
            // runs over everything received so far. A GET has no body to wait for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // The exact length and "Connection: close" tell the client where the answer ends, as
            // this server never handles a second request.
            std::string answer =
                "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n" +
                "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            ::send(c, answer.data(), answer.size(), 0);
            ::close(c);
        });
    }
    // The order matters. The shutdown wakes an accept that is still waiting on Linux, the join
    // then waits for the thread, and only after that is the descriptor closed, so the thread
    // cannot use a number that has been closed or reused.
    ~OneShotServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote.json"; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST(RemoteConfig, FetchesOverHttp) {
    {
        // Declared before the world and therefore destroyed after it, so the address stays valid
        // for as long as the services run. The pause is sent as text here, which is read as the
        // number 40.
        OneShotServer server(200, R"({"TIME_FOR_INTER": "40", "BEE_BOSS": "ON"})");
        ServicesWorld s(json{{"remote", {{"source", server.url()}}}});
        PrefManager* pref = s.AddProfile();
        StartServices(s);
        EXPECT_EQ(WaitForInters::desTime, 40);
        EXPECT_TRUE(pref->BossAvailable);
    }
    {
        // The body is a valid, empty JSON object, so the 404 status alone has to make the fetch
        // fail.
        OneShotServer server(404, "{}");
        ServicesWorld s(json{{"remote", {{"source", server.url()}}}});
        StartServices(s);
        EXPECT_TRUE(s.Logged("Fetch failed for unknown reason"));
        EXPECT_EQ(WaitForInters::desTime, 35);
    }
}

}  // namespace
}  // namespace pv::test
