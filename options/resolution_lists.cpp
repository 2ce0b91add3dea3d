#include "options/resolution_lists.h"

// The lists belong to the Options dialog, which does not exist yet: nothing to refresh.
void RefreshOptionsControls() {}
