#include "device/MixEdits.h"

#include "device/MacModel.h"
