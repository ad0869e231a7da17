// The frame checksum: byte 127 of a header, directory or relocation list frame is the XOR of
// bytes 0-126.
#include "card_fs.h"

namespace cardfs {

namespace {

// One byte of the XOR loop: v0 ^= frame[v1], v1 += 1, t1 = more to come. Charges 5.
void xor_byte(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, T0, reg(ctx, A0) + reg(ctx, V1));
    lb(ctx, T0, T0, 0, false);
    steps(ctx, 3);
    set(ctx, V1, reg(ctx, V1) + 1);
    set(ctx, T1, reg(ctx, V1) < uint32_t(CHECKSUM_BYTE));
    set(ctx, V0, reg(ctx, V0) ^ reg(ctx, T0));
}

} // namespace

// a0 = a 128-byte frame: byte 127 := the XOR of bytes 0-126.
//@psx routine cardfs::set_frame_checksum 0xBFC0039C:0x28
//@psx bios 0x1FC0039C cardfs::set_frame_checksum
//@psx cont cardfs::set_frame_checksum 0x1FC0039C 0xBFC003A8
//@psx cont cardfs::set_frame_checksum 0x1FC0039C 0xBFC003BC
void set_frame_checksum(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0039C)
    PSX_BLOCK(ctx, 0xBFC0039C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        set(ctx, V1, 0);
        PSX_GOTO(ctx, 0xBFC003A8);
    }
    PSX_RESUME(0xBFC003A8)
    PSX_BLOCK(ctx, 0xBFC003A8, 5) {
        xor_byte(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC003A8, 0xBFC003BC);
    }
    PSX_RESUME(0xBFC003BC)
    PSX_BLOCK(ctx, 0xBFC003BC, 2) {
        steps(ctx, 1);
        sb(ctx, 0xBFC003C0, V0, A0, CHECKSUM_BYTE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = a 128-byte frame. Result 1 when byte 127 is the XOR of bytes 0-126, else 0.
//@psx routine cardfs::test_frame_checksum 0xBFC003C4:0x34
//@psx bios 0x1FC003C4 cardfs::test_frame_checksum
//@psx cont cardfs::test_frame_checksum 0x1FC003C4 0xBFC003D0
//@psx cont cardfs::test_frame_checksum 0x1FC003C4 0xBFC003E4
void test_frame_checksum(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC003C4)
    PSX_BLOCK(ctx, 0xBFC003C4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        set(ctx, V1, 0);
        PSX_GOTO(ctx, 0xBFC003D0);
    }
    PSX_RESUME(0xBFC003D0)
    PSX_BLOCK(ctx, 0xBFC003D0, 5) {
        xor_byte(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC003D0, 0xBFC003E4);
    }
    PSX_RESUME(0xBFC003E4)
    PSX_BLOCK(ctx, 0xBFC003E4, 6) {
        lb(ctx, T0, A0, CHECKSUM_BYTE, false);
        steps(ctx, 5);
        set(ctx, V0, (reg(ctx, V0) ^ reg(ctx, T0)) == 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
