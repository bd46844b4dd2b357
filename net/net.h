#pragma once
// Network services: the web-service account state and the logged-in user's record.
#include "net/MarbixSF_Account.h"
