#pragma once
// The engine stand-in: log, app-package resources, data folder, clock, call by name, random.
#include "engine/QV_CallByName.h"
#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_Random.h"
#include "engine/QV_Resources.h"
