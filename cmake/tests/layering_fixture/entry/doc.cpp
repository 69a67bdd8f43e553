// Allowed: the sheet host's entry header; not allowed: a page.
#include "sheets/sheets.h"
#include "pages/basic_page.h"
