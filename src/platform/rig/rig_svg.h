// A still picture of a rig as one SVG document: the pose's attachments flattened in draw order, so the
// picture can be drawn anywhere a sprite is (shop icons, menus) and is rasterised once at its drawn size.
#pragma once

#include <string>

#include "platform/rig/skeleton.h"

namespace pv {

class SpriteLibrary;

struct RigSvgOptions {
    float pixelsPerUnit = 100;  // intrinsic size of the picture per rig unit
    float margin = 0.1f;        // empty border around the pose, as a fraction of its larger side
};

// The skeleton's current pose as an SVG text, cropped to the visible attachments. Sprite attachments are
// inlined from `sprites`; an attachment whose art is missing is left out. Empty with `error` set when the
// pose shows nothing.
std::string PoseToSvg(const Skeleton& skeleton, SpriteLibrary& sprites, const RigSvgOptions& options,
                      std::string& error);

}  // namespace pv
