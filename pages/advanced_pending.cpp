// Steps of the Advanced page that belong to features not built yet: secure
// print's name check. Until a feature replaces its step here, the page goes
// ahead as if the step found nothing to do.
#include "pages/advanced_panels.h"

BOOL SecurePrintNamesPresent(HWND, PrinterContext*)
{
    return TRUE;
}
