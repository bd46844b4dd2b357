#pragma once
// The client toolkit: engine helpers for data-folder files and random picks.
#include "toolkit/QV_Engine.h"
