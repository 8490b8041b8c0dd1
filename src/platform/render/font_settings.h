// Where fonts come from: the one settings module for font files, their search path and the font families.
//
// A family is an ordered chain of faces; text is split into runs and each run takes the first face of
// the chain that has its characters, so one label can mix Latin, CJK, Kazakh, Devanagari and Khmer.
// The game's three fonts are the families "eng" (Latin and CJK), "other" (other scripts) and "vi"
// (Vietnamese). Settings may override: {"fonts": {"searchPath": [dirs], "families": {"eng": [
// {"file": "NotoSansCJK-Regular.ttc", "index": 2}, ...]}}}.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pv {

// A file name with no folder part: data paths never leave the folders they are looked up in.
bool IsPlainFileName(const std::string& name);

struct FontFaceSpec {
    std::string file;  // a plain file name, found on the search path
    int index = 0;     // face inside a collection (.ttc)
    std::string Key() const { return file + "#" + std::to_string(index); }
};

struct FontFamilySpec {
    std::string name;
    std::vector<FontFaceSpec> chain;
};

struct FontSettings {
    std::vector<std::filesystem::path> searchPath;
    std::vector<FontFamilySpec> families;

    // Debian's Noto and DejaVu folders, then data/fonts.
    static FontSettings Defaults(const std::filesystem::path& dataDir);
    // Defaults with the "fonts" object of the run's settings applied on top.
    static FontSettings FromJson(const nlohmann::json& fontsSettings, const std::filesystem::path& dataDir);

    const FontFamilySpec* Family(const std::string& name) const;
    // The full path of a face's file, empty when it is on no search path.
    std::filesystem::path Resolve(const FontFaceSpec& face) const;
};

}  // namespace pv
