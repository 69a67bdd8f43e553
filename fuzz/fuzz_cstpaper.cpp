// The "CstPaper" printer data text: any bytes, read as the UTF-16 text of
// the value (at most as many bytes as the dialog reads), must parse within
// the list's bounds, and what the list writes back must read back as the
// same list.
#include "dialogs/custom_paper_list.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cb)
{
    if (cb > CUSTOM_PAPERS_READ_BYTES)
        cb = CUSTOM_PAPERS_READ_BYTES;
    char16_t aText[CUSTOM_PAPERS_READ_BYTES / 2];
    size_t cch = cb / 2;
    std::memcpy(aText, pData, cch * 2);

    CustomPaperList list;
    ParseCustomPapers(aText, cch, &list);
    if (list.cPapers > CUSTOM_PAPERS_MAX)
        std::abort();
    for (DWORD i = 0; i < list.cPapers; ++i) {
        const CustomPaper& paper = list.aPapers[i];
        if (paper.szName[CUSTOM_PAPER_NAME_CHARS] != 0 || paper.dwUnit > 1 || paper.dwWidth > CUSTOM_PAPER_NUMBER_MAX ||
            paper.dwHeight > CUSTOM_PAPER_NUMBER_MAX)
            std::abort();
        int iFound = FindCustomPaper(&list, paper.szName);
        if (iFound < int(i))
            std::abort();
        DWORD dwWidth = paper.dwWidth, dwHeight = paper.dwHeight;
        RepairCustomSize(&dwWidth, &dwHeight);
        if (dwWidth < CUSTOM_WIDTH_MIN || dwWidth > CUSTOM_WIDTH_MAX || dwHeight < CUSTOM_HEIGHT_MIN ||
            dwHeight > CUSTOM_HEIGHT_MAX)
            std::abort();
    }

    char16_t aWritten[CUSTOM_PAPERS_MAX * 48 + 1];
    size_t cchWritten = FormatCustomPapers(&list, aWritten, sizeof(aWritten) / sizeof(aWritten[0]));
    if (list.cPapers && !cchWritten)
        std::abort();
    CustomPaperList again;
    ParseCustomPapers(aWritten, cchWritten, &again);
    if (again.cPapers != list.cPapers ||
        std::memcmp(again.aPapers, list.aPapers, list.cPapers * sizeof(CustomPaper)) != 0)
        std::abort();
    return 0;
}
