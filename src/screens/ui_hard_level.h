// A level tile of the hard grid (and, through the shared base, of the boss grid): locked, open or passed.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

namespace pv {

class Button;
class Image;
class Label;
enum class ModePlay;

class ModeLevelTile : public Component {
public:
    Ref<Image> StatusLevel;
    std::vector<SpriteRef> status;  // [0] locked, [1] open, [2] passed
    Ref<Object> passTick;
    Ref<Button> btnSelectLevel;
    Ref<Label> txtLevel;
    int levelthis = 0;
    bool unlocked = false;

    void Fields(FieldVisitor& f) override;
    void Initializer(int level, bool unlock, bool passed);

protected:
    // Locked tiles stay tappable: they show the menu's lock popup titled with the mode.
    void Open(ModePlay mode);
    virtual void BindTap() = 0;
};

class UIHardLevel : public ModeLevelTile {
public:
    void OpenHardLevel();

protected:
    void BindTap() override;
};

}  // namespace pv
