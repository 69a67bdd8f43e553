// The printer's stored default job settings record, replaced when another
// driver version wrote it.
#pragma once

#ifdef _WIN32
#include "core/types.h"

struct PrinterDescription;

// Replaces the printer's stored default record by the model defaults for
// pDesc when it is not of this driver's format (dmSpecVersion, dmDriverVersion
// and dmDriverExtra). TRUE when it was replaced. The printer is opened once
// more with full access for the change.
BOOL RefreshStoredDefault(HANDLE hPrinter, const PrinterDescription* pDesc);
#endif  // _WIN32
