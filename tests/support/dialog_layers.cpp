/*
 * Maps the control ids of a dialog template to named layers and decides whether two controls can
 * be visible at once. Each table entry covers an inclusive id range within one template, and an
 * entry may name a parent layer. DialogLayersShownTogether finds each id's layer and then that
 * layer's parent.
 */
#include "tests/support/dialog_layers.h"

#include <cstring>

#include "res/dialog_ids.h"

// Lookups scan the entries in order and return the first match. secure-print has two ranges, but
// both give the same parent.
const DialogLayerRange g_dialogLayerRanges[] = {
    {IDD_PAGE_ADVANCED, 229, 252, "print-quality", nullptr},
    {IDD_PAGE_ADVANCED, 253, 281, "duplex", nullptr},
    {IDD_PAGE_ADVANCED, 282, 311, "watermark", nullptr},
    {IDD_PAGE_ADVANCED, 200, 228, "page-setting", nullptr},
    {IDD_PAGE_ADVANCED, 312, 313, "device-options", nullptr},
    {IDD_PAGE_ADVANCED, 361, 374, "secure-print", "device-options"},
    {IDD_PAGE_ADVANCED, 380, 380, "secure-print", "device-options"},
    {IDD_PAGE_ADVANCED, 344, 347, "quick-print-setup", "device-options"},
    {IDD_PAGE_ADVANCED, 320, 327, "sleep-time", "device-options"},
    {IDD_PAGE_ADVANCED, 328, 330, "status-monitor", "device-options"},
    {IDD_PAGE_ADVANCED, 334, 343, "macro", "device-options"},
    {IDD_PAGE_ADVANCED, 314, 318, "page-protection", "device-options"},
    {IDD_PAGE_ADVANCED, 377, 379, "date-time", "device-options"},
    {IDD_PAGE_ADVANCED, 399, 406, "density", "device-options"},
    {IDD_PAGE_ADVANCED, 381, 382, "hrc", "device-options"},
    {IDD_PAGE_ADVANCED, 387, 390, "truetype", "device-options"},
    {IDD_PAGE_ADVANCED, 383, 384, "collate-field", "device-options"},
    {IDD_PAGE_ADVANCED, 385, 386, "banding", "device-options"},
    {IDD_PAGE_ADVANCED, 391, 398, "special", "device-options"},
    {IDD_PAGE_ADVANCED, 354, 359, "transfer-voltage", "device-options"},
    {IDD_PAGE_ADVANCED, 1010, 1011, "mp-default", "device-options"},
    {IDD_PAGE_ADVANCED, 1020, 1021, "tray-separate", "device-options"},
    {IDD_PAGE_ADVANCED, 407, 429, "destination", nullptr},
};
const size_t g_cDialogLayerRanges = sizeof(g_dialogLayerRanges) / sizeof(g_dialogLayerRanges[0]);

const char* DialogLayerOf(unsigned short wTemplate, unsigned short wId) {
    for (const DialogLayerRange& range : g_dialogLayerRanges) {
        if (range.wTemplate == wTemplate && wId >= range.wFirstId && wId <= range.wLastId)
            return range.pszLayer;
    }
    return nullptr;
}

// pszLayer must not be null, because strcmp reads it. A null result means either a top-level layer
// or a layer not in the table.
const char* DialogLayerParent(unsigned short wTemplate, const char* pszLayer) {
    for (const DialogLayerRange& range : g_dialogLayerRanges) {
        if (range.wTemplate == wTemplate && std::strcmp(range.pszLayer, pszLayer) == 0)
            return range.pszParent;
    }
    return nullptr;
}

bool DialogLayersShownTogether(unsigned short wTemplate, unsigned short wIdA, unsigned short wIdB) {
    const char* pszA = DialogLayerOf(wTemplate, wIdA);
    const char* pszB = DialogLayerOf(wTemplate, wIdB);
    // Ids outside every range count as shown with anything.
    if (!pszA || !pszB || std::strcmp(pszA, pszB) == 0) return true;
    const char* pszParentA = DialogLayerParent(wTemplate, pszA);
    // Only a direct parent counts. For example, 361 (secure-print) with 312 (device-options) gives
    // true, but 361 with 320 (sleep-time) gives false, since siblings under the same parent are
    // never shown together.
    const char* pszParentB = DialogLayerParent(wTemplate, pszB);
    return (pszParentA && std::strcmp(pszParentA, pszB) == 0) ||
           (pszParentB && std::strcmp(pszParentB, pszA) == 0);
}
