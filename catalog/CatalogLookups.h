#pragma once

// The catalog lookups: catalog sections, drop-down lists filled from them,
// stored choices, cross lookups and translation-table rows.

#include "catalog/CatalogSection.h"
#include "catalog/ComboCatalog.h"
#include "catalog/CrossLookup.h"
#include "catalog/StoredChoice.h"
#include "catalog/TranslationRows.h"
