#pragma once
// The battle presentation: engine-object pools (QVPool over the registry of "_QVPoolGlobal",
// one QVGoPoolMng per template), with re-alignment of pools to the copies that must stay in use.
#include "view/QVGoPoolMng.h"
#include "view/QVGoPoolName.h"
#include "view/QVPool.h"
