// Image and colour-table uploads: a rectangle built in the frame, the queued RAM-to-VRAM
// transfer, and the texture-page word or CLUT id of what was loaded.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr int16_t FRAME_RECT = 0x10;

} // namespace

// Image (a0 pixels, a1 colour mode, a2 blend rate, a3 x; stack: y, width in pixels, height):
// w = width / 4, / 2 or width for modes 0-2 (signed, toward zero); other modes leave the w half
// as the stack held it. Returns the texture-page word & 0xFFFF. Frame of 48: rectangle sp+16,
// s0-s3 sp+24..36, ra sp+40; the stack arguments are sp+64, +68, +72.
//@psx routine sdk_gpu::upload_texture 0x8006800C:0xE8
//@psx game 0x8006800C sdk_gpu::upload_texture
//@psx game-resume 0x80068054 sdk_gpu::upload_texture
//@psx game-resume 0x8006805C sdk_gpu::upload_texture
//@psx game-resume 0x80068064 sdk_gpu::upload_texture
//@psx game-resume 0x8006806C sdk_gpu::upload_texture
//@psx game-resume 0x8006808C sdk_gpu::upload_texture
//@psx game-resume 0x800680A8 sdk_gpu::upload_texture
//@psx game-resume 0x800680B4 sdk_gpu::upload_texture
//@psx game-resume 0x800680C0 sdk_gpu::upload_texture
//@psx game-resume 0x800680D4 sdk_gpu::upload_texture
void upload_texture(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_TEXTURE)
    PSX_BLOCK(ctx, 0x8006800C, 18) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 48);
        GPU_TRY(sw(ctx, 0x80068010, S0, SP, 0x18));
        GPU_TRY(sw(ctx, 0x80068014, S1, SP, 0x1C));
        GPU_TRY(sw(ctx, 0x80068018, S2, SP, 0x20));
        GPU_TRY(sw(ctx, 0x8006801C, S3, SP, 0x24));
        GPU_TRY(sw(ctx, 0x80068020, RA, SP, 0x28));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        GPU_TRY(lw(ctx, 0x80068034, V1, SP, 0x48));
        GPU_TRY(sh(ctx, 0x80068038, A3, SP, FRAME_RECT));
        GPU_TRY(sh(ctx, 0x8006803C, V1, SP, FRAME_RECT + 6));
        GPU_TRY(lw(ctx, 0x80068040, V0, SP, 0x40));
        GPU_TRY(sh(ctx, 0x80068044, V0, SP, FRAME_RECT + 2));
        steps(ctx, 3);  // li t0, 1; beq a1, t0; nop
        set(ctx, T0, 1);
        PSX_BRANCH(ctx, reg(ctx, A1) == 1, 0x8006808C, 0x80068054);
    }
    PSX_RESUME(0x80068054)
    PSX_BLOCK(ctx, 0x80068054, 2) {
        steps(ctx, 2);
        set(ctx, T0, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x8006806C, 0x8006805C);
    }
    PSX_RESUME(0x8006805C)
    PSX_BLOCK(ctx, 0x8006805C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, T0), 0x800680A8, 0x80068064);
    }
    PSX_RESUME(0x80068064)
    PSX_BLOCK(ctx, 0x80068064, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800680B4);
    }
    PSX_RESUME(0x8006806C)
    PSX_BLOCK(ctx, 0x8006806C, 8) {
        GPU_TRY(lw(ctx, 0x8006806C, V0, SP, 0x44));
        steps(ctx, 6);  // nop; sra t1, v0, 31; srl t1, t1, 30; addu; sra v0, v0, 2; b
        set(ctx, T1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V0)) >> 31) >> 30);
        set(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V0) + reg(ctx, T1)) >> 2));
        GPU_TRY(sh(ctx, 0x80068088, V0, SP, FRAME_RECT + 4));
        PSX_GOTO(ctx, 0x800680B4);
    }
    PSX_RESUME(0x8006808C)
    PSX_BLOCK(ctx, 0x8006808C, 7) {
        GPU_TRY(lw(ctx, 0x8006808C, V0, SP, 0x44));
        steps(ctx, 5);  // nop; srl t1, v0, 31; addu; sra v0, v0, 1; b
        set(ctx, T1, reg(ctx, V0) >> 31);
        set(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V0) + reg(ctx, T1)) >> 1));
        GPU_TRY(sh(ctx, 0x800680A4, V0, SP, FRAME_RECT + 4));
        PSX_GOTO(ctx, 0x800680B4);
    }
    PSX_RESUME(0x800680A8)
    PSX_BLOCK(ctx, 0x800680A8, 3) {
        GPU_TRY(lw(ctx, 0x800680A8, V0, SP, 0x44));
        steps(ctx, 1);
        GPU_TRY(sh(ctx, 0x800680B0, V0, SP, FRAME_RECT + 4));
        PSX_GOTO(ctx, 0x800680B4);
    }
    PSX_RESUME(0x800680B4)
    PSX_BLOCK(ctx, 0x800680B4, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, SP) + FRAME_RECT);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, QUEUE_UPLOAD, 0x800680C0);
    }
    PSX_RESUME(0x800680C0)
    PSX_BLOCK(ctx, 0x800680C0, 5) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, S2));
        set(ctx, A2, reg(ctx, S3));
        GPU_TRY(lw(ctx, 0x800680D0, A3, SP, 0x40));
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800680D4);
    }
    PSX_RESUME(0x800680D4)
    PSX_BLOCK(ctx, 0x800680D4, 8) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & 0xFFFF);
        GPU_TRY(lw(ctx, 0x800680D8, RA, SP, 0x28));
        GPU_TRY(lw(ctx, 0x800680DC, S3, SP, 0x24));
        GPU_TRY(lw(ctx, 0x800680E0, S2, SP, 0x20));
        GPU_TRY(lw(ctx, 0x800680E4, S1, SP, 0x1C));
        GPU_TRY(lw(ctx, 0x800680E8, S0, SP, 0x18));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 256-entry colour table (a0 table, a1 x, a2 y): a 256 x 1 transfer; returns the CLUT id & 0xFFFF.
