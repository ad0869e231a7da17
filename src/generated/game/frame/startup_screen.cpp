// The start-up screen: display up with a two-frame label, run-time bookkeeping reset, sound,
// memory-card and controller libraries started, the resident files loaded and the primitive
// sets of the match screens built, in one fixed order.
#include "frame.h"

namespace game_frame {

using namespace rk;

namespace {

constexpr uint32_t STARTUP_FRAME = 48;
constexpr int32_t LABEL_FRAMES = 2;

// Callees (other areas unless noted).
constexpr uint32_t LOAD_IMAGE = 0x8001930C;
constexpr uint32_t BUILD_DRAW_MODES = 0x8002A9EC;
constexpr uint32_t BUILD_LABEL = 0x8002AE28;
constexpr uint32_t LINK_LABEL = 0x8002AF50;
constexpr uint32_t EMPTY_LAYER_STEP = 0x80022408;
constexpr uint32_t START_SOUND = 0x8005083C;
constexpr uint32_t RESET_LOAD_POINTERS = 0x8001F718;
constexpr uint32_t RESET_LAYERS = 0x80022E4C;
constexpr uint32_t INIT_CLUT_POSITIONS = 0x80021890;
constexpr uint32_t SETUP_GEOMETRY = 0x80020DD8;
constexpr uint32_t RESET_OBJECT_POOL = 0x8002684C;
constexpr uint32_t RESET_SIDE_ENTRIES = 0x8003200C;
constexpr uint32_t INIT_LINE_PRIMITIVES = 0x80019EEC;
constexpr uint32_t SETUP_DEBUG_TEXT = 0x8001997C;
constexpr uint32_t CLEAR_INPUT_RECORD = 0x8001BB74;
constexpr uint32_t DEFAULT_BUTTON_MAPS = 0x8001BC68;
constexpr uint32_t START_CARDS = 0x8006C8B8;
constexpr uint32_t CARD_EVENTS = 0x8006C904;
constexpr uint32_t START_PADS = 0x80070E9C;
constexpr uint32_t PAD_INTERRUPTS = 0x8006EEEC;
constexpr uint32_t BIOS_A0_9F = 0x8006C19C;
constexpr uint32_t CLEAR_KEYED_RECORDS = 0x8002C5E8;
constexpr uint32_t BUILD_TILE_EFFECTS = 0x80037D9C;
constexpr uint32_t BUILD_BURST_EFFECTS = 0x8003746C;
constexpr uint32_t BUILD_FLAT_LINES = 0x800381E0;
constexpr uint32_t SET_LOAD_POINTER = 0x8001F860;
constexpr uint32_t GET_LOAD_POINTER = 0x8001F768;
constexpr uint32_t SET_SECOND_POINTER = 0x8001F86C;
constexpr uint32_t ALIGN_LOAD_POINTER = 0x8001F780;
constexpr uint32_t LOAD_SOUND_BANK = 0x800509CC;
constexpr uint32_t LOAD_SCENE_FILE = 0x8001FD18;
constexpr uint32_t STORE_IMAGE = 0x8006B9BC;
constexpr uint32_t BUILD_GLYPHS = 0x8003F974;
constexpr uint32_t BUILD_SIDE_HUD = 0x80043044;
constexpr uint32_t BUILD_COUNTER_ROWS = 0x80044BCC;
constexpr uint32_t BUILD_COUNTER_DIGITS = 0x80045308;
constexpr uint32_t FIND_KEY = 0x8002CAA0;
constexpr uint32_t BUILD_SIDE0_NAME = 0x8003D0D8;
constexpr uint32_t BUILD_SIDE1_NAME = 0x8003D3DC;
constexpr uint32_t EMPTY_HUD_STEP = 0x80046054;
constexpr uint32_t BUILD_SPARKS = 0x80037814;
constexpr uint32_t BUILD_INDICATORS = 0x80028CAC;
constexpr uint32_t BUILD_MESSAGES = 0x80042660;

// File names in the game's data.
constexpr uint32_t STARTUP_IMAGE_NAME = 0x80010048;
constexpr uint32_t SOUND_BANK_NAME = 0x80010054;
constexpr uint32_t SCENE_FILE_NAME = 0x80010064;
constexpr uint32_t SECOND_IMAGE_NAME = 0x80010070;

constexpr uint32_t LOADER_READ_INDEX = 0x8007C3A8;
constexpr uint32_t LOADER_WRITE_INDEX = 0x8007C3AC;
constexpr uint32_t LOADER_STATE = 0x8007C370;

constexpr uint32_t INPUT0 = 0x80088DE0, INPUT1 = 0x80088F08;
constexpr uint32_t SPARE_INPUT0 = 0x8008EEB0, SPARE_INPUT1 = 0x8008EFD8;

constexpr uint32_t RESIDENT_AREA = 0x800A1000;
constexpr uint32_t SOUND_BANK_OFFSET = 0x800;
constexpr uint32_t RESIDENT_BANK = 2;
constexpr uint32_t SCENE_FILE_SIZE = 0x10000;
constexpr uint32_t SCENE_OWNER_GROUP = 2;
constexpr uint32_t NAME_CLUT_KEY = 0x6F;

// The VRAM rectangle (0, 456, 320, 32) kept in RAM.
constexpr uint32_t COPY_Y = 456, COPY_W = 320, COPY_H = 32;
constexpr uint32_t COPY_BUFFER = 0x80160C00;

} // namespace

// Frame 48 bytes: the rectangle at sp+0x10, the loader's two result words at +0x18 and
// +0x1C, s0-s2 and ra at +0x20..+0x2C. s2 holds the record; s0 counts the label frames.
//@psx routine game_frame::startup_screen 0x80015674:0x2A4
//@psx game 0x80015674 game_frame::startup_screen
//@psx game-resume 0x80015690 game_frame::startup_screen
//@psx game-resume 0x80015698 game_frame::startup_screen
//@psx game-resume 0x800156A0 game_frame::startup_screen
//@psx game-resume 0x800156B4 game_frame::startup_screen
//@psx game-resume 0x800156BC game_frame::startup_screen
//@psx game-resume 0x800156C4 game_frame::startup_screen
//@psx game-resume 0x800156C8 game_frame::startup_screen
//@psx game-resume 0x800156D0 game_frame::startup_screen
//@psx game-resume 0x800156D8 game_frame::startup_screen
//@psx game-resume 0x800156E8 game_frame::startup_screen
//@psx game-resume 0x800156F0 game_frame::startup_screen
//@psx game-resume 0x800156F8 game_frame::startup_screen
//@psx game-resume 0x80015714 game_frame::startup_screen
//@psx game-resume 0x8001571C game_frame::startup_screen
//@psx game-resume 0x80015724 game_frame::startup_screen
//@psx game-resume 0x80015734 game_frame::startup_screen
//@psx game-resume 0x8001573C game_frame::startup_screen
//@psx game-resume 0x80015744 game_frame::startup_screen
//@psx game-resume 0x8001574C game_frame::startup_screen
//@psx game-resume 0x80015754 game_frame::startup_screen
//@psx game-resume 0x8001575C game_frame::startup_screen
//@psx game-resume 0x80015768 game_frame::startup_screen
//@psx game-resume 0x80015770 game_frame::startup_screen
//@psx game-resume 0x8001577C game_frame::startup_screen
//@psx game-resume 0x80015784 game_frame::startup_screen
//@psx game-resume 0x8001578C game_frame::startup_screen
//@psx game-resume 0x80015798 game_frame::startup_screen
//@psx game-resume 0x800157A0 game_frame::startup_screen
//@psx game-resume 0x800157AC game_frame::startup_screen
//@psx game-resume 0x800157B4 game_frame::startup_screen
//@psx game-resume 0x800157C0 game_frame::startup_screen
//@psx game-resume 0x800157C8 game_frame::startup_screen
//@psx game-resume 0x800157D0 game_frame::startup_screen
//@psx game-resume 0x800157D8 game_frame::startup_screen
//@psx game-resume 0x800157E0 game_frame::startup_screen
//@psx game-resume 0x800157E8 game_frame::startup_screen
//@psx game-resume 0x800157F4 game_frame::startup_screen
//@psx game-resume 0x800157FC game_frame::startup_screen
//@psx game-resume 0x80015804 game_frame::startup_screen
//@psx game-resume 0x8001580C game_frame::startup_screen
//@psx game-resume 0x80015814 game_frame::startup_screen
//@psx game-resume 0x8001581C game_frame::startup_screen
//@psx game-resume 0x80015830 game_frame::startup_screen
//@psx game-resume 0x80015838 game_frame::startup_screen
//@psx game-resume 0x80015840 game_frame::startup_screen
//@psx game-resume 0x80015854 game_frame::startup_screen
//@psx game-resume 0x80015868 game_frame::startup_screen
//@psx game-resume 0x80015894 game_frame::startup_screen
//@psx game-resume 0x8001589C game_frame::startup_screen
//@psx game-resume 0x800158A4 game_frame::startup_screen
//@psx game-resume 0x800158AC game_frame::startup_screen
//@psx game-resume 0x800158B4 game_frame::startup_screen
//@psx game-resume 0x800158BC game_frame::startup_screen
//@psx game-resume 0x800158C8 game_frame::startup_screen
//@psx game-resume 0x800158D0 game_frame::startup_screen
//@psx game-resume 0x800158DC game_frame::startup_screen
//@psx game-resume 0x800158E4 game_frame::startup_screen
//@psx game-resume 0x800158EC game_frame::startup_screen
//@psx game-resume 0x800158F4 game_frame::startup_screen
//@psx game-resume 0x800158FC game_frame::startup_screen
void startup_screen(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STARTUP_SCREEN)
    PSX_BLOCK(ctx, 0x80015674, 7) {
        open_frame(ctx, STARTUP_FRAME);
        FRAME_TRY(sw_at(ctx, S0, SP, 0x20));
        FRAME_TRY(sw_at(ctx, S1, SP, 0x24));
        FRAME_TRY(sw_at(ctx, S2, SP, 0x28));
        FRAME_TRY(sw_at(ctx, RA, SP, 0x2C));
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, GET_RECORD, 0x80015690);
    }
    PSX_RESUME(0x80015690)
    PSX_BLOCK(ctx, 0x80015690, 2) {
        steps(ctx, 1);  // jal
        li(ctx, S2, reg(ctx, V0));
        PSX_CALL(ctx, RESET_DISPLAY, 0x80015698);
    }
    PSX_RESUME(0x80015698)
    PSX_BLOCK(ctx, 0x80015698, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, SETUP_BUFFERS, 0x800156A0);
    }
    PSX_RESUME(0x800156A0)
    PSX_BLOCK(ctx, 0x800156A0, 5) {
        li(ctx, A0, hi_part(STARTUP_IMAGE_NAME));
        li(ctx, A0, STARTUP_IMAGE_NAME);
        li(ctx, A1, reg(ctx, SP) + 0x18);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + 0x1C);
        PSX_CALL(ctx, LOAD_IMAGE, 0x800156B4);
    }
    PSX_RESUME(0x800156B4)
    PSX_BLOCK(ctx, 0x800156B4, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_DRAW_MODES, 0x800156BC);
    }
    PSX_RESUME(0x800156BC)
    PSX_BLOCK(ctx, 0x800156BC, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_LABEL, 0x800156C4);
    }
    PSX_RESUME(0x800156C4)
    PSX_BLOCK(ctx, 0x800156C4, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x800156C8);
    }
    PSX_RESUME(0x800156C8)
    PSX_BLOCK(ctx, 0x800156C8, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, LINK_LABEL, 0x800156D0);
    }
    PSX_RESUME(0x800156D0)
    PSX_BLOCK(ctx, 0x800156D0, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, FLIP, 0x800156D8);
    }
    PSX_RESUME(0x800156D8)
    PSX_BLOCK(ctx, 0x800156D8, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S0)) < LABEL_FRAMES ? 1 : 0);
        steps(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800156C8, 0x800156E8);
    }
    PSX_RESUME(0x800156E8)
    PSX_BLOCK(ctx, 0x800156E8, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, EMPTY_LAYER_STEP, 0x800156F0);
    }
    PSX_RESUME(0x800156F0)
    PSX_BLOCK(ctx, 0x800156F0, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, START_SOUND, 0x800156F8);
    }
    PSX_RESUME(0x800156F8)
    PSX_BLOCK(ctx, 0x800156F8, 7) {
        li(ctx, V0, 0xFFFFFFFF);
        li(ctx, AT, hi_part(LOADER_READ_INDEX));
        FRAME_TRY(sw_at(ctx, ZERO, AT, lo_part(LOADER_READ_INDEX)));
        FRAME_TRY(sw_at(ctx, ZERO, AT, lo_part(LOADER_WRITE_INDEX)));
        FRAME_TRY(sw_at(ctx, V0, AT, lo_part(LOADER_STATE)));
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, RESET_LOAD_POINTERS, 0x80015714);
    }
    PSX_RESUME(0x80015714)
    PSX_BLOCK(ctx, 0x80015714, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, RESET_LAYERS, 0x8001571C);
    }
    PSX_RESUME(0x8001571C)
    PSX_BLOCK(ctx, 0x8001571C, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, INIT_CLUT_POSITIONS, 0x80015724);
    }
    PSX_RESUME(0x80015724)
    PSX_BLOCK(ctx, 0x80015724, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        steps(ctx, 1);  // jal
        li(ctx, A2, 1);
        PSX_CALL(ctx, SETUP_GEOMETRY, 0x80015734);
    }
    PSX_RESUME(0x80015734)
    PSX_BLOCK(ctx, 0x80015734, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, RESET_OBJECT_POOL, 0x8001573C);
    }
    PSX_RESUME(0x8001573C)
    PSX_BLOCK(ctx, 0x8001573C, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, RESET_SIDE_ENTRIES, 0x80015744);
    }
    PSX_RESUME(0x80015744)
    PSX_BLOCK(ctx, 0x80015744, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, INIT_LINE_PRIMITIVES, 0x8001574C);
    }
    PSX_RESUME(0x8001574C)
    PSX_BLOCK(ctx, 0x8001574C, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, SETUP_DEBUG_TEXT, 0x80015754);
    }
    PSX_RESUME(0x80015754)
    PSX_BLOCK(ctx, 0x80015754, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, DISPLAY_ON, 0x8001575C);
    }
    PSX_RESUME(0x8001575C)
    PSX_BLOCK(ctx, 0x8001575C, 3) {
        li(ctx, S1, hi_part(INPUT0));
        steps(ctx, 1);  // jal
        li(ctx, A0, INPUT0);
        PSX_CALL(ctx, CLEAR_INPUT_RECORD, 0x80015768);
    }
    PSX_RESUME(0x80015768)
    PSX_BLOCK(ctx, 0x80015768, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, INPUT1);
        PSX_CALL(ctx, CLEAR_INPUT_RECORD, 0x80015770);
    }
    PSX_RESUME(0x80015770)
    PSX_BLOCK(ctx, 0x80015770, 3) {
        li(ctx, A0, INPUT0);
        steps(ctx, 1);  // jal
        li(ctx, A1, INPUT1);
        PSX_CALL(ctx, DEFAULT_BUTTON_MAPS, 0x8001577C);
    }
    PSX_RESUME(0x8001577C)
    PSX_BLOCK(ctx, 0x8001577C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, START_CARDS, 0x80015784);
    }
    PSX_RESUME(0x80015784)
    PSX_BLOCK(ctx, 0x80015784, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, CARD_EVENTS, 0x8001578C);
    }
    PSX_RESUME(0x8001578C)
    PSX_BLOCK(ctx, 0x8001578C, 3) {
        li(ctx, A0, reg(ctx, S2) + 0x24);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S2) + 0x58);
        PSX_CALL(ctx, START_PADS, 0x80015798);
    }
    PSX_RESUME(0x80015798)
    PSX_BLOCK(ctx, 0x80015798, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, PAD_INTERRUPTS, 0x800157A0);
    }
    PSX_RESUME(0x800157A0)
    PSX_BLOCK(ctx, 0x800157A0, 3) {
        li(ctx, S0, hi_part(SPARE_INPUT0));
        steps(ctx, 1);  // jal
        li(ctx, A0, SPARE_INPUT0);
        PSX_CALL(ctx, CLEAR_INPUT_RECORD, 0x800157AC);
    }
    PSX_RESUME(0x800157AC)
    PSX_BLOCK(ctx, 0x800157AC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, SPARE_INPUT1);
        PSX_CALL(ctx, CLEAR_INPUT_RECORD, 0x800157B4);
    }
    PSX_RESUME(0x800157B4)
    PSX_BLOCK(ctx, 0x800157B4, 3) {
        li(ctx, A0, SPARE_INPUT0);
        steps(ctx, 1);  // jal
        li(ctx, A1, SPARE_INPUT1);
        PSX_CALL(ctx, DEFAULT_BUTTON_MAPS, 0x800157C0);
    }
    PSX_RESUME(0x800157C0)
    PSX_BLOCK(ctx, 0x800157C0, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 2);
        PSX_CALL(ctx, BIOS_A0_9F, 0x800157C8);
    }
    PSX_RESUME(0x800157C8)
    PSX_BLOCK(ctx, 0x800157C8, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, CLEAR_KEYED_RECORDS, 0x800157D0);
    }
    PSX_RESUME(0x800157D0)
    PSX_BLOCK(ctx, 0x800157D0, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_TILE_EFFECTS, 0x800157D8);
    }
    PSX_RESUME(0x800157D8)
    PSX_BLOCK(ctx, 0x800157D8, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_BURST_EFFECTS, 0x800157E0);
    }
    PSX_RESUME(0x800157E0)
    PSX_BLOCK(ctx, 0x800157E0, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_FLAT_LINES, 0x800157E8);
    }
    PSX_RESUME(0x800157E8)
    PSX_BLOCK(ctx, 0x800157E8, 3) {
        li(ctx, S0, hi_part(RESIDENT_AREA));
        steps(ctx, 1);  // jal
        li(ctx, A0, RESIDENT_AREA);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x800157F4);
    }
    PSX_RESUME(0x800157F4)
    PSX_BLOCK(ctx, 0x800157F4, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, GET_LOAD_POINTER, 0x800157FC);
    }
    PSX_RESUME(0x800157FC)
    PSX_BLOCK(ctx, 0x800157FC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_SECOND_POINTER, 0x80015804);
    }
    PSX_RESUME(0x80015804)
    PSX_BLOCK(ctx, 0x80015804, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, GET_LOAD_POINTER, 0x8001580C);
    }
    PSX_RESUME(0x8001580C)
    PSX_BLOCK(ctx, 0x8001580C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, V0) + SOUND_BANK_OFFSET);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80015814);
    }
    PSX_RESUME(0x80015814)
    PSX_BLOCK(ctx, 0x80015814, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, GET_LOAD_POINTER, 0x8001581C);
    }
    PSX_RESUME(0x8001581C)
    PSX_BLOCK(ctx, 0x8001581C, 5) {
        li(ctx, A0, RESIDENT_BANK);
        li(ctx, A1, hi_part(SOUND_BANK_NAME));
        li(ctx, A1, SOUND_BANK_NAME);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, V0));
        PSX_CALL(ctx, LOAD_SOUND_BANK, 0x80015830);
    }
    PSX_RESUME(0x80015830)
    PSX_BLOCK(ctx, 0x80015830, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80015838);
    }
    PSX_RESUME(0x80015838)
    PSX_BLOCK(ctx, 0x80015838, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, ALIGN_LOAD_POINTER, 0x80015840);
    }
    PSX_RESUME(0x80015840)
    PSX_BLOCK(ctx, 0x80015840, 5) {
        li(ctx, A0, hi_part(SCENE_FILE_NAME));
        li(ctx, A0, SCENE_FILE_NAME);
        li(ctx, A2, SCENE_FILE_SIZE);
        steps(ctx, 1);  // jal
        li(ctx, A3, SCENE_OWNER_GROUP);
        PSX_CALL(ctx, LOAD_SCENE_FILE, 0x80015854);
    }
    PSX_RESUME(0x80015854)
    PSX_BLOCK(ctx, 0x80015854, 5) {
        li(ctx, A0, hi_part(SECOND_IMAGE_NAME));
        li(ctx, A0, SECOND_IMAGE_NAME);
        li(ctx, A1, reg(ctx, SP) + 0x18);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + 0x1C);
        PSX_CALL(ctx, LOAD_IMAGE, 0x80015868);
    }
    PSX_RESUME(0x80015868)
    PSX_BLOCK(ctx, 0x80015868, 11) {
        li(ctx, V0, COPY_Y);
        FRAME_TRY(sh_at(ctx, V0, SP, 0x12));
        li(ctx, V0, COPY_W);
        FRAME_TRY(sh_at(ctx, V0, SP, 0x14));
        li(ctx, V0, COPY_H);
        FRAME_TRY(sh_at(ctx, V0, SP, 0x16));
        FRAME_TRY(sh_at(ctx, ZERO, SP, 0x10));
        li(ctx, A0, reg(ctx, SP) + 0x10);
        li(ctx, A1, hi_part(COPY_BUFFER));
        steps(ctx, 1);  // jal
        li(ctx, A1, COPY_BUFFER);
        PSX_CALL(ctx, STORE_IMAGE, 0x80015894);
    }
    PSX_RESUME(0x80015894)
    PSX_BLOCK(ctx, 0x80015894, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_GLYPHS, 0x8001589C);
    }
    PSX_RESUME(0x8001589C)
    PSX_BLOCK(ctx, 0x8001589C, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_SIDE_HUD, 0x800158A4);
    }
    PSX_RESUME(0x800158A4)
    PSX_BLOCK(ctx, 0x800158A4, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_COUNTER_ROWS, 0x800158AC);
    }
    PSX_RESUME(0x800158AC)
    PSX_BLOCK(ctx, 0x800158AC, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_COUNTER_DIGITS, 0x800158B4);
    }
    PSX_RESUME(0x800158B4)
    PSX_BLOCK(ctx, 0x800158B4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, NAME_CLUT_KEY);
        PSX_CALL(ctx, FIND_KEY, 0x800158BC);
    }
    PSX_RESUME(0x800158BC)
    PSX_BLOCK(ctx, 0x800158BC, 3) {
        li(ctx, A0, reg(ctx, V0) << 16);
        steps(ctx, 1);  // jal
        li(ctx, A0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A0)) >> 16));
        PSX_CALL(ctx, BUILD_SIDE0_NAME, 0x800158C8);
    }
    PSX_RESUME(0x800158C8)
    PSX_BLOCK(ctx, 0x800158C8, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, NAME_CLUT_KEY);
        PSX_CALL(ctx, FIND_KEY, 0x800158D0);
    }
    PSX_RESUME(0x800158D0)
    PSX_BLOCK(ctx, 0x800158D0, 3) {
        li(ctx, A0, reg(ctx, V0) << 16);
        steps(ctx, 1);  // jal
        li(ctx, A0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A0)) >> 16));
        PSX_CALL(ctx, BUILD_SIDE1_NAME, 0x800158DC);
    }
    PSX_RESUME(0x800158DC)
    PSX_BLOCK(ctx, 0x800158DC, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, EMPTY_HUD_STEP, 0x800158E4);
    }
    PSX_RESUME(0x800158E4)
    PSX_BLOCK(ctx, 0x800158E4, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_SPARKS, 0x800158EC);
    }
    PSX_RESUME(0x800158EC)
    PSX_BLOCK(ctx, 0x800158EC, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_INDICATORS, 0x800158F4);
    }
    PSX_RESUME(0x800158F4)
    PSX_BLOCK(ctx, 0x800158F4, 2) {
        steps(ctx, 1);  // jal
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, BUILD_MESSAGES, 0x800158FC);
    }
    PSX_RESUME(0x800158FC)
    PSX_BLOCK(ctx, 0x800158FC, 6) {
        FRAME_TRY(lw_at(ctx, RA, SP, 0x2C));
        FRAME_TRY(lw_at(ctx, S2, SP, 0x28));
        FRAME_TRY(lw_at(ctx, S1, SP, 0x24));
        FRAME_TRY(lw_at(ctx, S0, SP, 0x20));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, STARTUP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
