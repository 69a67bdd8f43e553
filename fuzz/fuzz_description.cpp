// Arbitrary bytes as a description file: parse, compact, check, walk.
#include <cstdlib>

#include "fuzz/walk_description.h"
#include "ppd/working.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    WorkingDescription* pWd = ParseDescriptionMemory(pData, cbData, u"C:\\DRIVERS\\FUZZ.PPD");
    if (!pWd)
        return 0;
    PrinterDescription* pDesc = CompactDescription(pWd);
    FreeWorkingDescription(pWd);
    if (!pDesc)
        return 0;
    // What compaction writes must pass the cache file check unchanged.
    PrinterDescription* pCopy = DescriptionFromCacheImage(reinterpret_cast<const BYTE*>(pDesc), pDesc->cbSize);
    if (!pCopy)
        abort();
    LinkPredefined(pDesc);
    WalkDescription(pDesc);
    FreeDescription(pCopy);
    FreeDescription(pDesc);
    return 0;
}
