#include "device/ChannelRecords.h"
