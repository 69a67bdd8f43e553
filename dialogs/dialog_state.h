// What the feature dialogs and their stores keep in the printer context while
// a sheet is open: the user-defined paper being edited, destinations and user
// names, the watermark work state, the quick-print and macro dialogs' values.
//
// Plain data only. The context (core/printer_context.h) embeds this record as
// its member `dialogs`, so it lives on the context's heap and dies with it.
// Dialog authors add their members here, in this folder, instead of to the
// context's header; a member that points somewhere points into the context's
// heap (HeapAlloc on pContext->hHeap) or is freed by its dialog before the
// context closes. This header includes nothing above settings/: the context
// includes it.
#pragma once

#ifdef _WIN32
#include "core/types.h"

struct DialogState {
};
#endif  // _WIN32
