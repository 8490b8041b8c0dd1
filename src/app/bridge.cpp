// Bridge from the run loop to the platform modules.
#include "app/bridge.h"

namespace pv {

Object* FindByPath(World& world, const std::string& path) {
    size_t slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (auto* list : {&world.roots(), &world.persistentRoots()}) {
        for (auto& r : *list) {
            if (r->name != root || !r->IsAlive()) continue;
            if (slash == std::string::npos) return r.get();
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    }
    return nullptr;
}

bool ApplyScriptStep(World& world, const ScriptStep& step, std::string& error) {
    (void)world;
    (void)step;
    error = "no input module in this build";
    return false;
}

bool WindowQuitRequested(World&) { return false; }

bool SaveRunScreenshot(World&, const std::string&, std::string& error) {
    error = "no renderer in this build";
    return false;
}

}  // namespace pv
