// JSON scenes and templates: objects with components and field values, references by path, templates.
//
// A file holds {"settings": {...}, "objects": [object, ...]} (a scene) or one object, optionally as
// {"object": {...}} beside other keys (a template or a level). An object is
//   {"name": "Hive", "active": true, "tag": "Untagged", "layer": "Default",
//    "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//    "template": "name",                       // optional: start from a copy of that template
//    "components": [{"type": "Collider", "enabled": true, "radius": 0.5, ...}],
//    "children": [object, ...]}
// Reference fields name an object of the same file by path ("Level/Hive 1") or a template
// ("template:bee", "template:levels/normal/001"); a component reference names the object holding it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/world.h"

namespace pv {

// A relative path that stays below its folder: no root, no "." or ".." part, no backslash or NUL.
bool IsConfinedDataPath(const std::string& relativePath);

class DataLoader : public SceneLoader {
public:
    DataLoader(World& world, std::filesystem::path dataDir);

    const std::filesystem::path& dataDir() const { return dataDir_; }

    // data/scenes/NAME.json
    bool LoadScene(const std::string& name, World& world, LoadedScene& out, std::string& error) override;

    // A template prototype (detached, never alive): "bee" is data/templates/bee.json, a name with a slash
    // is a path below the data folder ("levels/normal/001"). Loaded once and kept.
    const Object* Template(const std::string& name, std::string& error);
    // The raw JSON of a data file below the data folder (cached), for extra keys such as level proofs.
    const nlohmann::json* Json(const std::string& relativePath, std::string& error);
    // Template names of every .json file in a folder below the data folder, sorted ("levels/normal/001").
    std::vector<std::string> ListTemplates(const std::string& folder) const;

    // Builds detached objects from parsed JSON (tests use this directly).
    bool Build(const nlohmann::json& doc, const std::string& fileLabel, LoadedScene& out, std::string& error);

private:
    struct Pending;
    std::unique_ptr<Object> BuildObject(const nlohmann::json& j, const std::string& file,
                                        const std::string& path, std::vector<Pending>& pending,
                                        std::string& error, int depth);

    World& world_;
    std::filesystem::path dataDir_;
    std::map<std::string, std::unique_ptr<Object>> templates_;
    std::map<std::string, nlohmann::json> json_;
    std::vector<std::string> loading_;  // templates being loaded, to catch cycles
};

}  // namespace pv
