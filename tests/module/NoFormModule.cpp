// A test module: the real controller and no option-form class, as a module whose main block did
// not assign one.
#include "module/ClassVariables.h"
