// Flattening a rig pose into one SVG document; see rig_svg.h.
#include "platform/rig/rig_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <vector>

#include "platform/render/sprite.h"

namespace pv {

namespace {

// Turns the current pose into SVG text. PoseToSvg takes the bounds and the draw list from the
// skeleton, then adds one group per drawable attachment in list order, so later pieces paint over
// earlier ones. ShapeElement writes vector shapes; for sprites ReadArtBox finds the art's
// coordinate box and InnerContent lifts its markup out. Coordinates stay in rig units inside the
// groups, and the group transforms and the viewBox do the mapping and the y flip.
std::string Num(float v) {
    if (std::fabs(v) < 1e-6f) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5g", static_cast<double>(v));
    return buf;
}

// Alpha is not part of the result, so callers write it as a separate opacity attribute. Channels
// are clamped, scaled and rounded: 0.5 gives 127.5, which rounds to 128 and prints as 80.
std::string Hex(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// SVG lists a matrix column by column, which is the field order of Affine, so the values go out
// without reordering.
std::string Matrix(const Affine& m) {
    return "matrix(" + Num(m.a) + " " + Num(m.b) + " " + Num(m.c) + " " + Num(m.d) + " " + Num(m.tx) + " " +
           Num(m.ty) + ")";
}

struct ArtBox {
    float x = 0, y = 0, w = 0, h = 0;
};

// The art's coordinate box: its viewBox, else its width and height from the origin.
bool ReadArtBox(const std::string& svg, const SpriteAsset& asset, ArtBox& box) {
    static const std::regex kViewBox(R"(viewBox\s*=\s*["']\s*([-+0-9.eE]+)[\s,]+([-+0-9.eE]+)[\s,]+)"
                                     R"(([-+0-9.eE]+)[\s,]+([-+0-9.eE]+)\s*["'])");
    size_t open = svg.find("<svg");
    size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return false;
    std::smatch m;
    // The search is limited to the opening tag, so a viewBox on a nested element is not taken for
    // the document's own.
    std::string head = svg.substr(open, close - open);
    if (std::regex_search(head, m, kViewBox)) {
        box = {std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stof(m[4])};
    } else {
        box = {0, 0, asset.width, asset.height};
    }
    // The caller divides by both sides, so a box without area is refused.
    return box.w > 0 && box.h > 0;
}

// The document's content without its outer element, ids made unique by `prefix` so that two pieces of
// art may both name a gradient "g".
std::string InnerContent(const std::string& svg, const std::string& prefix) {
    size_t open = svg.find("<svg");
    size_t start = open == std::string::npos ? open : svg.find('>', open);
    // The last closing tag is used, which keeps nested svg elements inside the content.
    size_t end = svg.rfind("</svg>");
    if (start == std::string::npos || end == std::string::npos || end <= start) return "";
    std::string inner = svg.substr(start + 1, end - start - 1);
    static const std::regex kId(R"(\bid\s*=\s*"([^"]+)\")");
    static const std::regex kUrl(R"(url\(\s*#([^)\s]+)\s*\))");
    static const std::regex kHref(R"(href\s*=\s*"#([^"]+)\")");
    // Ids and the references to them must change together or the references would point at
    // nothing. With prefix "p3_", id="g" becomes id="p3_g" and url(#g) becomes url(#p3_g).
    inner = std::regex_replace(inner, kId, "id=\"" + prefix + "$1\"");
    inner = std::regex_replace(inner, kUrl, "url(#" + prefix + "$1)");
    inner = std::regex_replace(inner, kHref, "href=\"#" + prefix + "$1\"");
    return inner;
}

// Multiplies fill and stroke by the tint and writes the shape centred on the origin, leaving
// placement to the caller's group. An empty string means there is nothing to draw.
std::string ShapeElement(const RigAttachment& a, Color tint) {
    Color fill{a.fill.r * tint.r, a.fill.g * tint.g, a.fill.b * tint.b, a.fill.a * tint.a};
    std::string paint = " fill=\"" + Hex(fill) + "\"";
    if (fill.a < 1) paint += " fill-opacity=\"" + Num(fill.a) + "\"";
    if (a.stroke && a.strokeWidth > 0) {
        Color s = *a.stroke;
        paint += " stroke=\"" + Hex({s.r * tint.r, s.g * tint.g, s.b * tint.b, 1}) + "\" stroke-width=\"" +
                 Num(a.strokeWidth) + "\" stroke-linejoin=\"round\"";
        if (s.a * tint.a < 1) paint += " stroke-opacity=\"" + Num(s.a * tint.a) + "\"";
    }
    switch (a.shape) {
        case RigShape::Circle:
        case RigShape::Ellipse:
            return "<ellipse cx=\"0\" cy=\"0\" rx=\"" + Num(a.width / 2) + "\" ry=\"" + Num(a.height / 2) +
                   "\"" + paint + "/>";
        case RigShape::Rect: {
            // The radius cannot exceed half of either side: width 4, height 2 and radius 3 give
            // min(3, 2, 1) = 1.
            float r = std::min({a.radius, a.width / 2, a.height / 2});
            std::string corner = r > 0 ? " rx=\"" + Num(r) + "\"" : "";
            return "<rect x=\"" + Num(-a.width / 2) + "\" y=\"" + Num(-a.height / 2) + "\" width=\"" +
                   Num(a.width) + "\" height=\"" + Num(a.height) + "\"" + corner + paint + "/>";
        }
        case RigShape::Polygon: {
            if (a.points.size() < 3) return "";
            std::string pts;
            for (Vec2 p : a.points)
                pts += (pts.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
            return "<polygon points=\"" + pts + "\"" + paint + "/>";
        }
        case RigShape::Sprite:
            break;
    }
    return "";
}

}  // namespace

std::string PoseToSvg(const Skeleton& skeleton, SpriteLibrary& sprites, const RigSvgOptions& options,
                      std::string& error) {
    Vec2 mn, mx;
    // A pose that is flat in either direction is refused too, since the viewBox needs an area.
    if (!skeleton.Bounds(mn, mx) || mx.x <= mn.x || mx.y <= mn.y) {
        error = "the pose shows nothing";
        return "";
    }
    // One pad serves all four sides. Bounds of 4 by 2 with margin 0.1 give a pad of 0.4 and a
    // picture of 4.8 by 2.8; a negative margin counts as 0.
    float pad = std::max(mx.x - mn.x, mx.y - mn.y) * std::max(0.0f, options.margin);
    mn = mn - Vec2{pad, pad};
    mx = mx + Vec2{pad, pad};
    // The document is y down with rig y up: the picture's top edge is the pose's highest point.
    const Affine flip{1, 0, 0, -1, 0, 0};
    std::vector<RigDrawItem> items;
    skeleton.CollectDraws(items);
    std::string body;
    int piece = 0;
    for (const RigDrawItem& it : items) {
        const RigAttachment& a = *it.attachment;
        const Affine toDoc = flip * it.world;
        // Counted for skipped items as well; what matters is that no two pieces share an id
        // prefix.
        ++piece;
        if (a.shape != RigShape::Sprite) {
            std::string shape = ShapeElement(a, it.color);
            if (!shape.empty()) body += "<g transform=\"" + Matrix(toDoc) + "\">" + shape + "</g>\n";
            continue;
        }
        std::string why;
        SpriteRef art = sprites.Get(a.sprite, why);
        ArtBox box;
        if (!art || !ReadArtBox(art->svg, *art.asset, box)) continue;
        // Art space (y down, its viewBox) onto the attachment's rectangle (y up, top at +height/2).
        const float sx = a.width / box.w, sy = a.height / box.h;
        // The box's top left corner lands on (-width/2, +height/2) because the box.x and box.y
        // terms cancel; its bottom edge, box.h further down, lands on -height/2.
        const Affine artToAttachment{sx, 0, 0, -sy, -a.width / 2 - box.x * sx, a.height / 2 + box.y * sy};
        std::string opacity = it.color.a < 1 ? " opacity=\"" + Num(it.color.a) + "\"" : "";
        body += "<g transform=\"" + Matrix(toDoc * artToAttachment) + "\"" + opacity + ">" +
                InnerContent(art->svg, "p" + std::to_string(piece) + "_") + "</g>\n";
    }
    const float w = mx.x - mn.x, h = mx.y - mn.y;
    // pixelsPerUnit affects just the stated size, while the viewBox stays in rig units. With y
    // from -1 to 3 the viewBox starts at -3 and is 4 high.
    std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(w * options.pixelsPerUnit) +
                       "\" height=\"" + Num(h * options.pixelsPerUnit) + "\" viewBox=\"" + Num(mn.x) + " " +
                       Num(-mx.y) + " " + Num(w) + " " + Num(h) + "\">\n";
    return head + body + "</svg>\n";
}

}  // namespace pv
