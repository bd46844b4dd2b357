#pragma once
// The client toolkit: engine helpers (children, particles, calls by name, data-folder files,
// random picks), widget and tween helpers, geometry, callbacks as data, singletons, the resource
// pool, sound, and the pooled-object base through which the toolkit reaches the view pools.
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_GO_FUNC.h"
#include "toolkit/QV_ResPoolSys.h"
#include "toolkit/QV_Singleton_Mono.h"
#include "toolkit/QV_Widget.h"
