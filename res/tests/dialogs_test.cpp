// Dialog templates of the built driver and resource library of one family
// build (DRV_TEST_BIN): every template and every control the pages and
// dialogs rely on, with its class, the styles that matter and its text;
// and the layout: each control inside the dialog with a 7-unit margin, no
// two visible controls on top of each other (a group box or a frame may
// hold others; the Advanced page's panels share one place, see
// tests/support/dialog_layers.cpp), every text inside its control at 96
// and at 120 dpi, and access keys that do not repeat among the controls
// shown together. The templates are created hidden, with the control
// classes registered by loading the build's driver DLL.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

#include "core/build_config.h"
#include "res/resource.h"
#include "tests/support/dialog_layers.h"

namespace {

// ---------------------------------------------------------------------------
// What the templates must hold
// ---------------------------------------------------------------------------

enum Builds { kBothBuilds, kBuildAOnly, kBuildBOnly };

// One template the built library must carry, if its build matches. The template tests walk this
// table; CarriesExactlyTheTemplatesOfItsBuild also requires that the library carries no dialog
// template the table leaves out.
struct TemplateCase {
    // Integer resource id of the template, looked up under RT_DIALOG and also used as the template
    // number in every failure message.
    WORD wId;
    const wchar_t* pszCaption;  // null: no caption
    bool bPage;                 // child page; otherwise a modal popup
    // Which build must carry the template; InBuild turns this into a yes or no for the running
    // build, and entries that do not apply are skipped by every test.
    Builds builds;
};

// Every dialog and page of both builds. Popups are checked for the modal-frame styles and, when a
// caption is given, for that exact caption. Pages are checked for the child styles instead, and
// their caption is not compared.
const TemplateCase kTemplates[] = {
    {IDD_MDUPLEX_TRAY1, L"Manual Duplex", false, kBothBuilds},
    {IDD_MDUPLEX_TRAY2, L"Manual Duplex", false, kBothBuilds},
    {IDD_MDUPLEX_TRAY3, L"Manual Duplex", false, kBothBuilds},
    {IDD_MDUPLEX_TRAY4, L"Manual Duplex", false, kBothBuilds},
    {IDD_MDUPLEX_MP_TRAY, L"Manual Duplex", false, kBothBuilds},
    {IDD_MDUPLEX_MANUAL, L"Manual Duplex", false, kBothBuilds},
    {IDD_MDUPLEX_SHORT_EDGE, L"Manual Duplex", false, kBothBuilds},
    {IDD_WATERMARK, L"Watermark Setting", false, kBothBuilds},
    {IDD_QUICK_SETUP, L"Setting", false, kBothBuilds},
    {IDD_MACRO, L"Macro Setting", false, kBothBuilds},
    {IDD_MDUPLEX_WAIT, L"Manual Duplex", false, kBothBuilds},
    {IDD_MDUPLEX_SECOND_SIDE, L"Manual Duplex", false, kBothBuilds},
    {IDD_MDUPLEX_DONE, L"Manual Duplex", false, kBothBuilds},
    {IDD_MAILBOX_USERS, L"User Setting", false, kBothBuilds},
    {IDD_MAILBOX_SAVE_AS, L"Save As", false, kBothBuilds},
    {IDD_SECURE_PASSWORD, L"Secure Print Password", false, kBothBuilds},
    {IDD_DATE_TIME, L"Date & Time", false, kBothBuilds},
    {IDD_FIT_TO_PAPER, L"Fit to Paper Size Setting", false, kBothBuilds},
    {IDD_CHECK_SETTING, L"&Check Setting", false, kBothBuilds},
    {IDD_ABOUT, nullptr, false, kBothBuilds},
    {IDD_USER_SIZE, L"User Defined Size", false, kBothBuilds},
    {IDD_PAGE_BASIC, nullptr, true, kBothBuilds},
    {IDD_PAGE_ADVANCED, nullptr, true, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, nullptr, true, kBothBuilds},
    {IDD_PAGE_SUPPORT, nullptr, true, kBothBuilds},
};

// How EveryControlHasItsClassStylesAndText checks a control: each kind names the window class it
// must have and, for buttons, combo boxes, scroll bars and the driver's own classes, the type bits
// of its style.
enum Kind {
    kPush,         // push button (default or not)
    kCheck,        // automatic check box
    kManualCheck,  // check box the code ticks itself
    kRadio,        // automatic radio button
    kManualRadio,  // radio button the code checks itself
    kGroup,        // group box
    kDrawn,        // owner-drawn button: frame, separator, picture or icon button
    kText,         // static text
    kEdit,
    kDropList,     // combo box without an edit field
    kDropDown,     // combo box with an edit field
    kList,         // list box
    kScroll,       // horizontal scroll bar
    kSpin,         // the driver's spin control
    kCaption,      // the driver's caption panel
    kPicture,      // the family's picture control
};

// One control a template must hold. It is found by id among the parsed items; a missing id is
// reported and the rest of the table still runs.
struct ControlCase {
    WORD wTemplate;
    WORD wId;
    Kind kind;
    // Every bit given here must be present in the control's style; bits not given are not checked,
    // so zero asks for nothing beyond what the kind requires.
    DWORD dwStyle;          // further style bits that must be set
    const wchar_t* pszText; // null: any text
    // Build filter, as for templates; the Support page's extra controls use kBuildBOnly, so build
    // A does not look for them at all.
    Builds builds;
};

// Expands to four entries, one per page, with no extra style bits and required in both builds.
#define PAGES_ALL(id, kind, text) \
    {IDD_PAGE_BASIC, id, kind, 0, text, kBothBuilds}, {IDD_PAGE_ADVANCED, id, kind, 0, text, kBothBuilds}, \
    {IDD_PAGE_ACCESSORIES, id, kind, 0, text, kBothBuilds}, {IDD_PAGE_SUPPORT, id, kind, 0, text, kBothBuilds}
// Expands to the four controls every manual-duplex instruction dialog holds: picture, message
// text, OK and Cancel.
#define MDUPLEX(id) \
    {id, IDC_MD_PICTURE, kPicture, 0, nullptr, kBothBuilds}, {id, IDC_MD_TEXT, kText, 0, nullptr, kBothBuilds}, \
    {id, IDOK, kPush, 0, L"OK", kBothBuilds}, {id, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds}

// Pictures, separators and frames must be disabled. IsContainer then lets a disabled owner-drawn
// button hold other controls in the overlap test, and TakesFocus leaves it out of radio groups.
const DWORD kDisabled = WS_DISABLED;
// Both bits are required together, because the check masks the style with the whole value and
// compares the result with the whole value.
const DWORD kReadOnlyText = ES_MULTILINE | ES_READONLY;

// Grouped by template, pages first. A template is created once, on the first entry that names it,
// and shared by the entries that follow. Text given as null matches any caption, including an
// empty one.
const ControlCase kControls[] = {
    // Buttons every page carries (hidden or moved by the pages).
    PAGES_ALL(IDOK, kPush, L"OK"),
    PAGES_ALL(IDCANCEL, kPush, L"Cancel"),
    PAGES_ALL(IDC_PAGE_HELP, kPush, L"&Help"),
    PAGES_ALL(IDC_PAGE_ABOUT, kPush, L"A&bout"),
    {IDD_PAGE_BASIC, IDC_PAGE_DEFAULT, kPush, 0, L"Defa&ult", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_PAGE_DEFAULT, kPush, 0, L"D&efault", kBothBuilds},

    // Basic page.
    {IDD_PAGE_BASIC, IDC_BASIC_PAPER_TEXT, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_SCALING_TEXT, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_OUTPUT_TEXT, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_LAYOUT_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_COPIES_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_PRINTER_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_PAPER_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_PAPER, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_MULTIPAGE_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_MULTIPAGE, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_BORDER_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_BORDER, kDropList, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_ORIENTATION_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_PORTRAIT, kRadio, WS_GROUP, L"Por&trait", kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_LANDSCAPE, kRadio, 0, L"&Landscape", kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_COPIES_LABEL, kText, 0, L"&Copies", kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_COPIES, kEdit, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_COPIES_SPIN, kSpin, WS_TABSTOP, L"1,999,1", kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_COLLATE, kCheck, 0, L"Collat&e", kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_MEDIA_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_MEDIA, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_SEPARATOR, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_SOURCE_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_FIRST_PAGE_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_FIRST_PAGE, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_OTHER_PAGES_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_OTHER_PAGES, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_BASIC, IDC_BASIC_BOTTOM_SEPARATOR, kDrawn, kDisabled, nullptr, kBothBuilds},

    // Advanced page: frame.
    {IDD_PAGE_ADVANCED, IDC_ADV_PANEL_BUTTON_FIRST, kDrawn, WS_TABSTOP, L"&1", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_ADV_PANEL_BUTTON_FIRST + 1, kDrawn, WS_TABSTOP, L"&2", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_ADV_PANEL_BUTTON_FIRST + 2, kDrawn, WS_TABSTOP, L"&3", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_ADV_PANEL_BUTTON_FIRST + 3, kDrawn, WS_TABSTOP, L"&4", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_ADV_PANEL_BUTTON_FIRST + 4, kDrawn, WS_TABSTOP, L"&5", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_ADV_PANEL_BUTTON_LAST, kDrawn, WS_TABSTOP, L"&6", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_ADV_CAPTION_WINDOW, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_ADV_TOP_SEPARATOR, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_ADV_BOTTOM_SEPARATOR, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PAGE_DEFAULT, kPush, 0, nullptr, kBothBuilds},
    // Print Quality.
    {IDD_PAGE_ADVANCED, IDC_PQ_FRAME, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_CAPTION, kText, 0, L"Normal (600 dpi)", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_RESOLUTION_LABEL, kText, 0, L"Resolution", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_ZP1200, kRadio, WS_GROUP, L"Z&P 1200", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_600, kRadio, 0, L"600 d&pi", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_300, kRadio, 0, L"300 dp&i", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_SEPARATOR1, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_TONER_LABEL, kText, 0, L"Toner Save Mode", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_TONER_OFF, kRadio, WS_GROUP, L"O&ff", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_TONER_ON, kRadio, 0, L"O&n", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_SEPARATOR2, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_HALFTONE_LABEL, kText, 0, L"Print Setting", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_PRINTER_HALFTONE, kRadio, WS_GROUP, L"Us&e Printer Halftone", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_SYSTEM_HALFTONE, kRadio, 0, L"Use S&ystem Halftone", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_HALFTONE_SETTING, kPush, 0, L"&Setting", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PQ_IMPROVE_GRAY, kCheck, 0, L"Impr&ove gray printing", kBothBuilds},
    // Duplex.
    {IDD_PAGE_ADVANCED, IDC_DUP_FRAME, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_DUPLEX, kCheck, 0, L"Duple&x", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_UNIT, kRadio, WS_GROUP, L"Us&e Duplex Unit", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_MANUAL, kRadio, 0, L"Ma&nual Duplex", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_SEPARATOR1, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_TYPE_LABEL, kText, 0, L"Duplex Type", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_TYPE_FIRST, kRadio, WS_GROUP, L"Flip on &Left Edge", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_TYPE_FIRST + 1, kRadio, 0, L"Flip on &Right Edge", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_TYPE_FIRST + 2, kRadio, 0, L"Flip on &Top Edge", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_TYPE_FIRST + 3, kRadio, 0, L"Flip on &Bottom Edge", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_TYPE_FIRST + 4, kRadio, 0, L"Flip on Top Edge (No Re&verse)", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_TYPE_LAST, kRadio, 0, L"Flip on Bottom Edge (No Rever&se)", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_SEPARATOR2, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_BINDING, kCheck, 0, L"Binding &Offset", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_OFFSET, kEdit, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_OFFSET_LABEL, kText, 0, L"Offset", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_MM, kRadio, WS_GROUP, L"&mm", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_INCH, kRadio, 0, L"&inch", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_RANGE_MIN, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_RANGE_MAX, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_RANGE_OPEN, kText, 0, L"[", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_RANGE_LESS1, kText, 0, L"<", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_RANGE_LESS2, kText, 0, L"<", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DUP_RANGE_CLOSE, kText, 0, L"]", kBothBuilds},
    // Watermark panel.
    {IDD_PAGE_ADVANCED, IDC_WMP_FRAME, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_PAPER_TEXT, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_PAPER_FRAME, kDrawn, kDisabled, L"PaperFrame", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_PREVIEW, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_USE, kManualCheck, 0, L"U&se Watermark", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_SELECT_LABEL, kText, 0, L"Select &Watermark", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_LIST, kList, LBS_NOTIFY, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_BACKGROUND, kCheck, 0, L"In ba&ckground", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_OUTLINE, kCheck, 0, L"In Outline Te&xt", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_EDIT, kPush, 0, L"&Edit", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_DELETE, kPush, 0, L"De&lete", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_NEW, kPush, 0, L"&New", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_PAGES_GROUP, kGroup, 0, L"Print Watermar&k", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_PAGES, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_SECOND_COPY, kCheck, 0, L"Appl&y from second copy (collate only)", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_SEPARATOR, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_CUSTOM_LABEL, kText, 0, L"Custo&m Page Setting", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_PAGE_HEADER, kText, 0, L"Page", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_TITLE_HEADER, kText, 0, L"Title", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_ASSIGNMENTS, kList, LBS_USETABSTOPS | LBS_NOTIFY, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_ASSIGN_DELETE, kPush, 0, L"Dele&te", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_PAGE_LABEL, kText, 0, L"Pa&ge", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_PAGE, kDropDown, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_TITLE_LABEL, kText, 0, L"T&itle", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_TITLE, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_WMP_ASSIGN_ADD, kPush, 0, L"A&dd", kBothBuilds},
    // Page Setting panel.
    {IDD_PAGE_ADVANCED, IDC_PGS_FRAME, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_DOCUMENT_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_OUTPUT_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_DOCUMENT_TEXT, kText, 0, L"Document Size", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_OUTPUT_TEXT, kText, 0, L"Output Paper Size", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_SCALING_LABEL, kText, 0, L"Scaling", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_SCALING_OFF, kManualRadio, WS_GROUP, L"O&ff", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_SCALING_FIT, kManualRadio, 0, L"Fit to &Paper Size", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_SCALING_FREE, kManualRadio, 0, L"Fr&ee", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_OUTPUT_LABEL, kText, 0, L"&Output Paper Size", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_OUTPUT_PAPER, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_PERCENT_LABEL, kText, 0, L"F&ree [25 - 400 %]", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_PERCENT, kEdit, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_PERCENT_SPIN, kSpin, 0, L"25,400,100", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_SEPARATOR, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_MIRROR, kCheck, 0, L"&Mirror Print", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PGS_REVERSE, kCheck, 0, L"Re&verse Print", kBothBuilds},
    // Device Options panel.
    {IDD_PAGE_ADVANCED, IDC_DEV_LIST_LABEL, kText, 0, L"Pr&inter Function", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEV_LIST, kList, LBS_NOTIFY, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_GROUP, kGroup, 0, L"Secure Print", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_ENABLE, kManualCheck, 0, L"&Secure Print", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_INFO, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_USER_LABEL, kText, 0, L"User &Name", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_USER, kEdit, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_JOB_LABEL, kText, 0, L"&Job Name", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_JOB, kEdit, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_DEFAULT_NAMES, kCheck, 0, L"Use Syste&m Default Name", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_PASSWORD_LABEL, kText, 0, L"Password", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SEC_PASSWORD, kEdit, ES_PASSWORD | WS_DISABLED, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_QPS_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_QPS_ON, kRadio, WS_GROUP, L"O&n", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_QPS_OFF, kRadio, 0, L"O&ff", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_QPS_SETTING, kPush, 0, L"&Setting", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SLEEP_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SLEEP_AUTO, kRadio, WS_GROUP, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SLEEP_PRINTER_DEFAULT, kRadio, 0, L"&Printer Default", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SLEEP_OFF, kRadio, 0, L"O&ff", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SLEEP_MANUAL, kRadio, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SLEEP_MINUTES, kEdit, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SLEEP_SPIN, kSpin, 0, L"1,99,1", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SLEEP_UNIT, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_STATUS_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_STATUS_ON, kRadio, WS_GROUP, L"O&n", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_STATUS_OFF, kRadio, 0, L"O&ff", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_ID_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_ID, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_NAME_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_NAME, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_LINE1, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_LINE2, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_LINE3, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_SEPARATOR, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MACROG_SETTING, kPush, 0, L"&Setting", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PROTECT_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PROTECT_LABEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PROTECT_LIST, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PROTECT_MEMORY_LABEL, kText, 0, L"&Memory (MB)", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_PROTECT_MEMORY, kEdit, ES_READONLY, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_STAMPG_GROUP, kGroup, 0, L"Print Date && Time", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_STAMPG_ENABLE, kCheck, 0, L"&Enable", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_STAMPG_SETTING, kPush, 0, L"&Setting", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DENSITY_GROUP, kGroup, 0, L"Density adjustment", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DENSITY_PRINTER_DEFAULT, kCheck, 0, L"&Printer Default", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DENSITY_LIGHT, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DENSITY_NORMAL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DENSITY_DARK, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DENSITY_VALUE, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DENSITY_SCROLL, kScroll, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_HRC_GROUP, kGroup, 0, L"H&RC", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_HRC_LIST, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_TT_GROUP, kGroup, 0, L"TrueType Mode", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_TT_MODE_LABEL, kText, 0, L"&Mode", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_TT_MODE, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_TT_PRINTER_FONTS, kCheck, 0, L"Use Printer &TrueType Fonts", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_CFIELD_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_CFIELD_ENABLE, kCheck, 0, L"&Enable Collate Field", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_BAND_GROUP, kGroup, 0, L"&Banding info", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_BAND_LIST, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SPECIAL_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SPECIAL_FIRST, kCheck, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SPECIAL_FIRST + 1, kCheck, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SPECIAL_FIRST + 2, kCheck, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_SPECIAL_PITCH, kCheck, 0, L"Default &Variable Pitch Font", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_VOLT_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_VOLT_FIRST, kRadio, WS_GROUP, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_VOLT_FIRST + 1, kRadio, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_VOLT_FIRST + 2, kRadio, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_VOLT_FIRST + 3, kRadio, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_VOLT_LAST, kRadio, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MPDEF_GROUP, kGroup, 0, L"MP Default", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_MPDEF_ENABLE, kCheck, 0, L"MP Default(&0)", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_TRAYSEP_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_TRAYSEP_ENABLE, kCheck, 0, L"Duplex Print First Paper(&9)", kBothBuilds},
    // Destination panel.
    {IDD_PAGE_ADVANCED, IDC_DEST_FRAME, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_LABEL, kText, 0, L"Destinatio&n", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_LIST, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_FULL, kCheck, 0, L"Use Standard Tray when &FULL", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_STAPLE, kCheck, 0, L"&Staple", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_JOB_OFFSET, kCheck, 0, L"&Job Offset", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_SEPARATOR1, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_MAILBOX_LABEL, kText, 0, L"Select &Mailbox number", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_MAILBOX, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_EDIT_USERS, kPush, 0, L"&Edit Mailbox Username...", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_SEPARATOR2, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_SETTING_LABEL, kText, 0, L"Use&r Setting", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_SETTING, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_SAVE_AS, kPush, 0, L"Sa&ve as", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_DELETE, kPush, 0, L"De&lete", kBothBuilds},
    {IDD_PAGE_ADVANCED, IDC_DEST_MONITOR, kCheck, 0, L"Use Mailbo&x Monitor", kBothBuilds},

    // Accessories page.
    {IDD_PAGE_ACCESSORIES, IDC_ACC_PICTURE_FRAME, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_SEPARATOR1, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_SEPARATOR2, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_BOTTOM_SEPARATOR, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_AVAILABLE_LABEL, kText, 0, L"A&vailable Options", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_INSTALLED_LABEL, kText, 0, L"&Installed", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_AVAILABLE, kList, LBS_NOTIFY, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_INSTALLED, kList, LBS_NOTIFY, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_AUTO_DETECT, kPush, 0, L"A&uto Detect", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_ADD, kPush, 0, L"A&dd", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_REMOVE, kPush, 0, L"&Remove", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_SOURCE_LABEL, kText, 0, L"&Paper Source Setting", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_SOURCE_HEADER, kText, 0, L"Source", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_PAPER_HEADER, kText, 0, L"Paper Size", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_TRAY_ID_HEADER, kText, 0, L"Tray ID", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_SOURCES, kList, LBS_USETABSTOPS | LBS_NOTIFY, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_PAPER_LABEL, kText, 0, L"Paper &Size", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_PAPER, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_DEFAULT_SOURCE_LABEL, kText, 0, L"Default Sour&ce", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_DEFAULT_SOURCE, kDropList, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_UPDATE, kPush, 0, L"Upda&te", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_MEMORY_LABEL, kText, 0, L"Printer &Memory", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_GROUP, kGroup, 0, L"Accessories", kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_MEMORY, kEdit, 0, nullptr, kBothBuilds},
    {IDD_PAGE_ACCESSORIES, IDC_ACC_MEMORY_SPIN, kSpin, 0, nullptr, kBothBuilds},

    // Support page; the site, description and web-update controls are
    // build B's only.
    {IDD_PAGE_SUPPORT, IDC_SUP_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_DRIVER_LABEL, kText, 0, L"Printer Driver", kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_MODEL, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_VERSION_LABEL, kText, 0, L"Driver Version", kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_VERSION, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_DATE, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_NOTICE, kText, 0, nullptr, kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_CONFIG, kDrawn, WS_TABSTOP, nullptr, kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_FONTS, kDrawn, WS_TABSTOP, nullptr, kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_CHECK, kDrawn, WS_TABSTOP, nullptr, kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_CONFIG_CAPTION, kText, 0, L"&Print Config", kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_FONTS_CAPTION, kText, 0, L"Print &Font", kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_CHECK_CAPTION, kText, 0, L"&Check Setting", kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_CONFIG_KEY, kPush, 0, L"&Print Config", kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_FONTS_KEY, kPush, 0, L"Print &Font", kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_CHECK_KEY, kPush, 0, L"&Check Setting", kBothBuilds},
    {IDD_PAGE_SUPPORT, IDC_SUP_SITE, kDrawn, WS_TABSTOP, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_SITE_CAPTION, kText, 0, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_SITE_KEY, kPush, 0, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_SEPARATOR, kDrawn, kDisabled, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_DESCRIPTION_FRAME, kDrawn, kDisabled, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_DESCRIPTION, kText, 0, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_DESCRIPTION_TEXT1, kText, 0, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_DESCRIPTION_TEXT2, kText, 0, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_WEB_UPDATE, kDrawn, WS_TABSTOP, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_WEB_UPDATE_KEY, kPush, 0, nullptr, kBuildBOnly},
    {IDD_PAGE_SUPPORT, IDC_SUP_WEB_UPDATE_CAPTION, kText, 0, nullptr, kBuildBOnly},

    // About box and Check Setting.
    {IDD_ABOUT, IDC_ABOUT_DRIVER, kText, 0, nullptr, kBothBuilds},
    {IDD_ABOUT, IDC_ABOUT_VERSION, kText, 0, nullptr, kBothBuilds},
    {IDD_ABOUT, IDC_ABOUT_DATE, kText, 0, nullptr, kBothBuilds},
    {IDD_ABOUT, IDC_ABOUT_PICTURE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_ABOUT, IDC_ABOUT_COMPONENTS, kEdit, kReadOnlyText, nullptr, kBothBuilds},
    {IDD_ABOUT, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_CHECK_SETTING, IDC_CHECK_TEXT, kEdit, kReadOnlyText, nullptr, kBothBuilds},
    {IDD_CHECK_SETTING, IDOK, kPush, 0, L"OK", kBothBuilds},

    // Watermark Setting.
    {IDD_WATERMARK, IDC_WMD_PREVIEW_GROUP, kGroup, 0, L"Preview", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_PAPER_TEXT, kText, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_PAPER_FRAME, kDrawn, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_PREVIEW, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_TITLE_GROUP, kGroup, 0, L"T&itle", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_TITLE, kDropDown, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_STYLE_GROUP, kGroup, 0, L"Watermark Style", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_TEXT_STYLE, kRadio, WS_GROUP, L"&Text", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_BITMAP_STYLE, kRadio, 0, L"&Bitmap", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_TEXT_LABEL, kText, 0, L"T&ext", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_TEXT, kEdit, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_FONT_LABEL, kText, 0, L"Fo&nt", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_FONT, kDropList, CBS_SORT, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_SIZE_LABEL, kText, 0, L"Si&ze", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_SIZE, kEdit, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_SIZE_SPIN, kSpin, 0, L"8,255,24", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_DARKNESS_LABEL, kText, 0, L"Dar&kness", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_DARKNESS, kEdit, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_DARKNESS_SPIN, kSpin, 0, L"0,100,100", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_DARKNESS_UNIT, kText, 0, L"%", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_STYLE_LABEL, kText, 0, L"Sty&le", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_STYLE, kDropList, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_FILE_LABEL, kText, 0, L"&File", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_FILE, kEdit, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_BROWSE, kPush, 0, L"Bro&wse...", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_SCALING_LABEL, kText, 0, L"&Scaling", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_SCALING, kEdit, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_SCALING_SPIN, kSpin, 0, L"25,400,100", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_SCALING_UNIT, kText, 0, L"%", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_POSITION_GROUP, kGroup, 0, L"Position", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_CENTERED, kCheck, 0, L"Automatically &centered", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_X_LABEL, kText, 0, L"&x", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_X, kEdit, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_X_SPIN, kSpin, 0, L"0,200,100", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_Y_LABEL, kText, 0, L"&y", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_Y, kEdit, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_Y_SPIN, kSpin, 0, L"0,200,100", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_ANGLE_LABEL, kText, 0, L"&Angle", kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_ANGLE, kEdit, 0, nullptr, kBothBuilds},
    {IDD_WATERMARK, IDC_WMD_ANGLE_SPIN, kSpin, 0, L"0,360,0", kBothBuilds},
    {IDD_WATERMARK, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_WATERMARK, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds},
    {IDD_WATERMARK, IDHELP, kPush, 0, L"&Help", kBothBuilds},

    // Quick print setup Setting.
    {IDD_QUICK_SETUP, IDC_QSD_TEXT, kText, 0,
     L"Select the items to be shown on the Quick Print Setup. At least one selection must be made.", kBothBuilds},
    {IDD_QUICK_SETUP, IDC_QSD_MULTIPAGE, kManualCheck, 0, L"Multiple &Page", kBothBuilds},
    {IDD_QUICK_SETUP, IDC_QSD_DUPLEX, kManualCheck, 0, L"Duple&x", kBothBuilds},
    {IDD_QUICK_SETUP, IDC_QSD_TONER_SAVE, kManualCheck, 0, L"&Toner Save Mode", kBothBuilds},
    {IDD_QUICK_SETUP, IDC_QSD_SOURCE, kManualCheck, 0, L"Paper &Source", kBothBuilds},
    {IDD_QUICK_SETUP, IDC_QSD_MEDIA, kManualCheck, 0, L"&Media Type", kBothBuilds},
    {IDD_QUICK_SETUP, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_QUICK_SETUP, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds},

    // Macro Setting.
    {IDD_MACRO, IDC_MACRO_GROUP, kGroup, 0, L"Macro Setting", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_ID_LABEL, kText, 0, L"Macro I&D:", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_ID, kDropDown, 0, nullptr, kBothBuilds},
    {IDD_MACRO, IDC_MACRO_RANGE_NOTE, kText, 0, L"Range [ 0 ... 32767 ]", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_NAME_LABEL, kText, 0, L"&Macro Name:", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_NAME, kDropDown, 0, nullptr, kBothBuilds},
    {IDD_MACRO, IDC_MACRO_SAVE, kCheck, 0, L"&Save as Macro", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_TO_MEMORY, kRadio, WS_GROUP, L"to &Printer memory", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_TO_STORAGE, kRadio, 0, L"to St&orage Device", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_INSERT, kCheck, 0, L"&Insert Macro command", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_ALL_PAGES, kRadio, WS_GROUP, L"&All Pages", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_ONE_PAGE, kRadio, 0, L"Pa&ge", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_PAGE, kEdit, 0, nullptr, kBothBuilds},
    {IDD_MACRO, IDC_MACRO_SEPARATOR, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_MACRO, IDC_MACRO_TOP, kRadio, WS_GROUP, L"Add to &Top of Page", kBothBuilds},
    {IDD_MACRO, IDC_MACRO_END, kRadio, 0, L"Add to &End of Page", kBothBuilds},
    {IDD_MACRO, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_MACRO, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds},
    {IDD_MACRO, IDHELP, kPush, 0, L"&Help", kBothBuilds},

    // Mailbox users and Save As.
    {IDD_MAILBOX_USERS, IDC_MBU_NAME, kEdit, 0, nullptr, kBothBuilds},
    {IDD_MAILBOX_USERS, IDC_MBU_TRAY, kDropList, 0, nullptr, kBothBuilds},
    {IDD_MAILBOX_USERS, IDC_MBU_USERS, kList, LBS_USETABSTOPS | WS_HSCROLL, nullptr, kBothBuilds},
    {IDD_MAILBOX_USERS, IDC_MBU_DELETE, kPush, 0, L"<< &Delete", kBothBuilds},
    {IDD_MAILBOX_USERS, IDC_MBU_ADD, kPush, 0, L"&Add >>", kBothBuilds},
    {IDD_MAILBOX_USERS, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_MAILBOX_USERS, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds},
    {IDD_MAILBOX_SAVE_AS, IDC_MBS_NAME, kDropDown, 0, nullptr, kBothBuilds},
    {IDD_MAILBOX_SAVE_AS, IDC_MBS_ADMIN, kCheck, 0, L"&Save As Administrators", kBothBuilds},
    {IDD_MAILBOX_SAVE_AS, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_MAILBOX_SAVE_AS, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds},

    // Secure Print Password.
    {IDD_SECURE_PASSWORD, IDC_PWD_GROUP, kGroup, 0, L"Password", kBothBuilds},
    {IDD_SECURE_PASSWORD, IDC_PWD_EDIT, kEdit, ES_PASSWORD, nullptr, kBothBuilds},
    {IDD_SECURE_PASSWORD, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_SECURE_PASSWORD, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds},

    // Date & Time.
    {IDD_DATE_TIME, IDC_STAMP_FRAME, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_SAMPLE, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_FORMAT_LABEL, kText, 0, L"Format", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_DATE_LABEL, kText, 0, L"D&ate", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_DATE, kDropList, 0, nullptr, kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_TIME_LABEL, kText, 0, L"Ti&me", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_TIME, kDropList, 0, nullptr, kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_SEPARATOR1, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_SEPARATOR2, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_SEPARATOR3, kDrawn, kDisabled, nullptr, kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_FONT, kPush, 0, L"Fo&nt", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_POSITION_LABEL, kText, 0, L"Position", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_LEFT, kRadio, WS_GROUP, L"&Left", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_CENTER, kRadio, 0, L"&Center", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_RIGHT, kRadio, 0, L"&Right", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_TOP, kRadio, WS_GROUP, L"&Top", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_BOTTOM, kRadio, 0, L"&Bottom", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_BACKGROUND_GROUP, kGroup, 0, L"Background", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_DARKNESS_LABEL, kText, 0, L"Dar&kness", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_DARKNESS, kEdit, 0, nullptr, kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_DARKNESS_SPIN, kSpin, 0, L"0,100,100", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_DARKNESS_UNIT, kText, 0, L"%", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_OPAQUE, kRadio, WS_GROUP, L"Opa&que", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_TRANSPARENT, kRadio, 0, L"Trans&parent", kBothBuilds},
    {IDD_DATE_TIME, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_DATE_TIME, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds},
    {IDD_DATE_TIME, IDC_STAMP_DEFAULT, kPush, 0, L"Defa&ult", kBothBuilds},

    // Fit to Paper Size Setting.
    {IDD_FIT_TO_PAPER, IDC_FIT_TEXT1, kText, 0,
     L"Selecting this paper size automatically enables the Fit to Page function", kBothBuilds},
    {IDD_FIT_TO_PAPER, IDC_FIT_TEXT2, kText, 0,
     L"Note: Multipage settings will be reset to Normal when another setting is selected.", kBothBuilds},
    {IDD_FIT_TO_PAPER, IDC_FIT_PAPER_LABEL, kText, 0, L"Output Paper Size", kBothBuilds},
    {IDD_FIT_TO_PAPER, IDC_FIT_PAPER, kDropList, 0, nullptr, kBothBuilds},
    {IDD_FIT_TO_PAPER, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_FIT_TO_PAPER, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds},

    // User Defined Size.
    {IDD_USER_SIZE, IDC_USZ_NAME_LABEL, kText, 0, L"Custom Paper Size &Name", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_NAME_GROUP, kGroup, 0, nullptr, kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_NAME, kDropDown, 0, nullptr, kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_UNIT_GROUP, kGroup, 0, L"Unit", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_MM, kManualRadio, WS_GROUP, L"&mm", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_INCH, kManualRadio, 0, L"&inch", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_WIDTH_RANGE_LABEL, kText, 0, L"Width Range", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_WIDTH_MIN, kText, 0, nullptr, kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_WIDTH_MAX, kText, 0, nullptr, kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_HEIGHT_RANGE_LABEL, kText, 0, L"Height Range", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_HEIGHT_MIN, kText, 0, nullptr, kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_HEIGHT_MAX, kText, 0, nullptr, kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_WIDTH_OPEN, kText, 0, L"[", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_WIDTH_DOTS, kText, 0, L"..", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_WIDTH_CLOSE, kText, 0, L"]", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_WIDTH_LABEL, kText, 0, L"&Width", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_WIDTH, kEdit, 0, nullptr, kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_HEIGHT_LABEL, kText, 0, L"H&eight", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_HEIGHT, kEdit, 0, nullptr, kBothBuilds},
    {IDD_USER_SIZE, IDOK, kPush, 0, L"OK", kBothBuilds},
    {IDD_USER_SIZE, IDCANCEL, kPush, 0, L"Cancel", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_SAVE, kPush, 0, L"&Save", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_DELETE, kPush, 0, L"&Delete", kBothBuilds},
    {IDD_USER_SIZE, IDC_USZ_HELP_BAR, kCaption, 0, L"2,11,12", kBothBuilds},

    // Manual-duplex instructions.
    MDUPLEX(IDD_MDUPLEX_TRAY1), MDUPLEX(IDD_MDUPLEX_TRAY2), MDUPLEX(IDD_MDUPLEX_TRAY3),
    MDUPLEX(IDD_MDUPLEX_TRAY4), MDUPLEX(IDD_MDUPLEX_MP_TRAY), MDUPLEX(IDD_MDUPLEX_MANUAL),
    MDUPLEX(IDD_MDUPLEX_SHORT_EDGE), MDUPLEX(IDD_MDUPLEX_WAIT), MDUPLEX(IDD_MDUPLEX_SECOND_SIDE),
    MDUPLEX(IDD_MDUPLEX_DONE),
};

// Texts the pages and dialogs write into their controls at run time, which
// must fit as well as the template's: the longest of each kind (a string id
// of the library under test, or a literal).
struct RuntimeText {
    // Template that holds the control; only entries whose template matches the one being measured
    // are used.
    WORD wTemplate;
    WORD wId;
    // String resource read from the library under test with LoadStringW; zero means the literal in
    // pszText is used instead.
    UINT uStringId;
    const wchar_t* pszText;
};

// Looked up by template and id while the template's texts are measured. An entry whose control is
// missing ends the fit test with a fatal failure. These texts are measured whether or not the
// control is visible in the template.
const RuntimeText kRuntimeTexts[] = {
    {IDD_PAGE_BASIC, IDC_BASIC_PAPER_TEXT, IDS_PAPER_EXECUTIVE_SHORT_EDGE, nullptr},
    {IDD_PAGE_BASIC, IDC_BASIC_OUTPUT_TEXT, IDS_PAPER_EXECUTIVE_SHORT_EDGE, nullptr},
    {IDD_PAGE_BASIC, IDC_BASIC_SCALING_TEXT, 0, L"Scaling 400 %"},
    {IDD_PAGE_ADVANCED, IDC_PGS_DOCUMENT_TEXT, IDS_PAPER_EXECUTIVE_SHORT_EDGE, nullptr},
    {IDD_PAGE_ADVANCED, IDC_PGS_OUTPUT_TEXT, IDS_PAPER_EXECUTIVE_SHORT_EDGE, nullptr},
    {IDD_PAGE_ADVANCED, IDC_WMP_PAPER_TEXT, IDS_PAPER_EXECUTIVE_SHORT_EDGE, nullptr},
    {IDD_PAGE_ADVANCED, IDC_DUP_DUPLEX, IDS_MANUAL_DUPLEX, nullptr},
    {IDD_PAGE_ADVANCED, IDC_DUP_RANGE_MAX, 0, L"203.2"},
    {IDD_PAGE_ADVANCED, IDC_MACROG_ID, 0, L"32767"},
    {IDD_PAGE_ADVANCED, IDC_MACROG_NAME, 0, L"Quarterly Letterhe"},
    {IDD_PAGE_ADVANCED, IDC_MACROG_ID_LABEL, IDS_MACRO_ID_LABEL, nullptr},
    {IDD_PAGE_ADVANCED, IDC_MACROG_NAME_LABEL, IDS_MACRO_NAME_LABEL, nullptr},
    {IDD_PAGE_ADVANCED, IDC_MACROG_LINE1, IDS_MACRO_INSERT, nullptr},
    {IDD_PAGE_ADVANCED, IDC_MACROG_LINE2, 0, L"Page\t255"},
    {IDD_PAGE_ADVANCED, IDC_MACROG_LINE3, IDS_MACRO_ADD_END, nullptr},
    {IDD_PAGE_ADVANCED, IDC_DENSITY_VALUE, 0, L"+2"},
    {IDD_PAGE_SUPPORT, IDC_SUP_MODEL, 0, L"XPJ-5560D"},
    {IDD_PAGE_SUPPORT, IDC_SUP_VERSION, 0, L"Version 1.73 for Windows 2000/XP"},
    {IDD_PAGE_SUPPORT, IDC_SUP_DATE, 0, L"21 Jun 2004"},
    {IDD_ABOUT, IDC_ABOUT_DRIVER, 0, L"TARSEN VL-N700K (second floor)"},
    {IDD_ABOUT, IDC_ABOUT_VERSION, 0, L"Version 1.73 for Windows 2000/XP"},
    {IDD_QUICK_SETUP, IDC_QSD_DUPLEX, IDS_MANUAL_DUPLEX, nullptr},
    {IDD_USER_SIZE, IDC_USZ_HEIGHT_MIN, 0, L"116.0"},
    {IDD_USER_SIZE, IDC_USZ_HEIGHT_MAX, 0, L"355.6"},
};

// ---------------------------------------------------------------------------
// Reading a template
// ---------------------------------------------------------------------------

struct TemplateItem {
    // Style as stored in the template, used for class-specific type bits and for WS_VISIBLE,
    // WS_DISABLED and WS_GROUP.
    DWORD dwStyle;
    // Position and size in dialog units, relative to the dialog's client area; Scale converts them
    // to pixels.
    short x, y, cx, cy;
    // The template stores a DWORD id; only its low word is kept, which matches the WORD ids the
    // tables use.
    WORD wId;
    // Either the class string from the template or, for an ordinal, the predefined class name from
    // PredefinedClass.
    std::wstring className;
    // Caption as stored, with '&' prefixes unresolved; empty when the template gives an ordinal,
    // such as a resource id, in place of text.
    std::wstring text;
};

// The header fields the tests need and the controls in template order. That order matters to the
// radio-group test, which walks WS_GROUP boundaries item by item.
struct ParsedTemplate {
    DWORD dwStyle;
    // Dialog size in dialog units; the margin test measures the inner rectangle from it.
    short cx, cy;
    std::wstring caption;
    std::vector<TemplateItem> items;
};

// A cursor over a DLGTEMPLATEEX resource; every read is bounded.
struct Reader {
    // Read position, always between the resource start and pEnd.
    const BYTE* p;
    // One past the last byte the resource size allows; no read goes beyond it.
    const BYTE* pEnd;
    // Cleared by the first read that would pass pEnd and never set back, so a caller only needs to
    // check it once at the end.
    bool bOk;

