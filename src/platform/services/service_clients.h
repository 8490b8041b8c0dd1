// The analytics / remote-configuration / crash-reporting client family: the dependency check, the default
// app instance (which starts crash reporting), the installation token, analytics and remote configuration.
//
// Settings ("services"): "dependencies" — the dependency check's answer: "available" (default),
// "missing", "disabled", "invalid", "permission", "updating", "update-required" or "other", so a run can
// exercise the caller's failure path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/platform_config.h"
#include "platform/core/world.h"
#include "platform/services/analytics.h"
#include "platform/services/remote_config.h"

namespace pv {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus s);

// The default app instance. Thread-safe and cheap to copy around: getting it starts crash reporting.
class ServiceApp {
public:
    ServiceApp(std::filesystem::path reportFolder, uint64_t seed)
        : folder_(std::move(reportFolder)), seed_(seed) {}
    // Starts crash reporting (the fatal-signal handler) for this app's save folder; false when it cannot.
    bool Start() const;
    const std::filesystem::path& reportFolder() const { return folder_; }

private:
    std::filesystem::path folder_;
    uint64_t seed_;
};

struct TokenResult {
    bool cancelled = false;
    bool faulted = false;
    std::string token;
};

// The store key of the installation token.
inline constexpr const char* kInstallationTokenKey = "installation_token";

class ServiceClients : public WorldModule {
public:
    ServiceClients(World& world, const PlatformConfig& config);

    // The check runs on a worker thread, and so does `onWorker`: it gets the status and the default app
    // and returns what is to run next on the main thread (may be empty). `onWorker` must not touch the
    // world or any object: they belong to the main thread.
    using DependencyContinuation =
        std::function<std::function<void()>(DependencyStatus status, const ServiceApp& app)>;
    void CheckAndFixDependenciesAsync(DependencyContinuation onWorker);
    const ServiceApp& GetDefaultApp() const { return *app_; }

    // The random identifier of this installation, made once and kept in the world's store; `done` runs
    // on the main thread (faulted when the world has no store).
    void GetInstallationToken(bool forceRefresh, std::function<void(const TokenResult&)> done);

    AnalyticsClient& analytics() { return analytics_; }
    RemoteConfig& remoteConfig() { return remote_; }

private:
    World& world_;
    DependencyStatus dependencies_ = DependencyStatus::Available;
    std::shared_ptr<const ServiceApp> app_;
    AnalyticsClient analytics_;
    RemoteConfig remote_;
};

}  // namespace pv
