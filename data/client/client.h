#pragma once
// The client app's data, kept out of the battle and the host: the account holder with the local
// and the other player's inventories and the error log file, the title scene's table loader, the
// older local inventory (decks, tickets), the CSV line writer and the table tools' template
// holder. They are engine components, draw from the engine's unseeded random or write into the
// data folder, and work on the tables of data/.
#include "data/client/Account_MD.h"
#include "data/client/Local_Inventory.h"
#include "data/client/MD_TemplateInit.h"
#include "data/client/QV_CSV_Write.h"
#include "data/client/QV_Edit_Misc.h"
