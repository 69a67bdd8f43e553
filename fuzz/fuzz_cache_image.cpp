// Arbitrary bytes as a BPD cache file: check, then walk what was accepted.
#include "fuzz/walk_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    PrinterDescription* pDesc = DescriptionFromCacheImage(pData, cbData);
    if (!pDesc)
        return 0;
    WalkDescription(pDesc);
    FreeDescription(pDesc);
    return 0;
}
