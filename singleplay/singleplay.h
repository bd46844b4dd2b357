#pragma once
// The single-play battle: the older battle scene that runs on frame time. So far it offers the
// older relay client wrapper (Relay_Client: connect, pump, status and event callbacks by name,
// custom operations, and the network-mode switch other screens read).
#include "singleplay/Relay_Client.h"
