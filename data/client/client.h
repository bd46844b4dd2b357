#pragma once
// The client app's data, kept out of the battle and the host: the account holder with the local
// and the other player's inventories and the error log file, the title scene's table loader, and
// the older local inventory (decks, tickets). They are engine components or draw from the
// engine's unseeded random, and work on the tables of data/.
#include "data/client/Account_MD.h"
#include "data/client/Local_Inventory.h"
#include "data/client/MD_TemplateInit.h"
