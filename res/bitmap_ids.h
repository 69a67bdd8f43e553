// Ids of the pictures, the cursor and the icon that the driver and its
// resource library carry (res/bitmaps.rc), and of the pictures of the
// per-model library (res/model_library.rc). Plain #defines only: included by
// the resource scripts and by C++ code. Sizes are pixels.
#ifndef RES_BITMAP_IDS_H
#define RES_BITMAP_IDS_H

// 32 x 32 icons of the Advanced page's panel buttons: first + panel kind.
#define IDB_PANEL_FIRST                 13040
#define IDB_PANEL_PRINT_QUALITY         13040
#define IDB_PANEL_DUPLEX                13041
#define IDB_PANEL_WATERMARK             13042
#define IDB_PANEL_PAGE_SETTING          13043
#define IDB_PANEL_DEVICE_OPTIONS        13044
#define IDB_PANEL_DESTINATION           13045

// Layout preview, 78 x 78. The portrait sheet covers x 13-65, y 3-74 and the
// landscape sheet x 3-74, y 13-65 (the page's clickable areas); the odd id
// of each pair is landscape.
#define IDB_REDUCED_FIRST               13046   // + 2 x band: 25-49, 50-74, 75-99 %
#define IDB_FULL_PAGE_PORTRAIT          13052
#define IDB_FULL_PAGE_LANDSCAPE         13053
#define IDB_ENLARGED_FIRST              13195   // + 2 x band: 101-125 ... 301-400 %
#define IDB_PAGES_PORTRAIT_FIRST        13066   // 1, 2, 4, 9, 16, 25 pages per sheet
#define IDB_POSTER_PORTRAIT_FIRST       13072   // 2 x 2, 3 x 3, 4 x 4, 5 x 5 sheets
#define IDB_PAGES_LANDSCAPE_FIRST       13076
#define IDB_POSTER_LANDSCAPE_FIRST      13082

// Copies preview, 48 x 32.
#define IDB_COPIES_COLLATED             13054
#define IDB_COPIES_UNCOLLATED           13055

// Page images of the page-setting preview (stretched there), portrait 60 x 84,
// landscape 84 x 60: first + page flags (bit 0 mirror, bit 1 reverse).
#define IDB_PAGE_IMAGE_LANDSCAPE_FIRST  13056
#define IDB_PAGE_IMAGE_PORTRAIT_FIRST   13114

// Resolution samples with a magnifier, 128 x 115.
#define IDB_RESOLUTION_FINE             13060
#define IDB_RESOLUTION_FINE_TONER_SAVE  13061
#define IDB_RESOLUTION_600              13062
#define IDB_RESOLUTION_600_TONER_SAVE   13063
#define IDB_RESOLUTION_300              13064
#define IDB_RESOLUTION_300_TONER_SAVE   13065

// Duplex pictures, 130 x 139: one-sided, then first + binding type 0-5.
#define IDB_SIMPLEX_PORTRAIT            13087
#define IDB_DUPLEX_PORTRAIT_FIRST       13088
#define IDB_SIMPLEX_LANDSCAPE           13094
#define IDB_DUPLEX_LANDSCAPE_FIRST      13095

// The maker's logo: Support page card 193 x 94 (its lower half left white for
// the model name) and About box banner 280 x 60 (light grey key).
#define IDB_LOGO_SUPPORT                13101
#define IDB_LOGO_ABOUT                  13152

// 48 x 48 icons of the Support page's buttons: control id + 12631 for
// 471-474, web update enabled and disabled, support site disabled.
#define IDB_SUPPORT_BUTTON_OFFSET       12631
#define IDB_SUPPORT_SITE                13102
#define IDB_SUPPORT_PRINT_CONFIG        13103
#define IDB_SUPPORT_PRINT_FONTS         13104
#define IDB_SUPPORT_CHECK_SETTING       13105
#define IDB_SUPPORT_WEB_UPDATE          13106
#define IDB_SUPPORT_WEB_UPDATE_DISABLED 13107
#define IDB_SUPPORT_SITE_DISABLED       13108

// Printer picture, 112 x 96, and its overlays drawn at the same origin
// (the model library's; the driver carries a copy as fallback). The
// alternate picture is only in model libraries.
#define IDB_PRINTER                     13118
#define IDB_PRINTER_LOWER_TRAY          13119
#define IDB_PRINTER_TRAY1_MARK          13131
#define IDB_PRINTER_LOWER_TRAY_MARK     13132
#define IDB_PRINTER_MANUAL_MARK         13136
#define IDB_PRINTER_ALTERNATE           13210

// Information mark of the secure print group, 16 x 16.
#define IDB_INFORMATION                 13151

// Plain shapes, 78 x 78 like the layout preview.
#define IDB_GREY_SQUARE                 13022
#define IDB_SHEET_PORTRAIT              13023
#define IDB_SHEET_LANDSCAPE             222

// Hand cursor over clickable pictures (32 x 32), and the sheet's icon
// (16 x 16 and 32 x 32).
#define IDCUR_HAND                      13086
#define IDI_DRIVER                      64062

#endif
