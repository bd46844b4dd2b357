#pragma once
// The engine's scene layer: math, objects and components with checked handles, transforms, the
// scene and its templates, the main loop with its clock, timed routines and injected input,
// the screen and cameras, layers, colliders, rays and trigger contacts,
// recording stand-ins for media, renderers and materials, shaders by name, render textures,
// tweens, UI widgets and their lists, localised labels, the built-in UI and stored settings.
#include "engine/QV_Camera.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Input.h"
#include "engine/QV_Localization.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Math.h"
#include "engine/QV_Media.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Render.h"
#include "engine/QV_RenderTexture.h"
#include "engine/QV_Routine.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Settings.h"
#include "engine/QV_Shader.h"
#include "engine/QV_Transform.h"
#include "engine/QV_Tween.h"
#include "engine/QV_UI.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
