#include "device/PanelEdits.h"

#include "device/MacModel.h"
