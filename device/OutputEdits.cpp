#include "device/OutputEdits.h"

#include "device/MacModel.h"
