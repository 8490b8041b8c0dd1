// Loader of JSON scenes and templates. Objects are built first, then fields are applied, so a reference
// may name any object of the file. Every failure names the file, the object path and the field.
#include "platform/data/loader.h"

#include <algorithm>
#include <fstream>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace pv {

// Turns JSON files into detached object trees. LoadScene and Template get a parsed document from
// Json, which caches it, and pass it to Build. BuildObject makes the objects and notes a Pending
// for each component entry; when all roots exist, ApplyFields fills them in, with FileResolver
// looking up references among the roots or the templates. A template key leads back into Template,
// so the same path recurses across files. A Pending is good only while the document and the built
// objects stay in place.
struct DataLoader::Pending {
    Component* component;
    const nlohmann::json* entry;
    std::string objectPath;
};

namespace {

// Deep enough for any scene we make; shallow enough that building never exhausts the stack.
constexpr int kMaxObjectDepth = 64;

class FileResolver : public RefResolver {
public:
    FileResolver(DataLoader& loader, World& world, const std::vector<std::unique_ptr<Object>>& roots)
        : loader_(loader), world_(world), roots_(roots) {}

    Object* ResolveObject(const std::string& text, std::string& error) override {
        static const std::string kTemplate = "template:";
        if (text.rfind(kTemplate, 0) == 0) {
            const Object* t = loader_.Template(text.substr(kTemplate.size()), error);
            // This is the cached template itself, not a copy, so a change made through it would
            // show in later clones.
            return const_cast<Object*>(t);
        }
        size_t slash = text.find('/');
        std::string root = text.substr(0, slash);
        for (auto& r : roots_) {
            // Roots may share a name, and a failed path lookup does not end the search: for A/b,
            // the first root A that has a b is taken.
            if (r->name != root) continue;
            if (slash == std::string::npos) return r.get();
            if (Transform* t = r->transform().Find(text.substr(slash + 1))) return &t->gameObject();
        }
        error = "no object '" + text + "' in this file";
        return nullptr;
    }
    World* GetWorld() override { return &world_; }

private:
    DataLoader& loader_;
    World& world_;
    const std::vector<std::unique_ptr<Object>>& roots_;
};

bool ReadJsonFile(const fs::path& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    try {
        out = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return false;
    }
    return true;
}

// Every number in `value` (also inside lists and vectors) within the field's range.
bool InRange(const nlohmann::json& value, const FieldRange& range, std::string& why, int depth = 0) {
    if (value.is_number()) {
        if (range.Contains(value.get<double>())) return true;
        why = Format("{} is outside {} to {}", value.dump(), range.min, range.max);
        return false;
    }
    // Anything that is neither a number nor an array passes here; its form is left to fromJson.
    if (!value.is_array() || depth > 4) return true;
    for (const auto& e : value)
        if (!InRange(e, range, why, depth + 1)) return false;
    return true;
}

bool ApplyFields(Component& c, const nlohmann::json& entry, RefResolver& resolver, std::string& error) {
    FieldVisitor v;
    c.Fields(v);
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        // BuildObject has already dealt with these two.
        if (key == "type" || key == "enabled") continue;
        auto slot = std::find_if(v.slots.begin(), v.slots.end(), [&](auto& s) { return key == s.name; });
        // An unknown key is an error, so a misspelt field name does not quietly leave the default
        // in place.
        if (slot == v.slots.end()) {
            error = "field '" + key + "': no such field";
            return false;
        }
        std::string why;
        // The range is checked first, so a value outside it never reaches the component. Fields
        // applied before a failure stay written, which is why the caller must drop the whole
        // result.
        if (!InRange(it.value(), slot->range, why) ||
            !slot->ops->fromJson(slot->addr, it.value(), resolver, why)) {
            error = "field '" + key + "': " + why;
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsConfinedDataPath(const std::string& rel) {
    // A backslash separates folders on some platforms and is a plain character on others, so it is
    // refused on all.
    if (rel.empty() || rel.find('\0') != std::string::npos || rel.find('\\') != std::string::npos)
        return false;
    fs::path p(rel);
    // On Windows, C:x has a root name and \x a root directory, yet neither is absolute, so the
    // three are asked separately.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole parts are compared: a/../b is refused, while a..b passes.
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

DataLoader::DataLoader(World& world, fs::path dataDir) : world_(world), dataDir_(std::move(dataDir)) {}

std::unique_ptr<Object> DataLoader::BuildObject(const nlohmann::json& j, const std::string& file,
                                                const std::string& parentPath, std::vector<Pending>& pending,
                                                std::string& error, int depth) {
    // Roots have depth 0, so children down to level 64 are built and level 65 is an error.
    if (depth > kMaxObjectDepth) {
        error = Format("{}: {}: children nested deeper than {} levels", file, parentPath, kMaxObjectDepth);
        return nullptr;
    }
    if (!j.is_object()) {
        error =
            file + ": " + (parentPath.empty() ? "objects" : parentPath) + ": an object must be a JSON object";
        return nullptr;
    }
    std::unique_ptr<Object> o;
    if (j.contains("template")) {
        std::string why;
        const Object* proto =
            j["template"].is_string() ? Template(j["template"].get<std::string>(), why) : nullptr;
        if (!proto) {
            error = file + ": " + parentPath + ": template: " + (why.empty() ? "expected a name" : why);
            return nullptr;
        }
        // The object starts as a clone, so the keys read below override the template's values
        // without touching the cached one.
        o = world_.CloneDetached(*proto);
    } else {
        o = std::make_unique<Object>("Object");
    }
    std::string path;
    try {
        // The name is read first so that the path in later messages includes it. A value of the
        // wrong JSON type makes get throw, and the catch below turns that into an error.
        if (j.contains("name")) o->name = j["name"].get<std::string>();
        path = parentPath.empty() ? o->name : parentPath + "/" + o->name;
        if (j.contains("active")) o->SetActive(j["active"].get<bool>());
        if (j.contains("tag")) o->SetTag(j["tag"].get<std::string>());
        if (j.contains("layer")) {
            int layer = world_.LayerFromName(j["layer"].get<std::string>());
            if (layer < 0) {
                error = file + ": " + path + ": layer: too many layers";
                return nullptr;
            }
            o->SetLayer(layer);
        }
        if (j.contains("position")) o->transform().SetLocalPosition(j["position"].get<Vec3>());
        if (j.contains("rotation")) o->transform().SetLocalRotation(j["rotation"].get<float>());
        if (j.contains("scale")) {
            const auto& s = j["scale"];
            // A single number scales x and y and leaves z at 1: 2 gives (2, 2, 1).
            o->transform().SetLocalScale(s.is_number() ? Vec3{s.get<float>(), s.get<float>(), 1}
                                                       : s.get<Vec3>());
        }
    } catch (const std::exception& e) {
        error = file + ": " + (path.empty() ? parentPath : path) + ": " + e.what();
        return nullptr;
    }
    if (j.contains("components")) {
        for (const auto& entry : j["components"]) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                error = file + ": " + path + ": a component needs a \"type\"";
                return nullptr;
            }
            std::string type = entry["type"].get<std::string>();
            Component* target = nullptr;
            for (auto& c : o->components()) {
                const std::string* n = world_.types().NameOf(*c);
                // A component of this type that is already there, from the template or an earlier
                // entry, is reused, so the entry changes its fields instead of adding a second
                // one. With two entries of one type, the later one's values win.
                if (n && *n == type) {
                    target = c.get();
                    break;
                }
            }
            if (!target) {
                auto c = world_.types().Create(type);
                if (!c) {
                    error = file + ": " + path + ": unknown component type '" + type + "'";
                    return nullptr;
                }
                target = o->AttachComponent(std::move(c));
            }
            if (entry.contains("enabled")) target->SetEnabled(entry["enabled"].get<bool>());
            // Fields wait until all objects exist, since a reference may name one that is built
            // later.
            pending.push_back({target, &entry, path});
        }
    }
    if (j.contains("children")) {
        for (const auto& ch : j["children"]) {
            auto child = BuildObject(ch, file, path, pending, error, depth + 1);
            // The error is already set. The partial tree is freed on the way out, which leaves
            // stale pointers in the pending list; Build returns without reading them.
            if (!child) return nullptr;
            o->AdoptChild(std::move(child));
        }
    }
    return o;
}

bool DataLoader::Build(const nlohmann::json& doc, const std::string& file, LoadedScene& out,
                       std::string& error) {
    // Pointers into the document, never copies: a copy of a deeply nested tree recurses as deep as it is.
    std::vector<const nlohmann::json*> objects;
    // Three shapes are accepted: a list under "objects", one object under "object", or the
    // document itself as the object. The list wins when both keys are present.
    if (doc.is_object() && doc.contains("objects")) {
        const nlohmann::json& list = doc["objects"];
        if (!list.is_array()) {
            error = file + ": \"objects\" must be an array";
            return false;
        }
        for (const auto& j : list)
            objects.push_back(&j);
    } else if (doc.is_object() && doc.contains("object")) {
        objects.push_back(&doc["object"]);
    } else if (doc.is_object()) {
        objects.push_back(&doc);
    } else {
        error = file + ": expected a JSON object";
        return false;
    }
    if (doc.is_object() && doc.contains("settings")) out.settings = doc["settings"];
    std::vector<Pending> pending;
    for (const nlohmann::json* j : objects) {
        auto o = BuildObject(*j, file, "", pending, error, 0);
        if (!o) return false;
        out.roots.push_back(std::move(o));
    }
    // The resolver refers to out.roots directly, so it is made only after the last root is in.
    FileResolver resolver(*this, world_, out.roots);
    for (auto& p : pending) {
        std::string why;
        if (!ApplyFields(*p.component, *p.entry, resolver, why)) {
            error = file + ": " + p.objectPath + ": " + (*p.entry)["type"].get<std::string>() + ": " + why;
            return false;
        }
    }
    return true;
}

// The world argument is not used: objects are built for the world given to the constructor.
bool DataLoader::LoadScene(const std::string& name, World&, LoadedScene& out, std::string& error) {
    std::string rel = "scenes/" + name + ".json";
    const nlohmann::json* doc = Json(rel, error);
    if (!doc) return false;
    return Build(*doc, rel, out, error);
}

const nlohmann::json* DataLoader::Json(const std::string& rel, std::string& error) {
    auto it = json_.find(rel);
    // Only paths that passed the check below are ever stored, so a hit needs no second check.
    // Failures are not stored and are tried again at the next request.
    if (it != json_.end()) return &it->second;
    if (!IsConfinedDataPath(rel)) {
        error = "data path '" + rel + "' leaves the data folder";
        return nullptr;
    }
    nlohmann::json doc;
    if (!ReadJsonFile(dataDir_ / rel, doc, error)) return nullptr;
    // Build holds pointers into this entry while nested templates add others, so json_ must be a
    // container that keeps its elements in place.
    return &json_.emplace(rel, std::move(doc)).first->second;
}

const Object* DataLoader::Template(const std::string& name, std::string& error) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second.get();
    // Names still being built are kept in loading_. If A uses B and B uses A, the second request
    // for A ends here instead of recursing without end.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        error = "template '" + name + "' includes itself";
        return nullptr;
    }
    // A bare name such as enemy means templates/enemy.json, while ui/panel means ui/panel.json.
    std::string rel = (name.find('/') == std::string::npos ? "templates/" + name : name) + ".json";
    const nlohmann::json* doc = Json(rel, error);
    if (!doc) return nullptr;
    loading_.push_back(name);
    LoadedScene built;
    bool ok = Build(*doc, rel, built, error);
    // Popped before the result is checked, so a failed build does not make the next attempt look
    // like a cycle.
    loading_.pop_back();
    if (!ok) return nullptr;
    if (built.roots.size() != 1) {
        error = rel + ": a template holds exactly one root object";
        return nullptr;
    }
    // Stored only when complete; the map owns the object, and callers hold a borrowed pointer.
    return (templates_[name] = std::move(built.roots.front())).get();
}

std::vector<std::string> DataLoader::ListTemplates(const std::string& folder) const {
    std::vector<std::string> names;
    if (!IsConfinedDataPath(folder)) return names;
    std::error_code ec;
    // With the error code passed in, a missing folder gives an empty list instead of an exception.
    for (auto& e : fs::directory_iterator(dataDir_ / folder, ec)) {
        if (e.path().extension() != ".json") continue;
        // The folder stays in the name, so the result can be passed to Template as it is.
        names.push_back(folder + "/" + e.path().stem().string());
    }
    // Directory order is unspecified; sorting gives the same list on each run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pv
