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

namespace game_options {

constexpr uint32_t PRESENT_FRAME = 0x800537C4;

// ---- neighbours of the presentation step ----
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t DRAW_DEBUG_TEXT = 0x80068644;
constexpr uint32_t DRAW_SYNC = 0x800690A8;
constexpr uint32_t VSYNC = 0x800623DC;
constexpr uint32_t PUT_DRAW_ENV = 0x8006970C;
constexpr uint32_t PUT_DISP_ENV = 0x800698D8;
constexpr uint32_t DRAW_OT = 0x8006969C;
constexpr uint32_t CLEAR_OT = 0x800694CC;

// ---- menu screen words ----
constexpr uint32_t BUFFER_INDEX = 0x8007B9F8, FRAME_TIME = 0x8007BDA4;
constexpr uint32_t DISPLAY_BUFFERS = 0x800810C0, DISPLAY_BUFFER_SIZE = 0x3DE8, OT_OFFSET = 0x70;
constexpr uint32_t MENU_OT_ENTRY = 10;
constexpr uint32_t BOX_X_TABLE = 0x80073054, BOX_Y_TABLE = 0x80073060;
constexpr uint32_t MARKER_BASE_Y = 0x8007C160;
constexpr uint32_t BOX_PAIR = 0x8007C138, MARKER_PAIRS = 0x8007C140;
constexpr uint32_t MODE_A = 0x80096C80, MODE_B = 0x80096CA0, ITEM_LINES = 0x80096CC0;

// The links of the text step in order: text runs 1-20 (pointer pair, text, glyph size) with the
// two draw-mode primitives (pair 0: mode A after run 2, mode B after run 20).
struct MenuLink {
    uint32_t pair, text, stride;
};
constexpr MenuLink MENU_LINKS[22] = {
    {0x8007C098, 0x8007306C, 20}, {0x8007C0A0, 0x8007BCB8, 20}, {0, MODE_A, 0},
    {0x8007C0A8, 0x8007BCC0, 16}, {0x8007C0C8, 0x8007BCE0, 16}, {0x8007C0D0, 0x8007BCE8, 16},
    {0x8007C0D8, 0x8007BCF0, 16}, {0x8007C0B0, 0x8007BCC8, 16}, {0x8007C0E0, 0x8007BCF8, 16},
    {0x8007C0E8, 0x8007BCFC, 16}, {0x8007C0B8, 0x8007BCD0, 16}, {0x8007C0F0, 0x8007BD00, 16},
    {0x8007C0F8, 0x8007BD08, 16}, {0x8007C0C0, 0x8007BCD8, 16}, {0x8007C130, 0x8007BD00, 16},
    {0x8007C118, 0x8007BD24, 16}, {0x8007C120, 0x8007BD28, 16}, {0x8007C128, 0x8007BD2C, 16},
    {0x8007C100, 0x8007BD0C, 16}, {0x8007C108, 0x8007BD14, 16}, {0x8007C110, 0x8007BD1C, 16},
    {0, MODE_B, 0},
};

} // namespace game_options

namespace game_options {

constexpr uint32_t BUILD_SCREEN = 0x80051D2C;

// ---- neighbours of the screen build ----
constexpr uint32_t KEYED_VALUE = 0x8002CAA0;
constexpr uint32_t SET_CLEAR_COLOUR = 0x8002233C;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t SET_DRAW_MODE = 0x80069F7C;
constexpr uint32_t INIT_LINE = 0x8006BFDC, INIT_SPRITE = 0x8006BF7C, INIT_SPRITE_8 = 0x8006BF3C,
                   INIT_TILE = 0x8006BFBC, INIT_GOURAUD_QUAD = 0x8006BEFC, SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t LARGE_GLYPH = 0x8003D070, SMALL_GLYPH = 0x8003D0A4;
constexpr uint32_t TEXT_LENGTH = 0x8006C0CC;
constexpr uint32_t SCREEN_PRIMS = 0x801F4800;

// The text runs as the build lays them out: the text whose length centres the run, the x base
// (0/1: X(0)/X(1) plus the centre, else an absolute x), the row and the share per character.
enum class RunX : uint8_t { ABSOLUTE, ITEM_0, ITEM_1, BOTTOM_FIRST, BOTTOM_SECOND, BOTTOM_THIRD };
enum class RunY : uint8_t { ABSOLUTE, ITEM_0, ITEM_2 };
struct RunLayout {
    uint32_t centre_text;
    RunX x_kind;
    int32_t x;  // the absolute x
    RunY y_kind;
    int32_t y;  // absolute row or offset from the item's y
    uint32_t share;
    int marker;  // the option whose marker base row this run's row is (0: none)
};
constexpr RunLayout RUN_LAYOUTS[20] = {
    {0, RunX::ABSOLUTE, 100, RunY::ABSOLUTE, 26, 80, 0},
    {0, RunX::ABSOLUTE, 172, RunY::ABSOLUTE, 26, 80, 0},
    {0x8007BCC0, RunX::ITEM_0, 0, RunY::ITEM_0, 4, 80, 0},
    {0x8007BCE0, RunX::ITEM_0, 0, RunY::ITEM_0, 20, 80, 1},
    {0x8007BCE8, RunX::ITEM_0, 0, RunY::ITEM_0, 32, 80, 0},
    {0x8007BCF0, RunX::ITEM_0, 0, RunY::ITEM_0, 44, 80, 0},
    {0x8007BCC8, RunX::ITEM_1, 0, RunY::ITEM_0, 4, 80, 0},
    {0x8007BCF8, RunX::ITEM_1, 0, RunY::ITEM_0, 20, 80, 2},
    {0x8007BCFC, RunX::ITEM_1, 0, RunY::ITEM_0, 32, 80, 0},
    {0x8007BCD0, RunX::ITEM_0, 0, RunY::ITEM_2, 4, 80, 0},
    {0x8007BD00, RunX::ITEM_0, 0, RunY::ITEM_2, 20, 80, 3},
    {0x8007BD08, RunX::ITEM_0, 0, RunY::ITEM_2, 32, 80, 0},
    {0x8007BCD8, RunX::ITEM_1, 0, RunY::ITEM_2, 4, 80, 0},
    {0x8007BCD8, RunX::ITEM_1, 0, RunY::ITEM_2, 20, 80, 4},  // centred by run 13's text
    {0x8007BD24, RunX::ITEM_1, 0, RunY::ITEM_2, 32, 80, 0},
    {0x8007BD28, RunX::ITEM_1, 0, RunY::ITEM_2, 44, 80, 0},
    {0x8007BD2C, RunX::ITEM_1, 0, RunY::ITEM_2, 56, 80, 0},
    {0x8007BD0C, RunX::BOTTOM_FIRST, 0, RunY::ABSOLUTE, 200, 64, 0},
    {0x8007BD0C, RunX::BOTTOM_SECOND, 0, RunY::ABSOLUTE, 200, 64, 0},  // placed by run 18's length
    {0x8007BD1C, RunX::BOTTOM_THIRD, 0, RunY::ABSOLUTE, 200, 64, 0},
};

} // namespace game_options
