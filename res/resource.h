// Resource ids of the driver and its resource library. Included by the
// resource scripts (windres) and by C++ code, so only plain #defines here.
#ifndef RES_RESOURCE_H
#define RES_RESOURCE_H

#include "dialog_ids.h"
#include "bitmap_ids.h"

// Numbers that name string ids for pages that show one text per language set:
// a page loads id + 1000 x the device settings' string-set index.
#define IDS_STRING_SET_STRIDE           1000

// ---------------------------------------------------------------------------
// Data resources
// ---------------------------------------------------------------------------

// RCDATA: tab stops of the Accessories page's source list (a word count,
// then the stops in dialog units).
#define IDR_SOURCE_TABSTOPS             100

// Data resources of the per-model library (read there, never carried here).
#define IDR_MODEL_PICTURE_GEOMETRY      13500
#define IDR_MODEL_DEVICE_FUNCTIONS      13510

// Custom type of the resources that hold first string ids of localised date
// and time texts, and the names of its seven resources. Each holds one
// 16-bit string id.
#define RC_OFFSET_COUNT                 7
#ifndef RC_INVOKED
#define RC_OFFSET_TYPE_NAME             u"RC_OFFSET"
#define RC_OFFSET_WEEK_SUN              u"L_IDR_WEEK_SUN"
#define RC_OFFSET_MONTH_JAN             u"L_IDR_MONTH_JAN"
#define RC_OFFSET_WEEKNEW_SUN           u"L_IDS_WEEKNEW_SUN"
#define RC_OFFSET_AM1                   u"L_IDS_AM1"
#define RC_OFFSET_AM2                   u"L_IDS_AM2"
#define RC_OFFSET_DATEFMTNEW1           u"L_IDS_DATEFMTNEW1"
#define RC_OFFSET_DATETIME_TIMENEW1     u"L_IDS_DATETIME_TIMENEW1"
#endif
// The string ids the RC_OFFSET resources point at.
#define RCO_FIRST_WEEK_SUN              14000
#define RCO_FIRST_MONTH_JAN             14007
#define RCO_FIRST_WEEKNEW_SUN           3923
#define RCO_FIRST_AM1                   3988
#define RCO_FIRST_AM2                   3997
#define RCO_FIRST_DATEFMTNEW1           4500
#define RCO_FIRST_DATETIME_TIMENEW1     13951

// Font-metric records carried for other components of the family
// (custom resource type 258, ids 1-80).
#define RT_FONT_METRICS                 258
#define IDR_FONT_METRICS_FIRST          1
#define IDR_FONT_METRICS_LAST           80

// ---------------------------------------------------------------------------
// Strings: defaults and language identity
// ---------------------------------------------------------------------------

#define IDS_LOCALE_CODE                 391     // "0": the job settings' locale code
#define IDS_SUPPORT_LANGUAGE            4223    // "en": language of the support link
#define IDS_VERSION                     4224    // "Version" of the version line
#define IDS_LANGUAGE_NAME               4227    // "ENGLISH": 8-bit language of the job settings
#define IDS_QUICK_SETUP_LANGUAGE        4228    // "ENG": language code of the quick-print file
#define IDS_WEB_UPDATE_LANGUAGE         4231    // "0x409": language of the web-update program
#define IDS_SPOOLER_LANGUAGE            4300    // "1033": print processor language entry
#define IDS_DESCRIPTION_LANGUAGE        40060   // + 1000 x k: language names of *DefaultLanguage

// Only in the resource library.
#define IDS_STAMP_FONT_FACE             65280   // default face of stamps and new watermarks

// ---------------------------------------------------------------------------
// Strings: page titles and panel names
// ---------------------------------------------------------------------------

#define IDS_PAGE_BASIC                  591
#define IDS_PAGE_ADVANCED               592
#define IDS_PAGE_ACCESSORIES            593
#define IDS_PAGE_SUPPORT                594
#define IDS_PANEL_FIRST                 595     // + panel kind
#define IDS_PANEL_PRINT_QUALITY         595
#define IDS_PANEL_DUPLEX                596
#define IDS_PANEL_WATERMARK             597
#define IDS_PANEL_PAGE_SETTING          598
#define IDS_PANEL_DEVICE_OPTIONS        599
#define IDS_PANEL_DESTINATION           600

