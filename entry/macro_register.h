// The macro list file of the remote setup tool, kept up to date by the
// document events (every job that saves a macro) and by the Advanced page's
// Apply. A library of its own below the entry points, so that the pages can
// call it without the entry points' other parts.
#pragma once

#ifdef _WIN32
#include "core/types.h"

struct PrivateJobSettings;

// Adds the record's macro number to the macro list file and stores its name.
void RegisterMacro(const PrivateJobSettings* pPriv);
#endif  // _WIN32
