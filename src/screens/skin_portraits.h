// Shop icons drawn from the dog's rig: one still portrait per skin, registered as a sprite under the
// skin record's icon name, so the shop shows the very look the dog wears in a level.
#pragma once

#include <string>
#include <vector>

namespace pv {

class World;
struct SkinData;

// For every record whose icon has no art file of its own, draws rig `rig` wearing the skin named by the
// record's id and registers it under the icon name. Answers how many portraits were drawn; a skin the rig
// lacks is logged and keeps no icon.
int DrawSkinPortraits(World& world, const std::string& rig, const std::vector<SkinData>& records);

}  // namespace pv
