// Placeholder emulator: no amplifier attached.
#include <hidapi.h>

extern "C" {
int hid_init(void) { return 0; }
int hid_exit(void) { return 0; }
struct hid_device_info *hid_enumerate(unsigned short, unsigned short) { return nullptr; }
void hid_free_enumeration(struct hid_device_info *) {}
hid_device *hid_open_path(const char *) { return nullptr; }
int hid_write(hid_device *, const unsigned char *, size_t) { return -1; }
int hid_read_timeout(hid_device *, unsigned char *, size_t, int) { return -1; }
void hid_close(hid_device *) {}
}
