// The service client family. The installation token is made from the system's entropy source, not the
// world's seeded generator: it must differ between installations and must not shift the game's sequence.
#include "platform/services/service_clients.h"

#include <filesystem>
#include <random>

#include "platform/core/log.h"
#include "platform/services/crash_report.h"
#include "platform/services/settings_section.h"
#include "platform/store/store.h"

namespace pv {
namespace {

// Sets up crash reporting, analytics and remote configuration from the platform settings, and
// answers dependency checks and requests for an installation token. The dependency status is
// parsed once, at construction, and each later check reports that same status to a continuation on
// a worker thread. The crash handler is not installed by the constructor but by ServiceApp::Start,
// which that continuation can call on the app it receives. Tokens live in the store module, so one
// is reused until it is malformed or a refresh is forced.
DependencyStatus ParseDependencies(const nlohmann::json& services) {
    static const std::pair<const char*, DependencyStatus> kNames[] = {
        {"available", DependencyStatus::Available},
        {"disabled", DependencyStatus::UnavailableDisabled},
        {"invalid", DependencyStatus::UnavailableInvalid},
        {"missing", DependencyStatus::UnavailableMissing},
        {"permission", DependencyStatus::UnavailablePermission},
        {"updating", DependencyStatus::UnavailableUpdating},
        {"update-required", DependencyStatus::UnavailableUpdaterequired},
        {"other", DependencyStatus::UnavailableOther},
    };
    if (!services.is_object() || !services.contains("dependencies")) return DependencyStatus::Available;
    const auto& v = services["dependencies"];
    if (v.is_string())
        for (auto& [name, status] : kNames)
            if (v.get<std::string>() == name) return status;
    LogWarn(Format("services settings: unknown \"dependencies\" value {}; the check reports UnavailableOther",
                   v.dump()));
    return DependencyStatus::UnavailableOther;
}

// Accepts exactly what NewToken makes: 32 lowercase hex digits. Uppercase digits are refused, and
// so is the empty text that stands for a missing token. The two functions must stay in step, or
// GetInstallationToken would replace its own token on each call.
bool IsToken(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewToken() {
    std::random_device rd;
    std::string token;
    static const char* kHex = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        // Four words of eight hex digits give the 32 characters. Digits are taken from the low
        // end, so 0x1234abcd is written as "dcba4321"; the order does not matter for a random
        // token.
        uint32_t word = rd();
        for (int j = 0; j < 8; ++j)
            token += kHex[(word >> (j * 4)) & 0xF];
    }
    return token;
}

// The remote values the game ships with; the stand-in serves them unless the settings name a source.
std::string ShippedRemoteValues(const std::filesystem::path& dataDir) {
    // Without this test the joined path would be relative and be looked up in the working
    // directory.
    if (dataDir.empty()) return "";
    std::filesystem::path file = dataDir / "services" / "remote.json";
    std::error_code ec;
    // The error_code form returns false instead of throwing when the file cannot be examined. The
    // empty result is then a source with no values, so a fetch succeeds with nothing.
    return std::filesystem::is_regular_file(file, ec) ? file.string() : "";
}

RemoteSettings RemoteSettingsOf(const PlatformConfig& config) {
    return RemoteSettings::Parse(SettingsSection(config, "remote"), ShippedRemoteValues(config.dataDir));
}

}  // namespace

// Gives the enumerator's own spelling, which differs from the settings: "update-required" there is
// "UnavailableUpdaterequired" here.
const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "?";
}

bool ServiceApp::Start() const {
    // Without a save folder there is nowhere to put a report, so no handler is installed.
    if (folder_.empty()) return false;
    std::error_code ec;
    // The signal handler only opens its file and creates no folders, so the folder has to be there
    // before a crash.
    std::filesystem::create_directories(folder_, ec);
    return InstallCrashHandler(folder_, BuildName(), seed_);
}

// An empty save folder is passed to analytics as an empty path; joining the file name to it would
// name a file in the working directory instead.
ServiceClients::ServiceClients(World& world, const PlatformConfig& config)
    : world_(world),
      dependencies_(ParseDependencies(SettingsSection(config, "services"))),
      app_(std::make_shared<const ServiceApp>(config.saveDir, config.seed)),
      analytics_(world.events(),
                 config.saveDir.empty() ? std::filesystem::path() : config.saveDir / kAnalyticsFileName),
      remote_(world.scheduler(), world.events(), RemoteSettingsOf(config)) {}

// The job captures the status and a shared pointer to the app, not this, so the app stays alive
// until the job is done even if the client goes first. An empty continuation gives an empty
// follow-up.
void ServiceClients::CheckAndFixDependenciesAsync(DependencyContinuation onWorker) {
    world_.scheduler().RunInBackground(
        [status = dependencies_, app = app_, onWorker = std::move(onWorker)]() -> std::function<void()> {
            return onWorker ? onWorker(status, *app) : nullptr;
        });
}

void ServiceClients::GetInstallationToken(bool forceRefresh, std::function<void(const TokenResult&)> done) {
    TokenResult result;
    if (auto* stores = world_.GetModule<StoreModule>()) {
        Store& store = stores->store();
        result.token = store.GetString(kInstallationTokenKey, "");
        // A stored token of the wrong form is treated like a missing one: replaced and written
        // back, so the next call returns the new one.
        if (forceRefresh || !IsToken(result.token)) {
            result.token = NewToken();
            store.SetString(kInstallationTokenKey, result.token);
        }
    } else {
        // With no store a token could not be kept, so the call reports a fault and leaves the
        // token empty.
        result.faulted = true;
    }
    // The result is captured by value, since this function has returned by the time the callback
    // runs.
    world_.scheduler().Post([done = std::move(done), result] {
        if (done) done(result);
    });
}

}  // namespace pv
