#pragma once

// Queues the sound-data password words of outputs 0..2 (item 35) and then the
// encryption word of output 0 (item 36) as one list, all taken from the
// working set, so the marker never reaches the amplifier ahead of its words.
// Sets dataEncrypted from the marker. Follows setSoundPassword or
// clearSoundEncryption, which keep these items from the compare pass.
void sendEncryptionWord();

// Queues the lock password (system record 19) from the working set.
void sendLockPassword();
