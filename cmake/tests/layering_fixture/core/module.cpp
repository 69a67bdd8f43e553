// Allowed: the module entry registers the control classes.
#include "controls/controls.h"
