// Dialog templates and control ids of the driver's pages and dialogs.
// Included by the resource scripts (windres) and by C++ code through
// resource.h, so only plain #defines here. A control id names one control
// of one template; the same number may stand for another control elsewhere.
#ifndef RES_DIALOG_IDS_H
#define RES_DIALOG_IDS_H

// ---------------------------------------------------------------------------
// Control classes the templates name. The spin and caption classes are
// registered by the driver at process attach; the picture class of the
// manual-duplex instructions belongs to the components that show them.
// ---------------------------------------------------------------------------

#ifdef FAMILY_B
#define DLG_SPIN_CLASS                  "RGT4AUD_1"
// FAMILY_B alone picks the set: a build that defines it gets these three names and every other
// build the three below, so a template always names the classes of the family it is built for.
#define DLG_PICTURE_CLASS               "RGT4AUD_2"
#define DLG_CAPTION_CLASS               "RGT4AUD_3"
#else
// Each name differs from its FAMILY_B counterpart, so a class registered under one set is not
// found by a template compiled with the other.
#define DLG_SPIN_CLASS                  "VLN7UD_1"
#define DLG_PICTURE_CLASS               "VLN7UD_2"
#define DLG_CAPTION_CLASS               "VLN7UD_3"
#endif

// Styles the templates give the custom controls: a vertical spin control
// whose window text holds "minimum,maximum,position" (SPS_VERTICAL |
// SPS_TEXTRANGE | SPS_INVERT), and a raised text panel (CPS_RAISED |
// CPS_TEXTPANEL) whose window text holds its border width.
#define DLG_SPIN_STYLE                  0x19
// 0x19 is 0x10 | 0x08 | 0x01 and 0x9 is 0x08 | 0x01. The flag names are not used here, so a change
// to either class's flag bits has to be carried into these numbers by hand.
#define DLG_CAPTION_STYLE               0x9

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

// Manual-duplex instructions, carried for the family's other components.
#define IDD_MDUPLEX_TRAY1               100
// The ten instruction templates are 100-106 and 110-112, with feature dialogs 107-109 between
// them, so walking them as one run from 100 to 112 would reach dialogs that are not instructions.
#define IDD_MDUPLEX_TRAY2               101
#define IDD_MDUPLEX_TRAY3               102
#define IDD_MDUPLEX_TRAY4               103
#define IDD_MDUPLEX_MP_TRAY             104
#define IDD_MDUPLEX_MANUAL              105
#define IDD_MDUPLEX_SHORT_EDGE          106
// 110-112 continue the instructions after the gap; the IDC_MD ids at the end of this header serve
// all ten templates.
#define IDD_MDUPLEX_WAIT                110
#define IDD_MDUPLEX_SECOND_SIDE         111
#define IDD_MDUPLEX_DONE                112

// Feature dialogs take 107-109, 116-120 and 123. Their control ids mostly start at 504 and overlap
// one another, which works only because each dialog is its own template.
#define IDD_WATERMARK                   107     // "Watermark Setting"
#define IDD_QUICK_SETUP                 108     // quick print setup "Setting"
#define IDD_MACRO                       109     // "Macro Setting"
#define IDD_MAILBOX_USERS               116     // "User Setting"
#define IDD_MAILBOX_SAVE_AS             117     // "Save As"
#define IDD_SECURE_PASSWORD             118     // "Secure Print Password"
#define IDD_DATE_TIME                   119     // "Date & Time"
#define IDD_FIT_TO_PAPER                120     // "Fit to Paper Size Setting"
#define IDD_CHECK_SETTING               123     // "Check Setting"
#define IDD_ABOUT                       143
#define IDD_USER_SIZE                   144     // "User Defined Size"
// The four pages are 145-148, consecutive, with About (143) and User Defined Size (144) just below
// them and Check Setting (123) apart.
#define IDD_PAGE_BASIC                  145
#define IDD_PAGE_ADVANCED               146
#define IDD_PAGE_ACCESSORIES            147
#define IDD_PAGE_SUPPORT                148

