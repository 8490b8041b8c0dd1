// Portraits of the dog's skins for the shop; see skin_portraits.h.
#include "screens/skin_portraits.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_module.h"
#include "platform/rig/rig_module.h"
#include "platform/rig/rig_svg.h"
#include "progress/pref_manager.h"

namespace pv {

int DrawSkinPortraits(World& world, const std::string& rig, const std::vector<SkinData>& records) {
    auto* render = world.GetModule<RenderModule>();
    auto* rigs = world.GetModule<RigModule>();
    if (!render || !rigs || rig.empty()) return 0;
    SpriteLibrary& sprites = render->sprites();
    int drawn = 0;
    for (const SkinData& r : records) {
        if (r.icon.empty()) continue;
        std::string error;
        // Art made for an icon wins over the drawn portrait; a portrait drawn earlier is kept.
        if (sprites.Get(r.icon, error)) continue;
        RigDataSet set;
        if (!rigs->library().Resolve(rig + ":" + r.id, set, error)) {
            LogWarn(Format("shop: no portrait for skin {}: {}", r.id, error));
            continue;
        }
        Skeleton pose;
        pose.SetData(set);
        RigSvgOptions options;
        options.pixelsPerUnit = 80;
        options.margin = 0.04f;
        std::string svg = PoseToSvg(pose, sprites, options, error);
        if (svg.empty()) {
            LogWarn(Format("shop: no portrait for skin {}: {}", r.id, error));
            continue;
        }
        sprites.Add(r.icon, std::move(svg));
        ++drawn;
    }
    return drawn;
}

}  // namespace pv