// ---------------------------------------------------------------------------
// Strings: option display names (description keywords)
// ---------------------------------------------------------------------------

#define IDS_OPT_PRINTER_DEFAULT         348
#define IDS_OPT_LIGHT                   349
#define IDS_OPT_MEDIUM                  350
#define IDS_OPT_DARK                    351
#define IDS_OPT_OFF                     352
#define IDS_OPT_ON                      353
#define IDS_MEDIA_PLAIN                 392
#define IDS_MEDIA_THICK                 393
#define IDS_MEDIA_TRANSPARENCY          394
#define IDS_MEDIA_THICKER               2000
#define IDS_MEDIA_THIN                  2010
#define IDS_MEDIA_BOND                  2020
#define IDS_MEDIA_ENVELOPES             3985
#define IDS_MEDIA_ENV_THICK             3986
#define IDS_MEDIA_ENV_THIN              3987
#define IDS_OPT_MANUAL                  1088    // manual feed
#define IDS_OPT_PAPER_OFF               1109
#define IDS_OPT_PAPER_AUTO              1110
#define IDS_OPT_PAPER_LTR               1111
#define IDS_OPT_PAPER_LGL               1112
#define IDS_OPT_PAPER_A4                1113
#define IDS_SOURCE_TRAY_FORMAT          3047    // "Tray%2d"
#define IDS_SOURCE_TRAY1                3048
#define IDS_SOURCE_TRAY2                3049
#define IDS_SOURCE_TRAY3                3050
#define IDS_SOURCE_TRAY4                3051
#define IDS_SOURCE_MP_TRAY              3052
#define IDS_SOURCE_TOWER_FORMAT         3053    // "TowerFeed%2d"
#define IDS_SOURCE_TOWER1               3054    // "TowerFeed 1", then 2-7 in order
#define IDS_SOURCE_TOWER2               3055
#define IDS_SOURCE_TOWER3               3056
#define IDS_SOURCE_TOWER4               3057
#define IDS_SOURCE_TOWER5               3058
#define IDS_SOURCE_TOWER6               3059
#define IDS_SOURCE_TOWER7               3060
#define IDS_SOURCE_SAME_AS_FIRST        3061
#define IDS_SOURCE_AUTO_SELECT          3062
#define IDS_SOURCE_TRAY_ID1             3904    // "Tray ID 1", then 2-4 in order
#define IDS_SOURCE_TRAY_ID2             3905
#define IDS_SOURCE_TRAY_ID3             3906
#define IDS_SOURCE_TRAY_ID4             3907
#define IDS_SOURCE_AUTO_SELECT_DEFAULT  65529   // entry 0 of the default-source list

// Only in the resource library.
#define IDS_OPT_MULTIPAGE_NORMAL        40062
#define IDS_OPT_MULTIPAGE_2IN1          40063
#define IDS_OPT_MULTIPAGE_4IN1          40064
#define IDS_OPT_TONER_SAVE_25           40068
#define IDS_OPT_TONER_SAVE_50           40069
#define IDS_OPT_GRAPHICS_RASTER         40108
#define IDS_OPT_GRAPHICS_HPGL2          40109

// Built-in lists used when the description lacks the feature.
#define IDS_BUILTIN_MEDIA_PLAIN         40071   // value 1
#define IDS_BUILTIN_MEDIA_THICK         40074   // value 2
#define IDS_BUILTIN_SOURCE_UPPER        40085   // value 1
#define IDS_BUILTIN_SOURCE_LOWER        40091   // value 2
#define IDS_BUILTIN_SOURCE_TRAY2        40092   // value 2
#define IDS_BUILTIN_SOURCE_CASSETTE     40095   // value 2

