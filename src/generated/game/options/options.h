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

namespace game_options {

constexpr uint32_t OPTION_MENU = 0x800544B4;
constexpr uint32_t ITEM_BLOCKS[5] = {0x80054620, 0x8005469C, 0x80054714, 0x8005478C, 0x80054800};
constexpr uint32_t ITEM_TABLE = 0x80011DC0;
constexpr uint32_t MENU_PASS = 0x8005451C;  // the pass head
constexpr uint32_t MENU_AFTER_ITEM = 0x80054808;

// ---- neighbours of the menu driver ----
constexpr uint32_t GAME_STATE_GET = 0x8004C504;
constexpr uint32_t BUILD_MENU_SCREEN = 0x80051D2C;
constexpr uint32_t TEXT_FRAME_STEP = 0x8002B01C;
constexpr uint32_t PRESENT_MENU_FRAME = 0x800537C4;
constexpr uint32_t READ_INPUT_RECORDS = 0x8001BD44;
constexpr uint32_t MAP_INPUT_RECORDS = 0x8001C7C0;
constexpr uint32_t PLAY_SOUND = 0x80050C40;
constexpr uint32_t LOADER_STEP = 0x80013574;
constexpr uint32_t RESET_HELD = 0x8001CCF0;
constexpr uint32_t MESSAGE_TEXT = 0x80042894;

constexpr uint32_t SIDE_0_WORD_24 = 0x8007C8DC, SIDE_1_WORD_24 = 0x8007CBAC;

} // namespace game_options
