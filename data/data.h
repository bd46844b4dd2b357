#pragma once
// The data tables: the CSV engine and its pages, the tick world's table pages, the partner
// balance tables with their damage calculations, and the web inventory records.
#include "data/CSVReader.h"
#include "data/CSV_Kestrow.h"
#include "data/CSV_Kestrow_Rows.h"
#include "data/MD_CSV_SFBase.h"
#include "data/Orb_ElementAdvantage.h"
#include "data/QV_CSV_BasePage.h"
#include "data/QV_CSV_Read.h"
#include "data/QV_Language.h"
#include "data/SF_CSV_Enums.h"
#include "data/SF_CSV_Pages.h"
#include "data/Web_Inventory.h"
