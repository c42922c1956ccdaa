#pragma once

// The installation's configuration: client and server settings and their shared rules.
#include "runtime/CorvaneIniC.h"
#include "runtime/CorvaneIniS.h"
#include "runtime/CorvaneIniShared.h"