    // Copies sizeof(T) bytes with memcpy, so a field at any alignment can be read. When too few
    // bytes remain it returns a zero value, leaves the cursor where it was and clears bOk.
    template <class T> T Read() {
        T value{};
        if (pEnd - p < static_cast<ptrdiff_t>(sizeof(T))) {
            bOk = false;
            return value;
        }
        std::memcpy(&value, p, sizeof(T));
        p += sizeof(T);
        return value;
    }
    // A string, an ordinal (0xFFFF then a number) or nothing (0).
    std::wstring ReadSzOrOrd(WORD* pwOrdinal) {
        *pwOrdinal = 0;
        // A failed read gives zero, which ends the string at once, so a truncated resource yields
        // an empty or partial string rather than a read past the end.
        WORD w = Read<WORD>();
        // 0xFFFF marks an ordinal: the next WORD is the number and no text follows. It is returned
        // through pwOrdinal with an empty string.
        if (w == 0xFFFF) {
            *pwOrdinal = Read<WORD>();
            return std::wstring();
        }
        std::wstring text;
        // Reads UTF-16 units up to the terminating zero; the zero itself is consumed by the last
        // read.
        while (bOk && w != 0) {
            text += static_cast<wchar_t>(w);
            w = Read<WORD>();
        }
        return text;
    }
    // Items start on DWORD boundaries counted from the resource start, not from memory. For
    // example, 22 bytes past pBase advances to 24, and 24 stays put. It stops at pEnd.
    void AlignDword(const BYTE* pBase) {
        while ((p - pBase) % 4 != 0 && p < pEnd) ++p;
    }
};

// Maps the ordinal class atoms of an extended template to their names. Any other ordinal becomes
// "?", which no class check accepts.
const wchar_t* PredefinedClass(WORD wOrdinal) {
    switch (wOrdinal) {
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    default: return L"?";
    }
}

// Reads a DLGTEMPLATEEX header and its items in the documented field order. Every field must be
// consumed, even the ignored ones, so that the next field lines up. It returns false for a classic
// DLGTEMPLATE or for data cut short. Items read before a failure remain in pOut.
bool ParseTemplate(const BYTE* pb, DWORD cb, ParsedTemplate* pOut) {
    Reader r{pb, pb + cb, true};
    WORD wVersion = r.Read<WORD>();
    WORD wSignature = r.Read<WORD>();
    // An extended template opens with version 1 and signature 0xFFFF; any other pair is a classic
    // template, whose layout this reader does not follow.
    if (wVersion != 1 || wSignature != 0xFFFF) return false;  // only extended templates here
    r.Read<DWORD>();  // help id
    r.Read<DWORD>();  // extended style
    pOut->dwStyle = r.Read<DWORD>();
    // Count of items that follow. The loop trusts it only as far as the data lasts.
    WORD cItems = r.Read<WORD>();
    // The dialog's x and y are read only to move past them.
    r.Read<short>();
    r.Read<short>();
    pOut->cx = r.Read<short>();
    pOut->cy = r.Read<short>();
    WORD wOrdinal;
    // Menu and window class are consumed but not kept; both may be a string, an ordinal or
    // nothing.
    r.ReadSzOrOrd(&wOrdinal);  // menu
    r.ReadSzOrOrd(&wOrdinal);  // class
    pOut->caption = r.ReadSzOrOrd(&wOrdinal);
    // The font block exists only with DS_SETFONT. DS_SHELLFONT, which the style test requires,
    // includes that bit.
    if (pOut->dwStyle & DS_SETFONT) {
        r.Read<WORD>();  // point size
        r.Read<WORD>();  // weight
        r.Read<BYTE>();  // italic
        r.Read<BYTE>();  // character set
        // Typeface name, skipped; the fit test gets the actual font from the created dialog with
        // WM_GETFONT.
        r.ReadSzOrOrd(&wOrdinal);
    }
    // Stops at the count or at the first failed read, whichever comes first.
    for (WORD i = 0; i < cItems && r.bOk; ++i) {
        // Each item header must begin on a DWORD boundary, after the previous item's
        // variable-length strings and extra data.
        r.AlignDword(pb);
        TemplateItem item;
        r.Read<DWORD>();  // help id
        r.Read<DWORD>();  // extended style
        item.dwStyle = r.Read<DWORD>();
        item.x = r.Read<short>();
        item.y = r.Read<short>();
        item.cx = r.Read<short>();
        item.cy = r.Read<short>();
        // Extended items carry a DWORD id.
        item.wId = static_cast<WORD>(r.Read<DWORD>());
        item.className = r.ReadSzOrOrd(&wOrdinal);
        // An ordinal class replaces the empty string ReadSzOrOrd returned, so className always
        // holds a name.
        if (wOrdinal) item.className = PredefinedClass(wOrdinal);
        item.text = r.ReadSzOrOrd(&wOrdinal);
        // Count of creation-data bytes after the item; they are skipped, and only when they fit
        // inside the resource.
        WORD cbExtra = r.Read<WORD>();
        r.p += cbExtra <= r.pEnd - r.p ? cbExtra : 0;
        pOut->items.push_back(item);
    }
    // False when any field was cut short, even though the items read so far were kept.
    return r.bOk;
}

// ---------------------------------------------------------------------------
// The libraries under test
// ---------------------------------------------------------------------------

std::wstring Wide(const char16_t* psz) {
    // Copies UTF-16 units one by one; on Windows wchar_t is also 16 bits, so the text is
    // unchanged. The input must be zero-terminated.
    std::wstring text;
    for (; *psz; ++psz) text += static_cast<wchar_t>(*psz);
    return text;
}

std::string Narrow(const std::wstring& text) {
    // For failure messages and text comparison only: each character above 127 becomes '?', so such
    // characters are not told apart.
    std::string out;
    for (wchar_t ch : text) out += ch < 128 ? static_cast<char>(ch) : '?';
    return out;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    // Invariant-locale comparison that ignores case, matching how Windows treats class names;
    // "button" and "BUTTON" are equal. A failed comparison returns 0, not CSTR_EQUAL, so it counts
    // as different.
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

bool InBuild(Builds builds) {
    // kBothBuilds always applies. Otherwise the entry applies when its being B-only agrees with
    // the running build: kBuildAOnly in build B gives false == true, so it is skipped; in build A
    // it gives false == false, so it applies.
    return builds == kBothBuilds || (builds == kBuildBOnly) == IsBuildB();
}

// The driver registers the spin and caption classes when it is loaded; the
// picture class belongs to other components, so a stand-in takes its name.
class DialogEnvironment : public ::testing::Environment {
public:
    // Runs once before every test. Loading the driver with LoadLibraryW runs its startup code,
    // which is what the header says registers the spin and caption classes. Without them
    // CreateDialogIndirectParamW fails for templates that use those classes.
    void SetUp() override {
        std::wstring driver = TestBinPath(Wide(g_build.szOwnFileName));
        m_hDriver = LoadLibraryW(driver.c_str());
        ASSERT_NE(m_hDriver, nullptr) << "cannot load " << Narrow(driver) << ", error " << GetLastError();
        m_picture = Wide(g_build.szPictureClass);
        WNDCLASSW wc = {};
        // CS_GLOBALCLASS lets dialogs created under any module instance find the class. Dialog
        // creation passes the test executable's instance, which is also the one registered here.
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = m_picture.c_str();
        // The Win32 convention is a system colour index plus one when a colour stands in for a
        // brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1);
        m_atomPicture = RegisterClassW(&wc);
        ASSERT_NE(m_atomPicture, 0) << "cannot register the stand-in picture class";
    }
    // Undoes only what SetUp achieved: unregisters the class if it was registered and frees the
    // driver if it was loaded.
    void TearDown() override {
        if (m_atomPicture) UnregisterClassW(m_picture.c_str(), GetModuleHandleW(nullptr));
        if (m_hDriver) FreeLibrary(m_hDriver);
    }

private:
    HMODULE m_hDriver = nullptr;
    std::wstring m_picture;
    ATOM m_atomPicture = 0;
};

// Returns FALSE for every message, so the dialog manager does all the default handling and no
// initialisation code runs. Controls therefore keep the texts and states the template gives them.
INT_PTR CALLBACK InertDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// One template created hidden from the library's resource.
struct CreatedTemplate {
    // Parsed from the same bytes that the window is created from, so items and windows correspond
    // by id.
    ParsedTemplate parsed;
    HWND hParent = nullptr;
    HWND hDialog = nullptr;

    // Destroys the dialog before its parent. Destroying the parent first would also destroy the
    // dialog, which is its child or owned window, and leave hDialog naming a window already gone.
    ~CreatedTemplate() {
        if (hDialog) DestroyWindow(hDialog);
        if (hParent) DestroyWindow(hParent);
    }
};

// Finds, parses and creates one template from a module loaded as data. It returns false with a
// short reason in pWhy. Windows created before a failure are left in pOut for the destructor.
bool CreateFromLibrary(HMODULE hModule, WORD wId, CreatedTemplate* pOut, std::string* pWhy) {
    HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(wId), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    if (!hInfo) {
        *pWhy = "no template";
        return false;
    }
    HGLOBAL hData = LoadResource(hModule, hInfo);
    // The resource stays mapped while the module is loaded, so pb remains valid for the parse and
    // the creation that follow.
    const BYTE* pb = static_cast<const BYTE*>(LockResource(hData));
    DWORD cb = SizeofResource(hModule, hInfo);
    if (!pb || !ParseTemplate(pb, cb, &pOut->parsed)) {
        *pWhy = "template cannot be read";
        return false;
    }
    // Pages are child windows: they need a parent, which stays hidden too.
    pOut->hParent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 900, 700, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    // The template bytes come from the library under test. The instance passed is the
    // executable's, which the globally registered classes accept.
    pOut->hDialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                               reinterpret_cast<LPCDLGTEMPLATEW>(pb), pOut->hParent,
                                               InertDialogProc, 0);
    // Creation fails when, for example, a control's class is not registered. GetLastError is read
    // before anything else can change it.
    if (!pOut->hDialog) {
        *pWhy = "dialog not created, error " + std::to_string(GetLastError());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------

// The dialog font at one resolution and the dialog units it gives.
struct Scale {
    // Resolution this scale stands for: the screen's LOGPIXELSY for the dialog's own font, or 120
    // for the enlarged copy.
    int iDpi;
    HFONT hFont;      // owned unless it is the dialog's own
    // True only for the 120 dpi font, which the fit test deletes after measuring; the dialog's own
    // font belongs to the dialog.
    bool bOwnsFont;
    // Average character width and character height in pixels: the base units from which dialog
    // units are derived.
    int cxBase, cyBase;

    // A horizontal dialog unit is a quarter of cxBase, rounded by MulDiv. With cxBase 7, 50 units
    // is 350 / 4 = 87.5, which rounds to 88 pixels.
    int X(int dlu) const { return MulDiv(dlu, cxBase, 4); }
    // A vertical dialog unit is an eighth of cyBase. With cyBase 13, 14 units is 182 / 8 = 22.75,
    // which rounds to 23 pixels.
    int Y(int dlu) const { return MulDiv(dlu, cyBase, 8); }
};

// Derives base units the way Windows does for a dialog font: the average width of the 52 Latin
// letters, rounded, and the font's full height. The fit test checks them against MapDialogRect for
// the real dialog.
void BaseUnits(HDC hdc, HFONT hFont, int* pcx, int* pcy) {
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size = {};
    // 52 is the number of letters in kLetters, without the terminator.
    GetTextExtentPoint32W(hdc, kLetters, 52, &size);
    TEXTMETRICW tm = {};
    GetTextMetricsW(hdc, &tm);
    // Restores the previous font so the shared screen DC is left as it was found.
    SelectObject(hdc, hOld);
    *pcx = (size.cx + 26) / 52;
    *pcy = tm.tmHeight;
}

// The dialog's own font (96 dpi on the test display) and the same face at
// 120 dpi: a dialog's units follow its font, so this is the layout Windows
// makes at 120 dpi.
std::vector<Scale> Scales(HWND hDialog, HDC hdc) {
    std::vector<Scale> scales;
    // The font the dialog manager created from the template's font block.
    HFONT hFont = reinterpret_cast<HFONT>(SendMessageW(hDialog, WM_GETFONT, 0, 0));
    LOGFONTW lf = {};
    GetObjectW(hFont, sizeof(lf), &lf);
    int iScreenDpi = GetDeviceCaps(hdc, LOGPIXELSY);
    Scale own = {iScreenDpi, hFont, false, 0, 0};
    BaseUnits(hdc, hFont, &own.cxBase, &own.cyBase);
    scales.push_back(own);
    LOGFONTW lfLarge = lf;
    // Scales the height by 120 over the screen dpi. For example, -11 at 96 dpi becomes -13.75,
    // which rounds to -14. The sign is kept, so it still sets the character height.
    lfLarge.lfHeight = MulDiv(lf.lfHeight, 120, iScreenDpi);
    Scale large = {120, CreateFontIndirectW(&lfLarge), true, 0, 0};
    BaseUnits(hdc, large.hFont, &large.cxBase, &large.cyBase);
    scales.push_back(large);
    return scales;
}

// Whether a text fits a control laid out at one scale; the reason when not.
bool TextFits(HDC hdc, const Scale& scale, const TemplateItem& item, const std::wstring& text, std::string* pWhy) {
    // Empty text always fits, so controls without a caption need no special case.
    if (text.empty()) return true;
    int cx = scale.X(item.cx);
    int cy = scale.Y(item.cy);
    // One pixel at 96 dpi. At 120 dpi MulDiv(1, 120, 96) gives 1.25, which rounds to 1 as well.
    int iPad = MulDiv(1, scale.iDpi, 96);
    UINT uFormat = DT_CALCRECT | DT_EXPANDTABS;
    int cxAvail = cx, cyAvail = cy;
    bool bWrap = false;
    if (SameText(item.className, L"Static")) {
        // Only the plain text types are measured; icons, bitmaps, frames and other static types
        // return true.
        DWORD dwType = item.dwStyle & SS_TYPEMASK;
        if (dwType != SS_LEFT && dwType != SS_CENTER && dwType != SS_RIGHT && dwType != SS_LEFTNOWORDWRAP)
            return true;
        // Without SS_NOPREFIX a static control hides '&' and underlines the next letter, so
        // DrawTextW must treat the prefix the same way to measure the same width.
        if (item.dwStyle & SS_NOPREFIX) uFormat |= DT_NOPREFIX;
        // SS_LEFTNOWORDWRAP is the only measured type that keeps text on one line; the others wrap
        // at the control's width.
        bWrap = dwType != SS_LEFTNOWORDWRAP;
    } else if (SameText(item.className, L"Button")) {
        DWORD dwType = item.dwStyle & BS_TYPEMASK;
        // Room taken by the check or radio glyph and its gap: 13 + 4 = 17 pixels at 96 dpi, and 16
        // + 5 = 21 at 120 dpi.
        int cxCheck = MulDiv(13, scale.iDpi, 96) + MulDiv(4, scale.iDpi, 96);
        switch (dwType) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // A push button loses 8 pixels of width and 4 of height to its border and inner
            // padding; a 50 by 14 unit button at cxBase 7, cyBase 13 gives 80 by 19 pixels.
            cxAvail = cx - 8 * iPad;
            cyAvail = cy - 4 * iPad;
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
            // Check and radio boxes keep their full height; only the glyph's width is taken away.
            cxAvail = cx - cxCheck;
            break;
        case BS_GROUPBOX:
            // The caption of a group box must fit on its top edge: the width less 16 pixels of
            // inset, and one line of dialog text, 8 vertical units, plus 2 pixels of padding.
            cxAvail = cx - 16 * iPad;
            cyAvail = scale.Y(8) + 2 * iPad;
            break;
        default:
            return true;  // owner-drawn
        }
        // Buttons wrap only with BS_MULTILINE; otherwise a long caption must fit on one line.
        bWrap = (item.dwStyle & BS_MULTILINE) != 0;
    } else {
        // Edit, combo box, list box, scroll bar and custom classes have no caption to measure.
        return true;
    }
    if (!bWrap) uFormat |= DT_SINGLELINE;
    else uFormat |= DT_WORDBREAK;
    // With DT_CALCRECT, DrawTextW only measures. The width is fixed at the room available and the
    // height starts at zero; single-line text widens right as needed, and wrapped text lowers
    // bottom to its total height.
    RECT rc = {0, 0, cxAvail, 0};
    HGDIOBJ hOld = SelectObject(hdc, scale.hFont);
    DrawTextW(hdc, text.c_str(), -1, &rc, uFormat);
    SelectObject(hdc, hOld);
    // Fits only when both the needed width and the needed height are within the room; either
    // overflow gives a reason in pixels.
    if (rc.right <= cxAvail && rc.bottom <= cyAvail) return true;
    *pWhy = "needs " + std::to_string(rc.right) + " x " + std::to_string(rc.bottom) + " pixels, has " +
            std::to_string(cxAvail) + " x " + std::to_string(cyAvail) + " at " + std::to_string(scale.iDpi) +
            " dpi";
    return false;
}

// A control's rectangle in dialog units; a combo box covers its closed
// height only (the template height includes the dropped list).
RECT UnitRect(const TemplateItem& item, HWND hDialog) {
    RECT rc = {item.x, item.y, item.x + item.cx, item.y + item.cy};
    if (SameText(item.className, L"ComboBox")) {
        HWND hCombo = GetDlgItem(hDialog, item.wId);
        RECT rcWindow = {};
        GetWindowRect(hCombo, &rcWindow);
        RECT rcUnit = {0, 0, 4, 8};
        // Maps 4 by 8 dialog units, so right and bottom become the dialog's cxBase and cyBase in
        // pixels.
        MapDialogRect(hDialog, &rcUnit);
        // Pixels times 8 over cyBase gives vertical units, truncated. With a 23-pixel closed combo
        // and cyBase 16, 23 * 8 / 16 = 11 units below item.y.
        rc.bottom = item.y + (rcWindow.bottom - rcWindow.top) * 8 / rcUnit.bottom;
    }
    return rc;
}

// Controls another visible control may lie inside: group boxes, and disabled owner-drawn buttons,
// which the tables use for frames, pictures and separators.
bool IsContainer(const TemplateItem& item) {
    if (!SameText(item.className, L"Button")) return false;
    DWORD dwType = item.dwStyle & BS_TYPEMASK;
    return dwType == BS_GROUPBOX || (dwType == BS_OWNERDRAW && (item.dwStyle & WS_DISABLED));
}

// Edges are inclusive, so a control may lie flush with its container or with the margin line.
bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Where(WORD wTemplate, WORD wId) {
    return "template " + std::to_string(wTemplate) + " control " + std::to_string(wId);
}

// Returns the first item with the id, or null. The pointer lives in parsed.items and is valid only
// while the ParsedTemplate lives and is not changed.
const TemplateItem* FindItem(const ParsedTemplate& parsed, WORD wId) {
    for (const TemplateItem& item : parsed.items)
        if (item.wId == wId) return &item;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The tests, for the driver and for the resource library of this build
// ---------------------------------------------------------------------------

struct LibraryCase {
    // Shown as the parameter's name in test output.
    const char* pszLabel;
    // Selects which file from the build configuration the fixture loads: the resource library, or
    // the driver.
    bool bResourceLibrary;
};

// Google Test calls this to print the parameter, so failures name "driver" or "resource_library"
// instead of raw bytes.
void PrintTo(const LibraryCase& c, std::ostream* pOut) { *pOut << c.pszLabel; }

// Each test runs once for the driver and once for the resource library; both must carry the same
// templates.
class BuiltTemplates : public ::testing::TestWithParam<LibraryCase> {
protected:
    void SetUp() override {
        std::wstring file = Wide(GetParam().bResourceLibrary ? g_build.szResourceLibrary : g_build.szOwnFileName);
        m_path = TestBinPath(file);
        // Loaded as a data file, so none of the module's code runs and only its resources are
        // read. Control classes still come from the driver that DialogEnvironment loaded.
        m_hModule = LoadLibraryExW(m_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_hModule, nullptr) << "cannot load " << Narrow(m_path) << ", error " << GetLastError();
    }
    void TearDown() override {
        if (m_hModule) FreeLibrary(m_hModule);
    }

    std::wstring m_path;
    HMODULE m_hModule = nullptr;
};

// Collects integer dialog ids into the std::set behind lParam. Templates named by a string are
// left out and so would not be counted. Returning TRUE continues the enumeration.
BOOL CALLBACK CollectDialogId(HMODULE, LPCWSTR, LPWSTR pszName, LONG_PTR lParam) {
    if (IS_INTRESOURCE(pszName))
        reinterpret_cast<std::set<WORD>*>(lParam)->insert(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(pszName)));
    return TRUE;
}

// Compares whole sets, so a template that is missing and a template that is not expected both fail
// the same assertion, which prints both sets.
TEST_P(BuiltTemplates, CarriesExactlyTheTemplatesOfItsBuild) {
    std::set<WORD> found;
    EnumResourceNamesW(m_hModule, reinterpret_cast<LPCWSTR>(RT_DIALOG), CollectDialogId,
                       reinterpret_cast<LONG_PTR>(&found));
    std::set<WORD> expected;
    for (const TemplateCase& c : kTemplates)
        if (InBuild(c.builds)) expected.insert(c.wId);
    // Duplicate ids are impossible in a set, so the comparison concerns which ids occur, not how
    // many times.
    EXPECT_EQ(found, expected);
}

// Creates each template, checks the dialog styles a page or a popup needs, and checks that none is
// created visible.
TEST_P(BuiltTemplates, TemplatesAreCreatedWithTheirStylesAndCaptions) {
    for (const TemplateCase& c : kTemplates) {
        if (!InBuild(c.builds)) continue;
        CreatedTemplate created;
        std::string why;
        ASSERT_TRUE(CreateFromLibrary(m_hModule, c.wId, &created, &why)) << "template " << c.wId << ": " << why;
        DWORD dwStyle = created.parsed.dwStyle;
        // DS_SHELLFONT is DS_SETFONT together with DS_FIXEDSYS; both bits must be set.
        EXPECT_EQ(dwStyle & DS_SHELLFONT, static_cast<DWORD>(DS_SHELLFONT)) << "template " << c.wId;
        if (c.bPage) {
            // A page lives inside the sheet as a child control, so it must not also be a popup or
            // carry a caption bar.
            EXPECT_EQ(dwStyle & (WS_CHILD | DS_CONTROL), static_cast<DWORD>(WS_CHILD | DS_CONTROL)) << "template " << c.wId;
            EXPECT_EQ(dwStyle & (WS_POPUP | WS_CAPTION), 0u) << "template " << c.wId;
        } else {
            DWORD dwModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
            EXPECT_EQ(dwStyle & dwModal, dwModal) << "template " << c.wId;
            // A null caption, as the About box has, leaves the title unchecked.
            if (c.pszCaption) {
                EXPECT_EQ(created.parsed.caption, std::wstring(c.pszCaption)) << "template " << c.wId;
            }
        }
        // CreateDialogIndirectParamW shows a dialog only when its template has WS_VISIBLE, so a
        // template without it also stays hidden here.
        EXPECT_EQ(dwStyle & WS_VISIBLE, 0u) << "template " << c.wId << " would show before it is ready";
    }
}

// Checks each table entry against both the parsed item and the created window: class, type bits,
// required extra styles and text.
TEST_P(BuiltTemplates, EveryControlHasItsClassStylesAndText) {
    const std::wstring spin = Wide(g_build.szSpinClass);
    const std::wstring caption = Wide(g_build.szCaptionClass);
    const std::wstring picture = Wide(g_build.szPictureClass);
    // Caches one created template per template id for the whole test, so later entries for the
    // same template reuse its windows. The map destroys them all when the test ends.
    std::map<WORD, std::unique_ptr<CreatedTemplate>> created;
    for (const ControlCase& c : kControls) {
        if (!InBuild(c.builds)) continue;
        std::unique_ptr<CreatedTemplate>& pCreated = created[c.wTemplate];
        if (!pCreated) {
            pCreated.reset(new CreatedTemplate);
            std::string why;
            // A template that cannot be created ends the test, because every later entry for it
            // would fail the same way.
            ASSERT_TRUE(CreateFromLibrary(m_hModule, c.wTemplate, pCreated.get(), &why))
                << "template " << c.wTemplate << ": " << why;
        }
        const TemplateItem* pItem = FindItem(pCreated->parsed, c.wId);
        if (!pItem) {
            ADD_FAILURE() << Where(c.wTemplate, c.wId) << " is missing";
            continue;
        }
        // A control can be in the template but still fail to appear, for example when its class
        // refuses creation; this checks the window too.
        EXPECT_NE(GetDlgItem(pCreated->hDialog, c.wId), nullptr) << Where(c.wTemplate, c.wId) << " was not created";
        const std::wstring& cls = pItem->className;
        DWORD dwStyle = pItem->dwStyle;
        DWORD dwButton = dwStyle & BS_TYPEMASK;
        bool bClassOk = true, bKindOk = true;
        switch (c.kind) {
        case kPush: bClassOk = SameText(cls, L"Button"); bKindOk = dwButton == BS_PUSHBUTTON || dwButton == BS_DEFPUSHBUTTON; break;
        case kCheck: bClassOk = SameText(cls, L"Button"); bKindOk = dwButton == BS_AUTOCHECKBOX; break;
        case kManualCheck: bClassOk = SameText(cls, L"Button"); bKindOk = dwButton == BS_CHECKBOX; break;
        case kRadio: bClassOk = SameText(cls, L"Button"); bKindOk = dwButton == BS_AUTORADIOBUTTON; break;
        case kManualRadio: bClassOk = SameText(cls, L"Button"); bKindOk = dwButton == BS_RADIOBUTTON; break;
        case kGroup: bClassOk = SameText(cls, L"Button"); bKindOk = dwButton == BS_GROUPBOX; break;
        case kDrawn: bClassOk = SameText(cls, L"Button"); bKindOk = dwButton == BS_OWNERDRAW; break;
        case kText: bClassOk = SameText(cls, L"Static"); break;
        case kEdit: bClassOk = SameText(cls, L"Edit"); break;
        // The low two bits hold the combo type: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
        case kDropList: bClassOk = SameText(cls, L"ComboBox"); bKindOk = (dwStyle & 3) == CBS_DROPDOWNLIST; break;
        case kDropDown: bClassOk = SameText(cls, L"ComboBox"); bKindOk = (dwStyle & 3) == CBS_DROPDOWN; break;
        case kList: bClassOk = SameText(cls, L"ListBox"); break;
        // A scroll bar without SBS_VERT is horizontal.
        case kScroll: bClassOk = SameText(cls, L"ScrollBar"); bKindOk = (dwStyle & SBS_VERT) == 0; break;
        // The driver's own classes keep their specific styles in the low word, which must match
        // the build's constant exactly; the high word holds the WS_ bits, which are left to the
        // other checks.
        case kSpin: bClassOk = SameText(cls, spin); bKindOk = (dwStyle & 0xFFFF) == DLG_SPIN_STYLE; break;
        case kCaption: bClassOk = SameText(cls, caption); bKindOk = (dwStyle & 0xFFFF) == DLG_CAPTION_STYLE; break;
        case kPicture: bClassOk = SameText(cls, picture); break;
        }
        EXPECT_TRUE(bClassOk) << Where(c.wTemplate, c.wId) << " has class " << Narrow(cls);
        EXPECT_TRUE(bKindOk) << Where(c.wTemplate, c.wId) << " has style 0x" << std::hex << dwStyle;
        // The message lists only the missing bits: for required 0x30 against a style with 0x10, it
        // prints 0x20.
        EXPECT_EQ(dwStyle & c.dwStyle, c.dwStyle) << Where(c.wTemplate, c.wId) << " lacks style 0x" << std::hex
                                                  << (c.dwStyle & ~dwStyle);
        if (c.pszText) {
            // Compares narrowed forms, so the message prints both texts readably; '&' and "&&" are
            // compared exactly as stored.
            EXPECT_EQ(Narrow(pItem->text), Narrow(c.pszText)) << Where(c.wTemplate, c.wId);
        }
    }
}

// Every control, visible or hidden, must lie 7 units inside the dialog's edges. Visible controls
// shown together may not intersect unless one is a container that wholly holds the other.
TEST_P(BuiltTemplates, ControlsKeepTheMarginAndDoNotOverlap) {
    const int kMargin = 7;
    for (const TemplateCase& c : kTemplates) {
        if (!InBuild(c.builds)) continue;
        CreatedTemplate created;
        std::string why;
        ASSERT_TRUE(CreateFromLibrary(m_hModule, c.wId, &created, &why)) << "template " << c.wId << ": " << why;
        const ParsedTemplate& parsed = created.parsed;
        std::vector<RECT> rects;
        // Computed once per template so the pair loop below does not repeat the combo-box lookup.
        for (const TemplateItem& item : parsed.items) rects.push_back(UnitRect(item, created.hDialog));
        // For a 200 by 100 unit dialog the allowed area is 7,7 to 193,93.
        RECT rcInside = {kMargin, kMargin, parsed.cx - kMargin, parsed.cy - kMargin};
        for (size_t i = 0; i < parsed.items.size(); ++i) {
            const TemplateItem& a = parsed.items[i];
            EXPECT_TRUE(Contains(rcInside, rects[i]))
                << Where(c.wId, a.wId) << " at " << rects[i].left << "," << rects[i].top << "-" << rects[i].right
                << "," << rects[i].bottom << " leaves the " << kMargin << "-unit margin of " << parsed.cx << " x "
                << parsed.cy;
            // Hidden controls are still held to the margin, which runs before this line, but they
            // take part in no overlap pair.
            if (!(a.dwStyle & WS_VISIBLE)) continue;
            // Starts at i + 1 so each pair is checked once, and a control is never paired with
            // itself.
            for (size_t j = i + 1; j < parsed.items.size(); ++j) {
                const TemplateItem& b = parsed.items[j];
                if (!(b.dwStyle & WS_VISIBLE)) continue;
                // Pairs on layers that are never shown at the same time, such as the Advanced
                // page's panels, are skipped.
                if (!DialogLayersShownTogether(c.wId, a.wId, b.wId)) continue;
                RECT rcBoth;
                // Rectangles that only touch do not intersect: one ending at x = 57 and the next
                // starting at 57 pass.
                if (!IntersectRect(&rcBoth, &rects[i], &rects[j])) continue;
                // A group box at 7,7 to 100,50 may hold a check box at 14,20 to 90,30; a control
                // sticking out past its edge still fails.
                if (IsContainer(a) && Contains(rects[i], rects[j])) continue;
                if (IsContainer(b) && Contains(rects[j], rects[i])) continue;
                ADD_FAILURE() << "template " << c.wId << ": controls " << a.wId << " and " << b.wId << " overlap";
            }
        }
    }
}

// Measures every visible caption and every run-time text of the table at both scales, after first
// checking that the measurement model gives the same base units as the dialog itself.
TEST_P(BuiltTemplates, TextsFitTheirControlsAt96And120Dpi) {
    // One screen DC serves every template and both scales; fonts are selected into it only for
    // each measurement.
    HDC hdc = GetDC(nullptr);
    for (const TemplateCase& c : kTemplates) {
        if (!InBuild(c.builds)) continue;
        CreatedTemplate created;
        std::string why;
        ASSERT_TRUE(CreateFromLibrary(m_hModule, c.wId, &created, &why)) << "template " << c.wId << ": " << why;
        std::vector<Scale> scales = Scales(created.hDialog, hdc);
        // The dialog's own layout must be the one measured at its resolution.
        RECT rcUnit = {0, 0, 4, 8};
        MapDialogRect(created.hDialog, &rcUnit);
        // If these differ, the measured pixel sizes would not be the ones Windows lays out, and
        // the fit results would mean nothing.
        EXPECT_EQ(rcUnit.right, scales[0].cxBase) << "template " << c.wId;
        EXPECT_EQ(rcUnit.bottom, scales[0].cyBase) << "template " << c.wId;
        for (const Scale& scale : scales) {
            for (const TemplateItem& item : created.parsed.items) {
                if (!(item.dwStyle & WS_VISIBLE)) continue;
                if (!TextFits(hdc, scale, item, item.text, &why))
                    ADD_FAILURE() << Where(c.wId, item.wId) << " text \"" << Narrow(item.text) << "\" " << why;
            }
            // Run-time texts are measured against the template's box for that control at each
            // scale, just as template captions are.
            for (const RuntimeText& r : kRuntimeTexts) {
                if (r.wTemplate != c.wId) continue;
                const TemplateItem* pItem = FindItem(created.parsed, r.wId);
                ASSERT_NE(pItem, nullptr) << Where(r.wTemplate, r.wId);
                std::wstring text;
                if (r.uStringId) {
                    wchar_t sz[256];
                    // Works on a module loaded as a data file, since strings are resources. It
                    // returns the number of characters copied, at most 255 with this buffer, and 0
                    // when the string is absent.
                    int cch = LoadStringW(m_hModule, r.uStringId, sz, 256);
                    ASSERT_GT(cch, 0) << "string " << r.uStringId;
                    text.assign(sz, cch);
                } else {
                    text = r.pszText;
                }
                if (!TextFits(hdc, scale, *pItem, text, &why))
                    ADD_FAILURE() << Where(r.wTemplate, r.wId) << " run-time text \"" << Narrow(text) << "\" " << why;
            }
        }
        // Build B's Support page shows its two hidden texts one after the
        // other in the description box.
        const TemplateItem* pBox = FindItem(created.parsed, IDC_SUP_DESCRIPTION);
        const TemplateItem* pFirst = FindItem(created.parsed, IDC_SUP_DESCRIPTION_TEXT1);
        const TemplateItem* pSecond = FindItem(created.parsed, IDC_SUP_DESCRIPTION_TEXT2);
        // Runs only when the page has the description box and both texts, which the control table
        // requires only for build B.
        if (c.wId == IDD_PAGE_SUPPORT && pBox && pFirst && pSecond) {
            for (const Scale& scale : scales) {
                if (!TextFits(hdc, scale, *pBox, pFirst->text + pSecond->text, &why))
                    ADD_FAILURE() << Where(c.wId, pBox->wId) << " description " << why;
            }
        }
        // Only the 120 dpi font was created here; the dialog's own font must not be deleted while
        // the dialog may still use it.
        for (const Scale& scale : scales)
            if (scale.bOwnsFont) DeleteObject(scale.hFont);
    }
    ReleaseDC(nullptr, hdc);
}

// The access key of a caption: the character after the first single "&".
wchar_t AccessKey(const TemplateItem& item) {
    // Only static text and buttons turn '&' into an access key; edits, lists and combo boxes
    // return 0.
    bool bStatic = SameText(item.className, L"Static");
    if (!bStatic && !SameText(item.className, L"Button")) return 0;
    // A static control with SS_NOPREFIX shows '&' literally, so its text gives no key.
    if (bStatic && (item.dwStyle & SS_NOPREFIX)) return 0;
    const std::wstring& text = item.text;
    // Stops one short of the end, so a trailing lone '&' gives no key.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        // "&&" shows a literal ampersand and is skipped whole: "Print Date && Time" gives 0, while
        // "Z&P 1200" gives 'P'.
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        // Upper-cased, because access keys ignore case: "&p" and "&P" clash.
        return static_cast<wchar_t>(towupper(text[i + 1]));
    }
    return 0;
}

// Pairs whose texts, as given for the product, share an access key.
struct KeyClash {
    // Template in which the pair is allowed to repeat a key.
    WORD wTemplate;
    WORD wIdA, wIdB;
};
// Pairs exempt from the uniqueness test, matched in either order.
const KeyClash kKnownClashes[] = {
    {IDD_PAGE_ADVANCED, IDC_PQ_ZP1200, IDC_PQ_600},  // "Z&P 1200" and "600 d&pi"
};

// Symmetric: (a, b) and (b, a) both match one entry.
bool KnownClash(WORD wTemplate, WORD wIdA, WORD wIdB) {
    for (const KeyClash& k : kKnownClashes) {
        if (k.wTemplate == wTemplate && ((k.wIdA == wIdA && k.wIdB == wIdB) || (k.wIdA == wIdB && k.wIdB == wIdA)))
            return true;
    }
    return false;
}

// Parses each template without creating it and fails for any two visible controls shown together
// whose access keys are the same, apart from the known clashes.
TEST_P(BuiltTemplates, AccessKeysAreUniqueAmongControlsShownTogether) {
    for (const TemplateCase& c : kTemplates) {
        if (!InBuild(c.builds)) continue;
        HRSRC hInfo = FindResourceW(m_hModule, MAKEINTRESOURCEW(c.wId), reinterpret_cast<LPCWSTR>(RT_DIALOG));
        ASSERT_NE(hInfo, nullptr) << "template " << c.wId;
        ParsedTemplate parsed;
        ASSERT_TRUE(ParseTemplate(static_cast<const BYTE*>(LockResource(LoadResource(m_hModule, hInfo))),
                                  SizeofResource(m_hModule, hInfo), &parsed))
            << "template " << c.wId;
        // The pages hide the buttons the sheet has itself.
        auto shown = [&](const TemplateItem& item) {
            bool bSheetButton = item.wId == IDOK || item.wId == IDCANCEL || item.wId == IDC_PAGE_HELP ||
                                item.wId == IDC_PAGE_ABOUT;
            return (item.dwStyle & WS_VISIBLE) && !(c.bPage && bSheetButton);
        };
        for (size_t i = 0; i < parsed.items.size(); ++i) {
            const TemplateItem& a = parsed.items[i];
            wchar_t chKey = AccessKey(a);
            // Controls without a key or not shown are skipped before the inner loop, which then
            // runs only for real candidates.
            if (!chKey || !shown(a)) continue;
            for (size_t j = i + 1; j < parsed.items.size(); ++j) {
                const TemplateItem& b = parsed.items[j];
                if (AccessKey(b) != chKey || !shown(b)) continue;
                // Keys may repeat across layers never shown together, such as "O&ff" in several
                // Advanced panels.
                if (!DialogLayersShownTogether(c.wId, a.wId, b.wId) || KnownClash(c.wId, a.wId, b.wId)) continue;
                ADD_FAILURE() << "template " << c.wId << ": controls " << a.wId << " and " << b.wId
                              << " share the access key " << static_cast<char>(chKey);
            }
        }
    }
}

// Both automatic and manual radio buttons count, since the arrow keys move between either kind
// within a group.
bool IsRadio(const TemplateItem& item) {
    DWORD dwType = item.dwStyle & BS_TYPEMASK;
    return SameText(item.className, L"Button") && (dwType == BS_AUTORADIOBUTTON || dwType == BS_RADIOBUTTON);
}

// A control the arrow keys can reach: visible, enabled, not a text, a
// group box or a drawn frame.
bool TakesFocus(const TemplateItem& item) {
    // Hidden or disabled controls cannot take the focus; this also excludes the disabled
    // owner-drawn frames and pictures.
    if (!(item.dwStyle & WS_VISIBLE) || (item.dwStyle & WS_DISABLED)) return false;
    if (SameText(item.className, L"Static")) return false;
    DWORD dwType = item.dwStyle & BS_TYPEMASK;
    // Every class other than Button counts, except Static, which was excluded above; among
    // buttons, only group boxes are left out.
    return !SameText(item.className, L"Button") || dwType != BS_GROUPBOX;
}

// The arrow keys move within a group (from a WS_GROUP control to the next);
// a group that holds radio buttons must hold nothing else that takes the
// focus, or the arrows walk out of the choice.
TEST_P(BuiltTemplates, RadioButtonGroupsHoldOnlyTheirChoices) {
    // Splits the item list at each WS_GROUP control. In each segment that holds a radio button, it
    // fails for every other control that can take the focus and is shown with that radio.
    for (const TemplateCase& c : kTemplates) {
        if (!InBuild(c.builds)) continue;
        HRSRC hInfo = FindResourceW(m_hModule, MAKEINTRESOURCEW(c.wId), reinterpret_cast<LPCWSTR>(RT_DIALOG));
        ASSERT_NE(hInfo, nullptr) << "template " << c.wId;
        ParsedTemplate parsed;
        ASSERT_TRUE(ParseTemplate(static_cast<const BYTE*>(LockResource(LoadResource(m_hModule, hInfo))),
                                  SizeofResource(m_hModule, hInfo), &parsed))
            << "template " << c.wId;
        // The first segment starts at item 0 whether or not that item has WS_GROUP.
        size_t iStart = 0;
        while (iStart < parsed.items.size()) {
            // The segment runs up to, but not including, the next item with WS_GROUP. For items
            // radio(WS_GROUP), radio, edit, check(WS_GROUP), it covers the two radios and the
            // edit, which then fails.
            size_t iEnd = iStart + 1;
            while (iEnd < parsed.items.size() && !(parsed.items[iEnd].dwStyle & WS_GROUP)) ++iEnd;
            for (size_t i = iStart; i < iEnd; ++i) {
                const TemplateItem& radio = parsed.items[i];
                // Non-radio items before the first radio are passed over here; the inner loop
                // below still checks the whole segment.
                if (!IsRadio(radio)) continue;
                for (size_t j = iStart; j < iEnd; ++j) {
                    const TemplateItem& other = parsed.items[j];
                    // Other radios belong in the group, and controls that cannot take the focus do
                    // no harm.
                    if (IsRadio(other) || !TakesFocus(other)) continue;
                    if (!DialogLayersShownTogether(c.wId, radio.wId, other.wId)) continue;
                    ADD_FAILURE() << "template " << c.wId << ": control " << other.wId
                                  << " is in the radio group of " << radio.wId;
                }
                // The first radio already checked the whole segment against itself, so later
                // radios in the same segment are not walked again.
                break;
            }
            // The next segment begins at the WS_GROUP item that ended this one.
            iStart = iEnd;
        }
    }
}

// Runs every BuiltTemplates test twice, once for each library.
INSTANTIATE_TEST_SUITE_P(Libraries, BuiltTemplates,
                         ::testing::Values(LibraryCase{"driver", false}, LibraryCase{"resource_library", true}));

// Registered during static initialisation, so it is set up before any test runs. Google Test owns
// and deletes the environment; the pointer is kept only so that the call happens.
const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new DialogEnvironment);

}  // namespace