// ---------------------------------------------------------------------------
// Strings: paper names
// ---------------------------------------------------------------------------

// Short names of the page-size keywords (one line).
#define IDS_PS_LETTER                   550
#define IDS_PS_LEGAL                    551
#define IDS_PS_EXECUTIVE                552
#define IDS_PS_A4                       553
#define IDS_PS_A5                       554
#define IDS_PS_B5                       555
#define IDS_PS_COM10                    556
#define IDS_PS_DL                       557
#define IDS_PS_C5                       558
#define IDS_PS_MONARCH                  559
#define IDS_PS_ORGANIZER_J              560
#define IDS_PS_ORGANIZER_K              561
#define IDS_PS_ORGANIZER_L              562
#define IDS_PS_ORGANIZER_M              563
#define IDS_PS_3X5                      564
#define IDS_PS_A4_LONG                  565
#define IDS_PS_USER                     566
#define IDS_PS_LETTER_SHORT_EDGE        567
#define IDS_PS_LETTER_LONG_EDGE         568
#define IDS_PS_A4_SHORT_EDGE            569
#define IDS_PS_A4_LONG_EDGE             570
#define IDS_PS_EXECUTIVE_SHORT_EDGE     571
#define IDS_PS_EXECUTIVE_LONG_EDGE      572
#define IDS_PS_B6                       573
#define IDS_PS_A3                       574
#define IDS_PS_LEDGER                   575
#define IDS_PS_B5_SHORT_EDGE            576
#define IDS_PS_B5_LONG_EDGE             577
#define IDS_PS_JIS_B4                   578
#define IDS_PS_A6                       2012
#define IDS_PS_JIS_B5                   4204
#define IDS_PS_POSTCARD                 4205
#define IDS_PS_ENVELOPE_4               4206
#define IDS_PS_ENVELOPE_MAX             4207
#define IDS_PS_FOLIO                    4221
#define IDS_PS_DL_LONG_EDGE             4233
#define IDS_PS_C4                       2008    // named by the tray table; not in the string table, shows empty

// Long names of the paper codes: name, a line feed, the size.
#define IDS_PAPER_LETTER                1094
#define IDS_PAPER_LEGAL                 1095
#define IDS_PAPER_EXECUTIVE             1096
#define IDS_PAPER_A4                    1097
#define IDS_PAPER_B5                    1098
#define IDS_PAPER_A5                    1099
#define IDS_PAPER_MONARCH               1100
#define IDS_PAPER_COM10                 1101
#define IDS_PAPER_DL                    1102
#define IDS_PAPER_C5                    1103
#define IDS_PAPER_ORGANIZER_J           1104
#define IDS_PAPER_ORGANIZER_K           1105
#define IDS_PAPER_ORGANIZER_L           1106
#define IDS_PAPER_ORGANIZER_M           1107
#define IDS_PAPER_USER                  1108    // "User Defined..." (one line)
#define IDS_PAPER_3X5                   1134
#define IDS_PAPER_A4_LONG               1135
#define IDS_PAPER_LETTER_SHORT_EDGE     1136
#define IDS_PAPER_A4_SHORT_EDGE         1138
#define IDS_PAPER_EXECUTIVE_SHORT_EDGE  1140
#define IDS_PAPER_B6                    1142
#define IDS_PAPER_A3                    1143
#define IDS_PAPER_LEDGER                1144
#define IDS_PAPER_B5_SHORT_EDGE         1145
#define IDS_PAPER_JIS_B4                1147
#define IDS_PAPER_JIS_B5                1148
#define IDS_PAPER_A6                    2011
#define IDS_PAPER_POSTCARD              4201
#define IDS_PAPER_ENVELOPE_4            4202
#define IDS_PAPER_ENVELOPE_MAX          4203
#define IDS_PAPER_FOLIO                 4220
#define IDS_PAPER_DL_LONG_EDGE          4234

