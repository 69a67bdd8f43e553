// What the driver pages (Basic, Advanced, Accessories, Support) keep in the
// printer context while their sheet is open: page flags, the Advanced page's
// panel state, the Accessories page's working values.
//
// Plain data only. The context (core/printer_context.h) embeds this record as
// its member `pages`, so it lives on the context's heap and dies with it.
// Page authors add their members here, in this folder, instead of to the
// context's header; a member that points somewhere points into the context's
// heap (HeapAlloc on pContext->hHeap) or is freed by its page before the
// context closes. This header includes nothing above settings/: the context
// includes it.
#pragma once

#ifdef _WIN32
#include "core/types.h"

struct PageState {
};
#endif  // _WIN32
