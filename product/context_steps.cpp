// The steps table of the driver DLLs. Each entry is the feature's own step
// once that feature is part of the product, until then its no-op.
#include "core/context_steps.h"
#include "dialogs/quick_setup.h"
#include "dialogs/watermark_store.h"
#include "pages/page_refresh.h"

const ContextSteps g_steps = {
    ApplyQuickSetup,         // quick-print exchange (dialogs/)
    RefreshWatermarkForJob,  // watermark store (dialogs/)
    ClearStaleWatermark,     // watermark store (dialogs/)
    DeriveAccessorySettings, // Accessories page rules (pages/)
    RecordQuickSetup,        // quick-print exchange (dialogs/)
};