// ---------------------------------------------------------------------------
// Buttons every page template carries; the property sheet has its own, so
// the pages hide OK, Cancel, Help and About and move Default.
// ---------------------------------------------------------------------------

#define IDC_PAGE_HELP                   9       // IDHELP
// Since all four page templates share these ids, no other control on a page may take 9, 12 or 16.
#define IDC_PAGE_ABOUT                  12
#define IDC_PAGE_DEFAULT                16

// ---------------------------------------------------------------------------
// Basic page (145)
// ---------------------------------------------------------------------------

#define IDC_BASIC_PAPER_TEXT            163     // long name of the paper
// On this page most inputs sit one above their label, as 169/170 and 171/172. However, 175 heads
// the radio pair 176-177, and 185 is followed by a second label at 186.
#define IDC_BASIC_SCALING_TEXT          164
#define IDC_BASIC_OUTPUT_TEXT           165     // long name of the fit-to paper
#define IDC_BASIC_LAYOUT_PICTURE        166
#define IDC_BASIC_COPIES_PICTURE        167
#define IDC_BASIC_PRINTER_PICTURE       168
#define IDC_BASIC_PAPER_LABEL           169
#define IDC_BASIC_PAPER                 170
#define IDC_BASIC_MULTIPAGE_LABEL       171
#define IDC_BASIC_MULTIPAGE             172
#define IDC_BASIC_BORDER_LABEL          173
#define IDC_BASIC_BORDER                174
#define IDC_BASIC_ORIENTATION_LABEL     175
#define IDC_BASIC_PORTRAIT              176
#define IDC_BASIC_LANDSCAPE             177
#define IDC_BASIC_COPIES_LABEL          178
#define IDC_BASIC_COPIES                179
// Every _SPIN id in this header is its edit's id plus one, as with copies 179 and its spin 180, or
// the sleep minutes 325 and spin 326.
#define IDC_BASIC_COPIES_SPIN           180
#define IDC_BASIC_COLLATE               181
#define IDC_BASIC_MEDIA_LABEL           182
#define IDC_BASIC_MEDIA                 183
#define IDC_BASIC_SEPARATOR             184     // left edge bounds the printer picture
#define IDC_BASIC_SOURCE_LABEL          185
#define IDC_BASIC_FIRST_PAGE_LABEL      186
#define IDC_BASIC_FIRST_PAGE            187
#define IDC_BASIC_OTHER_PAGES_LABEL     188
#define IDC_BASIC_OTHER_PAGES           189
// Because 184 and 190 both bound the printer picture, moving or resizing either separator in the
// template moves the picture's area too.
#define IDC_BASIC_BOTTOM_SEPARATOR      190     // top bounds the printer picture

// ---------------------------------------------------------------------------
// Advanced page (146): frame
// ---------------------------------------------------------------------------

#define IDC_ADV_PANEL_BUTTON_FIRST      191     // one icon button per panel, 191-196
#define IDC_ADV_PANEL_BUTTON_LAST       196
// 197-199 follow the six buttons directly, before the panel ids begin at 200.
#define IDC_ADV_CAPTION_WINDOW          197     // the icon buttons' caption
#define IDC_ADV_TOP_SEPARATOR           198     // under the panel buttons
#define IDC_ADV_BOTTOM_SEPARATOR        199     // over the sheet buttons

// Print Quality panel (229-252).
#define IDC_PQ_FRAME                    229
#define IDC_PQ_CAPTION                  233
#define IDC_PQ_PICTURE                  234
#define IDC_PQ_RESOLUTION_LABEL         235
// The three resolution buttons 236, 238 and 239 times the two toner buttons 242-243 give six
// combinations, as many as the resolution pictures 13060-13065.
#define IDC_PQ_ZP1200                   236
#define IDC_PQ_600                      238
#define IDC_PQ_300                      239
#define IDC_PQ_SEPARATOR1               240
#define IDC_PQ_TONER_LABEL              241
#define IDC_PQ_TONER_OFF                242
#define IDC_PQ_TONER_ON                 243
#define IDC_PQ_SEPARATOR2               244
#define IDC_PQ_HALFTONE_LABEL           245
#define IDC_PQ_IMPROVE_GRAY             246
#define IDC_PQ_PRINTER_HALFTONE         249
#define IDC_PQ_SYSTEM_HALFTONE          250
#define IDC_PQ_HALFTONE_SETTING         251

