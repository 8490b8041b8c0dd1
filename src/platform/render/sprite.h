// Sprite assets: SVG art under data/art, named by path without extension ("demo/star"), and their handle.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/fields.h"
#include "platform/render/view.h"

namespace pv {

// Always held by a shared pointer (the library makes them), so caches can keep the one they drew.
struct SpriteAsset : std::enable_shared_from_this<SpriteAsset> {
    std::string name;   // "demo/star"
    std::string svg;    // the file's text, rasterised per drawn size
    float width = 100;  // intrinsic size in art pixels (reference scale): width/height or viewBox
    float height = 100;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size; the centre unless the file says otherwise

    // Drawn size in world units at kPixelsPerUnit.
    Vec2 worldSize() const { return {width / kPixelsPerUnit, height / kPixelsPerUnit}; }
};

// A sprite as fields hold it: data files name it by string ("demo/star"); null/"" is no sprite.
struct SpriteRef {
    std::shared_ptr<const SpriteAsset> asset;
    explicit operator bool() const { return asset != nullptr; }
    const SpriteAsset* operator->() const { return asset.get(); }
    const std::string& name() const;
    bool operator==(const SpriteRef& o) const { return asset == o.asset; }
};

// Loads and keeps sprite assets; independent of any renderer (textures are made per render context).
class SpriteLibrary {
public:
    explicit SpriteLibrary(std::filesystem::path artDir) : artDir_(std::move(artDir)) {}
    const std::filesystem::path& artDir() const { return artDir_; }

    // Null with `error` set when the name is unsafe (absolute, "..") or the file is missing or not SVG.
    SpriteRef Get(const std::string& name, std::string& error);
    SpriteRef Get(const std::string& name);  // logs a warning on failure
    // Registers an in-memory SVG under a name (tests, generated art).
    SpriteRef Add(const std::string& name, std::string svgText);

    // Intrinsic size of an SVG document from width/height or the viewBox; false if neither is usable.
    static bool ParseSvgSize(const std::string& svg, float& width, float& height);

private:
    std::filesystem::path artDir_;
    std::map<std::string, std::shared_ptr<SpriteAsset>> assets_;
};

// Resolves names through the world's RenderModule.
template <>
struct FieldTraits<SpriteRef> {
    static void ToJson(nlohmann::json& j, const SpriteRef& v);
    static bool FromJson(SpriteRef& v, const nlohmann::json& j, RefResolver& r, std::string& error);
    static void Remap(SpriteRef&, const RemapTable&) {}
};

}  // namespace pv
