// The hazards the level assembly and the level play switch on and off. This is their interface; their
// behaviours are filled in by the hazards work. Until then the calls only keep the flags they set.
#pragma once

#include "platform/core/component.h"

namespace pv {

class PushMachine : public Component {
public:
    bool pushing = false;
    void Pushing(bool on) { pushing = on; }
};

class SpiderController : public Component {
public:
    bool active = false;
    void ActiveSpider() { active = true; }
};

class BombController : public Component {
public:
    bool falling = false;
    void StartFall() { falling = true; }
};

}  // namespace pv
