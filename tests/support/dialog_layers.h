// Layers of the templates whose controls share one place: the Advanced
// page shows one panel at a time, and its Device Options panel one group
// per device function. Controls of different layers may lie on top of each
// other; the screenshots show one layer at a time. Controls outside every
// layer are always shown.
#pragma once

#include <cstddef>

struct DialogLayerRange {
    unsigned short wTemplate;
    unsigned short wFirstId;
    unsigned short wLastId;
    const char* pszLayer;
    const char* pszParent;  // a layer always shown with this one, or null
};

extern const DialogLayerRange g_dialogLayerRanges[];
extern const size_t g_cDialogLayerRanges;

// The layer of a control, or null for the controls always shown.
const char* DialogLayerOf(unsigned short wTemplate, unsigned short wId);

// The parent of a layer, or null.
const char* DialogLayerParent(unsigned short wTemplate, const char* pszLayer);

// Whether two controls can be on screen at the same time.
bool DialogLayersShownTogether(unsigned short wTemplate, unsigned short wIdA, unsigned short wIdB);
