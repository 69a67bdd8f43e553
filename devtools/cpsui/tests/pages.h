// Resources of the host test's fake driver.
#pragma once

#define IDD_PAGE_CONTROLS 1100
#define IDD_PAGE_PLAIN 1101

#define IDC_PRESS 1001
#define IDC_CHOICE 1002
#define IDC_TEXT 1003
#define IDC_NOTE 1004

#define IDS_SHEET_TITLE 1200
