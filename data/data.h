#pragma once
// The data tables: the CSV engine and its pages, the tick world's table pages, the partner
// balance tables with their damage calculations, the web inventory records, the game table
// pages with their manager, the language table and the owned items of the older local
// inventory. The client app's own part (account holder, table loader, local inventory) is
// data/client/.
#include "data/CSVReader.h"
#include "data/CSV_Game_Pages.h"
#include "data/CSV_Kestrow.h"
#include "data/CSV_Kestrow_Rows.h"
#include "data/Local_Inventory_Items.h"
#include "data/MD_CSV.h"
#include "data/MD_CSV_SFBase.h"
#include "data/Orb_ElementAdvantage.h"
#include "data/QV_CSV_BasePage.h"
#include "data/QV_CSV_Read.h"
#include "data/QV_Language.h"
#include "data/SF_CSV_Enums.h"
#include "data/SF_CSV_Pages.h"
#include "data/Web_Inventory.h"
