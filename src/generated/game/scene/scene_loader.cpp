// Scene file loader: the header sector (section sizes, record frame counts and keys), the keys
// registered for the owner group, the file read whole to the data load pointer, then per record
// its script list, its CLUT blocks (uploaded and registered), its frame and image lists, and
// each frame's image uploaded when flagged, its pixels removed and the rest moved down over
// them; the data load pointer ends past the shrunk sections, aligned to 4.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 0x1888;
// Frame layout: the upload's VramRect, the header sector, the section sizes, the records'
// frame counts and keys (halves), loop state words, the saved registers.
constexpr int16_t RECT = 0x10, HEADER = 0x18, SIZES = 0x818, FRAMES = 0x1018, KEYS = 0x1418;
constexpr int16_t SLOT_W = 0x1818, IDX = 0x181C, LIST = 0x1820, CLUT_C = 0x1828, FCOUNT = 0x182C,
                  FRAME_AT = 0x1830, IMAGE_AT = 0x1834, BOXES = 0x1838, FLAGS = 0x183C,
                  K_SEC = 0x1840, PIXELS = 0x1844, MOVE = 0x1848, KEY = 0x1850, ID = 0x1854,
                  SRC = 0x1858, SAVED = 0x1860;

constexpr uint32_t SECTOR = 2048;
constexpr uint32_t MAX_SECTIONS = 512, MAX_RECORDS = 257;
constexpr uint32_t OPCODE_END = 0xFF, LIST_END = 0xFD;
constexpr uint32_t RECORD_HEADER = 8, CLUT_BLOCK = 32;
constexpr uint32_t TOO_MANY_SECTIONS = 0x8001042C, TOO_MANY_RECORDS = 0x800103B0,
                   FIRST_OPCODE_NOT_0 = 0x800103CC, PIXELS_NOT_WORDS = 0x800103FC,
                   MOVED_NOT_WORDS = 0x80010414;
constexpr uint32_t SCRIPT_TABLE = 0x8007CF58, FRAME_TABLE = 0x8007CE58, IMAGE_TABLE = 0x80088CE0;
constexpr uint32_t DECODE_AREA = 0x801F4800;
constexpr int32_t LZSS_UNITS = 15360;
constexpr uint32_t UPLOAD = 0x40000000;

// Estimates (instructions) of blocks whose end is not fixed by a call return.
constexpr uint32_t SIZE_LOOP_INIT = 6, LIST_BLOCK = 21, FRAME_HEAD = 29, RECT_BLOCK = 19,
                   COMPRESSED_BLOCK = 15, SHRINK_BLOCK = 16, SUM_INIT = 11, MOVE_COUNT_BLOCK = 13,
                   MOVE_INIT = 9, NEXT_FRAME = 15, RECORD_END = 6, TOTAL_INIT = 5, FINISH = 17;

// Word store to a table of 64 entries: lui at; addu at, index * 4; sw value, lo(at)
bool store_table_entry(CPUState* ctx, uint32_t table, uint32_t index4, uint32_t value)
{
    li(ctx, AT, hi_part(table));
    li(ctx, AT, reg(ctx, AT) + reg(ctx, index4));
    return sw_at(ctx, value, AT, lo_part(table));
}

// A fatal screen call with the message (a1 = 0).
void fatal_args(CPUState* ctx, uint32_t message)
{
    la(ctx, A0, message);
    li(ctx, A1, 0);
}

} // namespace