// Duplex panel (253-281).
#define IDC_DUP_FRAME                   253
#define IDC_DUP_PICTURE                 257
#define IDC_DUP_DUPLEX                  258
#define IDC_DUP_UNIT                    259
#define IDC_DUP_MANUAL                  260
#define IDC_DUP_SEPARATOR1              261
#define IDC_DUP_TYPE_LABEL              262
// Six types, like the duplex pictures' binding types 0-5: portrait 13088-13093 and landscape
// 13095-13100, each its orientation's first id plus the type.
#define IDC_DUP_TYPE_FIRST              263     // six duplex types, 263-268
#define IDC_DUP_TYPE_LAST               268
#define IDC_DUP_SEPARATOR2              269
#define IDC_DUP_BINDING                 270
#define IDC_DUP_OFFSET                  271
#define IDC_DUP_OFFSET_LABEL            272
#define IDC_DUP_MM                      273
#define IDC_DUP_INCH                    274
#define IDC_DUP_RANGE_MIN               275
#define IDC_DUP_RANGE_MAX               276
#define IDC_DUP_RANGE_OPEN              277     // "["
#define IDC_DUP_RANGE_LESS1             278     // "<"
#define IDC_DUP_RANGE_LESS2             279     // "<"
#define IDC_DUP_RANGE_CLOSE             280     // "]"

// Watermark panel (282-311).
#define IDC_WMP_FRAME                   282
// The preview trio 283-285 reappears with the same numbers in Watermark Setting, where 282 is a
// group box rather than the panel frame.
#define IDC_WMP_PAPER_TEXT              283
#define IDC_WMP_PAPER_FRAME             284
#define IDC_WMP_PREVIEW                 285
#define IDC_WMP_USE                     286
#define IDC_WMP_BACKGROUND              287
#define IDC_WMP_SELECT_LABEL            288
#define IDC_WMP_LIST                    289
#define IDC_WMP_EDIT                    290
#define IDC_WMP_DELETE                  291
#define IDC_WMP_NEW                     292
#define IDC_WMP_PAGES_GROUP             293
#define IDC_WMP_OUTLINE                 298
#define IDC_WMP_SEPARATOR               299
#define IDC_WMP_CUSTOM_LABEL            300
#define IDC_WMP_PAGE_HEADER             301
#define IDC_WMP_TITLE_HEADER            302
#define IDC_WMP_ASSIGNMENTS             303
#define IDC_WMP_ASSIGN_DELETE           304
#define IDC_WMP_PAGE_LABEL              305
#define IDC_WMP_TITLE_LABEL             306
#define IDC_WMP_ASSIGN_ADD              307
#define IDC_WMP_PAGE                    308
#define IDC_WMP_TITLE                   309
#define IDC_WMP_PAGES                   310
#define IDC_WMP_SECOND_COPY             311

// Page Setting panel (200-228).
#define IDC_PGS_FRAME                   200
#define IDC_PGS_DOCUMENT_PICTURE        202
#define IDC_PGS_OUTPUT_PICTURE          203
#define IDC_PGS_OUTPUT_TEXT             204
#define IDC_PGS_DOCUMENT_TEXT           205
#define IDC_PGS_SCALING_LABEL           207
#define IDC_PGS_SCALING_OFF             208
#define IDC_PGS_SCALING_FIT             209
#define IDC_PGS_SCALING_FREE            210
#define IDC_PGS_OUTPUT_LABEL            211
#define IDC_PGS_OUTPUT_PAPER            212
#define IDC_PGS_PERCENT_LABEL           213
#define IDC_PGS_PERCENT                 214
#define IDC_PGS_PERCENT_SPIN            215
#define IDC_PGS_SEPARATOR               216
// Mirror and reverse are the page images' flag bits 0 and 1. With both on the flags are 3, which
// picks picture 13117 in portrait and 13059 in landscape.
#define IDC_PGS_MIRROR                  217
#define IDC_PGS_REVERSE                 228

