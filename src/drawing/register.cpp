// Component types of the line drawing.
#include "drawing/register.h"

#include "drawing/destroy_path.h"
#include "drawing/draw_pointer.h"
#include "drawing/drawing_manager.h"
#include "drawing/freeze_moving.h"
#include "drawing/tutorial_line.h"

namespace pv {

// Makes the line-drawing components known to the type registry. Each is added under a string equal
// to its class name, so renaming a class does not change the registered name.
void RegisterDrawingTypes(TypeRegistry& types) {
    types.Add<DrawingManager>("DrawingManager");
    types.Add<FreezeMoving>("FreezeMoving");
    types.Add<DestroyPath>("DestroyPath");
    types.Add<DrawPointer>("DrawPointer");
    types.Add<ShowWhilePressed>("ShowWhilePressed");
    types.Add<TutorialLine>("TutorialLine");
}

}  // namespace pv
