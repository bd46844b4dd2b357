#pragma once
// Screens and popups: the popup system (open and close by name, one queued request per frame).
#include "ui/QV_PopupSys.h"
#include "ui/QV_QueueFunc.h"