// Loads the scene file named at a0 for owner group a3 with K = a2 >> 16 CLUT blocks per record.
// s0 = group, s1 = K, s2 = N, s3 = M, s4 = L (data load pointer at the start), s5 = the section
// sum then the cursor, s6 = record i, s7 = bytes copied from the header then E, fp = the loop
// counter (section, record, header byte, script record, frame j). Block sizes follow the call
// returns; the split points between them and the remaining blocks are estimates.
//@psx routine game_scene::load_scene_file 0x8001FD18:0x7B8
//@psx game 0x8001FD18 game_scene::load_scene_file
//@psx game-resume 0x8001FD54 game_scene::load_scene_file
//@psx game-resume 0x8001FD70 game_scene::load_scene_file
//@psx game-resume 0x8001FD84 game_scene::load_scene_file
//@psx game-resume 0x8001FD94 game_scene::load_scene_file
//@psx game-resume 0x8001FDAC game_scene::load_scene_file
//@psx game-resume 0x8001FDD0 game_scene::load_scene_file
//@psx game-resume 0x8001FDF0 game_scene::load_scene_file
//@psx game-resume 0x8001FE3C game_scene::load_scene_file
//@psx game-resume 0x8001FE4C game_scene::load_scene_file
//@psx game-resume 0x8001FE6C game_scene::load_scene_file
//@psx game-resume 0x8001FE88 game_scene::load_scene_file
//@psx game-resume 0x8001FEA8 game_scene::load_scene_file
//@psx game-resume 0x8001FECC game_scene::load_scene_file
//@psx game-resume 0x8001FED4 game_scene::load_scene_file
//@psx game-resume 0x8001FEF0 game_scene::load_scene_file
//@psx game-resume 0x8001FF20 game_scene::load_scene_file
//@psx game-resume 0x8001FF40 game_scene::load_scene_file
//@psx game-resume 0x8001FF4C game_scene::load_scene_file
//@psx game-resume 0x8001FF58 game_scene::load_scene_file
//@psx game-resume 0x8001FF7C game_scene::load_scene_file
//@psx game-resume 0x8001FF8C game_scene::load_scene_file
//@psx game-resume 0x8001FFA8 game_scene::load_scene_file
//@psx game-resume 0x8001FFB4 game_scene::load_scene_file
//@psx game-resume 0x8001FFC0 game_scene::load_scene_file
//@psx game-resume 0x8001FFD8 game_scene::load_scene_file
//@psx game-resume 0x80020028 game_scene::load_scene_file
//@psx game-resume 0x8002003C game_scene::load_scene_file
//@psx game-resume 0x80020048 game_scene::load_scene_file
//@psx game-resume 0x80020070 game_scene::load_scene_file
//@psx game-resume 0x80020084 game_scene::load_scene_file
//@psx game-resume 0x80020094 game_scene::load_scene_file
//@psx game-resume 0x800200A4 game_scene::load_scene_file
//@psx game-resume 0x800200C0 game_scene::load_scene_file
//@psx game-resume 0x80020114 game_scene::load_scene_file
//@psx game-resume 0x80020188 game_scene::load_scene_file
//@psx game-resume 0x800201A4 game_scene::load_scene_file
//@psx game-resume 0x800201B0 game_scene::load_scene_file
//@psx game-resume 0x800201C0 game_scene::load_scene_file
//@psx game-resume 0x8002020C game_scene::load_scene_file
//@psx game-resume 0x80020248 game_scene::load_scene_file
//@psx game-resume 0x80020260 game_scene::load_scene_file
//@psx game-resume 0x80020268 game_scene::load_scene_file
//@psx game-resume 0x80020278 game_scene::load_scene_file
//@psx game-resume 0x80020284 game_scene::load_scene_file
//@psx game-resume 0x8002028C game_scene::load_scene_file
//@psx game-resume 0x800202CC game_scene::load_scene_file
//@psx game-resume 0x800202E4 game_scene::load_scene_file
//@psx game-resume 0x80020310 game_scene::load_scene_file
//@psx game-resume 0x80020328 game_scene::load_scene_file
//@psx game-resume 0x8002035C game_scene::load_scene_file
//@psx game-resume 0x80020370 game_scene::load_scene_file
//@psx game-resume 0x80020394 game_scene::load_scene_file
//@psx game-resume 0x800203AC game_scene::load_scene_file
//@psx game-resume 0x800203E8 game_scene::load_scene_file
//@psx game-resume 0x80020400 game_scene::load_scene_file
//@psx game-resume 0x80020414 game_scene::load_scene_file
//@psx game-resume 0x8002042C game_scene::load_scene_file
void load_scene_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_SCENE_FILE)
    // Frame; s0 := group; s1 := K; take a CD file slot for the name at a0.
    PSX_BLOCK(ctx, 0x8001FD18, 15) {
        open_frame(ctx, FRAME);
        SCENE_TRY(save_regs(ctx, here(), SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, reg(ctx, A3));
        li(ctx, S1, static_cast<uint32_t>(sreg(ctx, A2) >> 16));
        steps(ctx, 2);
        PSX_CALL(ctx, TAKE_FILE_SLOT, 0x8001FD54);
    }
    // The slot kept; L := the data load pointer; the header sector into the frame.
    PSX_RESUME(0x8001FD54)
    PSX_BLOCK(ctx, 0x8001FD54, 7) {
        SCENE_TRY(sw_at(ctx, V0, SP, SLOT_W));
        SCENE_TRY(lw_at(ctx, S4, GP, GP_DATA_POINTER));
        li(ctx, A0, reg(ctx, V0));
        li(ctx, A1, addr(ctx, SP, HEADER));
        li(ctx, A2, SECTOR);
        pad_to(ctx, 7);
        PSX_CALL(ctx, READ_FILE_SECTORS, 0x8001FD70);
    }
    // N; more than 512 sections is fatal.
    PSX_RESUME(0x8001FD70)
    PSX_BLOCK(ctx, 0x8001FD70, 5) {
        SCENE_TRY(lw_at(ctx, S2, SP, HEADER));
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, S2) < static_cast<int32_t>(MAX_SECTIONS + 1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001FD94, 0x8001FD84);
    }
    PSX_RESUME(0x8001FD84)
    PSX_BLOCK(ctx, 0x8001FD84, 4) {
        fatal_args(ctx, TOO_MANY_SECTIONS);
        steps(ctx, 1);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001FD94);
    }
    // The section sizes into the size table, summed in s5.
    PSX_RESUME(0x8001FD94)
    PSX_BLOCK(ctx, 0x8001FD94, SIZE_LOOP_INIT) {
        li(ctx, FP, 0);
        li(ctx, S5, 0);
        pad_to(ctx, SIZE_LOOP_INIT);
        PSX_BRANCH(ctx, sreg(ctx, S2) <= 0, 0x8001FDD0, 0x8001FDAC);
    }
    PSX_RESUME(0x8001FDAC)
    PSX_BLOCK(ctx, 0x8001FDAC, 9) {
        li(ctx, T0, reg(ctx, FP) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, SP));
        SCENE_TRY(lw_at(ctx, T1, T0, HEADER + 4));
        steps(ctx, 1);
        SCENE_TRY(sw_at(ctx, T1, T0, SIZES));
        li(ctx, S5, reg(ctx, S5) + reg(ctx, T1));
        li(ctx, FP, reg(ctx, FP) + 1);
        li(ctx, V0, sreg(ctx, FP) < sreg(ctx, S2) ? 1 : 0);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001FDAC, 0x8001FDD0);
    }
    // M from the key block.
    PSX_RESUME(0x8001FDD0)
    PSX_BLOCK(ctx, 0x8001FDD0, 8) {
        li(ctx, T0, reg(ctx, S2) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, SP));
        SCENE_TRY(lh_at(ctx, S3, T0, HEADER + 4, false));
        li(ctx, FP, 0);
        pad_to(ctx, 8);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x8001FE4C, 0x8001FDF0);
    }
    // Record fp: F and key kept, the key registered for the group.
    PSX_RESUME(0x8001FDF0)
    PSX_BLOCK(ctx, 0x8001FDF0, 12) {
        li(ctx, T0, reg(ctx, S2) << 2);
        li(ctx, T1, reg(ctx, FP) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, SP));
        SCENE_TRY(lh_at(ctx, T1, T0, HEADER + 8, false));
        SCENE_TRY(lh_at(ctx, A0, T0, HEADER + 10, false));
        li(ctx, T2, reg(ctx, FP) << 1);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, SP));
        SCENE_TRY(sh_at(ctx, T1, T2, FRAMES));
        SCENE_TRY(sh_at(ctx, A0, T2, KEYS));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, REGISTER_KEY, 0x8001FE3C);
    }
    PSX_RESUME(0x8001FE3C)
    PSX_BLOCK(ctx, 0x8001FE3C, 4) {
        li(ctx, FP, reg(ctx, FP) + 1);
        li(ctx, V0, sreg(ctx, FP) < sreg(ctx, S3) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001FDF0, 0x8001FE4C);
    }
    // D := 4(N + 2 + M); the header bytes D .. 2047 go to L, counted in s7.
    PSX_RESUME(0x8001FE4C)
    PSX_BLOCK(ctx, 0x8001FE4C, 8) {
        li(ctx, FP, reg(ctx, S2) + reg(ctx, S3));
        li(ctx, FP, reg(ctx, FP) + 2);
        li(ctx, FP, reg(ctx, FP) << 2);
        li(ctx, S7, 0);
        li(ctx, V0, sreg(ctx, FP) < static_cast<int32_t>(SECTOR) ? 1 : 0);
        pad_to(ctx, 8);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001FE88, 0x8001FE6C);
    }
    PSX_RESUME(0x8001FE6C)
    PSX_BLOCK(ctx, 0x8001FE6C, 7) {
        li(ctx, T0, reg(ctx, SP) + reg(ctx, FP));
        rk::lb(ctx, T1, T0, HEADER, false);
        li(ctx, T2, reg(ctx, S4) + reg(ctx, S7));
        sb_at(ctx, T1, T2, 0);
        li(ctx, FP, reg(ctx, FP) + 1);
        li(ctx, V0, sreg(ctx, FP) < static_cast<int32_t>(SECTOR) ? 1 : 0);
        li(ctx, S7, reg(ctx, S7) + 1);  // bnez; the delay slot
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001FE6C, 0x8001FE88);
    }
    // R := S + 4 + 4N - 2048: whole sectors of the rest to L + T when there is any.
    PSX_RESUME(0x8001FE88)
    PSX_BLOCK(ctx, 0x8001FE88, 8) {
        li(ctx, T0, reg(ctx, S2) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S5));
        li(ctx, A2, reg(ctx, T0) + 4 - SECTOR);
        pad_to(ctx, 8);
        PSX_BRANCH(ctx, sreg(ctx, A2) <= 0, 0x8001FECC, 0x8001FEA8);
    }
    PSX_RESUME(0x8001FEA8)
    PSX_BLOCK(ctx, 0x8001FEA8, 9) {
        li(ctx, A2, reg(ctx, A2) + SECTOR - 1);
        li(ctx, A2, static_cast<uint32_t>(sreg(ctx, A2) >> 11));
        li(ctx, A2, reg(ctx, A2) << 11);
        SCENE_TRY(lw_at(ctx, A0, SP, SLOT_W));
        li(ctx, A1, reg(ctx, S4) + reg(ctx, S7));
        pad_to(ctx, 9);
        PSX_CALL(ctx, READ_FILE_SECTORS, 0x8001FECC);
    }
    // jal free; lw a0, slot(sp)
    PSX_RESUME(0x8001FECC)
    PSX_BLOCK(ctx, 0x8001FECC, 2) {
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, SP, SLOT_W));
        PSX_CALL(ctx, FREE_FILE_SLOT, 0x8001FED4);
    }
    // cursor := L; E := 0; i := 0.
    PSX_RESUME(0x8001FED4)
    PSX_BLOCK(ctx, 0x8001FED4, 7) {
        li(ctx, S5, reg(ctx, S4));
        li(ctx, S7, 0);
        li(ctx, S6, 0);
        pad_to(ctx, 7);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x80020400, 0x8001FEF0);
    }
    // Record i: its key (kept sign-extended) looked up in the group.
    PSX_RESUME(0x8001FEF0)
    PSX_BLOCK(ctx, 0x8001FEF0, 12) {
        li(ctx, T0, reg(ctx, S6) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, SP));
        SCENE_TRY(lh_at(ctx, A0, T0, KEYS, false));
        li(ctx, T1, reg(ctx, A0) << 16);
        li(ctx, T1, static_cast<uint32_t>(sreg(ctx, T1) >> 16));
        SCENE_TRY(sw_at(ctx, T1, SP, KEY));
        li(ctx, A1, reg(ctx, S0));
        pad_to(ctx, 12);
        PSX_CALL(ctx, FIND_KEY_IN_GROUP, 0x8001FF20);
    }
    // Script list at the table load pointer, entered in the script table; r := 0.
    PSX_RESUME(0x8001FF20)
    PSX_BLOCK(ctx, 0x8001FF20, 8) {
        SCENE_TRY(sw_at(ctx, V0, SP, IDX));
        SCENE_TRY(lw_at(ctx, T0, GP, GP_TABLE_POINTER));
        li(ctx, V1, reg(ctx, V0) << 2);
        SCENE_TRY(store_table_entry(ctx, SCRIPT_TABLE, V1, T0));
        SCENE_TRY(sw_at(ctx, T0, SP, LIST));
        li(ctx, FP, 0);
        PSX_GOTO(ctx, 0x8001FF40);
    }
    // slti v0, fp, 257; bnez v0, take; lui a0 (delay slot)
    PSX_RESUME(0x8001FF40)
    PSX_BLOCK(ctx, 0x8001FF40, 3) {
        li(ctx, V0, sreg(ctx, FP) < static_cast<int32_t>(MAX_RECORDS) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, A0, hi_part(TOO_MANY_RECORDS));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001FF58, 0x8001FF4C);
    }
    PSX_RESUME(0x8001FF4C)
    PSX_BLOCK(ctx, 0x8001FF4C, 3) {
        steps(ctx, 1);
        li(ctx, A0, TOO_MANY_RECORDS);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001FF58);
    }
    // The record's address into the list; cursor past its header; its first opcode must be 0.
    PSX_RESUME(0x8001FF58)
    PSX_BLOCK(ctx, 0x8001FF58, 9) {
        SCENE_TRY(lw_at(ctx, T0, SP, LIST));
        li(ctx, T1, reg(ctx, FP) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        SCENE_TRY(sw_at(ctx, S5, T0, 0));
        li(ctx, FP, reg(ctx, FP) + 1);
        li(ctx, S5, reg(ctx, S5) + RECORD_HEADER);
        rk::lb(ctx, V0, S5, 0, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001FF8C, 0x8001FF7C);
    }
    PSX_RESUME(0x8001FF7C)
    PSX_BLOCK(ctx, 0x8001FF7C, 4) {
        fatal_args(ctx, FIRST_OPCODE_NOT_0);
        steps(ctx, 1);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001FF8C);
    }
    // Instructions up to the end opcode 0xFF.
    PSX_RESUME(0x8001FF8C)
    PSX_BLOCK(ctx, 0x8001FF8C, 7) {
        rk::lb(ctx, A0, S5, 0, false);
        li(ctx, V1, OPCODE_END);
        pad_to(ctx, 7);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V1), 0x8001FFC0, 0x8001FFA8);
    }
    PSX_RESUME(0x8001FFA8)
    PSX_BLOCK(ctx, 0x8001FFA8, 3) {
        steps(ctx, 3);
        PSX_CALL(ctx, SCRIPT_LENGTH, 0x8001FFB4);
    }
    // addu s5, v0; b loop; nop
    PSX_RESUME(0x8001FFB4)
    PSX_BLOCK(ctx, 0x8001FFB4, 3) {
        li(ctx, S5, reg(ctx, S5) + reg(ctx, V0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001FF8C);
    }
    // Past the end instruction; another record unless the byte there is 0xFD.
    PSX_RESUME(0x8001FFC0)
    PSX_BLOCK(ctx, 0x8001FFC0, 6) {
        li(ctx, S5, reg(ctx, S5) + 4);
        rk::lb(ctx, V0, S5, 0, false);
        li(ctx, V1, LIST_END);
        pad_to(ctx, 6);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001FF40, 0x8001FFD8);
    }
    // Past the end marker; the table load pointer := t + 4r; the CLUT blocks unless K <= 0.
    PSX_RESUME(0x8001FFD8)
    PSX_BLOCK(ctx, 0x8001FFD8, 20) {
        li(ctx, S5, reg(ctx, S5) + 4);
        SCENE_TRY(lw_at(ctx, T0, SP, LIST));
        li(ctx, T1, reg(ctx, FP) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        SCENE_TRY(sw_at(ctx, T0, GP, GP_TABLE_POINTER));
        SCENE_TRY(sw_at(ctx, ZERO, SP, CLUT_C));
        pad_to(ctx, 20);
        PSX_BRANCH(ctx, sreg(ctx, S1) <= 0, 0x800200C0, 0x80020028);
    }
    // CLUT block at the cursor: colour 0 := 0, the semi-transparency bit in 1-15.
    PSX_RESUME(0x80020028)
    PSX_BLOCK(ctx, 0x80020028, 5) {
        SCENE_TRY(sh_at(ctx, ZERO, S5, 0));
        li(ctx, A0, reg(ctx, S5));
        pad_to(ctx, 5);
        PSX_CALL(ctx, SET_CLUT_SEMI, 0x8002003C);
    }
    PSX_RESUME(0x8002003C)
    PSX_BLOCK(ctx, 0x8002003C, 3) {
        steps(ctx, 2);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, ALLOCATE_CLUT, 0x80020048);
    }
    // id kept sign-extended; upload to x = (id & 0x1F) * 16, y = (id << 16) >> 22.
    PSX_RESUME(0x80020048)
    PSX_BLOCK(ctx, 0x80020048, 10) {
        li(ctx, T0, reg(ctx, V0) << 16);
        li(ctx, T1, static_cast<uint32_t>(sreg(ctx, T0) >> 16));
        SCENE_TRY(sw_at(ctx, T1, SP, ID));
        li(ctx, A1, reg(ctx, T1) & 0x1F);
        li(ctx, A1, reg(ctx, A1) << 4);
        li(ctx, A2, static_cast<uint32_t>(sreg(ctx, T0) >> 22));
        li(ctx, A0, reg(ctx, S5));
        pad_to(ctx, 10);
        PSX_CALL(ctx, UPLOAD_CLUT, 0x80020070);
    }
    // The record's keyed value := the id.
    PSX_RESUME(0x80020070)
    PSX_BLOCK(ctx, 0x80020070, 5) {
        SCENE_TRY(lw_at(ctx, A0, SP, KEY));
        SCENE_TRY(lw_at(ctx, A1, SP, ID));
        steps(ctx, 2);
        li(ctx, A2, reg(ctx, S0));
        PSX_CALL(ctx, REGISTER_CLUT, 0x80020084);
    }
    PSX_RESUME(0x80020084)
    PSX_BLOCK(ctx, 0x80020084, 4) {
        li(ctx, V0, reg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800200A4, 0x80020094);
    }
    // Groups 0 and 1: element c of the side CLUT table's row.
    PSX_RESUME(0x80020094)
    PSX_BLOCK(ctx, 0x80020094, 4) {
        li(ctx, A0, reg(ctx, S0));
        SCENE_TRY(lw_at(ctx, A1, SP, CLUT_C));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A2, SP, ID));
        PSX_CALL(ctx, SIDE_CLUT_STORE, 0x800200A4);
    }
    PSX_RESUME(0x800200A4)
    PSX_BLOCK(ctx, 0x800200A4, 7) {
        li(ctx, S5, reg(ctx, S5) + CLUT_BLOCK);
        SCENE_TRY(lw_at(ctx, V0, SP, CLUT_C));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        SCENE_TRY(sw_at(ctx, V0, SP, CLUT_C));
        li(ctx, V1, sreg(ctx, V0) < sreg(ctx, S1) ? 1 : 0);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80020028, 0x800200C0);
    }
    // Frame list and image list at the table load pointer (F words each), entered in their
    // tables; the pointer moves 8F; j := 0.
    PSX_RESUME(0x800200C0)
    PSX_BLOCK(ctx, 0x800200C0, LIST_BLOCK) {
        SCENE_TRY(lw_at(ctx, T0, GP, GP_TABLE_POINTER));
        SCENE_TRY(lw_at(ctx, V0, SP, IDX));
        li(ctx, V0, reg(ctx, V0) << 2);
        SCENE_TRY(store_table_entry(ctx, FRAME_TABLE, V0, T0));
        li(ctx, T1, reg(ctx, S6) << 1);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, SP));
        SCENE_TRY(lh_at(ctx, T2, T1, FRAMES, false));
        li(ctx, T3, reg(ctx, T2) << 2);
        li(ctx, T4, reg(ctx, T0) + reg(ctx, T3));
        SCENE_TRY(store_table_entry(ctx, IMAGE_TABLE, V0, T4));
        li(ctx, T3, reg(ctx, T2) << 3);
        li(ctx, T3, reg(ctx, T3) + reg(ctx, T0));
        SCENE_TRY(sw_at(ctx, T3, GP, GP_TABLE_POINTER));
        SCENE_TRY(sw_at(ctx, T0, SP, LIST));
        SCENE_TRY(sw_at(ctx, T2, SP, FCOUNT));
        li(ctx, FP, 0);
        pad_to(ctx, LIST_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x800203E8, 0x80020114);
    }
    // Frame j: its address and its image's into the lists; k := (i + 1)(K + 1) + E + j + 1;
    // flags bit 30 (upload) decides.
    PSX_RESUME(0x80020114)
    PSX_BLOCK(ctx, 0x80020114, FRAME_HEAD) {
        SCENE_TRY(lw_at(ctx, T0, SP, LIST));
        li(ctx, T1, reg(ctx, FP) << 2);
        li(ctx, T2, reg(ctx, T0) + reg(ctx, T1));
        SCENE_TRY(sw_at(ctx, S5, T2, 0));
        SCENE_TRY(sw_at(ctx, S5, SP, FRAME_AT));
        rk::lb(ctx, V0, S5, 0, false);
        SCENE_TRY(sw_at(ctx, V0, SP, BOXES));
        li(ctx, V1, reg(ctx, V0) << 3);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S5));
        li(ctx, V1, reg(ctx, V1) + 4);
        SCENE_TRY(lw_at(ctx, T3, SP, FCOUNT));
        li(ctx, T3, reg(ctx, T3) << 2);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, T3));
        SCENE_TRY(sw_at(ctx, V1, T2, 0));
        SCENE_TRY(sw_at(ctx, V1, SP, IMAGE_AT));
        li(ctx, T5, reg(ctx, S6) + 1);
        li(ctx, T6, reg(ctx, S1) + 1);
        mult(ctx, T5, T6);
        mflo(ctx, T5);
        li(ctx, T5, reg(ctx, T5) + reg(ctx, S7));
        li(ctx, T5, reg(ctx, T5) + reg(ctx, FP));
        li(ctx, T5, reg(ctx, T5) + 1);
        SCENE_TRY(sw_at(ctx, T5, SP, K_SEC));
        SCENE_TRY(lw_at(ctx, A0, V1, 8));
        li(ctx, T4, UPLOAD);
        SCENE_TRY(sw_at(ctx, A0, SP, FLAGS));
        li(ctx, T4, reg(ctx, T4) & reg(ctx, A0));
        pad_to(ctx, FRAME_HEAD);
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0x800201A4, 0x80020188);
    }
    // Not uploaded: bit 31 cleared, the pixels stay.
    PSX_RESUME(0x80020188)
    PSX_BLOCK(ctx, 0x80020188, 7) {
        li(ctx, AT, 0x7FFF0000);
        li(ctx, AT, 0x7FFFFFFF);
        li(ctx, A0, reg(ctx, A0) & reg(ctx, AT));
        SCENE_TRY(lw_at(ctx, V1, SP, IMAGE_AT));
        SCENE_TRY(sw_at(ctx, A0, V1, 8));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800203AC);
    }
    // addiu v0, zero, 1; bne s0, v0, rect; nop
    PSX_RESUME(0x800201A4)
    PSX_BLOCK(ctx, 0x800201A4, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x800201C0, 0x800201B0);
    }
    // Group 1: VRAM x + 256, kept in the header.
    PSX_RESUME(0x800201B0)
    PSX_BLOCK(ctx, 0x800201B0, 4) {
        SCENE_TRY(lw_at(ctx, V1, SP, IMAGE_AT));
        SCENE_TRY(lw_at(ctx, V0, V1, 12));
        li(ctx, V0, reg(ctx, V0) + 256);
        SCENE_TRY(sw_at(ctx, V0, V1, 12));
        PSX_GOTO(ctx, 0x800201C0);
    }
    // The rectangle: x, y, w / 4 (toward zero), h; source := the pixels; compressed or not.
    PSX_RESUME(0x800201C0)
    PSX_BLOCK(ctx, 0x800201C0, RECT_BLOCK) {
        SCENE_TRY(lw_at(ctx, V1, SP, IMAGE_AT));
        SCENE_TRY(lh_at(ctx, T0, V1, 12, false));
        SCENE_TRY(sh_at(ctx, T0, SP, RECT));
        SCENE_TRY(lh_at(ctx, T0, V1, 14, false));
        SCENE_TRY(sh_at(ctx, T0, SP, RECT + 2));
        SCENE_TRY(lh_at(ctx, T0, V1, 4, true));
        li(ctx, T1, round_toward_zero_by_4(reg(ctx, T0)));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, T0) >> 2));
        SCENE_TRY(sh_at(ctx, T0, SP, RECT + 4));
        SCENE_TRY(lh_at(ctx, T0, V1, 6, false));
        SCENE_TRY(sh_at(ctx, T0, SP, RECT + 6));
        li(ctx, T2, reg(ctx, V1) + 16);
        SCENE_TRY(sw_at(ctx, T2, SP, SRC));
        SCENE_TRY(lw_at(ctx, A2, SP, FLAGS));
        pad_to(ctx, RECT_BLOCK);
        PSX_BRANCH(ctx, sreg(ctx, A2) >= 0, 0x80020278, 0x8002020C);
    }
    // Compressed: the decoder's count; into the decode area; LZSS up to 15,360 units.
    PSX_RESUME(0x8002020C)
    PSX_BLOCK(ctx, 0x8002020C, COMPRESSED_BLOCK) {
        li(ctx, T0, 0x0FFF0000);
        li(ctx, T0, 0x0FFFFFFF);
        li(ctx, A2, reg(ctx, A2) & reg(ctx, T0));
        la(ctx, T2, DECODE_AREA);
        SCENE_TRY(sw_at(ctx, T2, SP, SRC));
        SCENE_TRY(lh_at(ctx, T1, SP, RECT + 4, true));
        SCENE_TRY(lh_at(ctx, T3, V1, 6, true));
        mult(ctx, T1, T3);
        mflo(ctx, T1);
        li(ctx, V0, sreg(ctx, T1) < LZSS_UNITS + 1 ? 1 : 0);
        pad_to(ctx, COMPRESSED_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80020268, 0x80020248);
    }
    PSX_RESUME(0x80020248)
    PSX_BLOCK(ctx, 0x80020248, 6) {
        li(ctx, A0, reg(ctx, V1) + 16);
        la(ctx, A1, DECODE_AREA);
        pad_to(ctx, 6);
        PSX_CALL(ctx, LZSS_DECODE, 0x80020260);
    }
    // b upload; nop
    PSX_RESUME(0x80020260)
    PSX_BLOCK(ctx, 0x80020260, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80020278);
    }
    PSX_RESUME(0x80020268)
    PSX_BLOCK(ctx, 0x80020268, 4) {
        la(ctx, A0, DECODE_AREA);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, V1) + 16);
        PSX_CALL(ctx, RUN_LENGTH_DECODE, 0x80020278);
    }
    // addiu a0, sp, rect; jal load image; lw a1, source(sp)
    PSX_RESUME(0x80020278)
    PSX_BLOCK(ctx, 0x80020278, 3) {
        li(ctx, A0, addr(ctx, SP, RECT));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A1, SP, SRC));
        PSX_CALL(ctx, LOAD_IMAGE, 0x80020284);
    }
    // jal draw sync; move a0, zero
    PSX_RESUME(0x80020284)
    PSX_BLOCK(ctx, 0x80020284, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x8002028C);
    }
    // kept := 8n + 20; P := size[k] - kept; size[k] := kept; P must be a multiple of 4.
    PSX_RESUME(0x8002028C)
    PSX_BLOCK(ctx, 0x8002028C, SHRINK_BLOCK) {
        SCENE_TRY(lw_at(ctx, T0, SP, K_SEC));
        li(ctx, T0, reg(ctx, T0) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, SP));
        SCENE_TRY(lw_at(ctx, T1, T0, SIZES));
        SCENE_TRY(lw_at(ctx, T2, SP, BOXES));
        li(ctx, T2, reg(ctx, T2) << 3);
        li(ctx, T2, reg(ctx, T2) + 20);
        li(ctx, T3, reg(ctx, T1) - reg(ctx, T2));
        SCENE_TRY(sw_at(ctx, T2, T0, SIZES));
        SCENE_TRY(sw_at(ctx, T3, SP, PIXELS));
        li(ctx, V0, reg(ctx, T3) & 3);
        pad_to(ctx, SHRINK_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800202E4, 0x800202CC);
    }
    PSX_RESUME(0x800202CC)
    PSX_BLOCK(ctx, 0x800202CC, 6) {
        fatal_args(ctx, PIXELS_NOT_WORDS);
        pad_to(ctx, 6);
        PSX_CALL(ctx, FATAL_SCREEN, 0x800202E4);
    }
    // s := 2(i + 1) + E + j + 1; the sum of size[s] .. size[N - 1] in v1.
    PSX_RESUME(0x800202E4)
    PSX_BLOCK(ctx, 0x800202E4, SUM_INIT) {
        li(ctx, T0, reg(ctx, S6) + 1);
        li(ctx, T0, reg(ctx, T0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S7));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, FP));
        li(ctx, T0, reg(ctx, T0) + 1);
        li(ctx, V1, 0);
        li(ctx, T1, reg(ctx, T0) << 2);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, SP));
        li(ctx, V0, sreg(ctx, T0) < sreg(ctx, S2) ? 1 : 0);
        pad_to(ctx, SUM_INIT);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80020328, 0x80020310);
    }
    PSX_RESUME(0x80020310)
    PSX_BLOCK(ctx, 0x80020310, 6) {
        SCENE_TRY(lw_at(ctx, T2, T1, SIZES));
        li(ctx, T0, reg(ctx, T0) + 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T2));
        li(ctx, V0, sreg(ctx, T0) < sreg(ctx, S2) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, T1) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80020310, 0x80020328);
    }
    // B := sum - (4 + 8n); it must be a multiple of 4.
    PSX_RESUME(0x80020328)
    PSX_BLOCK(ctx, 0x80020328, MOVE_COUNT_BLOCK) {
        SCENE_TRY(lw_at(ctx, T4, SP, BOXES));
        li(ctx, T4, reg(ctx, T4) << 3);
        li(ctx, T4, reg(ctx, T4) + 4);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, T4));
        SCENE_TRY(sw_at(ctx, V1, SP, MOVE));
        li(ctx, V0, reg(ctx, V1) & 3);
        pad_to(ctx, MOVE_COUNT_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80020370, 0x8002035C);
    }
    PSX_RESUME(0x8002035C)
    PSX_BLOCK(ctx, 0x8002035C, 5) {
        fatal_args(ctx, MOVED_NOT_WORDS);
        pad_to(ctx, 5);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80020370);
    }
    // B / 4 words from image + 16 + P down to image + 16, ascending.
    PSX_RESUME(0x80020370)
    PSX_BLOCK(ctx, 0x80020370, MOVE_INIT) {
        SCENE_TRY(lw_at(ctx, V1, SP, IMAGE_AT));
        SCENE_TRY(lw_at(ctx, T2, SP, PIXELS));
        li(ctx, T1, reg(ctx, V1) + 16);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, T1));
        SCENE_TRY(lw_at(ctx, T3, SP, MOVE));
        li(ctx, T3, static_cast<uint32_t>(sreg(ctx, T3) >> 2));
        pad_to(ctx, MOVE_INIT);
        PSX_BRANCH(ctx, sreg(ctx, T3) <= 0, 0x800203AC, 0x80020394);
    }
    PSX_RESUME(0x80020394)
    PSX_BLOCK(ctx, 0x80020394, 6) {
        SCENE_TRY(lw_at(ctx, T0, T2, 0));
        li(ctx, T2, reg(ctx, T2) + 4);
        li(ctx, T3, reg(ctx, T3) - 1);
        SCENE_TRY(sw_at(ctx, T0, T1, 0));
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, T1) + 4);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0x80020394, 0x800203AC);
    }
    // cursor := image + size[k] - 4 - 8n; next frame.
    PSX_RESUME(0x800203AC)
    PSX_BLOCK(ctx, 0x800203AC, NEXT_FRAME) {
        SCENE_TRY(lw_at(ctx, V1, SP, IMAGE_AT));
        SCENE_TRY(lw_at(ctx, T0, SP, K_SEC));
        li(ctx, T0, reg(ctx, T0) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, SP));
        SCENE_TRY(lw_at(ctx, T1, T0, SIZES));
        SCENE_TRY(lw_at(ctx, T2, SP, BOXES));
        li(ctx, T2, reg(ctx, T2) << 3);
        li(ctx, T2, reg(ctx, T2) + 4);
        li(ctx, T1, reg(ctx, T1) - reg(ctx, T2));
        li(ctx, S5, reg(ctx, V1) + reg(ctx, T1));
        li(ctx, FP, reg(ctx, FP) + 1);
        SCENE_TRY(lw_at(ctx, T3, SP, FCOUNT));
        li(ctx, V0, sreg(ctx, FP) < sreg(ctx, T3) ? 1 : 0);
        pad_to(ctx, NEXT_FRAME);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80020114, 0x800203E8);
    }
    // E += F; next record.
    PSX_RESUME(0x800203E8)
    PSX_BLOCK(ctx, 0x800203E8, RECORD_END) {
        SCENE_TRY(lw_at(ctx, T3, SP, FCOUNT));
        li(ctx, S7, reg(ctx, S7) + reg(ctx, T3));
        li(ctx, S6, reg(ctx, S6) + 1);
        li(ctx, V0, sreg(ctx, S6) < sreg(ctx, S3) ? 1 : 0);
        pad_to(ctx, RECORD_END);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001FEF0, 0x80020400);
    }
    // The sum of all N sizes after the shrinking, in v1.
    PSX_RESUME(0x80020400)
    PSX_BLOCK(ctx, 0x80020400, TOTAL_INIT) {
        li(ctx, T0, 0);
        li(ctx, V1, 0);
        li(ctx, T1, reg(ctx, SP));
        pad_to(ctx, TOTAL_INIT);
        PSX_BRANCH(ctx, sreg(ctx, S2) <= 0, 0x8002042C, 0x80020414);
    }
    PSX_RESUME(0x80020414)
    PSX_BLOCK(ctx, 0x80020414, 6) {
        SCENE_TRY(lw_at(ctx, T2, T1, SIZES));
        li(ctx, T0, reg(ctx, T0) + 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T2));
        li(ctx, V0, sreg(ctx, T0) < sreg(ctx, S2) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, T1) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80020414, 0x8002042C);
    }
    // The data load pointer := L + S', aligned up to 4; return.
    PSX_RESUME(0x8002042C)
    PSX_BLOCK(ctx, 0x8002042C, FINISH) {
        li(ctx, V0, reg(ctx, S4) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) + 3);
        li(ctx, AT, 0xFFFFFFFC);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, AT));
        SCENE_TRY(sw_at(ctx, V0, GP, GP_DATA_POINTER));
        SCENE_TRY(load_regs(ctx, here(), SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
