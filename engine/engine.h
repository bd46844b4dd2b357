#pragma once
// The engine stand-in: log, app-package resources, data folder, clock, call by name, random,
// keyframed curves, the app's platform requests (quit, open a web address), the relay
// transport, and the headless scene layer (engine/scene.h).
#include "engine/QV_Application.h"
#include "engine/QV_CallByName.h"
#include "engine/QV_Clock.h"
#include "engine/QV_Curve.h"
#include "engine/QV_Log.h"
#include "engine/QV_Random.h"
#include "engine/QV_Relay.h"
#include "engine/QV_Resources.h"
#include "engine/scene.h"
