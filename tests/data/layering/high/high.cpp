// Keeps to the layering.
#include "high/high.h"

#include "low/low.h"

#include <QString>