// Device Options panel (312-406, 1010-1021): the function list and one
// group per function, all groups at the same place.
#define IDC_DEV_LIST_LABEL              312
// Every group's controls have larger ids than the group itself, mostly up to the next group's id.
// The exception is the secure print group's 380, which lies past the date stamp group 377.
#define IDC_DEV_LIST                    313
#define IDC_PROTECT_GROUP               314
#define IDC_PROTECT_LABEL               315
#define IDC_PROTECT_LIST                316
#define IDC_PROTECT_MEMORY_LABEL        317     // stays hidden
#define IDC_PROTECT_MEMORY              318     // stays hidden
#define IDC_SLEEP_GROUP                 320
// Sleep mode 2 is 323 (Off) and mode 3 is 324 (Manual). The minutes edit, its spin and the unit,
// 325-327, follow the four modes.
#define IDC_SLEEP_AUTO                  321     // sleep modes 0-3, 321 + mode
#define IDC_SLEEP_PRINTER_DEFAULT       322
#define IDC_SLEEP_OFF                   323
#define IDC_SLEEP_MANUAL                324
#define IDC_SLEEP_MINUTES               325
#define IDC_SLEEP_SPIN                  326
#define IDC_SLEEP_UNIT                  327
#define IDC_STATUS_GROUP                328
#define IDC_STATUS_ON                   329
#define IDC_STATUS_OFF                  330
#define IDC_MACROG_GROUP                334
#define IDC_MACROG_ID_LABEL             335
#define IDC_MACROG_ID                   336
#define IDC_MACROG_NAME_LABEL           337
#define IDC_MACROG_NAME                 338
#define IDC_MACROG_LINE1                339
#define IDC_MACROG_LINE2                340
#define IDC_MACROG_LINE3                341
#define IDC_MACROG_SEPARATOR            342
#define IDC_MACROG_SETTING              343
#define IDC_QPS_GROUP                   344
#define IDC_QPS_ON                      345
#define IDC_QPS_OFF                     346
#define IDC_QPS_SETTING                 347
#define IDC_VOLT_GROUP                  354
// bDensity runs 0-4: 0 is 355 and 4 is 359, so 5 would already fall outside the group.
#define IDC_VOLT_FIRST                  355     // five levels, 355 + bDensity
#define IDC_VOLT_LAST                   359
#define IDC_SEC_GROUP                   361     // also the area of the service gesture
#define IDC_SEC_ENABLE                  364
#define IDC_SEC_USER_LABEL              367
#define IDC_SEC_USER                    368
#define IDC_SEC_DEFAULT_NAMES           369
#define IDC_SEC_JOB_LABEL               370
#define IDC_SEC_JOB                     371
#define IDC_SEC_PASSWORD_LABEL          373
#define IDC_SEC_PASSWORD                374
// Belongs to the secure print group, though its number lies past the date stamp group's 377-379.
#define IDC_SEC_INFO                    380
#define IDC_STAMPG_GROUP                377
#define IDC_STAMPG_ENABLE               378
#define IDC_STAMPG_SETTING              379
#define IDC_HRC_GROUP                   381
#define IDC_HRC_LIST                    382
#define IDC_CFIELD_GROUP                383
#define IDC_CFIELD_ENABLE               384
#define IDC_BAND_GROUP                  385
#define IDC_BAND_LIST                   386
#define IDC_TT_GROUP                    387
#define IDC_TT_MODE_LABEL               388
#define IDC_TT_MODE                     389
#define IDC_TT_PRINTER_FONTS            390
#define IDC_SPECIAL_GROUP               391
#define IDC_SPECIAL_FIRST               392     // bit (id - 392) of the special bits
// IDC_SPECIAL_PITCH at 395 stands for bit 3, mask 0x8.
#define IDC_SPECIAL_PITCH               395
#define IDC_DENSITY_GROUP               399
// Printer default, light, normal and dark are 400-403; the value 405 and its scroll bar 406
// follow.
#define IDC_DENSITY_PRINTER_DEFAULT     400
#define IDC_DENSITY_LIGHT               401
#define IDC_DENSITY_NORMAL              402
#define IDC_DENSITY_DARK                403
#define IDC_DENSITY_VALUE               405
#define IDC_DENSITY_SCROLL              406
// The last two groups lie at 1010 and 1020, outside 312-406, so a check of Device Options ids by
// that range alone misses them.
#define IDC_MPDEF_GROUP                 1010
#define IDC_MPDEF_ENABLE                1011
#define IDC_TRAYSEP_GROUP               1020
#define IDC_TRAYSEP_ENABLE              1021

