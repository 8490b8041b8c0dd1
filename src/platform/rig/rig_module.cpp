// Rig files by name and the per-frame advance of live rigs.
#include "platform/rig/rig_module.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {

std::shared_ptr<const RigData> RigLibrary::Get(const std::string& name, std::string& error) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    // Names come from data files: keep them to plain relative names inside the rig folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' ||
        name.find('\\') != std::string::npos) {
        error = "bad rig name '" + name + "'";
        return nullptr;
    }
    const auto path = dir_ / (name + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no rig '" + name + "' (" + path.string() + ")";
        return nullptr;
    }
    // Read whole, then parsed from memory: the parser's stream input costs several times its buffer input,
    // and the dog rigs are a few hundred kilobytes.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RigData d;
    try {
        nlohmann::json j = nlohmann::json::parse(text);
        if (!ParseRigData(j, d, error)) {
            error = path.string() + ": " + error;
            return nullptr;
        }
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return nullptr;
    }
    if (d.name.empty()) d.name = name;
    auto shared = std::make_shared<const RigData>(std::move(d));
    cache_[name] = shared;
    return shared;
}

void RigLibrary::Add(const std::string& name, RigData data) {
    if (data.name.empty()) data.name = name;
    cache_[name] = std::make_shared<const RigData>(std::move(data));
}

bool RigLibrary::Resolve(const std::string& text, RigDataSet& out, std::string& error) {
    const size_t colon = text.find(':');
    const std::string rig = text.substr(0, colon);
    const std::string skin = colon == std::string::npos ? "" : text.substr(colon + 1);
    auto data = Get(rig, error);
    if (!data) return false;
    if (!skin.empty() && !data->skins.count(skin)) {
        error = "rig '" + rig + "' has no skin '" + skin + "'";
        return false;
    }
    out = RigDataSet{std::move(data), skin, text};
    return true;
}

void RigModule::Register(RigControl* rig, std::shared_ptr<Liveness> life) {
    for (const Live& l : rigs_)
        if (l.rig == rig) return;
    rigs_.push_back({rig, std::move(life)});
}

void RigModule::Unregister(RigControl* rig) {
    std::erase_if(rigs_, [rig](const Live& l) { return l.rig == rig; });
}

void RigModule::OnAfterUpdate() {
    // Event handlers may create, disable or destroy rigs: walk a copy and skip the ones gone meanwhile.
    const auto live = rigs_;
    const TimeState& t = world_.time();
    for (const Live& l : live) {
        if (!l.life->alive) continue;
        bool still = std::any_of(rigs_.begin(), rigs_.end(), [&](const Live& r) { return r.rig == l.rig; });
        if (still) l.rig->Advance(l.rig->unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
}

bool FieldTraits<RigDataSet>::FromJson(RigDataSet& v, const nlohmann::json& j, RefResolver& r,
                                       std::string& error) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v = {};
        return true;
    }
    if (!j.is_string()) {
        error = "expected a rig name such as \"dog:3\"";
        return false;
    }
    World* w = r.GetWorld();
    RigModule* m = w ? w->GetModule<RigModule>() : nullptr;
    if (!m) {
        error = "rigs are not installed in this world";
        return false;
    }
    return m->library().Resolve(j.get<std::string>(), v, error);
}

}  // namespace pv
