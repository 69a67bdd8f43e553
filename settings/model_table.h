// Model table: the *NickName of the description selects a model profile.
#pragma once

#include "core/types.h"

struct ModelRow {
    const char16_t* szNickName;
    BYTE bModelCode;
    const char16_t* szCompanionProgram;
    const char16_t* szToolAtom;
    const char16_t* szOptionIni;
    const char16_t* szCopyIni;
    const char16_t* szIniData;
    const char16_t* szDefData;
};

// One selected profile; every name fits a 16-character field of the record.
struct ModelProfile {
    BYTE bModelCode;
    char16_t szCompanionProgram[16];
    char16_t szToolAtom[16];
    char16_t szOptionIni[16];
    char16_t szCopyIni[16];
    char16_t szIniData[16];
    char16_t szDefData[16];
};
