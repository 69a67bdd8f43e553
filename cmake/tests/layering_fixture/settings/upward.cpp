// Runs back up: the settings never include the context.
#include "core/printer_context.h"
#include "settings/job_settings.h"
