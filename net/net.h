#pragma once
// Network services: the web-service account state with its reply check, the logged-in user's
// record, the frame-polled HTTP(S) request object, the blocking text GET and the downloads for
// receivers, and the Socket.IO client under the matchmaking socket.
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Config.h"
#include "net/QV_Http.h"
#include "net/QV_SocketIO.h"
#include "net/QV_WWW.h"