// Destination panel (407-429).
#define IDC_DEST_FRAME                  407
#define IDC_DEST_PICTURE                408
#define IDC_DEST_LABEL                  409
#define IDC_DEST_LIST                   410
#define IDC_DEST_FULL                   411
#define IDC_DEST_STAPLE                 412
#define IDC_DEST_JOB_OFFSET             413
#define IDC_DEST_SEPARATOR1             414
#define IDC_DEST_MAILBOX_LABEL          415
#define IDC_DEST_MAILBOX                416
#define IDC_DEST_EDIT_USERS             417
#define IDC_DEST_SEPARATOR2             418
#define IDC_DEST_SETTING_LABEL          419
#define IDC_DEST_SETTING                420
#define IDC_DEST_SAVE_AS                421
#define IDC_DEST_DELETE                 422
#define IDC_DEST_MONITOR                424

// ---------------------------------------------------------------------------
// Accessories page (147)
// ---------------------------------------------------------------------------

#define IDC_ACC_PICTURE_FRAME           430
#define IDC_ACC_PICTURE                 431
#define IDC_ACC_SEPARATOR1              432
#define IDC_ACC_SEPARATOR2              433
#define IDC_ACC_BOTTOM_SEPARATOR        434
#define IDC_ACC_AVAILABLE_LABEL         435
#define IDC_ACC_INSTALLED_LABEL         436
#define IDC_ACC_AVAILABLE               437
#define IDC_ACC_INSTALLED               438
#define IDC_ACC_AUTO_DETECT             439     // hidden by the page
#define IDC_ACC_ADD                     440
#define IDC_ACC_REMOVE                  441
#define IDC_ACC_SOURCE_LABEL            442
#define IDC_ACC_SOURCE_HEADER           443
#define IDC_ACC_PAPER_HEADER            444
#define IDC_ACC_TRAY_ID_HEADER          445
// The sources list 446 takes the three column headers 443-445 that sit just below it in number.
#define IDC_ACC_SOURCES                 446
#define IDC_ACC_PAPER_LABEL             447
#define IDC_ACC_DEFAULT_SOURCE_LABEL    448
#define IDC_ACC_PAPER                   449
#define IDC_ACC_DEFAULT_SOURCE          450
#define IDC_ACC_UPDATE                  451
#define IDC_ACC_MEMORY_LABEL            452     // hidden by the page
#define IDC_ACC_GROUP                   453     // hidden by the page
#define IDC_ACC_MEMORY                  454     // hidden by the page
#define IDC_ACC_MEMORY_SPIN             455     // hidden by the page
#define IDC_ACC_MEMORY_UNIT             456     // hidden by the page

// ---------------------------------------------------------------------------
// Support page (148); the controls from 466 on are in build B's template only,
// except the tool buttons and their captions.
// ---------------------------------------------------------------------------

