// Font files, their search path and the families that chain them.
#include "platform/render/font_settings.h"

#include "platform/core/log.h"

namespace pv {

namespace {

// Faces every family falls back to, in this order, for characters its own faces lack.
std::vector<FontFaceSpec> FallbackTail() {
    return {
        {"NotoSans-Regular.ttf", 0},            // Latin, Vietnamese, all Cyrillic (Kazakh letters)
        {"DejaVuSans.ttf", 0},                  // the same when Noto Sans is missing
        {"NotoSansDevanagari-Regular.ttf", 0},  // Hindi (with Devanagari digits)
        {"NotoSansKhmer-Regular.ttf", 0},
        {"NotoSansThai-Regular.ttf", 0},
        {"NotoSansCJK-Regular.ttc", 2},  // simplified Chinese, Japanese, Korean
    };
}

FontFamilySpec MakeFamily(std::string name, std::vector<FontFaceSpec> head) {
    for (auto& f : FallbackTail())
        head.push_back(f);
    return {std::move(name), std::move(head)};
}

// A collection holds a handful of faces; an index beyond this is a typing error, not a face.
constexpr int kMaxFaceIndex = 64;

// A face is a plain file name looked up on the search path, or {"file": name, "index": n}.
bool ReadFace(const nlohmann::json& f, FontFaceSpec& face, std::string& why) {
    const nlohmann::json* file = &f;
    if (f.is_object()) {
        auto it = f.find("file");
        if (it == f.end()) {
            why = "a face needs a \"file\"";
            return false;
        }
        file = &*it;
    }
    if (!file->is_string()) {
        why = "a face file must be a text";
        return false;
    }
    face.file = file->get<std::string>();
    if (!IsPlainFileName(face.file)) {
        why = "face file '" + face.file + "' must be a plain file name on the search path";
        return false;
    }
    face.index = 0;
    if (f.is_object() && f.contains("index")) {
        const auto& index = f["index"];
        if (!index.is_number_integer() || index.get<long long>() < 0 ||
            index.get<long long>() > kMaxFaceIndex) {
            why = Format("face '{}': index must be a whole number from 0 to {}, not {}", face.file,
                         kMaxFaceIndex, index.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            return false;
        }
        face.index = static_cast<int>(index.get<long long>());
    }
    return true;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

FontSettings FontSettings::Defaults(const std::filesystem::path& dataDir) {
    FontSettings s;
    s.searchPath = {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/noto",
                    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/dejavu",
                    dataDir / "fonts"};
    s.families = {
        MakeFamily("eng", {{"NotoSansCJK-Regular.ttc", 2}}),    // Latin and CJK (the default font)
        MakeFamily("other", {{"NotoSansCJK-Regular.ttc", 3}}),  // other scripts; traditional Chinese shapes
        MakeFamily("vi", {{"NotoSans-Regular.ttf", 0}}),        // Vietnamese: one design for every diacritic
    };
    return s;
}

FontSettings FontSettings::FromJson(const nlohmann::json& j, const std::filesystem::path& dataDir) {
    FontSettings s = Defaults(dataDir);
    if (!j.is_object()) return s;
    if (auto it = j.find("searchPath"); it != j.end() && it->is_array()) {
        std::vector<std::filesystem::path> dirs;
        for (auto& d : *it)
            if (d.is_string()) dirs.emplace_back(d.get<std::string>());
        s.searchPath.insert(s.searchPath.begin(), dirs.begin(), dirs.end());
    }
    if (auto it = j.find("families"); it != j.end() && it->is_object()) {
        for (auto& [name, chain] : it->items()) {
            if (!chain.is_array()) continue;
            std::vector<FontFaceSpec> faces;
            for (auto& f : chain) {
                FontFaceSpec face;
                std::string why;
                if (ReadFace(f, face, why)) {
                    faces.push_back(std::move(face));
                } else {
                    LogError(Format("font settings: family '{}': {} (face skipped)", name, why));
                }
            }
            FontFamilySpec fam = MakeFamily(name, faces);
            bool replaced = false;
            for (auto& existing : s.families)
                if (existing.name == name) existing = fam, replaced = true;
            if (!replaced) s.families.push_back(fam);
        }
    }
    return s;
}

const FontFamilySpec* FontSettings::Family(const std::string& name) const {
    for (auto& f : families)
        if (f.name == name) return &f;
    return nullptr;
}

std::filesystem::path FontSettings::Resolve(const FontFaceSpec& face) const {
    // Only plain file names are looked up, and only on the search path.
    if (!IsPlainFileName(face.file)) return {};
    std::filesystem::path p(face.file);
    std::error_code ec;
    for (auto& dir : searchPath) {
        auto full = dir / p;
        if (std::filesystem::exists(full, ec)) return full;
    }
    return {};
}

}  // namespace pv
