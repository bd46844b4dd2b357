#pragma once
// Network services: the web-service account state and the logged-in user's record, and the
// blocking text GET.
#include "net/MarbixSF_Account.h"
#include "net/QV_WWW.h"
