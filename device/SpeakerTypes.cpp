#include "device/SpeakerTypes.h"
