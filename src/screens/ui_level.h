// One level tile of the level list: its place in the zigzag, its connector, stars, lock and tap.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

namespace pv {

class Button;
class Image;
class Label;

class UILevel : public Component {
public:
    std::vector<Ref<Image>> stars;
    SpriteRef icStarOpen;
    SpriteRef icStarClose;
    SpriteRef icLineOn1;
    SpriteRef icLineOn2;
    SpriteRef icLineOff1;
    SpriteRef icLineOff2;
    Ref<Image> line1;  // right, to the next level
    Ref<Image> line2;  // down, from the right column
    Ref<Image> line3;  // left
    Ref<Image> line4;  // down, from the left column
    Ref<Object> goUnlock;
    Ref<Button> btnSelectLevel;
    Ref<Label> txtLevel;
    int levelthis = 0;
    std::string lvl = "关卡 ";
    std::string engFont;
    std::string otherFont;
    std::string viFont;

    void Fields(FieldVisitor& f) override;

    void Initializer(int index, int level, bool unlock, int index2, int totalNext);
    void LoadLanguage();
    void UnlockStar(int amountStar);
    void UnlockLevel(bool value);
    void OpenLevel();
};

}  // namespace pv
