#include "device/DelayEdits.h"

#include "device/MacModel.h"
