// The UI's component table: an object's node is rebuilt only when its components changed.
#include "platform/ui/ui_lookup.h"

#include "platform/rig/skeleton_animation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace pv {

const UiNode& UiLookup::Of(const Object& o) {
    UiNode& n = nodes_[&o];
    if (n.snapshot.Matches(o)) return n;
    n.snapshot.Take(o);
    n.rect = o.GetComponent<RectTransform>();
    n.layout = o.GetComponent<LayoutGroup>();
    n.canvas = o.GetComponent<Canvas>();
    n.group = o.GetComponent<CanvasGroup>();
    n.mask = o.GetComponent<RectMask>();
    n.rig = o.GetComponent<SkeletonGraphic>();
    n.graphics.clear();
    o.GetComponents<Graphic>(n.graphics);
    n.targets.clear();
    o.GetComponents<UiPointerTarget>(n.targets);
    return n;
}

}  // namespace pv
