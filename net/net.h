#pragma once
// Network services: the web-service account state with its reply check, the logged-in user's
// record, the frame-polled HTTP(S) request object, the blocking text GET and the downloads for
// receivers, the Socket.IO client and on it the matchmaking socket with its match popups, and
// the older TCP game server's client with its codecs and records; the JSON web clients with
// their text encryption and signed client tokens, the form post sender and the older match
// requesters and wait panels.
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Config.h"
#include "net/PanelPopup_Login_SF_SockIO.h"
#include "net/PanelPopup_Match.h"
#include "net/QVNetPrc.h"
#include "net/QVNetRecord.h"
#include "net/QVNetStream.h"
#include "net/QVStreamBuffer.h"
#include "net/QV_Ase.h"
#include "net/QV_HTTP_Json.h"
#include "net/QV_HTTP_Simple.h"
#include "net/QV_Http.h"
#include "net/QV_JWT.h"
#include "net/QV_SocketIO.h"
#include "net/QV_WWW.h"
#include "net/QV_WWWForm.h"
#include "net/RequestMatch_SF.h"
