// Sprite assets: reading SVG files, their intrinsic size, and naming them from data files.
#include "platform/render/sprite.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_module.h"

namespace pv {

const std::string& SpriteRef::name() const {
    static const std::string kNone;
    return asset ? asset->name : kNone;
}

static bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::filesystem::path p(name);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

// A length attribute in px (or unitless); percentages and other units do not give a size.
static bool ParseLength(const std::string& svgTag, const char* attr, float& out) {
    std::regex re(std::string("\\s") + attr + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
    std::smatch m;
    if (!std::regex_search(svgTag, m, re)) return false;
    out = std::stof(m[1].str());
    return out > 0;
}

bool SpriteLibrary::ParseSvgSize(const std::string& svg, float& width, float& height) {
    size_t start = svg.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = svg.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = svg.substr(start, end - start);
    float w = 0, h = 0;
    if (ParseLength(tag, "width", w) && ParseLength(tag, "height", h)) {
        width = w, height = h;
        return true;
    }
    std::regex vb(
        "viewBox\\s*=\\s*[\"']\\s*([-0-9.eE]+)[\\s,]+([-0-9.eE]+)[\\s,]+([0-9.eE]+)[\\s,]+([0-9.eE]+)");
    std::smatch m;
    if (!std::regex_search(tag, m, vb)) return false;
    w = std::stof(m[3].str()), h = std::stof(m[4].str());
    if (w <= 0 || h <= 0) return false;
    width = w, height = h;
    return true;
}

SpriteRef SpriteLibrary::Add(const std::string& name, std::string svgText) {
    auto a = std::make_shared<SpriteAsset>();
    a->name = name;
    if (!ParseSvgSize(svgText, a->width, a->height)) a->width = a->height = 100;
    a->svg = std::move(svgText);
    assets_[name] = a;
    return {a};
}

SpriteRef SpriteLibrary::Get(const std::string& name, std::string& error) {
    if (auto it = assets_.find(name); it != assets_.end()) return {it->second};
    if (!SafeName(name)) {
        error = "sprite name '" + name + "' is not a path below data/art";
        return {};
    }
    std::filesystem::path file = artDir_ / (name + ".svg");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no sprite '" + name + "' (" + file.string() + ")";
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    float w, h;
    if (!ParseSvgSize(text, w, h)) {
        error = "sprite '" + name + "' has no usable width/height or viewBox";
        return {};
    }
    return Add(name, std::move(text));
}

SpriteRef SpriteLibrary::Get(const std::string& name) {
    std::string error;
    SpriteRef r = Get(name, error);
    if (!r) LogWarn(error);
    return r;
}

void FieldTraits<SpriteRef>::ToJson(nlohmann::json& j, const SpriteRef& v) {
    if (v)
        j = v.name();
    else
        j = nullptr;
}

bool FieldTraits<SpriteRef>::FromJson(SpriteRef& v, const nlohmann::json& j, RefResolver& r,
                                      std::string& error) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v = {};
        return true;
    }
    if (!j.is_string()) {
        error = "expected a sprite name";
        return false;
    }
    World* world = r.GetWorld();
    RenderModule* render = world ? world->GetModule<RenderModule>() : nullptr;
    if (!render) {
        error = "no renderer to load sprite '" + j.get<std::string>() + "'";
        return false;
    }
    v = render->sprites().Get(j.get<std::string>(), error);
    return static_cast<bool>(v);
}

}  // namespace pv
