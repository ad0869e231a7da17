// Intro screen: white fade-up and fade-down, the image faded in from black, a white flash with
// the sound effect and music track 17, then 303 frames of the image with every row shifted
// along a moving sine wave; returns 14. Four routines on one 248-byte frame: set-up, the
// per-set and per-row strip loops, and the rest.
// Frame: +0x20 image quads (40 each), +0x70 flat quads (24 each), +0xA0 draw modes (12 each),
// +0xB8 strip base, +0xBC texture page, +0xC0 CX, +0xC4 CY, +0xC8 H, +0xCC draw-mode offset,
// s0..s7, fp, ra at +0xD0..+0xF4.
// Registers: s0 level, s1 set, s2 wave counter, s3 wave phase, s4 flag (phase end or first
// wave frame), s5 row, s6 ordering table, s7 strip clut then drain passes, fp strip pointer.
#include "boot.h"

namespace boot {

using namespace rk;

namespace {

constexpr uint32_t INTRO_STRIP_HEAD = 0x8001855C;
constexpr uint32_t INTRO_ROW_HEAD = 0x80018568;
constexpr uint32_t INTRO_REST = 0x800185D8;
constexpr uint32_t IMAGE_NAME = 0x800100AC;
constexpr uint32_t IMAGE = 0x800A4400;
constexpr uint32_t STRIPS = 0x801F4800;
constexpr uint32_t UPLOAD_CLUT = 0x800680F4;
constexpr uint32_t UPLOAD_IMAGE = 0x8006800C;
constexpr uint32_t INIT_FLAT = 0x8006BEBC;
constexpr uint32_t INIT_TEXTURED = 0x8006BEDC;
constexpr uint32_t INIT_DRAW_MODE = 0x80069F7C;
constexpr uint32_t SET_SEMI = 0x8006BDFC;
constexpr uint32_t SET_RAW = 0x8006BE2C;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t CLUT_ID = 0x8006BD7C;
constexpr uint32_t LINK = 0x8006BD9C;
constexpr uint32_t BACKGROUND = 0x8002233C;
constexpr uint32_t FLIP = 0x8001B4BC;
constexpr uint32_t SOUND_EFFECT = 0x80050C40;
constexpr uint32_t SINE = 0x800677EC;
constexpr uint32_t ORDER_TABLES = 0x80081130;
constexpr uint32_t ORDER_TABLE_STRIDE = 0x3DE8;
constexpr uint32_t INTRO_TRACK = 17;
constexpr uint32_t ROWS = 240;
constexpr uint32_t PAGE = 0x80080000;
constexpr int16_t GP_BUFFER = static_cast<int16_t>(0x8007B9F8 - psx::GAME_GP);
constexpr int16_t GP_FILE_NAME = static_cast<int16_t>(STREAM_FILE_NAME - psx::GAME_GP);

bool below(uint32_t a, uint32_t b) { return static_cast<int32_t>(a) < static_cast<int32_t>(b); }
int16_t off(uint32_t a) { return static_cast<int16_t>(a); }

} // namespace

#define IS_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

//@psx routine boot::intro_screen 0x800182D4:0x288
//@psx game 0x800182D4 boot::intro_screen
//@psx game-resume 0x80018320 boot::intro_screen
//@psx game-resume 0x80018394 boot::intro_screen
//@psx game-resume 0x800183BC boot::intro_screen
//@psx game-resume 0x800183C4 boot::intro_screen
//@psx game-resume 0x800183CC boot::intro_screen
//@psx game-resume 0x80018404 boot::intro_screen
//@psx game-resume 0x80018424 boot::intro_screen
//@psx game-resume 0x80018444 boot::intro_screen
//@psx game-resume 0x8001844C boot::intro_screen
//@psx game-resume 0x80018464 boot::intro_screen
//@psx game-resume 0x80018470 boot::intro_screen
//@psx game-resume 0x800184AC boot::intro_screen
//@psx game-resume 0x800184B0 boot::intro_screen
//@psx game-resume 0x800184CC boot::intro_screen
//@psx game-resume 0x800184D0 boot::intro_screen
//@psx game-resume 0x80018520 boot::intro_screen
//@psx game-resume 0x80018548 boot::intro_screen
void intro_screen(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INTRO_SCREEN)
    // prologue; the strip base; read the image file
    PSX_BLOCK(ctx, 0x800182D4, 19) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0xF8);
        IS_TRY(sw(ctx, 0x800182D8, RA, SP, 0xF4));
        IS_TRY(sw(ctx, 0x800182DC, FP, SP, 0xF0));
        IS_TRY(sw(ctx, 0x800182E0, S7, SP, 0xEC));
        IS_TRY(sw(ctx, 0x800182E4, S6, SP, 0xE8));
        IS_TRY(sw(ctx, 0x800182E8, S5, SP, 0xE4));
        IS_TRY(sw(ctx, 0x800182EC, S4, SP, 0xE0));
        IS_TRY(sw(ctx, 0x800182F0, S3, SP, 0xDC));
        IS_TRY(sw(ctx, 0x800182F4, S2, SP, 0xD8));
        IS_TRY(sw(ctx, 0x800182F8, S1, SP, 0xD4));
        IS_TRY(sw(ctx, 0x800182FC, S0, SP, 0xD0));
        steps(ctx, 2);
        set(ctx, V0, STRIPS);
        IS_TRY(sw(ctx, 0x80018308, V0, SP, 0xB8));
        steps(ctx, 5);
        set(ctx, A0, IMAGE_NAME);
        set(ctx, A1, IMAGE);
        PSX_CALL(ctx, READ_FILE, 0x80018320);
    }
    // CX, CY, H kept; the pixel upload's stack arguments Y, W, H; colour table upload
    PSX_RESUME(0x80018320)
    PSX_BLOCK(ctx, 0x80018320, 29) {
        steps(ctx, 1);
        set(ctx, V1, PAGE + 0x20000);
        IS_TRY(lh(ctx, 0x80018324, A1, V1, off(IMAGE + 0x0C), true));
        IS_TRY(lh(ctx, 0x80018328, A2, V1, off(IMAGE + 0x0E), true));
        IS_TRY(sw(ctx, 0x8001832C, A1, SP, 0xC0));
        IS_TRY(sw(ctx, 0x80018330, A2, SP, 0xC4));
        IS_TRY(lh(ctx, 0x80018334, V0, V1, off(IMAGE + 0x3E), true));
        IS_TRY(lh(ctx, 0x80018338, A3, V1, off(IMAGE + 0x3A), true));
        IS_TRY(sw(ctx, 0x8001833C, V0, SP, 0xC8));
        IS_TRY(sw(ctx, 0x80018340, V0, SP, 24));
        IS_TRY(sw(ctx, 0x80018344, A3, SP, 16));
        IS_TRY(lh(ctx, 0x80018348, V0, V1, off(IMAGE + 0x3C), true));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) << 2);
        IS_TRY(sw(ctx, 0x80018354, V0, SP, 20));
        steps(ctx, 15);
        set(ctx, A0, IMAGE + 0x14);
        PSX_CALL(ctx, UPLOAD_CLUT, 0x80018394);
    }
    // pixels: mode 0, blend 2, X; keep the texture page word
    PSX_RESUME(0x80018394)
    PSX_BLOCK(ctx, 0x80018394, 10) {
        steps(ctx, 4);
        set(ctx, A0, IMAGE + 0x40);
        set(ctx, A1, 0);
        set(ctx, A2, 2);
        IS_TRY(lh(ctx, 0x800183A4, A3, A0, -8, true));
        steps(ctx, 5);
        PSX_CALL(ctx, UPLOAD_IMAGE, 0x800183BC);
    }
    PSX_RESUME(0x800183BC)
    PSX_BLOCK(ctx, 0x800183BC, 2) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & 0xFFFF);
        IS_TRY(sw(ctx, 0x800183C0, V0, SP, 0xBC));
        PSX_GOTO(ctx, 0x800183C4);
    }
    PSX_RESUME(0x800183C4)
    PSX_BLOCK(ctx, 0x800183C4, 2) {
        steps(ctx, 2);
        set(ctx, S1, 0);
        PSX_GOTO(ctx, 0x800183CC);
    }
    // per set: the flat quad
    PSX_RESUME(0x800183CC)
    PSX_BLOCK(ctx, 0x800183CC, 14) {
        steps(ctx, 14);
        set(ctx, S0, reg(ctx, S1) * 24 + 0x70 + reg(ctx, SP));
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_FLAT, 0x80018404);
    }
    PSX_RESUME(0x80018404)
    PSX_BLOCK(ctx, 0x80018404, 8) {
        steps(ctx, 8);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI, 0x80018424);
    }
    // grey 127, the screen corners; texture page word (0, 2, 0, 0)
    PSX_RESUME(0x80018424)
    PSX_BLOCK(ctx, 0x80018424, 13) {
        steps(ctx, 2);
        set(ctx, V0, 127);
        set(ctx, V1, 320);
        sb(ctx, 0x8001842C, V0, S0, 4);
        sb(ctx, 0x80018430, V0, S0, 5);
        sb(ctx, 0x80018434, V0, S0, 6);
        IS_TRY(sw(ctx, 0x80018438, ZERO, S0, 8));
        IS_TRY(sw(ctx, 0x8001843C, V1, S0, 12));
        steps(ctx, 1);
        set(ctx, V0, 240 << 16);
        IS_TRY(sw(ctx, 0x80018444, V0, S0, 16));
        set(ctx, V1, reg(ctx, V1) | reg(ctx, V0));
        IS_TRY(sw(ctx, 0x80018448, V1, S0, 20));
        steps(ctx, 3);
        set(ctx, A0, 0);
        set(ctx, A1, 2);
        set(ctx, A2, 0);
        set(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80018444);
    }
    // the draw mode: flags 0, 0, the page word, no window
    PSX_RESUME(0x80018444)
    PSX_BLOCK(ctx, 0x80018444, 6) {
        steps(ctx, 2);
        set(ctx, A3, reg(ctx, V0) & 0xFFFF);
        set(ctx, A0, reg(ctx, S1) * 12 + 0xA0 + reg(ctx, SP));
        IS_TRY(sw(ctx, 0x8001844C, ZERO, SP, 16));
        steps(ctx, 3);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, INIT_DRAW_MODE, 0x8001844C);
    }
    // the whole-image quad
    PSX_RESUME(0x8001844C)
    PSX_BLOCK(ctx, 0x8001844C, 6) {
        steps(ctx, 6);
        set(ctx, FP, reg(ctx, S1) * 40 + 0x20 + reg(ctx, SP));
        set(ctx, A0, reg(ctx, FP));
        PSX_CALL(ctx, INIT_TEXTURED, 0x80018464);
    }
    PSX_RESUME(0x80018464)
    PSX_BLOCK(ctx, 0x80018464, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, FP));
        set(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW, 0x80018470);
    }
    PSX_RESUME(0x80018470)
    PSX_BLOCK(ctx, 0x80018470, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, FP));
        set(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI, 0x800184AC);
    }
    PSX_RESUME(0x800184AC)
    PSX_BLOCK(ctx, 0x800184AC, 4) {
        IS_TRY(lw(ctx, 0x800184AC, A0, SP, 0xC0));
        IS_TRY(lw(ctx, 0x800184B0, A1, SP, 0xC4));
        steps(ctx, 2);
        PSX_CALL(ctx, CLUT_ID, 0x800184B0);
    }
    // clut, page, grey, corners (32, 8) W by H, texture U = (X rem 64) * 4, V = Y rem 256;
    // next set
    PSX_RESUME(0x800184B0)
    PSX_BLOCK(ctx, 0x800184B0, 32) {
        IS_TRY(sh(ctx, 0x800184B0, V0, FP, 14));
        IS_TRY(lw(ctx, 0x800184B4, V0, SP, 0xBC));
        steps(ctx, 1);
        IS_TRY(sh(ctx, 0x800184BC, V0, FP, 22));
        steps(ctx, 1);
        set(ctx, V0, 127);
        sb(ctx, 0x800184C4, V0, FP, 4);
        sb(ctx, 0x800184C8, V0, FP, 5);
        sb(ctx, 0x800184CC, V0, FP, 6);
        steps(ctx, 1);
        set(ctx, V1, PAGE + 0x20000);
        IS_TRY(lh(ctx, 0x800184D4, T0, V1, off(IMAGE + 0x3C), true));   // width / 4
        IS_TRY(lh(ctx, 0x800184D8, T1, V1, off(IMAGE + 0x3E), true));   // H
        IS_TRY(lh(ctx, 0x800184DC, T2, V1, off(IMAGE + 0x38), true));   // X
        IS_TRY(lh(ctx, 0x800184E0, T3, V1, off(IMAGE + 0x3A), true));   // Y
        steps(ctx, 11);
        set(ctx, T0, reg(ctx, T0) << 2);
        set(ctx, T2, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, T2)) % 64) << 2);
        set(ctx, T3, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, T3)) % 256));
        set(ctx, A0, (reg(ctx, T0) + 32) & 0xFFFF);                   // right x
        set(ctx, A1, (reg(ctx, T1) + 8) << 16);                       // bottom y
        set(ctx, A2, (reg(ctx, T2) + reg(ctx, T0) - 1) & 0xFF);       // right u
        set(ctx, A3, ((reg(ctx, T3) + reg(ctx, T1) - 1) & 0xFF) << 8); // bottom v
        set(ctx, T3, (reg(ctx, T3) & 0xFF) << 8);
        set(ctx, T2, reg(ctx, T2) & 0xFF);
        set(ctx, V0, 32 | (8 << 16));
        IS_TRY(sw(ctx, 0x80018508, V0, FP, 8));
        set(ctx, V0, reg(ctx, A0) | (8 << 16));
        IS_TRY(sw(ctx, 0x8001850C, V0, FP, 16));
        set(ctx, V0, 32 | reg(ctx, A1));
        IS_TRY(sw(ctx, 0x80018510, V0, FP, 24));
        set(ctx, V0, reg(ctx, A0) | reg(ctx, A1));
        IS_TRY(sw(ctx, 0x80018514, V0, FP, 32));
        set(ctx, V0, reg(ctx, T2) | reg(ctx, T3));
        IS_TRY(sh(ctx, 0x80018518, V0, FP, 12));
        set(ctx, V0, reg(ctx, A2) | reg(ctx, T3));
        IS_TRY(sh(ctx, 0x8001851C, V0, FP, 20));
        set(ctx, V0, reg(ctx, T2) | reg(ctx, A3));
        IS_TRY(sh(ctx, 0x80018520, V0, FP, 28));
        set(ctx, V0, reg(ctx, A2) | reg(ctx, A3));
        IS_TRY(sh(ctx, 0x80018524, V0, FP, 36));
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_BRANCH(ctx, below(reg(ctx, S1), 2), 0x800183CC, 0x800184CC);
    }
    // the strips' clut
    PSX_RESUME(0x800184CC)
    PSX_BLOCK(ctx, 0x800184CC, 2) {
        IS_TRY(lw(ctx, 0x800184CC, A0, SP, 0xC0));
        IS_TRY(lw(ctx, 0x800184D0, A1, SP, 0xC4));
        PSX_CALL(ctx, CLUT_ID, 0x800184D0);
    }
    PSX_RESUME(0x800184D0)
    PSX_BLOCK(ctx, 0x800184D0, 4) {
        steps(ctx, 2);
        set(ctx, S7, reg(ctx, V0) & 0xFFFF);
        IS_TRY(lw(ctx, 0x800184D4, S6, SP, 0xBC));
        set(ctx, S1, 0);
        IS_TRY(lw(ctx, 0x800184D8, FP, SP, 0xB8));
        PSX_GOTO(ctx, 0x80018520);
    }
    PSX_RESUME(0x80018520)
    PSX_BLOCK(ctx, 0x80018520, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80018548);
    }
    PSX_RESUME(0x80018548)
    PSX_BLOCK(ctx, 0x80018548, 5) {
        steps(ctx, 5);
        PSX_RUN_ON(ctx, INTRO_STRIP_HEAD);
    }
    PSX_ROUTINE_END(ctx)
}

