// Sprite assets: reading SVG files, their intrinsic size, and naming them from data files.
#include "platform/render/sprite.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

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

namespace {

// The characters `\s` stands for in the classic locale.
bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t SkipSpaces(const std::string& s, size_t i) {
    while (i < s.size() && IsXmlSpace(s[i]))
        ++i;
    return i;
}

// The run of characters from `chars` at `i`; empty when there is none.
std::string_view Run(const std::string& s, size_t i, std::string_view chars) {
    size_t end = i;
    while (end < s.size() && chars.find(s[end]) != std::string_view::npos)
        ++end;
    return std::string_view(s).substr(i, end - i);
}

// The number a run of digits starts with ("1.5.2" reads as 1.5); false when it starts with none or
// leaves the float range.
bool ReadNumber(std::string_view text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end != text.data();
}

bool IsQuote(const std::string& s, size_t i) {
    return i < s.size() && (s[i] == '"' || s[i] == '\'');
}

// The first `attr = "N"` or `attr = "Npx"` preceded by white space, as the value N; sizes are read once per
// file, so this is a plain scan rather than a pattern compiled per call.
bool FindLength(const std::string& tag, std::string_view attr, std::string_view& value) {
    for (size_t i = 0; i + 1 + attr.size() <= tag.size(); ++i) {
        if (!IsXmlSpace(tag[i]) || tag.compare(i + 1, attr.size(), attr) != 0) continue;
        size_t k = SkipSpaces(tag, i + 1 + attr.size());
        if (k >= tag.size() || tag[k] != '=') continue;
        k = SkipSpaces(tag, k + 1);
        if (!IsQuote(tag, k)) continue;
        k = SkipSpaces(tag, k + 1);
        std::string_view digits = Run(tag, k, "0123456789.");
        if (digits.empty()) continue;
        k = SkipSpaces(tag, k + digits.size());
        if (tag.compare(k, 2, "px") == 0) k = SkipSpaces(tag, k + 2);
        if (!IsQuote(tag, k)) continue;
        value = digits;
        return true;
    }
    return false;
}

// A length attribute in px (or unitless); percentages and other units do not give a size.
bool ParseLength(const std::string& svgTag, std::string_view attr, float& out) {
    std::string_view value;
    if (!FindLength(svgTag, attr, value) || !ReadNumber(value, out)) return false;
    return out > 0;
}

// The first `viewBox = "x y w h"` (commas or spaces between), as its four number texts.
bool FindViewBox(const std::string& tag, std::string_view (&parts)[4]) {
    constexpr std::string_view kAttr = "viewBox";
    for (size_t at = tag.find(kAttr); at != std::string::npos; at = tag.find(kAttr, at + 1)) {
        size_t k = SkipSpaces(tag, at + kAttr.size());
        if (k >= tag.size() || tag[k] != '=') continue;
        k = SkipSpaces(tag, k + 1);
        if (!IsQuote(tag, k)) continue;
        k = SkipSpaces(tag, k + 1);
        bool ok = true;
        for (int n = 0; n < 4 && ok; ++n) {
            if (n > 0) {
                size_t sep = k;
                while (k < tag.size() && (IsXmlSpace(tag[k]) || tag[k] == ','))
                    ++k;
                if (k == sep) ok = false;
            }
            parts[n] = Run(tag, k, n < 2 ? "-0123456789.eE" : "0123456789.eE");
            if (parts[n].empty()) ok = false;
            k += parts[n].size();
        }
        if (ok) return true;
    }
    return false;
}

}  // namespace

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
    std::string_view parts[4];
    if (!FindViewBox(tag, parts)) return false;
    if (!ReadNumber(parts[2], w) || !ReadNumber(parts[3], h)) return false;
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
    auto a = std::make_shared<SpriteAsset>();
    if (!ParseSvgSize(text, a->width, a->height)) {
        error = "sprite '" + name + "' has no usable width/height or viewBox";
        return {};
    }
    a->name = name;
    a->svg = std::move(text);
    assets_[name] = a;
    return {a};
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
