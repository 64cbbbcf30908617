#include "device/EqEdits.h"

#include "device/MacModel.h"
