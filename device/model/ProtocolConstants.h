#pragma once

// The amplifier's protocol numbers, one name each.

// FrameType.
enum : int {
    FRAME_ACK = 0x51,
    FRAME_NAK = 0x52,
    FRAME_DATA = 0x53,
    FRAME_WRITE = 0xA1,
    FRAME_READ = 0xA2,
};

// DataType: the record family a frame addresses.
enum : int {
    MIC_TYPE = 1,
    EFFECT_TYPE = 2,
    INPUT_TYPE = 3,
    OUTPUT_TYPE = 4,
    SYSTEM_TYPE = 9,
};

// DataID of a read request for a whole channel record.
enum : int { WHOLE_RECORD = 119 };

// System record numbers (ChannelID of SYSTEM_TYPE frames).
enum : int {
    USER_GROUP_NAME = 0,
    EFF_GROUP_NAME = 1,
    MAIN_SOURCE_DATA = 2,
    LED_DATA = 3,
    SOFTWARE_VERSION = 4,
    MAIN_VOLUME_DATA = 5,
    SPEAKER_TYPE_DATA_1 = 6,
    SPEAKER_TYPE_DATA_2 = 7,
    AUX_DATA = 8,
    LOGO_INFO = 16,
    SYSTEM_MCU_INFO = 17,
    SOFTWARE_PASSWORD = 18,
    SYSTEM_SUPER_PASSWORD = 19,
    BACKLIGHT_INFO = 20,
    DEVICE_ID_INFO = 21,
    TEMPERATURE_INFO = 22,
    SYSTEM_DATA_ALL = 24,
    READ_PROGRAM_GROUP = 25,
    CUR_PROGRAM_INFO = 52,
    STARTUP_DATA_INFO = 53,
    IAP_ENTER = 54,
    IAP_ERASE = 55,
    IAP_PROGRAM = 56,
    IAP_END = 57,
    DSP_IAP_ENTER = 58,
    DSP_IAP_PROGRAM = 59,
    DSP_IAP_END = 60,
    DSP_VERSION = 82,
    RESTORE_FACTORY_DEVICE = 96,
    PHONE = 150,
    UNLOCK_DEVICE = 151,
};
