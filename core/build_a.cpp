// Build A: the family record of VLN7U03A.DLL.
#include "core/build_config.h"

// Rows, count and fallback of this build's model table; the record below stores their addresses,
// not copies.
extern const ModelRow g_aModelRowsA[];
extern const WORD g_cModelRowsA;
extern const ModelRow g_modelFallbackA;

// Values are positional, in FamilyBuildConfig's field order, so moving a field there shifts every
// value below it.
const FamilyBuildConfig g_build = {
    'A',
    u"VLN7UD_1",
    u"VLN7UD_3",
    u"VLN7UD_2",
    u"VLN7L03A.DLL",
    "VLN7%02X3A.DLL",
    u"VLN7C03A",
    u"VLN7U03A.DLL",
    u"VLN7QMON.HLP",
    u"VLN700KW.INI",
    u"Software\\Tarsen\\RurUze",
    u"\\Tarsen\\RurUze",
    10,
    u"06 / 21 %s 2004",
    u"https://www.tarsen.example/support/",
    TRUE,
    100,
    3556,
    3556,
    FALSE,
    30,
    u"RGS%dMV3A.EXE",
    FALSE,
    FALSE,
    1,
    FALSE,
    g_aModelRowsA,
    g_cModelRowsA,
    &g_modelFallbackA,
};