// Paper groups of the Accessories page's source list.
#define IDS_PAPER_GROUP_A4_LETTER       3982
#define IDS_PAPER_GROUP_B5_EXECUTIVE    3983
#define IDS_PAPER_GROUP_ENVELOPE        3984
#define IDS_UNDEFINED                   3064    // "undefined"
#define IDS_FIT_TO                      3065
#define IDS_TRAY_ID_UNKNOWN             3066

// ---------------------------------------------------------------------------
// Strings: Basic page
// ---------------------------------------------------------------------------

#define IDS_MULTIPAGE_NORMAL            2001
#define IDS_MULTIPAGE_POSTER_FORMAT     2004    // "1 in %dx%d pages"
#define IDS_MULTIPAGE_NUP_FORMAT        2009    // "%d in 1"
#define IDS_BORDER_NONE                 3004
#define IDS_BORDER_SOLID                3005
#define IDS_BORDER_DASHED               3006
#define IDS_MULTIPAGE_SETTING_TITLE     3043
#define IDS_MULTIPAGE_SETTING_TEXT      3044
#define IDS_SCALING                     3732
#define IDS_VALUE_OUT_OF_RANGE          389

// ---------------------------------------------------------------------------
// Strings: Advanced page (Print Quality, Duplex, Page Setting, Watermark)
// ---------------------------------------------------------------------------

#define IDS_DUPLEX_ZP1200_TEXT          4400    // asked from the Duplex panel
#define IDS_ZP1200_DUPLEX_TEXT          4401    // asked from the Print Quality panel
#define IDS_DUPLEX_SETTING_TITLE        4402
#define IDS_ZP1200_SETTING_TITLE        4403
#define IDS_FLIP_LEFT_EDGE              14019
#define IDS_FLIP_RIGHT_EDGE             14020
#define IDS_FLIP_TOP_EDGE               14021
#define IDS_FLIP_BOTTOM_EDGE            14022
#define IDS_FLIP_TOP_NO_REVERSE         14023
#define IDS_FLIP_BOTTOM_NO_REVERSE      14024
#define IDS_SCALING_SETTING_TITLE       3045
#define IDS_SCALING_SETTING_TEXT        3046
#define IDS_WMPAGES_ALL                 3073
#define IDS_WMPAGES_FIRST_ONLY          3074
#define IDS_WMPAGES_FROM_SECOND         3075
#define IDS_WMPAGES_CUSTOM              3076
#define IDS_WATERMARK_TITLE_NONE        14025
#define IDS_OTHER_PAGES                 14026

// ---------------------------------------------------------------------------
// Strings: Device Options panel
// ---------------------------------------------------------------------------

#define IDS_FUNC_SECURE_PRINT           14027
#define IDS_FUNC_QUICK_PRINT_SETUP      14028
#define IDS_FUNC_SLEEP_TIME             14029
#define IDS_FUNC_STATUS_MONITOR         14030
#define IDS_FUNC_MACRO                  14031
#define IDS_FUNC_PAGE_PROTECTION        14034
#define IDS_FUNC_DATE_TIME              14035
#define IDS_FUNC_HRC                    14036
#define IDS_FUNC_DENSITY                14037
#define IDS_FUNC_MP_DEFAULT             4051
#define IDS_FUNC_TRAY_SEPARATE          4055
#define IDS_TT_DOWNLOAD_BITIMAGE        1131
#define IDS_TT_PRINT_GRAPHICS           1132
#define IDS_TT_DOWNLOAD_TRUETYPE        1133
#define IDS_ERROR_TITLE                 3067
#define IDS_MACRO_ADD_TOP               3960
#define IDS_MACRO_ADD_END               3961
#define IDS_MACRO_SAVE                  3962
#define IDS_MACRO_INSERT                3963
#define IDS_MACRO_ALL_PAGES             3964
#define IDS_MACRO_PAGE                  3965
#define IDS_MACRO_ID_LABEL              3966
#define IDS_MACRO_NAME_LABEL            3967

// ---------------------------------------------------------------------------
// Strings: Accessories page and Support page
// ---------------------------------------------------------------------------

