#pragma once
// The tick engine: objects and pools, live sets, ordered containers, numbers, points,
// seeded random, timers and queued calls, motion along paths, streams, clock and calls by name.
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SDF_CallFuncStr.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SDF_Time.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFWU_Coord2D.h"
#include "syncframe/QV_SFWU_FloatBase.h"
#include "syncframe/QV_SFWU_JData.h"
#include "syncframe/QV_SFWU_RandomBase.h"
#include "syncframe/QV_SFWU_TimerFunc.h"
#include "syncframe/SF_CoordMove.h"