#define IDC_SUP_GROUP                   458
// Group 458 and the fields 459-464 lie below 466, so both builds' templates carry them.
#define IDC_SUP_DRIVER_LABEL            459
#define IDC_SUP_MODEL                   460
#define IDC_SUP_VERSION_LABEL           461
#define IDC_SUP_DATE                    462
#define IDC_SUP_VERSION                 463
#define IDC_SUP_NOTICE                  464
// Captions 466-469, buttons 471-474 and key buttons 476-479 step by five: button 472 has caption
// 467 and key 477.
#define IDC_SUP_SITE_CAPTION            466
#define IDC_SUP_CONFIG_CAPTION          467
#define IDC_SUP_FONTS_CAPTION           468
#define IDC_SUP_CHECK_CAPTION           469
#define IDC_SUP_PICTURE                 470
// Adding IDB_SUPPORT_BUTTON_OFFSET (12631) to 471-474 gives the icons 13102-13105; for example,
// 472 gives 13103, IDB_SUPPORT_PRINT_CONFIG.
#define IDC_SUP_SITE                    471
#define IDC_SUP_CONFIG                  472
#define IDC_SUP_FONTS                   473
#define IDC_SUP_CHECK                   474
#define IDC_SUP_SEPARATOR               475
#define IDC_SUP_SITE_KEY                476     // hidden buttons carrying access keys
#define IDC_SUP_CONFIG_KEY              477
#define IDC_SUP_FONTS_KEY               478
#define IDC_SUP_CHECK_KEY               479
#define IDC_SUP_DESCRIPTION_FRAME       480
#define IDC_SUP_DESCRIPTION             481
#define IDC_SUP_DESCRIPTION_TEXT1       482     // hidden sources of the description
#define IDC_SUP_DESCRIPTION_TEXT2       483
// Web update at 1000 falls outside that sum: 1000 + 12631 is 13631, so its icons 13106 and 13107
// are not reached through the offset.
#define IDC_SUP_WEB_UPDATE              1000
#define IDC_SUP_WEB_UPDATE_KEY          1001
#define IDC_SUP_WEB_UPDATE_CAPTION      1002

// ---------------------------------------------------------------------------
// About box (143) and Check Setting (123)
// ---------------------------------------------------------------------------

#define IDC_ABOUT_DRIVER                20
#define IDC_ABOUT_VERSION               362
// About box ids reuse numbers of other templates: 529 and 530 are also Watermark Setting's scaling
// label and edit, and 530 is the Quick Setup text too.
#define IDC_ABOUT_DATE                  529
#define IDC_ABOUT_PICTURE               530
#define IDC_ABOUT_COMPONENTS            601
#define IDC_ABOUT_NOTICE1               602
#define IDC_ABOUT_NOTICE2               603
#define IDC_ABOUT_COMPONENTS_LABEL      604

// 3968 stands far from all other ids and is the only control id given for Check Setting.
#define IDC_CHECK_TEXT                  3968

// ---------------------------------------------------------------------------
// Feature dialogs
// ---------------------------------------------------------------------------

