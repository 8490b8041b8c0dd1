// The rig module: loads rig files by name, advances every live rig after Update, resolves rig fields.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/rig/skeleton.h"

namespace pv {

class RigControl;
struct Liveness;

class RigLibrary {
public:
    explicit RigLibrary(std::filesystem::path rigDir) : dir_(std::move(rigDir)) {}
    // data/rigs/NAME.json, loaded once; null with `error` set when missing or malformed.
    std::shared_ptr<const RigData> Get(const std::string& name, std::string& error);
    // Registers a rig built in code (tests, tools) under `name`.
    void Add(const std::string& name, RigData data);
    // "dog" or "dog:3" (the rig and the skin it wears); the skin must exist in the rig.
    bool Resolve(const std::string& text, RigDataSet& out, std::string& error);

private:
    std::filesystem::path dir_;
    std::map<std::string, std::shared_ptr<const RigData>> cache_;
};

class RigModule : public WorldModule {
public:
    RigModule(World& world, std::filesystem::path rigDir) : world_(world), library_(std::move(rigDir)) {}
    RigLibrary& library() { return library_; }
    World& world() { return world_; }

    void OnAfterUpdate() override;

    // Live rigs register while enabled; rendering walks them in registration order.
    void Register(RigControl* rig, std::shared_ptr<Liveness> life);
    void Unregister(RigControl* rig);
    size_t rigCount() const { return rigs_.size(); }

private:
    World& world_;
    RigLibrary library_;
    struct Live {
        RigControl* rig;
        std::shared_ptr<Liveness> life;
    };
    std::vector<Live> rigs_;
};

template <>
struct FieldTraits<RigDataSet> {
    static void ToJson(nlohmann::json& j, const RigDataSet& v) {
        if (v)
            j = v.name;
        else
            j = nullptr;
    }
    static bool FromJson(RigDataSet& v, const nlohmann::json& j, RefResolver& r, std::string& error);
    static void Remap(RigDataSet&, const RemapTable&) {}
};

}  // namespace pv