#define IDS_CHECK_PAPER_SIZE            3700
#define IDS_CHECK_MULTIPLE_PAGE         3701
#define IDS_CHECK_PERCENT_FORMAT        3702    // "%d%%"
#define IDS_CHECK_ORIENTATION           3703
#define IDS_CHECK_PORTRAIT              3704
#define IDS_CHECK_LANDSCAPE             3705
#define IDS_CHECK_COPIES                3706
#define IDS_CHECK_NUMBER_FORMAT         3707    // "%d"
#define IDS_CHECK_COLLATE               3708
#define IDS_CHECK_ON                    3709
#define IDS_CHECK_OFF                   3710
#define IDS_CHECK_MEDIA_TYPE            3711
#define IDS_CHECK_PAPER_SOURCE          3712
#define IDS_CHECK_FIRST_PAGE            3713
#define IDS_CHECK_OTHER_PAGES           3714
#define IDS_CHECK_RESOLUTION            3715
#define IDS_CHECK_RES_1200              3716
#define IDS_CHECK_RES_600               3717
#define IDS_CHECK_RES_300               3718
#define IDS_CHECK_TONER_SAVE            3719
#define IDS_CHECK_FIT_TO_PAPER          3733
#define IDS_MANUAL_DUPLEX               4225    // quick-print Setting dialog

// ---------------------------------------------------------------------------
// Strings: feature dialogs
// ---------------------------------------------------------------------------

// Secure print.
#define IDS_PASSWORD_ERROR_TITLE        3970
#define IDS_PASSWORD_ERROR_TEXT         3971
// Only in the resource library.
#define IDS_SECURE_USER_NAME_MISSING    65313
#define IDS_SECURE_JOB_NAME_MISSING     65314

// Date and time stamp.
#define IDS_STAMP_SAMPLE_DATE           3930
#define IDS_STAMP_SAMPLE_TIME           3931
// Standard format lists, in list order.
#define IDS_STAMP_DATE_FIRST            3940
#define IDS_STAMP_DATE_WEEKDAY_TEXT     3940    // code 0
#define IDS_STAMP_DATE_WEEKDAY_NUMERIC  3941    // code 1
#define IDS_STAMP_DATE_TEXT             3942    // code 4
#define IDS_STAMP_DATE_NUMERIC          3943    // code 5
#define IDS_STAMP_DATE_NONE             3944    // code 7
#define IDS_STAMP_TIME_FIRST            3945
#define IDS_STAMP_TIME_24_SECONDS       3945    // code 0
#define IDS_STAMP_TIME_24               3946    // code 1
#define IDS_STAMP_TIME_12_SECONDS       3947    // code 16
#define IDS_STAMP_TIME_12               3948    // code 17
#define IDS_STAMP_TIME_NONE             3949    // code 31
// Day and month abbreviations, Sunday and January first.
#define IDS_DAY_SUN                     14000
#define IDS_DAY_MON                     14001
#define IDS_DAY_TUE                     14002
#define IDS_DAY_WED                     14003
#define IDS_DAY_THU                     14004
#define IDS_DAY_FRI                     14005
#define IDS_DAY_SAT                     14006
#define IDS_MONTH_JAN                   14007
#define IDS_MONTH_FEB                   14008
#define IDS_MONTH_MAR                   14009
#define IDS_MONTH_APR                   14010
#define IDS_MONTH_MAY                   14011
#define IDS_MONTH_JUN                   14012
#define IDS_MONTH_JUL                   14013
#define IDS_MONTH_AUG                   14014
#define IDS_MONTH_SEP                   14015
#define IDS_MONTH_OCT                   14016
#define IDS_MONTH_NOV                   14017
#define IDS_MONTH_DEC                   14018
// Only in the resource library: custom format lists, each entry shown up
// to its first line feed.
#define IDS_STAMP_CUSTOM_DATE_FIRST     3990    // at most 7
#define IDS_STAMP_CUSTOM_DATE_MAX       7
#define IDS_STAMP_CUSTOM_TIME_FIRST     13951   // at most 31
#define IDS_STAMP_CUSTOM_TIME_MAX       31