// Watermark Setting (107); the preview keeps the panel's ids.
#define IDC_WMD_PREVIEW_GROUP           282
#define IDC_WMD_PAPER_TEXT              283
#define IDC_WMD_PAPER_FRAME             284
#define IDC_WMD_PREVIEW                 285
#define IDC_WMD_TITLE_GROUP             506
#define IDC_WMD_TITLE                   507
#define IDC_WMD_STYLE_GROUP             508
#define IDC_WMD_TEXT_STYLE              509
#define IDC_WMD_BITMAP_STYLE            510
#define IDC_WMD_TEXT_LABEL              511
#define IDC_WMD_TEXT                    513
#define IDC_WMD_FONT_LABEL              514
#define IDC_WMD_FONT                    515
#define IDC_WMD_SIZE_LABEL              516
// The edit-plus-one rule for spins holds here too: size 517/518, darkness 520/521, scaling
// 530/531, X 534/535, Y 536/537, angle 539/540.
#define IDC_WMD_SIZE                    517
#define IDC_WMD_SIZE_SPIN               518
// Darkness 519-522 takes the same numbers as Date & Time's darkness label, edit, spin and unit.
#define IDC_WMD_DARKNESS_LABEL          519
#define IDC_WMD_DARKNESS                520
#define IDC_WMD_DARKNESS_SPIN           521
#define IDC_WMD_DARKNESS_UNIT           522
#define IDC_WMD_STYLE_LABEL             523
#define IDC_WMD_STYLE                   524
#define IDC_WMD_POSITION_GROUP          525
#define IDC_WMD_FILE_LABEL              526
#define IDC_WMD_FILE                    527
#define IDC_WMD_BROWSE                  528
#define IDC_WMD_SCALING_LABEL           529
#define IDC_WMD_SCALING                 530
#define IDC_WMD_SCALING_SPIN            531
#define IDC_WMD_SCALING_UNIT            532
#define IDC_WMD_CENTERED                533
#define IDC_WMD_X                       534
#define IDC_WMD_X_SPIN                  535
#define IDC_WMD_Y                       536
#define IDC_WMD_Y_SPIN                  537
#define IDC_WMD_ANGLE_LABEL             538
#define IDC_WMD_ANGLE                   539
#define IDC_WMD_ANGLE_SPIN              540
#define IDC_WMD_X_LABEL                 541
#define IDC_WMD_Y_LABEL                 542

// Quick print setup "Setting" (108): one check box per item of the monitor.
#define IDC_QSD_TEXT                    530
// The masks do not follow the id order: 531-533 take 0x100-0x400 and 534-535 take 0x001-0x002. No
// single shift maps an id to its mask; 533 pairs with 0x400, while 534 pairs with 0x001.
#define IDC_QSD_MULTIPAGE               531     // item mask 0x100
#define IDC_QSD_DUPLEX                  532     // 0x200
#define IDC_QSD_TONER_SAVE              533     // 0x400
#define IDC_QSD_SOURCE                  534     // 0x001
#define IDC_QSD_MEDIA                   535     // 0x002

// Macro Setting (109).
#define IDC_MACRO_GROUP                 334
#define IDC_MACRO_ID_LABEL              535
#define IDC_MACRO_ID                    536
#define IDC_MACRO_SAVE                  537
#define IDC_MACRO_TO_MEMORY             538
#define IDC_MACRO_TO_STORAGE            539
#define IDC_MACRO_INSERT                540
#define IDC_MACRO_ALL_PAGES             541
#define IDC_MACRO_ONE_PAGE              542
#define IDC_MACRO_PAGE                  543
#define IDC_MACRO_NAME                  544
#define IDC_MACRO_TOP                   545
#define IDC_MACRO_SEPARATOR             546
// As an internal command, 547 has to stay clear of every control of template 109, whose ids span
// 535-550.
#define IDC_MACRO_QUERY                 547     // internal command, not a control
#define IDC_MACRO_END                   548
#define IDC_MACRO_RANGE_NOTE            549
// 550 and 557 are each used three times in these dialogs. 550 serves Macro Setting, User Setting
// and User Defined Size; 557 serves User Setting, Save As and User Defined Size.
#define IDC_MACRO_NAME_LABEL            550

// User Setting (116).
#define IDC_MBU_NAME_LABEL              550
#define IDC_MBU_NAME                    551
#define IDC_MBU_TRAY_LABEL              552
#define IDC_MBU_TRAY                    553
#define IDC_MBU_USERS                   554
#define IDC_MBU_DELETE                  555
#define IDC_MBU_ADD                     556
#define IDC_MBU_USERS_LABEL             557

// Save As (117).
#define IDC_MBS_NAME_LABEL              557
#define IDC_MBS_NAME                    558
#define IDC_MBS_ADMIN                   559

