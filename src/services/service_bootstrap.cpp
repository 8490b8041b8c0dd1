// Service start-up. Only the dependency check and crash reporting run on the worker thread; everything
// that touches the game happens in main-thread continuations.
#include "services/service_bootstrap.h"

#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/services/service_clients.h"
#include "platform/store/store.h"
#include "progress/pref_manager.h"
#include "screens/main_menu.h"
#include "services/wait_for_inters.h"

namespace pv {
namespace {

// The remote "BEE_BOSS" is stored in the profile: keep it to a short printable text.
bool IsModeText(const std::string& s) {
    if (s.size() > 64) return false;
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

Store* ProfileStore(World& world) {
    if (PrefManager::pref) return &PrefManager::pref->store();
    if (auto* m = world.GetModule<StoreModule>()) return &m->store();
    return nullptr;
}

void OnFetched(World& world, const FetchResult& result) {
    if (result.cancelled)
        LogWarn("Fetch canceled.");
    else if (result.faulted)
        LogWarn("Fetch encountered an error.");
    else
        LogInfo("Fetch completed successfully!");

    auto* clients = world.GetModule<ServiceClients>();
    if (!clients) return;
    RemoteConfig& remote = clients->remoteConfig();
    const FetchInfo& info = remote.info();
    switch (info.lastFetchStatus) {
        case FetchStatus::Success:
            remote.ActivateAsync([w = &world](bool) { ServiceBootstrap::ApplyRemoteValues(*w); });
            break;
        case FetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                LogWarn("Fetch throttled until " + FormatUtcTime(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                LogWarn("Fetch failed for unknown reason");
            break;
        case FetchStatus::Pending:
            LogWarn("Latest Fetch call still pending.");
            break;
    }
}

}  // namespace

void ServiceBootstrap::Awake() {
    World* w = &world();
    auto* clients = w->GetModule<ServiceClients>();
    if (!clients) {
        LogError("services: no service clients in this world; remote settings stay at their built-in values");
        return;
    }
    clients->CheckAndFixDependenciesAsync(
        [w](DependencyStatus status, const ServiceApp& app) -> std::function<void()> {
            // Getting the default app is all it takes to start crash reporting. A run without a save folder
            // (an in-memory profile: tests, benchmarks) has nowhere to keep reports and starts none.
            if (status == DependencyStatus::Available && !app.reportFolder().empty() && !app.Start())
                LogWarn("services: crash reporting could not be started");
            return [w, status] {
                if (status != DependencyStatus::Available) {
                    LogError(Format("Could not resolve all service dependencies: {}",
                                    DependencyStatusName(status)));
                    return;
                }
                StartRemoteConfig(*w);
            };
        });
}

void ServiceBootstrap::StartRemoteConfig(World& world) {
    auto* clients = world.GetModule<ServiceClients>();
    if (!clients) return;
    RemoteConfig& remote = clients->remoteConfig();
    remote.SetDefaultsAsync({{kTimeForInter, kDefaultTimeForInter}, {kBeeBoss, "OFF"}}, [w = &world] {
        auto* c = w->GetModule<ServiceClients>();
        if (!c) return;
        c->remoteConfig().FetchAsync(0, [w](const FetchResult& result) { OnFetched(*w, result); });
    });
}

void ServiceBootstrap::ApplyRemoteValues(World& world) {
    auto* clients = world.GetModule<ServiceClients>();
    if (!clients) return;
    RemoteConfig& remote = clients->remoteConfig();

    // Values from outside are checked; a bad one is ignored and what is in force stays.
    RemoteValue pause = remote.GetValue(kTimeForInter);
    std::optional<long long> seconds = pause.LongValue();
    if (seconds && *seconds >= 0 && *seconds <= kMaxTimeForInter)
        WaitForInters::desTime = static_cast<float>(*seconds);
    else
        LogWarn(Format("remote {} \"{}\" is not a whole number of seconds from 0 to {}; the pause stays {} s",
                       kTimeForInter, TruncateUtf8(pause.StringValue(), 64), kMaxTimeForInter,
                       WaitForInters::desTime));

    std::string mode = remote.GetValue(kBeeBoss).StringValue();
    if (!IsModeText(mode)) {
        LogWarn(
            Format("remote {} is not a short printable text; the Boss-mode offer is unchanged", kBeeBoss));
    } else if (!(PrefManager::pref && PrefManager::pref->hackFullMap)) {
        if (Store* store = ProfileStore(world)) store->SetString("NewMode", mode);
        if (PrefManager::pref) PrefManager::pref->BossAvailable = mode == "ON";
    }
    if (MainMenu::main) MainMenu::main->CheckNewMode();
}

}  // namespace pv