// User-defined paper size.
#define IDS_HINT_OK                     323
#define IDS_HINT_CANCEL                 324
#define IDS_HINT_UNIT_MM                376
#define IDS_HINT_UNIT_INCH              377
#define IDS_HINT_SIZE_NAME              381
#define IDS_HINT_WIDTH                  382
#define IDS_HINT_HEIGHT                 383
#define IDS_HINT_SAVE_SIZE              384
#define IDS_HINT_DELETE_SIZE            385
#define IDS_HINT_UNIT                   479
#define IDS_USER_SIZE_TITLE             386
#define IDS_USER_SIZE_WIDTH_RANGE       387
#define IDS_USER_SIZE_HEIGHT_RANGE      388
#define IDS_USER_SIZE_LIST_FULL         65315
#define IDS_USER_SIZE_NAME_SEPARATORS   65316

// Watermarks.
#define IDS_WM_NOT_SAVED                3000
#define IDS_WM_STYLE_REGULAR            3008
#define IDS_WM_STYLE_ITALIC             3009
#define IDS_WM_STYLE_BOLD               3010
#define IDS_WM_STYLE_BOLD_ITALIC        3011
#define IDS_WM_TITLE_MISSING            3012
#define IDS_WM_DELETE_FORMAT            3013    // "Delete %s ?"
#define IDS_WM_SAVE_TITLE               3014
#define IDS_WM_DELETE_TITLE             3015
#define IDS_WM_BITMAP_TITLE             3016
#define IDS_WM_BITMAP_TEXT              3017
#define IDS_WM_CONFIDENTIAL             3018
#define IDS_WM_COPY                     3019
#define IDS_WM_DRAFT                    3020

// Destination panel and mailboxes.
#define IDS_DEST_KZ_TRAY                3022    // "KZ Tray%2d"
#define IDS_DEST_USER_TRAY_SUFFIX       3023    // " (KZ Tray%2d)"
#define IDS_MAILBOX_COUNT_PLURAL        3027    // "%2d Mailboxes"
#define IDS_MAILBOX_COUNT_ONE           3028    // "%2d Mailbox"
#define IDS_DEST_STANDARD_TRAY          3029
#define IDS_DEST_STACKER                3030
#define IDS_DEST_SORTER                 3031
#define IDS_DEST_MAILBOX_SUFFIX         3032
#define IDS_USER_NAME_RULE              3033
#define IDS_USER_NAME_CHARACTERS        3034
#define IDS_USER_NAME_PERIODS           3035
#define IDS_MAILBOX_NONE                3036
#define IDS_DEST_FINISHER               3040

// Macro settings.
#define IDS_MACRO_PAGE_RANGE            418
#define IDS_MACRO_ID_NOT_IN_PRINTER     419
#define IDS_MACRO_NO_IDS                420
#define IDS_MACRO_ID_EXISTS             421
#define IDS_MACRO_REPLACE_NOTE          422
#define IDS_WARNING_TITLE               1128

// ---------------------------------------------------------------------------
// Strings: reasons of the print-time check
// ---------------------------------------------------------------------------

#define IDS_REASON_SETTINGS             40047   // defaults or merge failed
#define IDS_REASON_MANUAL_FEED_SIZE     40048   // size not feedable by hand
#define IDS_REASON_PAPER_UNKNOWN        40049   // paper not in the description
#define IDS_REASON_SOURCE               40050
#define IDS_REASON_MEDIA                40051
#define IDS_REASON_DESTINATION          40052
#define IDS_REASON_DUPLEX               40053
#define IDS_REASON_OPTION_CONFLICT      40054   // needs an option not installed
#define IDS_REASON_DESCRIPTION          40055   // description not loaded
#define IDS_REASON_MEMORY               40056   // no memory for the check
#define IDS_REASON_TRAY_FORMAT          40057   // form name, then an empty text; at most 63 characters
#define IDS_REASON_USER_SIZE            40058   // user-defined size not taken

#endif  // RES_RESOURCE_H