// per set of strips: row 0
//@psx routine boot::intro_strip_set 0x8001855C:0xC
//@psx game 0x8001855C boot::intro_strip_set
void intro_strip_set(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INTRO_STRIP_HEAD)
    PSX_BLOCK(ctx, 0x8001855C, 3) {
        steps(ctx, 3);
        set(ctx, S5, 0);
        PSX_RUN_ON(ctx, INTRO_ROW_HEAD);
    }
    PSX_ROUTINE_END(ctx)
}

// per row: strip (32, r+8)..(287, r+9), u 0..255, v r..r+1, grey, clut and page; the
// backward branches leave through the dispatcher
//@psx routine boot::intro_strip_row 0x80018568:0x70
//@psx game 0x80018568 boot::intro_strip_row
//@psx game-resume 0x80018584 boot::intro_strip_row
void intro_strip_row(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INTRO_ROW_HEAD)
    PSX_BLOCK(ctx, 0x80018568, 7) {
        steps(ctx, 7);
        set(ctx, A0, reg(ctx, FP));
        PSX_CALL(ctx, INIT_TEXTURED, 0x80018584);
    }
    PSX_RESUME(0x80018584)
    PSX_BLOCK(ctx, 0x80018584, 17) {
        steps(ctx, 6);
        set(ctx, V0, 127);
        set(ctx, A1, (reg(ctx, S5) + 8) << 16);
        set(ctx, A2, (reg(ctx, S5) + 9) << 16);
        set(ctx, A3, (reg(ctx, S5) & 0xFF) << 8);
        set(ctx, T0, ((reg(ctx, S5) + 1) & 0xFF) << 8);
        sb(ctx, 0x8001859C, V0, FP, 4);
        sb(ctx, 0x800185A0, V0, FP, 5);
        sb(ctx, 0x800185A4, V0, FP, 6);
        set(ctx, V0, 32 | reg(ctx, A1));
        IS_TRY(sw(ctx, 0x800185A8, V0, FP, 8));
        set(ctx, V0, 287 | reg(ctx, A1));
        IS_TRY(sw(ctx, 0x800185AC, V0, FP, 16));
        set(ctx, V0, 32 | reg(ctx, A2));
        IS_TRY(sw(ctx, 0x800185B0, V0, FP, 24));
        set(ctx, V0, 287 | reg(ctx, A2));
        IS_TRY(sw(ctx, 0x800185B4, V0, FP, 32));
        set(ctx, V0, (reg(ctx, S7) << 16) | reg(ctx, A3));
        IS_TRY(sw(ctx, 0x800185B8, V0, FP, 12));
        set(ctx, V0, (reg(ctx, S6) << 16) | reg(ctx, A3) | 255);
        IS_TRY(sw(ctx, 0x800185BC, V0, FP, 20));
        IS_TRY(sh(ctx, 0x800185C0, T0, FP, 28));
        set(ctx, V0, reg(ctx, T0) | 255);
        IS_TRY(sh(ctx, 0x800185C4, V0, FP, 36));
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, FP, reg(ctx, FP) + 40);
        PSX_BRANCH_OUT(ctx, below(reg(ctx, S5), ROWS), INTRO_ROW_HEAD, 0x800185C8);
    }
    PSX_RESUME(0x800185C8)
    PSX_BLOCK(ctx, 0x800185C8, 3) {
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_BRANCH_OUT(ctx, below(reg(ctx, S1), 2), INTRO_STRIP_HEAD, 0x800185D4);
    }
    PSX_RESUME(0x800185D4)
    PSX_BLOCK(ctx, 0x800185D4, 1) {
        steps(ctx, 1);
        PSX_RUN_ON(ctx, INTRO_REST);
    }
    PSX_ROUTINE_END(ctx)
}

