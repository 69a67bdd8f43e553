// The steps table of test programs and tools that carry none of the features
// behind the steps: every step is its no-op.
#include "core/context_steps.h"

const ContextSteps g_steps = {
    NoQuickPrintValues,
    NoWatermarkRefresh,
    NoStaleWatermarkClear,
    NoAccessoryDerivation,
    NoQuickSetupRecord,
};
