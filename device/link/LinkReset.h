#pragma once

// Back to a freshly started program: initMacData, nothing read from an
// amplifier, an empty send queue, every link and transfer flag clear and the
// receiver searching. Call it only while no worker or transport runs.
void resetMacModel();
