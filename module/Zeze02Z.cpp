// The library's main block, run after every unit initialisation of the module: it assigns the
// option-form class the controller opens. No option form is part of this module, so the class
// variable stays empty and OpenForm reports it unassigned.
#include "module/ClassVariables.h"
