// The named user-defined paper sizes as the printer data "CstPaper" text.
#include "dialogs/custom_paper_list.h"

#include <cstring>

namespace {

// Fields of a record, in the order of the text.
enum Field { FIELD_NAME, FIELD_UNIT, FIELD_WIDTH, FIELD_HEIGHT, FIELD_BEYOND };

// Output state of FormatCustomPapers: cch includes the terminator's slot, iUsed counts the
// characters written, and bFits turns false at the first character that does not fit.
struct Writer {
    char16_t* psz;
    size_t cch;
    size_t iUsed;
    bool bFits;
};

void Put(Writer* pOut, char16_t ch)
{
    // One slot is kept for the terminator: with cch 4, three characters fit and the fourth clears
    // bFits. Once full, every later Put fails as well, since iUsed no longer grows.
    if (pOut->iUsed + 1 >= pOut->cch) {
        pOut->bFits = false;
        return;
    }
    pOut->psz[pOut->iUsed++] = ch;
}

void PutNumber(Writer* pOut, DWORD dw)
{
    // Digits are gathered lowest first and put out in reverse, so 1234 is stored as 4,3,2,1 and
    // written as "1234"; the do loop still writes "0" for zero.
    char16_t aDigits[12];
    int c = 0;
    do {
        aDigits[c++] = char16_t(u'0' + dw % 10);
        dw /= 10;
    } while (dw && c < 12);
    while (c > 0)
        Put(pOut, aDigits[--c]);
}

}  // namespace

void ParseCustomPapers(const char16_t* pch, size_t cch, CustomPaperList* pList)
{
    std::memset(pList, 0, sizeof(*pList));
    if (!pch)
        return;
    CustomPaper record = {};
    size_t cchName = 0;
    int iField = FIELD_NAME;
    // Entry 0 is null because the name is never read as a number. The pointers address the working
    // record, which is reset in place, so they stay valid across records.
    DWORD* const apNumbers[] = {nullptr, &record.dwUnit, &record.dwWidth, &record.dwHeight};
    // Text after the sixteenth record is not read, and a final record without ';' is never stored.
    for (size_t i = 0; i < cch && pList->cPapers < CUSTOM_PAPERS_MAX; ++i) {
        char16_t ch = pch[i];
        if (ch == 0)
            continue;
        if (ch == u';') {
            record.dwUnit = record.dwUnit ? 1 : 0;
            pList->aPapers[pList->cPapers++] = record;
            record = CustomPaper{};
            cchName = 0;
            iField = FIELD_NAME;
            continue;
        }
        if (ch == u',') {
            // Commas past the height park the field at FIELD_BEYOND, where digits are ignored, so
            // extra fields cannot change the stored ones.
            if (iField < FIELD_BEYOND)
                ++iField;
            continue;
        }
        if (iField == FIELD_NAME) {
            // Name characters past sixteen are dropped. szName stays NUL-terminated because the
            // record starts zeroed and its last slot is never written.
            if (cchName < CUSTOM_PAPER_NAME_CHARS)
                record.szName[cchName++] = ch;
            continue;
        }
        if (iField >= FIELD_BEYOND || ch < u'0' || ch > u'9')
            continue;
        DWORD& dw = *apNumbers[iField];
        DWORD dwDigit = DWORD(ch - u'0');
        // The test runs before multiplying: 9999999 followed by the digit 9 gives 99999999, and
        // any further digit saturates at CUSTOM_PAPER_NUMBER_MAX instead of wrapping.
        dw = dw > (CUSTOM_PAPER_NUMBER_MAX - dwDigit) / 10 ? CUSTOM_PAPER_NUMBER_MAX : dw * 10 + dwDigit;
    }
}

size_t FormatCustomPapers(const CustomPaperList* pList, char16_t* pszOut, size_t cchOut)
{
    if (!pszOut || cchOut == 0)
        return 0;
    Writer out = {pszOut, cchOut, 0, true};
    // The count is clamped, so a count above CUSTOM_PAPERS_MAX cannot read past aPapers.
    DWORD cPapers = pList->cPapers < CUSTOM_PAPERS_MAX ? pList->cPapers : CUSTOM_PAPERS_MAX;
    for (DWORD i = 0; i < cPapers; ++i) {
        const CustomPaper& paper = pList->aPapers[i];
        // A name's separators would split the record when it is read back.
        for (size_t c = 0; c < CUSTOM_PAPER_NAME_CHARS && paper.szName[c]; ++c)
            if (paper.szName[c] != u',' && paper.szName[c] != u';')
                Put(&out, paper.szName[c]);
        Put(&out, u',');
        PutNumber(&out, paper.dwUnit ? 1 : 0);
        Put(&out, u',');
        PutNumber(&out, paper.dwWidth);
        Put(&out, u',');
        PutNumber(&out, paper.dwHeight);
        Put(&out, u';');
    }
    // Partial output is discarded, so a truncated list is never written back as if it were whole.
    if (!out.bFits) {
        pszOut[0] = 0;
        return 0;
    }
    pszOut[out.iUsed] = 0;
    return out.iUsed;
}

int FindCustomPaper(const CustomPaperList* pList, const char16_t* pszName)
{
    if (!pszName)
        return -1;
    DWORD cPapers = pList->cPapers < CUSTOM_PAPERS_MAX ? pList->cPapers : CUSTOM_PAPERS_MAX;
    // Searching backwards makes the last of several records with the same name the one found.
    for (int i = int(cPapers) - 1; i >= 0; --i) {
        const char16_t* pszOwn = pList->aPapers[i].szName;
        size_t c = 0;
        while (c < CUSTOM_PAPER_NAME_CHARS && pszOwn[c] && pszOwn[c] == pszName[c])
            ++c;
        // Both strings must end at the same place; a stored name that fills all sixteen characters
        // matches only a pszName of exactly sixteen.
        if ((c == CUSTOM_PAPER_NAME_CHARS || !pszOwn[c]) && !pszName[c])
            return i;
    }
    return -1;
}

void RepairCustomSize(DWORD* pdwWidth, DWORD* pdwHeight)
{
    // Out-of-range values go to the minimum, not to the nearer limit: a width of 3000 becomes 699,
    // not 2159.
    if (*pdwWidth < CUSTOM_WIDTH_MIN || *pdwWidth > CUSTOM_WIDTH_MAX)
        *pdwWidth = CUSTOM_WIDTH_MIN;
    if (*pdwHeight < CUSTOM_HEIGHT_MIN || *pdwHeight > CUSTOM_HEIGHT_MAX)
        *pdwHeight = CUSTOM_HEIGHT_MIN;
}
