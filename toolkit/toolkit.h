#pragma once
// The client toolkit: engine helpers (children, particles, renderers and materials, animation
// clips, calls by name, data-folder files, tolerant number parsing and bracket lists, weighted
// and plain random picks, layers, ray tests and camera checks), widget and tween helpers, UI-root
// coordinates, the 2D design space, built-in UI helpers, geometry, generic containers (fixed
// object pool, keyed lists, key/value list, weighted list), callbacks as data, static calls by
// class name and the app-wide value store, singletons, the resource pool, the timed return,
// sound, the pooled-object base through which the toolkit reaches the view pools, curve timers
// on the three clocks, arc and spline movers with their base, a Catmull-Rom point and the
// camera fit, the transform updater and freeze, marker paths, waypoint search, rail events,
// pooled loop blocks and the multi-marker mover; the developer aids (frame-time overlay, log
// file, on-screen log view, line graph) and the running averages of decaying score stages;
// the lerp key blender, shared random groups, the fixed-step timeline record and timers, the
// flip-book, damping and following, value lerps and the network-smoothed transform, shader
// values and colour effects, activation and timing components and random instancing; the
// shake, drag rotation and character mover; the look-at and the head look; timed materials,
// UV scroll, private materials and generated geometry; the small widget components (value
// tweens, toggle arrow, world follower, stick).
#include "toolkit/Animation_seq.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_Activation.h"
#include "toolkit/QVMiscUtil_1.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_2DRoot.h"
#include "toolkit/QV_AverageScore.h"
#include "toolkit/QV_Canvas.h"
#include "toolkit/QV_Containers.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Damping.h"
#include "toolkit/QV_CurveTime.h"
#include "toolkit/QV_Diagnostics.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_FixedTimeLine.h"
#include "toolkit/QV_GO_FUNC.h"
#include "toolkit/QV_GlobalCall.h"
#include "toolkit/QV_Lerp.h"
#include "toolkit/QV_LerpKey.h"
#include "toolkit/QV_LookAt.h"
#include "toolkit/QV_LoopBlock.h"
#include "toolkit/QV_Move.h"
#include "toolkit/QV_NetRandom.h"
#include "toolkit/QV_Path.h"
#include "toolkit/QV_RandomInst.h"
#include "toolkit/QV_ResPoolSys.h"
#include "toolkit/QV_ReturnDestroy.h"
#include "toolkit/QV_ShaderValue.h"
#include "toolkit/QV_Shake.h"
#include "toolkit/QV_Singleton_Mono.h"
#include "toolkit/QV_TimeMaterial.h"
#include "toolkit/QV_TransUpdate.h"
#include "toolkit/QV_Widget.h"
#include "toolkit/QV_Widget_Small.h"