// Frame of 40: rectangle sp+16, s0 (x) sp+24, s1 (y) sp+28, ra sp+32.
//@psx routine sdk_gpu::upload_clut_256 0x800680F4:0x64
//@psx game 0x800680F4 sdk_gpu::upload_clut_256
//@psx game-resume 0x80068134 sdk_gpu::upload_clut_256
//@psx game-resume 0x80068140 sdk_gpu::upload_clut_256
void upload_clut_256(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_CLUT_256)
    PSX_BLOCK(ctx, 0x800680F4, 16) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        GPU_TRY(sw(ctx, 0x800680F8, S0, SP, 0x18));
        GPU_TRY(sw(ctx, 0x800680FC, S1, SP, 0x1C));
        GPU_TRY(sw(ctx, 0x80068100, RA, SP, 0x20));
        steps(ctx, 3);  // move s0, a1; move s1, a2; li v0, 256
        set(ctx, S0, reg(ctx, A1));
        set(ctx, S1, reg(ctx, A2));
        set(ctx, V0, 256);
        GPU_TRY(sh(ctx, 0x80068110, V0, SP, FRAME_RECT + 4));
        GPU_TRY(sh(ctx, 0x80068114, A1, SP, FRAME_RECT));
        GPU_TRY(sh(ctx, 0x80068118, A2, SP, FRAME_RECT + 2));
        steps(ctx, 1);
        set(ctx, V0, 1);
        GPU_TRY(sh(ctx, 0x80068120, V0, SP, FRAME_RECT + 6));
        steps(ctx, 4);  // move a1, a0; addiu a0, sp, 16; jal; nop
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, reg(ctx, SP) + FRAME_RECT);
        PSX_CALL(ctx, QUEUE_UPLOAD, 0x80068134);
    }
    PSX_RESUME(0x80068134)
    PSX_BLOCK(ctx, 0x80068134, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, CLUT_ID, 0x80068140);
    }
    PSX_RESUME(0x80068140)
    PSX_BLOCK(ctx, 0x80068140, 6) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & 0xFFFF);
        GPU_TRY(lw(ctx, 0x80068144, RA, SP, 0x20));
        GPU_TRY(lw(ctx, 0x80068148, S1, SP, 0x1C));
        GPU_TRY(lw(ctx, 0x8006814C, S0, SP, 0x18));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 16-entry colour table: as the 256-entry one with a 16 x 1 rectangle.
//@psx routine sdk_gpu::upload_clut_16 0x80068158:0x64
//@psx game 0x80068158 sdk_gpu::upload_clut_16
//@psx game-resume 0x80068198 sdk_gpu::upload_clut_16
//@psx game-resume 0x800681A4 sdk_gpu::upload_clut_16
void upload_clut_16(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_CLUT_16)
    PSX_BLOCK(ctx, 0x80068158, 16) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        GPU_TRY(sw(ctx, 0x8006815C, S0, SP, 0x18));
        GPU_TRY(sw(ctx, 0x80068160, S1, SP, 0x1C));
        GPU_TRY(sw(ctx, 0x80068164, RA, SP, 0x20));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A1));
        set(ctx, S1, reg(ctx, A2));
        set(ctx, V0, 16);
        GPU_TRY(sh(ctx, 0x80068174, V0, SP, FRAME_RECT + 4));
        GPU_TRY(sh(ctx, 0x80068178, A1, SP, FRAME_RECT));
        GPU_TRY(sh(ctx, 0x8006817C, A2, SP, FRAME_RECT + 2));
        steps(ctx, 1);
        set(ctx, V0, 1);
        GPU_TRY(sh(ctx, 0x80068184, V0, SP, FRAME_RECT + 6));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, reg(ctx, SP) + FRAME_RECT);
        PSX_CALL(ctx, QUEUE_UPLOAD, 0x80068198);
    }
    PSX_RESUME(0x80068198)
    PSX_BLOCK(ctx, 0x80068198, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, CLUT_ID, 0x800681A4);
    }
    PSX_RESUME(0x800681A4)
    PSX_BLOCK(ctx, 0x800681A4, 6) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & 0xFFFF);
        GPU_TRY(lw(ctx, 0x800681A8, RA, SP, 0x20));
        GPU_TRY(lw(ctx, 0x800681AC, S1, SP, 0x1C));
        GPU_TRY(lw(ctx, 0x800681B0, S0, SP, 0x18));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