// The buffer's set in s1, its draw-mode offset at +0xCC and its ordering table in s6.
#define IS_SELECT_SET(at)                                                                          \
    IS_TRY(lw(ctx, (at), S1, GP, GP_BUFFER));                                                      \
    steps(ctx, 4);                                                                                 \
    set(ctx, V0, reg(ctx, S1) * 12);                                                               \
    set(ctx, S6, ORDER_TABLES + reg(ctx, S1) * ORDER_TABLE_STRIDE);                                \
    IS_TRY(sw(ctx, (at) + 20, V0, SP, 0xCC));                                                      \
    set(ctx, T4, reg(ctx, S1) * 24 + 0x70 + reg(ctx, SP))

// grey level s0 into the flat quad (t4)
#define IS_LEVEL(at, r)                                                                            \
    sb(ctx, (at), (r), T4, 4);                                                                     \
    sb(ctx, (at) + 4, (r), T4, 5);                                                                 \
    sb(ctx, (at) + 8, (r), T4, 6)

//@psx routine boot::intro_rest 0x800185D8:0x714
//@psx game 0x800185D8 boot::intro_rest
//@psx game-resume 0x800185F4 boot::intro_rest
//@psx game-resume 0x80018608 boot::intro_rest
//@psx game-resume 0x80018618 boot::intro_rest
//@psx game-resume 0x80018628 boot::intro_rest
//@psx game-resume 0x80018644 boot::intro_rest
//@psx game-resume 0x80018650 boot::intro_rest
//@psx game-resume 0x80018658 boot::intro_rest
//@psx game-resume 0x80018678 boot::intro_rest
//@psx game-resume 0x8001871C boot::intro_rest
//@psx game-resume 0x80018760 boot::intro_rest
//@psx game-resume 0x80018768 boot::intro_rest
//@psx game-resume 0x80018770 boot::intro_rest
//@psx game-resume 0x8001878C boot::intro_rest
//@psx game-resume 0x80018794 boot::intro_rest
//@psx game-resume 0x8001879C boot::intro_rest
//@psx game-resume 0x80018840 boot::intro_rest
//@psx game-resume 0x80018884 boot::intro_rest
//@psx game-resume 0x8001888C boot::intro_rest
//@psx game-resume 0x80018894 boot::intro_rest
//@psx game-resume 0x800188B4 boot::intro_rest
//@psx game-resume 0x800188BC boot::intro_rest
//@psx game-resume 0x800188C8 boot::intro_rest
//@psx game-resume 0x800188E0 boot::intro_rest
//@psx game-resume 0x800188E8 boot::intro_rest
//@psx game-resume 0x800188F8 boot::intro_rest
//@psx game-resume 0x800188FC boot::intro_rest
//@psx game-resume 0x80018904 boot::intro_rest
//@psx game-resume 0x8001890C boot::intro_rest
//@psx game-resume 0x80018910 boot::intro_rest
//@psx game-resume 0x80018918 boot::intro_rest
//@psx game-resume 0x80018920 boot::intro_rest
//@psx game-resume 0x80018928 boot::intro_rest
//@psx game-resume 0x80018934 boot::intro_rest
//@psx game-resume 0x80018938 boot::intro_rest
//@psx game-resume 0x80018958 boot::intro_rest
//@psx game-resume 0x80018980 boot::intro_rest
//@psx game-resume 0x80018988 boot::intro_rest
//@psx game-resume 0x80018990 boot::intro_rest
//@psx game-resume 0x80018998 boot::intro_rest
//@psx game-resume 0x800189A4 boot::intro_rest
//@psx game-resume 0x800189A8 boot::intro_rest
//@psx game-resume 0x80018A00 boot::intro_rest
//@psx game-resume 0x80018A08 boot::intro_rest
//@psx game-resume 0x80018A14 boot::intro_rest
//@psx game-resume 0x80018A64 boot::intro_rest
//@psx game-resume 0x80018A74 boot::intro_rest
//@psx game-resume 0x80018A7C boot::intro_rest
//@psx game-resume 0x80018AC8 boot::intro_rest
//@psx game-resume 0x80018ACC boot::intro_rest
//@psx game-resume 0x80018AEC boot::intro_rest
//@psx game-resume 0x80018B58 boot::intro_rest
//@psx game-resume 0x80018B60 boot::intro_rest
//@psx game-resume 0x80018B80 boot::intro_rest
//@psx game-resume 0x80018BE4 boot::intro_rest
//@psx game-resume 0x80018C2C boot::intro_rest
//@psx game-resume 0x80018C70 boot::intro_rest
//@psx game-resume 0x80018C78 boot::intro_rest
//@psx game-resume 0x80018C84 boot::intro_rest
//@psx game-resume 0x80018C88 boot::intro_rest
//@psx game-resume 0x80018C90 boot::intro_rest
//@psx game-resume 0x80018C98 boot::intro_rest
//@psx game-resume 0x80018CA0 boot::intro_rest
//@psx game-resume 0x80018CA8 boot::intro_rest
//@psx game-resume 0x80018CB8 boot::intro_rest
void intro_rest(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INTRO_REST)
    // background of both buffers black
    PSX_BLOCK(ctx, 0x800185D8, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, BACKGROUND, 0x800185F4);
    }

    // ---- white fade-up: 8, 16, ..., 248, 255 ----
    PSX_RESUME(0x800185F4)
    PSX_BLOCK(ctx, 0x800185F4, 2) {
        steps(ctx, 2);
        set(ctx, S0, 0);
        set(ctx, S4, 0);
        PSX_GOTO(ctx, 0x80018608);
    }
    PSX_RESUME(0x80018608)
    PSX_BLOCK(ctx, 0x80018608, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, S0) + 8);
        PSX_BRANCH(ctx, below(reg(ctx, S0), 255), 0x80018628, 0x80018618);
    }
    PSX_RESUME(0x80018618)
    PSX_BLOCK(ctx, 0x80018618, 2) {
        steps(ctx, 2);
        set(ctx, S0, 255);
        set(ctx, S4, 1);
        PSX_GOTO(ctx, 0x80018628);
    }
    PSX_RESUME(0x80018628)
    PSX_BLOCK(ctx, 0x80018628, 8) {
        IS_SELECT_SET(0x80018628);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, T4));
        set(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI, 0x80018644);
    }
    PSX_RESUME(0x80018644)
    PSX_BLOCK(ctx, 0x80018644, 7) {
        steps(ctx, 3);
        set(ctx, T4, reg(ctx, S1) * 24 + 0x70 + reg(ctx, SP));
        IS_LEVEL(0x80018650, S0);
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S6) + 8);
        set(ctx, A1, reg(ctx, T4));
        PSX_CALL(ctx, LINK, 0x80018650);
    }
    PSX_RESUME(0x80018650)
    PSX_BLOCK(ctx, 0x80018650, 3) {
        IS_TRY(lw(ctx, 0x80018650, V0, SP, 0xCC));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S6) + 8);
        set(ctx, A1, reg(ctx, SP) + 0xA0 + reg(ctx, V0));
        PSX_CALL(ctx, LINK, 0x80018658);
    }
    PSX_RESUME(0x80018658)
    PSX_BLOCK(ctx, 0x80018658, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLIP, 0x80018678);
    }
    PSX_RESUME(0x80018678)
    PSX_BLOCK(ctx, 0x80018678, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0x80018608, 0x8001871C);
    }

    // ---- fade-down: 251, 247, ..., 3, 0 ----
    PSX_RESUME(0x8001871C)
    PSX_BLOCK(ctx, 0x8001871C, 2) {
        steps(ctx, 2);
        set(ctx, S0, 255);
        set(ctx, S4, 0);
        PSX_GOTO(ctx, 0x80018760);
    }
    PSX_RESUME(0x80018760)
    PSX_BLOCK(ctx, 0x80018760, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) - 4);
        PSX_BRANCH(ctx, !below(0, reg(ctx, S0)), 0x80018768, 0x80018770);
    }
    PSX_RESUME(0x80018768)
    PSX_BLOCK(ctx, 0x80018768, 2) {
        steps(ctx, 2);
        set(ctx, S0, 0);
        set(ctx, S4, 1);
        PSX_GOTO(ctx, 0x80018770);
    }
    PSX_RESUME(0x80018770)
    PSX_BLOCK(ctx, 0x80018770, 11) {
        IS_SELECT_SET(0x80018770);
        IS_LEVEL(0x8001877C, S0);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S6) + 8);
        set(ctx, A1, reg(ctx, T4));
        PSX_CALL(ctx, LINK, 0x8001878C);
    }
    PSX_RESUME(0x8001878C)
    PSX_BLOCK(ctx, 0x8001878C, 3) {
        IS_TRY(lw(ctx, 0x8001878C, V0, SP, 0xCC));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S6) + 8);
        set(ctx, A1, reg(ctx, SP) + 0xA0 + reg(ctx, V0));
        PSX_CALL(ctx, LINK, 0x80018794);
    }
    PSX_RESUME(0x80018794)
    PSX_BLOCK(ctx, 0x80018794, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLIP, 0x8001879C);
    }
    PSX_RESUME(0x8001879C)
    PSX_BLOCK(ctx, 0x8001879C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0x80018760, 0x80018840);
    }

    // ---- image fade-in and wave: s0 level, s2 counter, s3 phase, s4 first wave frame ----
    PSX_RESUME(0x80018840)
    PSX_BLOCK(ctx, 0x80018840, 4) {
        steps(ctx, 4);
        set(ctx, S0, 126);
        set(ctx, S3, 0);
        set(ctx, S2, 0xFFFFFFFE);
        set(ctx, S4, 1);
        PSX_GOTO(ctx, 0x80018884);
    }
    PSX_RESUME(0x80018884)
    PSX_BLOCK(ctx, 0x80018884, 8) {
        IS_SELECT_SET(0x80018884);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !below(0, reg(ctx, S0)), 0x800188B4, 0x8001888C);
    }
    // the image quad into entry 1
    PSX_RESUME(0x8001888C)
    PSX_BLOCK(ctx, 0x8001888C, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S6) + 4);
        set(ctx, A1, reg(ctx, S1) * 40 + 0x20 + reg(ctx, SP));
        PSX_CALL(ctx, LINK, 0x80018894);
    }
    PSX_RESUME(0x80018894)
    PSX_BLOCK(ctx, 0x80018894, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80018A64);
    }
    PSX_RESUME(0x800188B4)
    PSX_BLOCK(ctx, 0x800188B4, 3) {
        steps(ctx, 3);
        set(ctx, S2, reg(ctx, S2) + 1);
        set(ctx, S0, 0);
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0x80018988, 0x800188BC);
    }
    // first wave frame: the sound effect
    PSX_RESUME(0x800188BC)
    PSX_BLOCK(ctx, 0x800188BC, 5) {
        steps(ctx, 5);
        set(ctx, S4, 0);
        set(ctx, A0, 3);
        set(ctx, A1, 2);
        set(ctx, A2, 0x1B);
        set(ctx, A3, 0x40);
        PSX_CALL(ctx, SOUND_EFFECT, 0x800188C8);
    }
    // stop and drain the stream: s7 counts the passes
    PSX_RESUME(0x800188C8)
    PSX_BLOCK(ctx, 0x800188C8, 1) {
        steps(ctx, 1);
        set(ctx, S7, 0);
        PSX_GOTO(ctx, 0x800188E0);
    }
    PSX_RESUME(0x800188E0)
    PSX_BLOCK(ctx, 0x800188E0, 2) {
        steps(ctx, 1);
        set(ctx, A2, PAGE);
        IS_TRY(lw(ctx, 0x800188E4, V1, A2, static_cast<int16_t>(STREAM_STATE - PAGE)));
        PSX_GOTO(ctx, 0x800188E8);
    }
    PSX_RESUME(0x800188E8)
    PSX_BLOCK(ctx, 0x800188E8, 4) {
        steps(ctx, 4);
        set(ctx, A1, 28);
        set(ctx, V0, below(reg(ctx, V1), 28) ? 1 : 0);
        set(ctx, A3, ~reg(ctx, V1));
        PSX_GOTO(ctx, 0x800188F8);
    }
    PSX_RESUME(0x800188F8)
    PSX_BLOCK(ctx, 0x800188F8, 1) {
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001890C, 0x800188FC);
    }
    PSX_RESUME(0x800188FC)
    PSX_BLOCK(ctx, 0x800188FC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x8001890C, 0x80018904);
    }
    PSX_RESUME(0x80018904)
    PSX_BLOCK(ctx, 0x80018904, 1) {
        IS_TRY(sw(ctx, 0x80018904, A1, A2, static_cast<int16_t>(STREAM_STATE - PAGE)));
        PSX_GOTO(ctx, 0x8001890C);
    }
    PSX_RESUME(0x8001890C)
    PSX_BLOCK(ctx, 0x8001890C, 1) {
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x80018938, 0x80018910);
    }
    PSX_RESUME(0x80018910)
    PSX_BLOCK(ctx, 0x80018910, 2) {
        steps(ctx, 2);
        set(ctx, S7, reg(ctx, S7) + 1);
        PSX_CALL(ctx, STREAM_STEP, 0x80018918);
    }
    PSX_RESUME(0x80018918)
    PSX_BLOCK(ctx, 0x80018918, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80018920);
    }
    PSX_RESUME(0x80018920)
    PSX_BLOCK(ctx, 0x80018920, 2) {
        steps(ctx, 2);
        {
            const bool more = below(reg(ctx, S7), DRAIN_STEPS);
            set(ctx, V1, 0xFFFFFFFF);
            PSX_BRANCH(ctx, more, 0x800188E0, 0x80018928);
        }
    }
    PSX_RESUME(0x80018928)
    PSX_BLOCK(ctx, 0x80018928, 2) {
        // forced idle: the page base again, since a2 did not survive the two calls
        steps(ctx, 1);
        set(ctx, A2, PAGE);
        IS_TRY(sw(ctx, 0x8001892C, V1, A2, static_cast<int16_t>(STREAM_STATE - PAGE)));
        PSX_GOTO(ctx, 0x80018934);
    }
    PSX_RESUME(0x80018934)
    PSX_BLOCK(ctx, 0x80018934, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80018938);
    }
    // track 17, loop flag 0
    PSX_RESUME(0x80018938)
    PSX_BLOCK(ctx, 0x80018938, 8) {
        steps(ctx, 1);
        set(ctx, V1, TRACK_TABLE + 12 * INTRO_TRACK);
        IS_TRY(lw(ctx, 0x8001893C, A1, V1, 0));
        IS_TRY(lw(ctx, 0x80018940, A2, V1, 4));
        IS_TRY(lw(ctx, 0x80018944, A3, V1, 8));
        IS_TRY(sw(ctx, 0x80018948, ZERO, SP, 16));
        steps(ctx, 3);
        set(ctx, A0, rk::addr(ctx, GP, GP_FILE_NAME));
        PSX_CALL(ctx, STREAM_QUEUE, 0x80018958);
    }
    // mix {v, 0, v, 0}, v = byte +0x9A of the state record
    PSX_RESUME(0x80018958)
    PSX_BLOCK(ctx, 0x80018958, 10) {
        steps(ctx, 1);
        set(ctx, V0, PAGE);
        IS_TRY(lw(ctx, 0x8001895C, V0, V0, static_cast<int16_t>(GAME_STATE_POINTER - PAGE)));
        steps(ctx, 1);
        lb(ctx, V1, V0, 0x9A, false);
        steps(ctx, 1);
        set(ctx, A0, CD_MIX);
        sb(ctx, 0x8001896C, ZERO, A0, 1);
        sb(ctx, 0x80018970, ZERO, A0, 3);
        sb(ctx, 0x80018974, V1, A0, 0);
        steps(ctx, 1);
        sb(ctx, 0x8001897C, V1, A0, 2);
        PSX_CALL(ctx, CD_APPLY_MIX, 0x80018980);
    }
    PSX_RESUME(0x80018980)
    PSX_BLOCK(ctx, 0x80018980, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_STEP, 0x80018988);
    }
    // the wave: d = (sine(p + 24 r) * 8) / 4096 toward zero
    PSX_RESUME(0x80018988)
    PSX_BLOCK(ctx, 0x80018988, 2) {
        IS_TRY(lw(ctx, 0x80018988, FP, SP, 0xB8));
        steps(ctx, 1);
        set(ctx, FP, reg(ctx, FP) + reg(ctx, S1) * 40 * ROWS);
        set(ctx, S5, 0);
        PSX_GOTO(ctx, 0x80018990);
    }
    PSX_RESUME(0x80018990)
    PSX_BLOCK(ctx, 0x80018990, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S3) + reg(ctx, S5) * 24);
        PSX_CALL(ctx, SINE, 0x80018998);
    }
    PSX_RESUME(0x80018998)
    PSX_BLOCK(ctx, 0x80018998, 2) {
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V0) << 3);
        PSX_BRANCH(ctx, !below(reg(ctx, V1), 0), 0x800189A8, 0x800189A4);
    }
    PSX_RESUME(0x800189A4)
    PSX_BLOCK(ctx, 0x800189A4, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) + 4095);
        PSX_GOTO(ctx, 0x800189A8);
    }
    PSX_RESUME(0x800189A8)
    PSX_BLOCK(ctx, 0x800189A8, 11) {
        steps(ctx, 3);
        set(ctx, V1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V1)) >> 12));
        set(ctx, A0, reg(ctx, V1) + 32);
        set(ctx, A1, reg(ctx, V1) + 287);
        IS_TRY(sh(ctx, 0x800189B4, A0, FP, 8));
        IS_TRY(sh(ctx, 0x800189B8, A1, FP, 16));
        IS_TRY(sh(ctx, 0x800189BC, A0, FP, 24));
        IS_TRY(sh(ctx, 0x800189C0, A1, FP, 32));
        steps(ctx, 4);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, FP, reg(ctx, FP) + 40);
        PSX_BRANCH(ctx, below(reg(ctx, S5), ROWS), 0x80018990, 0x80018A00);
    }
    PSX_RESUME(0x80018A00)
    PSX_BLOCK(ctx, 0x80018A00, 2) {
        steps(ctx, 2);
        set(ctx, S3, reg(ctx, S3) + 32);
        set(ctx, S5, 0);
        set(ctx, FP, reg(ctx, FP) - 40 * ROWS);
        PSX_GOTO(ctx, 0x80018A08);
    }
    // the strips into entry 0
    PSX_RESUME(0x80018A08)
    PSX_BLOCK(ctx, 0x80018A08, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S6));
        set(ctx, A1, reg(ctx, FP));
        PSX_CALL(ctx, LINK, 0x80018A14);
    }
    PSX_RESUME(0x80018A14)
    PSX_BLOCK(ctx, 0x80018A14, 4) {
        steps(ctx, 4);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, FP, reg(ctx, FP) + 40);
        PSX_BRANCH(ctx, below(reg(ctx, S5), ROWS), 0x80018A08, 0x80018A64);
    }
    // the flat quad subtracts the level
    PSX_RESUME(0x80018A64)
    PSX_BLOCK(ctx, 0x80018A64, 4) {
        steps(ctx, 4);
        set(ctx, T4, reg(ctx, S1) * 24 + 0x70 + reg(ctx, SP));
        set(ctx, A0, reg(ctx, T4));
        set(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI, 0x80018A74);
    }
    PSX_RESUME(0x80018A74)
    PSX_BLOCK(ctx, 0x80018A74, 5) {
        steps(ctx, 2);
        set(ctx, T4, reg(ctx, S1) * 24 + 0x70 + reg(ctx, SP));
        IS_LEVEL(0x80018A7C, S0);
        PSX_GOTO(ctx, 0x80018A7C);
    }
    // white flash while c < 6
    PSX_RESUME(0x80018A7C)
    PSX_BLOCK(ctx, 0x80018A7C, 4) {
        steps(ctx, 4);
        PSX_BRANCH(ctx, !below(reg(ctx, S2), 6) || reg(ctx, S0) != 0, 0x80018AEC, 0x80018AC8);
    }
    PSX_RESUME(0x80018AC8)
    PSX_BLOCK(ctx, 0x80018AC8, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1) * 24 + 0x70 + reg(ctx, SP));
        set(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI, 0x80018ACC);
    }
    PSX_RESUME(0x80018ACC)
    PSX_BLOCK(ctx, 0x80018ACC, 5) {
        steps(ctx, 2);
        set(ctx, V0, 255);
        set(ctx, T4, reg(ctx, S1) * 24 + 0x70 + reg(ctx, SP));
        IS_LEVEL(0x80018AD4, V0);
        PSX_GOTO(ctx, 0x80018AEC);
    }
    PSX_RESUME(0x80018AEC)
    PSX_BLOCK(ctx, 0x80018AEC, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S6) + 8);
        set(ctx, A1, reg(ctx, S1) * 24 + 0x70 + reg(ctx, SP));
        PSX_CALL(ctx, LINK, 0x80018B58);
    }
    PSX_RESUME(0x80018B58)
    PSX_BLOCK(ctx, 0x80018B58, 3) {
        IS_TRY(lw(ctx, 0x80018B58, V0, SP, 0xCC));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S6) + 8);
        set(ctx, A1, reg(ctx, SP) + 0xA0 + reg(ctx, V0));
        PSX_CALL(ctx, LINK, 0x80018B60);
    }
    PSX_RESUME(0x80018B60)
    PSX_BLOCK(ctx, 0x80018B60, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLIP, 0x80018B80);
    }
    PSX_RESUME(0x80018B80)
    PSX_BLOCK(ctx, 0x80018B80, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, !below(reg(ctx, S2), 301), 0x80018C70, 0x80018BE4);
    }
    PSX_RESUME(0x80018BE4)
    PSX_BLOCK(ctx, 0x80018BE4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_STEP, 0x80018C2C);
    }
    PSX_RESUME(0x80018C2C)
    PSX_BLOCK(ctx, 0x80018C2C, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) - 1);
        PSX_GOTO(ctx, 0x80018884);
    }

    // ---- three vertical blanks; 14 ----
    PSX_RESUME(0x80018C70)
    PSX_BLOCK(ctx, 0x80018C70, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80018C78);
    }
    PSX_RESUME(0x80018C78)
    PSX_BLOCK(ctx, 0x80018C78, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80018C84);
    }
    PSX_RESUME(0x80018C84)
    PSX_BLOCK(ctx, 0x80018C84, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80018C88);
    }
    PSX_RESUME(0x80018C88)
    PSX_BLOCK(ctx, 0x80018C88, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80018C90);
    }
    PSX_RESUME(0x80018C90)
    PSX_BLOCK(ctx, 0x80018C90, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80018C98);
    }
    PSX_RESUME(0x80018C98)
    PSX_BLOCK(ctx, 0x80018C98, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80018CA0);
    }
    PSX_RESUME(0x80018CA0)
    PSX_BLOCK(ctx, 0x80018CA0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80018CA8);
    }
    PSX_RESUME(0x80018CA8)
    PSX_BLOCK(ctx, 0x80018CA8, 4) {
        steps(ctx, 4);
        set(ctx, V0, 14);
        PSX_GOTO(ctx, 0x80018CB8);
    }
    PSX_RESUME(0x80018CB8)
    PSX_BLOCK(ctx, 0x80018CB8, 13) {
        IS_TRY(lw(ctx, 0x80018CB8, RA, SP, 0xF4));
        IS_TRY(lw(ctx, 0x80018CBC, FP, SP, 0xF0));
        IS_TRY(lw(ctx, 0x80018CC0, S7, SP, 0xEC));
        IS_TRY(lw(ctx, 0x80018CC4, S6, SP, 0xE8));
        IS_TRY(lw(ctx, 0x80018CC8, S5, SP, 0xE4));
        IS_TRY(lw(ctx, 0x80018CCC, S4, SP, 0xE0));
        IS_TRY(lw(ctx, 0x80018CD0, S3, SP, 0xDC));
        IS_TRY(lw(ctx, 0x80018CD4, S2, SP, 0xD8));
        IS_TRY(lw(ctx, 0x80018CD8, S1, SP, 0xD4));
        IS_TRY(lw(ctx, 0x80018CDC, S0, SP, 0xD0));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 0xF8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef IS_LEVEL
#undef IS_SELECT_SET
#undef IS_TRY

} // namespace boot
