#include "device/DelayUnits.h"
