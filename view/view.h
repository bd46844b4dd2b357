#pragma once
// The battle presentation: engine-object pools (QVPool over the registry of "_QVPoolGlobal",
// one QVGoPoolMng per template), with re-alignment of pools to the copies that must stay in use;
// and the client's title scene "Title" with its login popup, with the older title panel and
// login popup. The title sits here because it sets up the bridge's configuration and the
// battle's engine globals, which live in this folder. The battle scene's result panel and field
// map, which the battle's end reaches.
#include "view/PanelPopup_Login_SF.h"
#include "view/Panel_PlayResult_SF.h"
#include "view/Panel_Title.h"
#include "view/Panel_Title_Scene.h"
#include "view/QVGoPoolMng.h"
#include "view/QVGoPoolName.h"
#include "view/QVPool.h"
