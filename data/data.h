#pragma once
// The data tables: the CSV engine and its pages, and the tick world's table pages.
#include "data/CSVReader.h"
#include "data/MD_CSV_SFBase.h"
#include "data/QV_CSV_BasePage.h"
#include "data/QV_CSV_Read.h"
#include "data/QV_Language.h"
#include "data/SF_CSV_Enums.h"
#include "data/SF_CSV_Pages.h"
