// The rows of both builds' model tables, in the order they are compared.
#include "settings/model_table.h"

// Rows are compared in order, without case, and the first row whose nickname matches is copied. Of
// two rows with one nickname, only the first can be chosen. Each name lands in a 16-character
// field, so it arrives whole only within 15 characters.
extern const ModelRow g_aModelRowsA[] = {
    {u"Mervane PJT-5510D", 97, u"QVS2XJ3A.EXE", u"QVRBATOM_5510D", u"opt_5510.ini", u"cop_5510.ini", u"P5510ini.dat", u"P5510def.dat"},
    {u"Mervane XPJ-5260", 98, u"QVS1XJ3A.EXE", u"QVRBATOM_5260", u"opt_5260.ini", u"cop_5260.ini", u"X5260ini.dat", u"X5260def.dat"},
    {u"Mervane XPJ-5560D", 99, u"QVS2XJ3A.EXE", u"QVRBATOM_5560D", u"opt_5560.ini", u"cop_5560.ini", u"X5560ini.dat", u"X5560def.dat"},
    {u"Mervane PJT-5510J", 100, u"QVS2XJ3A.EXE", u"QVRBATOM_5510J", u"opt5510j.ini", u"cop5510j.ini", u"P5510Jni.dat", u"P5510Jef.dat"},
    {u"TARSEN VL-N700K", 101, u"VLS7SP3A.EXE", u"QVRBATOM_VLN7", u"VLN700KO.INI", u"VLN700KE.INI", u"VLN700KI.DAT", u"VLN700KD.DAT"},
    {u"Mervane XPJ-5230", 102, u"QVS3XJ3A.EXE", u"QVRBATOM_5230", u"opt_5230.ini", u"cop_5230.ini", u"X5230ini.dat", u"X5230def.dat"},
    {u"Mervane XPJ-5220J", 103, u"QVS3XJ3A.EXE", u"QVRBATOM_5220J", u"opt5220j.ini", u"cop5220j.ini", u"X5220Jni.dat", u"X5220Jef.dat"},
    {u"Mervane PJT-5540", 104, u"QVS1XJ4A.EXE", u"QVRBATOM_5540", u"VO5540.ini", u"VC5540.ini", u"VI5540.dat", u"VD5540.dat"},
    // Code 105 shares the data and defaults files of the code-97 model.
    {u"Mervane PJT-5545D", 105, u"QVS2XJ4A.EXE", u"QVRBATOM_5545D", u"VO5545D.ini", u"VC5545D.ini", u"VI5510D.dat", u"VD5510D.dat"},
    {u"Mervane XPJ-5270", 106, u"QVS1XJ4A.EXE", u"QVRBATOM_5270", u"VO5270.ini", u"VC5270.ini", u"VI5270.dat", u"VD5270.dat"},
};
// extern gives this const count external linkage, which a namespace-scope const otherwise lacks.
// Computing it with sizeof keeps it equal to the row count, 10 here, as rows are added.
extern const WORD g_cModelRowsA = sizeof(g_aModelRowsA) / sizeof(g_aModelRowsA[0]);
// Copied when no row matches or when the nickname is null or too long. Its null nickname is never
// read, because only the code and the names are copied. Code 96 lies in the traits range 96 to 99,
// so this fallback rates 16 pages a minute and has no duplex unit.
extern const ModelRow g_modelFallbackA =
    {nullptr, 96, u"QVS1XJ3A.EXE", u"QVRBATOM_5500", u"opt_5500.ini", u"cop_5500.ini", u"P5500ini.dat", u"P5500def.dat"};

// These match build A's rows except for code 101, which names another model and other files here.
// Traits go by code alone, so both code-101 models get the duplex-unit trait.
extern const ModelRow g_aModelRowsB[] = {
    {u"Mervane PJT-5510D", 97, u"QVS2XJ3A.EXE", u"QVRBATOM_5510D", u"opt_5510.ini", u"cop_5510.ini", u"P5510ini.dat", u"P5510def.dat"},
    {u"Mervane XPJ-5260", 98, u"QVS1XJ3A.EXE", u"QVRBATOM_5260", u"opt_5260.ini", u"cop_5260.ini", u"X5260ini.dat", u"X5260def.dat"},
    {u"Mervane XPJ-5560D", 99, u"QVS2XJ3A.EXE", u"QVRBATOM_5560D", u"opt_5560.ini", u"cop_5560.ini", u"X5560ini.dat", u"X5560def.dat"},
    {u"Mervane PJT-5510J", 100, u"QVS2XJ3A.EXE", u"QVRBATOM_5510J", u"opt5510j.ini", u"cop5510j.ini", u"P5510Jni.dat", u"P5510Jef.dat"},
    {u"Mervane XPJ-5560J", 101, u"QVS2XJ3A.EXE", u"QVRBATOM_5560J", u"opt5560j.ini", u"cop5560j.ini", u"X5560Jni.dat", u"X5560Jef.dat"},
    {u"Mervane XPJ-5230", 102, u"QVS3XJ3A.EXE", u"QVRBATOM_5230", u"opt_5230.ini", u"cop_5230.ini", u"X5230ini.dat", u"X5230def.dat"},
    {u"Mervane XPJ-5220J", 103, u"QVS3XJ3A.EXE", u"QVRBATOM_5220J", u"opt5220j.ini", u"cop5220j.ini", u"X5220Jni.dat", u"X5220Jef.dat"},
    {u"Mervane PJT-5540", 104, u"QVS1XJ4A.EXE", u"QVRBATOM_5540", u"VO5540.ini", u"VC5540.ini", u"VI5540.dat", u"VD5540.dat"},
    {u"Mervane PJT-5545D", 105, u"QVS2XJ4A.EXE", u"QVRBATOM_5545D", u"VO5545D.ini", u"VC5545D.ini", u"VI5510D.dat", u"VD5510D.dat"},
    {u"Mervane XPJ-5270", 106, u"QVS1XJ4A.EXE", u"QVRBATOM_5270", u"VO5270.ini", u"VC5270.ini", u"VI5270.dat", u"VD5270.dat"},
};
extern const WORD g_cModelRowsB = sizeof(g_aModelRowsB) / sizeof(g_aModelRowsB[0]);
// Code 107 has the duplex-unit trait but lies outside the 16-page range, so its fallback print
// rate is 18.
extern const ModelRow g_modelFallbackB =
    {nullptr, 107, u"QVS2XJ4A.EXE", u"QVRBATOM_5580D", u"VO5580D.ini", u"VC5580D.ini", u"VI5580D.dat", u"VD5580D.dat"};
