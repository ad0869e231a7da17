// The in-play option menu: its routine entries, neighbours and guest words.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define OPT_TRY(access)                                                                            \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_options {

// ---- routine entries ----
constexpr uint32_t OPTION_1_ADDRESS = 0x80054910;
constexpr uint32_t OPTION_2_ADDRESS = 0x80054920;
constexpr uint32_t OPTION_3_ADDRESS = 0x80054930;
constexpr uint32_t OPTION_4_ADDRESS = 0x80054940;
constexpr uint32_t SET_BACK_HOLD_COUNTER = 0x80054950;
constexpr uint32_t BACK_HOLD = 0x8005495C;
constexpr uint32_t APPLY_OPTIONS = 0x80054BA8;

// ---- neighbours ----
constexpr uint32_t SIDE_FLAG_0020 = 0x800197E4;
constexpr uint32_t FIND_OVERLAP = 0x80049C64;
constexpr uint32_t PAD_FEED = 0x8001CC78;

// ---- guest words ----
constexpr uint32_t CURSOR = 0x8007BCB0;
constexpr uint32_t OPTION_1 = 0x8007BCB1, OPTION_2 = 0x8007BCB2, OPTION_3 = 0x8007BCB3, OPTION_4 = 0x8007BCB4;
constexpr uint32_t BACK_HOLD_COUNTER = 0x8007BD34;
constexpr uint32_t FRAME_COUNTER = 0x8007B9F4;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_SIZE = 0x2D0;
constexpr uint32_t SIDE_OBJECTS = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t INPUT_RECORDS = 0x80088DE0, INPUT_RECORD_SIZE = 0x128;
constexpr uint32_t OPTION_4_TARGET = 0x8007CB79;  // side record 0, byte +0x2C1

// hi/lo halves of an absolute address as lui/addiu split them.
constexpr uint32_t hi_part(uint32_t a) { return (a + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t a) { return static_cast<int16_t>(a & 0xFFFF); }

} // namespace game_options
