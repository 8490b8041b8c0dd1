// Every hazard component, for the code that switches them on and off with the level.
#pragma once

#include "actors/hazards/bomb_controller.h"
#include "actors/hazards/collider_fixing.h"
#include "actors/hazards/create_lazer.h"
#include "actors/hazards/croc_controller.h"
#include "actors/hazards/croc_cue.h"
#include "actors/hazards/croc_holder.h"
#include "actors/hazards/falling_stone.h"
#include "actors/hazards/push_machine.h"
#include "actors/hazards/spider_col.h"
#include "actors/hazards/spider_controller.h"
#include "actors/hazards/spike_push_machine.h"
#include "actors/hazards/teleport.h"
#include "actors/hazards/water_floating.h"
#include "actors/hazards/wood_controller.h"
