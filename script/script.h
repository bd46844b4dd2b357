#pragma once
// Trigger and tag scripting on scene objects: the tag manager with its plain and component
// members (broadcasts by tag number with argument dictionaries that the members answer into),
// the step sequencer driven by its owner's frame callbacks on scaled frame time, and the step
// mode component that plays a list of modes with their event lists, step objects and end times,
// the cubic move and jump step objects, and the actors' base (named values, tag manager,
// property registry) with its AI node trees;
// the trigger runtime: tag registries, action players and their actions, trigger players with
// layers, modes and units, named player values and argument values, and its plain form; the
// selection registry and the object, placement and motion actions; the value, media and scene
// actions.
#include "script/QV_AINode.h"
#include "script/QV_CubicStepObj.h"
#include "script/QV_AIPlayer.h"
#include "script/QV_PropReg.h"
#include "script/QV_StepMode.h"
#include "script/QV_StepMode_Mono.h"
#include "script/QV_TagBase.h"
#include "script/QV_TagBaseObj_Mono.h"
#include "script/QVTagSys.h"
#include "script/QVTrg.h"
#include "script/QVTrgAction_Media.h"
#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgAction_Motion.h"
#include "script/QVTrgAction_Object.h"
#include "script/QVTrgAction_Scene.h"
#include "script/QVTrgAction_Value.h"
#include "script/QVTrgActionPlayer_Mono.h"
#include "script/QVTrgGameObj_SelSys.h"
#include "script/QVTrgPlayer_Mono.h"
#include "script/QVTrgValue.h"
