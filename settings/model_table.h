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

// Selects the profile of a description's *NickName (8-bit): "RGT" models
// derive code and names from the nickname (build B: file names from the
// description file's name, pszDescFile, UTF-16 path or null); other nicknames
// are compared with the rows of g_build without case, the fallback row when
// none matches.
void SelectModelProfile(const char* pszNickName, const char16_t* pszDescFile, ModelProfile* pProfile);
