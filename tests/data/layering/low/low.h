#pragma once

// Four includes against the layering, one to each rule, and two that keep to it.
#include "../high/high.h"
#include "high/high.h"
#include "low/low_other.h"
#include "tests/support/fixture.h"

#include <QString>

#include <string>
