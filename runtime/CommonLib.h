#pragma once

// The routines every form shares: conditions, dates, texts, numbers, installation and alert logs.
#include "runtime/AlertLog.h"
#include "runtime/Conditions.h"
#include "runtime/DateFormats.h"
#include "runtime/Installation.h"
#include "runtime/Numbers.h"
#include "runtime/TextRoutines.h"
