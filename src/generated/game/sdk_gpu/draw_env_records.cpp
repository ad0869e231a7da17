// Drawing-environment records: fill with defaults, apply (packet built in the record, queued,
// saved copy kept), apply chained in front of a list, and the saved copy read back.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr int16_t ENV_PACKET_AT = 0x1C;
constexpr uint32_t ENV_PACKET_BYTES = 64;
constexpr uint32_t DEFAULT_PAGE = 10;
constexpr int32_t DISPLAY_LINES_NTSC = 256, DISPLAY_LINES_PAL = 288;

} // namespace

// Fill (a0 record, a1 x, a2 y, a3 w, fifth argument h): clip (x, y, w, h), offset (x, y),
// texture window and fill colour 0, dither 1, page 10, no background fill; drawing to the
// displayed area when h fits one field of the video mode (signed). The packet area is left.
// Frame of 40: s0-s3 sp+16..28, ra sp+32; h is the caller's sp+16.
//@psx routine sdk_gpu::fill_draw_env 0x800681BC:0xB4
//@psx game 0x800681BC sdk_gpu::fill_draw_env
//@psx game-resume 0x800681E8 sdk_gpu::fill_draw_env
//@psx game-resume 0x80068228 sdk_gpu::fill_draw_env
//@psx game-resume 0x80068230 sdk_gpu::fill_draw_env
//@psx game-resume 0x80068234 sdk_gpu::fill_draw_env
void fill_draw_env(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FILL_DRAW_ENV)
    PSX_BLOCK(ctx, 0x800681BC, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        GPU_TRY(sw(ctx, 0x800681C0, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x800681C4, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x800681C8, S2, SP, 24));
        GPU_TRY(sw(ctx, 0x800681CC, S3, SP, 28));
        GPU_TRY(sw(ctx, 0x800681D0, RA, SP, 32));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        PSX_CALL(ctx, VIDEO_MODE, 0x800681E8);
    }
    PSX_RESUME(0x800681E8)
    PSX_BLOCK(ctx, 0x800681E8, 16) {
        GPU_TRY(lw(ctx, 0x800681E8, V1, SP, 56));
        GPU_TRY(sh(ctx, 0x800681EC, S1, S0, 0));
        GPU_TRY(sh(ctx, 0x800681F0, S2, S0, 2));
        GPU_TRY(sh(ctx, 0x800681F4, S3, S0, 4));
        GPU_TRY(sh(ctx, 0x800681F8, V1, S0, 6));
        GPU_TRY(sh(ctx, 0x800681FC, ZERO, S0, 0x0C));
        GPU_TRY(sh(ctx, 0x80068200, ZERO, S0, 0x0E));
        GPU_TRY(sh(ctx, 0x80068204, ZERO, S0, 0x10));
        GPU_TRY(sh(ctx, 0x80068208, ZERO, S0, 0x12));
        sb(ctx, 0x8006820C, ZERO, S0, 0x19);
        sb(ctx, 0x80068210, ZERO, S0, 0x1A);
        sb(ctx, 0x80068214, ZERO, S0, 0x1B);
        steps(ctx, 1);
        set(ctx, A0, 1);
        sb(ctx, 0x8006821C, A0, S0, 0x16);
        steps(ctx, 2);  // bne v0, zero; slti v0, v1, 257
        const bool other_mode = reg(ctx, V0) != 0;
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) <= DISPLAY_LINES_NTSC ? 1 : 0);
        PSX_BRANCH(ctx, other_mode, 0x80068230, 0x80068228);
    }
    PSX_RESUME(0x80068228)
    PSX_BLOCK(ctx, 0x80068228, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80068234);
    }
    PSX_RESUME(0x80068230)
    PSX_BLOCK(ctx, 0x80068230, 1) {
        steps(ctx, 1);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) <= DISPLAY_LINES_PAL ? 1 : 0);
        PSX_GOTO(ctx, 0x80068234);
    }
    PSX_RESUME(0x80068234)
    PSX_BLOCK(ctx, 0x80068234, 14) {
        sb(ctx, 0x80068234, V0, S0, 0x17);
        GPU_TRY(sh(ctx, 0x80068238, S1, S0, 0x08));
        GPU_TRY(sh(ctx, 0x8006823C, S2, S0, 0x0A));
        steps(ctx, 1);
        set(ctx, V0, DEFAULT_PAGE);
        GPU_TRY(sh(ctx, 0x80068244, V0, S0, 0x14));
        sb(ctx, 0x80068248, ZERO, S0, 0x18);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        GPU_TRY(lw(ctx, 0x80068250, RA, SP, 32));
        GPU_TRY(lw(ctx, 0x80068254, S3, SP, 28));
        GPU_TRY(lw(ctx, 0x80068258, S2, SP, 24));
        GPU_TRY(lw(ctx, 0x8006825C, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x80068260, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Apply (a0 record): packet built at record + 0x1C, terminated, queued with a 64-byte copy
// through the chain sender, then the record copied to the saved environment. Returns a0.
//@psx routine sdk_gpu::apply_draw_env 0x8006970C:0xC0
//@psx game 0x8006970C sdk_gpu::apply_draw_env
//@psx game-resume 0x80069734 sdk_gpu::apply_draw_env
//@psx game-resume 0x8006974C sdk_gpu::apply_draw_env
//@psx game-resume 0x80069758 sdk_gpu::apply_draw_env
//@psx game-resume 0x8006978C sdk_gpu::apply_draw_env
//@psx game-resume 0x800697A0 sdk_gpu::apply_draw_env
void apply_draw_env(CPUState* ctx)
{
    PSX_ROUTINE(ctx, APPLY_DRAW_ENV)
    PSX_BLOCK(ctx, 0x8006970C, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x80069710, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80069714, RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        const bool on = tracing(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !on, 0x8006974C, 0x80069734);
    }
    PSX_RESUME(0x80069734)
    PSX_BLOCK(ctx, 0x80069734, 6) {
        GPU_TRY(hook_call(ctx, DRAW_ENV_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006974C);
    }
    PSX_RESUME(0x8006974C)
    PSX_BLOCK(ctx, 0x8006974C, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0) + ENV_PACKET_AT);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, ENV_PACKET, 0x80069758);
    }
    PSX_RESUME(0x80069758)
    PSX_BLOCK(ctx, 0x80069758, 13) {
        GPU_TRY(lw(ctx, 0x80069758, V0, S0, ENV_PACKET_AT));
        steps(ctx, 3);  // lui v1; ori v1; or v0, v0, v1
        set(ctx, V1, 0x00FFFFFF);
        set(ctx, V0, reg(ctx, V0) | 0x00FFFFFF);
        GPU_TRY(sw(ctx, 0x80069768, V0, S0, ENV_PACKET_AT));
        GPU_TRY(load_word(ctx, V1, DRIVER_RECORD_WORD));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0) + ENV_PACKET_AT);
        GPU_TRY(lw(ctx, 0x80069778, V0, V1, SLOT_ENQUEUE));
        GPU_TRY(lw(ctx, 0x8006977C, A0, V1, SLOT_LIST));
        steps(ctx, 3);  // li a2, 64; jalr v0; move a3, zero
        set(ctx, A2, ENV_PACKET_BYTES);
        set(ctx, A3, 0);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006978C);
    }
    PSX_RESUME(0x8006978C)
    PSX_BLOCK(ctx, 0x8006978C, 5) {
        li(ctx, A0, SAVED_DRAW_ENV);
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, S0));
        set(ctx, A2, SAVED_DRAW_ENV_BYTES);
        PSX_CALL(ctx, BIOS_MEMCPY, 0x800697A0);
    }
    PSX_RESUME(0x800697A0)
    PSX_BLOCK(ctx, 0x800697A0, 5) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        GPU_TRY(lw(ctx, 0x800697A4, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x800697A8, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Apply chained (a0 list, a1 record): as the apply, but the packet's link leads into the list;
// v0 is left as the copy service returned it. Frame: s0 (record) sp+16, s1 (list) sp+20,
// ra sp+24.
//@psx routine sdk_gpu::apply_draw_env_chained 0x800697CC:0xD8
//@psx game 0x800697CC sdk_gpu::apply_draw_env_chained
//@psx game-resume 0x800697FC sdk_gpu::apply_draw_env_chained
//@psx game-resume 0x80069818 sdk_gpu::apply_draw_env_chained
//@psx game-resume 0x80069824 sdk_gpu::apply_draw_env_chained
//@psx game-resume 0x80069864 sdk_gpu::apply_draw_env_chained
//@psx game-resume 0x80069878 sdk_gpu::apply_draw_env_chained
void apply_draw_env_chained(CPUState* ctx)
{
    PSX_ROUTINE(ctx, APPLY_DRAW_ENV_CHAINED)
    PSX_BLOCK(ctx, 0x800697CC, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x800697D0, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x800697D4, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x800697D8, RA, SP, 24));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A1));
        set(ctx, S1, reg(ctx, A0));
        const bool on = tracing(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !on, 0x80069818, 0x800697FC);
    }
    PSX_RESUME(0x800697FC)
    PSX_BLOCK(ctx, 0x800697FC, 7) {
        GPU_TRY(hook_call(ctx, DRAW_ENV_CHAIN_FORMAT));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S1));
        set(ctx, A2, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x80069818);
    }
    PSX_RESUME(0x80069818)
    PSX_BLOCK(ctx, 0x80069818, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0) + ENV_PACKET_AT);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, ENV_PACKET, 0x80069824);
    }
    PSX_RESUME(0x80069824)
    PSX_BLOCK(ctx, 0x80069824, 16) {
        GPU_TRY(lw(ctx, 0x80069824, V0, S0, ENV_PACKET_AT));
        steps(ctx, 6);  // lui v1, 0xFF00; and; lui v1; ori v1; and v1, s1, v1; or
        set(ctx, V1, reg(ctx, S1) & 0x00FFFFFF);
        set(ctx, V0, (reg(ctx, V0) & 0xFF000000) | reg(ctx, V1));
        GPU_TRY(sw(ctx, 0x80069840, V0, S0, ENV_PACKET_AT));
        GPU_TRY(load_word(ctx, V1, DRIVER_RECORD_WORD));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0) + ENV_PACKET_AT);
        GPU_TRY(lw(ctx, 0x80069850, V0, V1, SLOT_ENQUEUE));
        GPU_TRY(lw(ctx, 0x80069854, A0, V1, SLOT_LIST));
        steps(ctx, 3);
        set(ctx, A2, ENV_PACKET_BYTES);
        set(ctx, A3, 0);
        PSX_CALL(ctx, reg(ctx, V0), 0x80069864);
    }
    PSX_RESUME(0x80069864)
    PSX_BLOCK(ctx, 0x80069864, 5) {
        li(ctx, A0, SAVED_DRAW_ENV);
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, S0));
        set(ctx, A2, SAVED_DRAW_ENV_BYTES);
        PSX_CALL(ctx, BIOS_MEMCPY, 0x80069878);
    }
    PSX_RESUME(0x80069878)
    PSX_BLOCK(ctx, 0x80069878, 5) {
        GPU_TRY(lw(ctx, 0x80069878, RA, SP, 24));
        GPU_TRY(lw(ctx, 0x8006987C, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x80069880, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Read back the saved drawing environment (a0 destination, 0x5C bytes); returns a0.
//@psx routine sdk_gpu::read_draw_env 0x800698A4:0x34
//@psx game 0x800698A4 sdk_gpu::read_draw_env
//@psx game-resume 0x800698C4 sdk_gpu::read_draw_env
void read_draw_env(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_DRAW_ENV)
    PSX_BLOCK(ctx, 0x800698A4, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x800698A8, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x800698AC, RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        li(ctx, A1, SAVED_DRAW_ENV);
        steps(ctx, 2);
        set(ctx, A2, SAVED_DRAW_ENV_BYTES);
        PSX_CALL(ctx, BIOS_MEMCPY, 0x800698C4);
    }
    PSX_RESUME(0x800698C4)
    PSX_BLOCK(ctx, 0x800698C4, 5) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        GPU_TRY(lw(ctx, 0x800698C8, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x800698CC, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
