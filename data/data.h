#pragma once
// The data tables: the CSV engine and its pages.
#include "data/CSVReader.h"
#include "data/QV_CSV_BasePage.h"
#include "data/QV_CSV_Read.h"
