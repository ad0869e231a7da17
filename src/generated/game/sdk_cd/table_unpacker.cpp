// The movie library's decoding-table unpacker.
#include "movie_library.h"

namespace sdk_cd {

using namespace rk;

// Unpacks the decoding tables to a0: a byte stream of literal runs and back-references (0-239
// copy c + 1 bytes, 240 literal mode, 241-255 and a byte set the distance; distance 0xF00 ends),
// then every halfword from the fifth on XORed with the one 8 bytes before it. v0 = 1 (the last
// comparison). Nothing is validated.
//@psx routine sdk_cd::unpack_decode_tables 0x8007246C:0xE4
//@psx game 0x8007246C sdk_cd::unpack_decode_tables
//@psx game-resume 0x8007247C sdk_cd::unpack_decode_tables
//@psx game-resume 0x80072490 sdk_cd::unpack_decode_tables
//@psx game-resume 0x80072498 sdk_cd::unpack_decode_tables
//@psx game-resume 0x800724B0 sdk_cd::unpack_decode_tables
//@psx game-resume 0x800724B8 sdk_cd::unpack_decode_tables
//@psx game-resume 0x800724BC sdk_cd::unpack_decode_tables
//@psx game-resume 0x800724D4 sdk_cd::unpack_decode_tables
//@psx game-resume 0x800724DC sdk_cd::unpack_decode_tables
//@psx game-resume 0x800724E8 sdk_cd::unpack_decode_tables
//@psx game-resume 0x800724F0 sdk_cd::unpack_decode_tables
//@psx game-resume 0x80072514 sdk_cd::unpack_decode_tables
//@psx game-resume 0x80072520 sdk_cd::unpack_decode_tables
//@psx game-resume 0x80072544 sdk_cd::unpack_decode_tables
void unpack_decode_tables(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UNPACK_TABLES)
    PSX_BLOCK(ctx, 0x8007246C, 4) {
        steps(ctx, 4);
        set(ctx, T0, PACKED_TABLES);
        set(ctx, T1, reg(ctx, A0));
        set(ctx, T2, 0);
        PSX_GOTO(ctx, 0x8007247C);
    }
    PSX_RESUME(0x8007247C)
    PSX_BLOCK(ctx, 0x8007247C, 5) {
        lb(ctx, T3, T0, 0, false);
        steps(ctx, 4);
        set(ctx, T0, reg(ctx, T0) + 1);
        set(ctx, V0, reg(ctx, T3) < 240);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800724DC, 0x80072490);
    }
    PSX_RESUME(0x80072490)
    PSX_BLOCK(ctx, 0x80072490, 2) {
        steps(ctx, 2);
        set(ctx, T4, reg(ctx, T3) + 1);
        PSX_BRANCH(ctx, reg(ctx, T2) != 0, 0x800724B8, 0x80072498);
    }
    PSX_RESUME(0x80072498)
    PSX_BLOCK(ctx, 0x80072498, 6) {
        lb(ctx, V0, T0, 0, false);
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 1);
        sb(ctx, here(), V0, T1, 0);
        steps(ctx, 3);
        set(ctx, T4, reg(ctx, T4) - 1);
        set(ctx, T1, reg(ctx, T1) + 1);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T4)) > 0, 0x80072498, 0x800724B0);
    }
    PSX_RESUME(0x800724B0)
    PSX_BLOCK(ctx, 0x800724B0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8007247C);
    }
    PSX_RESUME(0x800724B8)
    PSX_BLOCK(ctx, 0x800724B8, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, T1) - reg(ctx, T2));
        PSX_GOTO(ctx, 0x800724BC);
    }
    PSX_RESUME(0x800724BC)
    PSX_BLOCK(ctx, 0x800724BC, 6) {
        lb(ctx, V0, V1, 0, false);
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) + 1);
        sb(ctx, here(), V0, T1, 0);
        steps(ctx, 3);
        set(ctx, T4, reg(ctx, T4) - 1);
        set(ctx, T1, reg(ctx, T1) + 1);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T4)) > 0, 0x800724BC, 0x800724D4);
    }
    PSX_RESUME(0x800724D4)
    PSX_BLOCK(ctx, 0x800724D4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8007247C);
    }
    PSX_RESUME(0x800724DC)
    PSX_BLOCK(ctx, 0x800724DC, 3) {
        li1(ctx, V0, 240);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) != 240, 0x800724F0, 0x800724E8);
    }
    PSX_RESUME(0x800724E8)
    PSX_BLOCK(ctx, 0x800724E8, 2) {
        steps(ctx, 2);
        set(ctx, T2, 0);
        PSX_GOTO(ctx, 0x8007247C);
    }
    PSX_RESUME(0x800724F0)
    PSX_BLOCK(ctx, 0x800724F0, 9) {
        lb(ctx, V0, T0, 0, false);
        steps(ctx, 8);
        set(ctx, T0, reg(ctx, T0) + 1);
        set(ctx, T2, (((reg(ctx, T3) - 241) << 8) | reg(ctx, V0)) + 1);
        set(ctx, V0, UNPACK_END_DISTANCE);
        PSX_BRANCH(ctx, reg(ctx, T2) != UNPACK_END_DISTANCE, 0x8007247C, 0x80072514);
    }
    PSX_RESUME(0x80072514)
    PSX_BLOCK(ctx, 0x80072514, 3) {
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, A0) + 8);
        set(ctx, T4, 4);
        set(ctx, T3, UNPACK_LAST_HALF);
        PSX_GOTO(ctx, 0x80072520);
    }
    PSX_RESUME(0x80072520)
    PSX_BLOCK(ctx, 0x80072520, 9) {
        CD_TRY(lh(ctx, here(), V0, T1, 0, false));
        CD_TRY(lh(ctx, here(), V1, T1, -8, false));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) ^ reg(ctx, V1));
        CD_TRY(sh(ctx, here(), V0, T1, 0));
        steps(ctx, 5);
        set(ctx, T1, reg(ctx, T1) + 2);
        set(ctx, T4, reg(ctx, T4) + 1);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, T3)) < static_cast<int32_t>(reg(ctx, T4)));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80072520, 0x80072544);
    }
    PSX_RESUME(0x80072544)
    PSX_BLOCK(ctx, 0x80072544, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
