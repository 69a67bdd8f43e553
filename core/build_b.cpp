// Build B: the family record of RGUMV04A.DLL.
#include "core/build_config.h"

extern const ModelRow g_aModelRowsB[];
extern const WORD g_cModelRowsB;
extern const ModelRow g_modelFallbackB;

// Positional like build A's record; its behaviour fields differ: no NoBanding keyword, 99 keyword
// rows, 4064 extent limits, 8-bit macro tool line, 4 wait ticks, description-file names, own
// processor for copies, banding off.
const FamilyBuildConfig g_build = {
    'B',
    u"RGT4AUD_1",
    u"RGT4AUD_3",
    u"RGT4AUD_2",
    u"RGLMV04A.DLL",
    "R%02XMV04A.DLL",
    u"RGTMV04A",
    u"RGUMV04A.DLL",
    u"HWQIKMON.HLP",
    u"RGTWMARK.INI",
    u"Software\\RGTMV04A\\RurUze",
    u"\\RGTMV04A\\RurUze",
    329,
    u"01 / 30 %s 2004",
    u"https://support.rgt.example/driver?MDL=%s&LNG=%s&SRC=DRIVER",
    FALSE,
    99,
    4064,
    4064,
    TRUE,
    4,
    u"VMS%dMV4A.EXE",
    TRUE,
    TRUE,
    0,
    TRUE,
    g_aModelRowsB,
    g_cModelRowsB,
    &g_modelFallbackB,
};