// Secure Print Password (118).
#define IDC_PWD_GROUP                   582
// The password dialog's 582-583 follow Date & Time's 560-581 directly, and Fit to Paper continues
// at 584.
#define IDC_PWD_EDIT                    583

// Date & Time (119).
#define IDC_STAMP_DARKNESS_LABEL        519
#define IDC_STAMP_DARKNESS              520
#define IDC_STAMP_DARKNESS_SPIN         521
#define IDC_STAMP_DARKNESS_UNIT         522
#define IDC_STAMP_FRAME                 560
#define IDC_STAMP_SAMPLE                561
#define IDC_STAMP_FORMAT_LABEL          562
#define IDC_STAMP_DATE_LABEL            563
#define IDC_STAMP_DATE                  564
#define IDC_STAMP_TIME_LABEL            565
#define IDC_STAMP_TIME                  566
#define IDC_STAMP_SEPARATOR1            567
#define IDC_STAMP_FONT                  568
#define IDC_STAMP_SEPARATOR2            570
// Alignment 571-573, position 576-577 and background 579-580 each form a consecutive run of
// buttons, with Default 581 last.
#define IDC_STAMP_LEFT                  571
#define IDC_STAMP_CENTER                572
#define IDC_STAMP_RIGHT                 573
#define IDC_STAMP_SEPARATOR3            574
#define IDC_STAMP_POSITION_LABEL        575
#define IDC_STAMP_TOP                   576
#define IDC_STAMP_BOTTOM                577
#define IDC_STAMP_BACKGROUND_GROUP      578
#define IDC_STAMP_OPAQUE                579
#define IDC_STAMP_TRANSPARENT           580
#define IDC_STAMP_DEFAULT               581

// Fit to Paper Size Setting (120).
#define IDC_FIT_TEXT1                   584
#define IDC_FIT_TEXT2                   585
#define IDC_FIT_PAPER_LABEL             586
#define IDC_FIT_PAPER                   587

// User Defined Size (144).
#define IDC_USZ_HELP_BAR                504
// The help bar 504 lies apart from the rest, which runs 541-566; 541 and 542 repeat Watermark
// Setting's X and Y label numbers.
#define IDC_USZ_NAME_LABEL              541
#define IDC_USZ_NAME_GROUP              542
#define IDC_USZ_NAME                    543
#define IDC_USZ_UNIT_GROUP              544
#define IDC_USZ_MM                      545
#define IDC_USZ_INCH                    546
// Each height id is its width counterpart plus 3: range label 547 to 550, min 548 to 551, max 549
// to 552, and the marks 561-563 to 564-566.
#define IDC_USZ_WIDTH_RANGE_LABEL       547
#define IDC_USZ_WIDTH_MIN               548
#define IDC_USZ_WIDTH_MAX               549
#define IDC_USZ_HEIGHT_RANGE_LABEL      550
#define IDC_USZ_HEIGHT_MIN              551
#define IDC_USZ_HEIGHT_MAX              552
#define IDC_USZ_WIDTH_LABEL             553
#define IDC_USZ_WIDTH                   554
#define IDC_USZ_HEIGHT_LABEL            555
#define IDC_USZ_HEIGHT                  556
#define IDC_USZ_SAVE                    557
#define IDC_USZ_DELETE                  558
// These marks share the numbers 561-566 with Date & Time's controls, one template apart.
#define IDC_USZ_WIDTH_OPEN              561     // "[", "..", "]" around the ranges
#define IDC_USZ_WIDTH_DOTS              562
#define IDC_USZ_WIDTH_CLOSE             563
#define IDC_USZ_HEIGHT_OPEN             564
#define IDC_USZ_HEIGHT_DOTS             565
#define IDC_USZ_HEIGHT_CLOSE            566

// Manual-duplex instructions (100-106, 110-112).
#define IDC_MD_PICTURE                  1040
#define IDC_MD_TEXT                     1041

#endif  // RES_DIALOG_IDS_H
