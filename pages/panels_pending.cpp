// Panels of the Advanced page that are not built yet: their controls stay
// hidden behind the frame's panel switch and nothing they would edit
// changes. Each moves to its own file when it is built.
#include "pages/advanced_panels.h"

namespace {
const AdvancedPanelFns kNotBuilt = {NoPanelInit, NoPanelInit, NoPanelInit, NoPanelCommand,
                                    NoPanelInit, NoPanelScroll, NoPanelInit, NoPanelMouse};
}  // namespace

const AdvancedPanelFns g_deviceOptionsPanel = kNotBuilt;
