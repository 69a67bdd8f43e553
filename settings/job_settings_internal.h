// Helpers shared by the job settings builder, merge and derivation.
#pragma once

#include "settings/job_settings.h"

// Record offset of the render block: its end is the end of the private part.
inline WORD RenderBlockOffsetOf(const JobSettings* pJS)
{
    return WORD(pJS->dm.dmSize + pJS->dm.dmDriverExtra - JS_RENDER_SIZE);
}

// Tiles of N-up (N >= 2) or a poster (below 1); 1 for a normal page.
inline int32_t PosterTilesOf(int16_t sMultiplePage, int32_t lNormal)
{
    return (sMultiplePage >= 2 || sMultiplePage < 1) ? sMultiplePage : lNormal;
}

// Installed options as the rendering side reads them: models 0 and 1 always
// have option 0x08; bit 31 means the standard output tray.
DWORD RenderOptionsOf(const PrivateJobSettings* pPriv);

// Source the rendering side selects: automatic selection maps to the
// multipurpose tray on duplex-unit models and model 0, else to tray 1.
int16_t RenderSourceOf(const JobSettings* pJS);

// The render block's version, size, fixed members, language library name and
// end signature.
void WriteRenderConstants(JobSettings* pJS);
