// Disc positions (sector number <-> BCD minute, second, frame) and the one-call wrappers over
// the register routines: mix volumes, sector-data DMA reads, the DMA wait and the CD DMA
// completion callback.
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

constexpr int32_t LEAD_IN_SECTORS = 150;  // sector 0 lies at 00:02:00
constexpr int32_t FRAMES_PER_SECOND = 75, SECONDS_PER_MINUTE = 60;

// ((x / 10) << 4) + x % 10 by signed truncating division, low 8 bits.
constexpr uint32_t to_bcd(int32_t x) { return static_cast<uint32_t>(((x / 10) << 4) + (x - 10 * (x / 10))) & 0xFF; }

// A byte as (high nibble) x 10 + low nibble, digits above 9 at face value.
constexpr int32_t from_bcd(uint32_t b) { return static_cast<int32_t>((b >> 4) * 10 + (b & 0xF)); }

// rt = lo / divisor, hi = remainder: li at; div; mflo rt: 3 (the remainder taken with mfhi).
inline void divide(CPUState* ctx, uint32_t rs, int32_t divisor, uint32_t quotient, uint32_t remainder)
{
    li1(ctx, AT, static_cast<uint32_t>(divisor));
    rk::div(ctx, rs, AT);
    mflo(ctx, quotient);
    mfhi(ctx, remainder);
}

// BCD of rt in place: divide by 10 (4); sll; addu: 6.
inline void bcd_in_place(CPUState* ctx, uint32_t rt)
{
    const int32_t x = static_cast<int32_t>(reg(ctx, rt));
    divide(ctx, rt, 10, T8, T9);
    steps(ctx, 2);
    set(ctx, rt, to_bcd(x));
}

// Wrapper frame: addiu sp, -24; sw ra, 16(sp): 2.
inline bool open_wrapper(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 24);
    return sw(ctx, here(), RA, SP, 16);
}

// lw ra, 16(sp); (result); jr ra; addiu sp, 24: 4.
inline bool close_wrapper(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 16))
        return false;
    steps(ctx, 3);
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

} // namespace

// a0 mix volumes record; v0 = 1 whatever the register routine reports.
//@psx routine sdk_cd::set_mix 0x80063734:0x20
//@psx game 0x80063734 sdk_cd::set_mix
//@psx game-resume 0x80063744 sdk_cd::set_mix
void set_mix(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_MIX)
    PSX_BLOCK(ctx, 0x80063734, 4) {
        CD_TRY(open_wrapper(ctx));
        steps(ctx, 2);
        PSX_CALL(ctx, WRITE_MIX, 0x80063744);
    }
    PSX_RESUME(0x80063744)
    PSX_BLOCK(ctx, 0x80063744, 4) {
        CD_TRY(close_wrapper(ctx));
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 destination, a1 words: the waited DMA read; v0 = 1 when it returned 0.
//@psx routine sdk_cd::read_sector_data 0x80063754:0x20
//@psx game 0x80063754 sdk_cd::read_sector_data
//@psx game-resume 0x80063764 sdk_cd::read_sector_data
void read_sector_data(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_SECTOR_DATA)
    PSX_BLOCK(ctx, 0x80063754, 4) {
        CD_TRY(open_wrapper(ctx));
        steps(ctx, 2);
        PSX_CALL(ctx, DMA_READ, 0x80063764);
    }
    PSX_RESUME(0x80063764)
    PSX_BLOCK(ctx, 0x80063764, 4) {
        CD_TRY(close_wrapper(ctx));
        set(ctx, V0, reg(ctx, V0) == 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 destination, a1 words: the started DMA read; v0 = 1 when it returned 0.
//@psx routine sdk_cd::start_sector_data 0x80063774:0x20
//@psx game 0x80063774 sdk_cd::start_sector_data
//@psx game-resume 0x80063784 sdk_cd::start_sector_data
void start_sector_data(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_SECTOR_DATA)
    PSX_BLOCK(ctx, 0x80063774, 4) {
        CD_TRY(open_wrapper(ctx));
        steps(ctx, 2);
        PSX_CALL(ctx, DMA_READ_START, 0x80063784);
    }
    PSX_RESUME(0x80063784)
    PSX_BLOCK(ctx, 0x80063784, 4) {
        CD_TRY(close_wrapper(ctx));
        set(ctx, V0, reg(ctx, V0) == 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 routine or 0: installed as the CD DMA completion callback (slot 3); v0 = the previous.
//@psx routine sdk_cd::set_cd_dma_callback 0x80063794:0x24
//@psx game 0x80063794 sdk_cd::set_cd_dma_callback
//@psx game-resume 0x800637A8 sdk_cd::set_cd_dma_callback
void set_cd_dma_callback(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_CD_DMA_CALLBACK)
    PSX_BLOCK(ctx, 0x80063794, 5) {
        CD_TRY(open_wrapper(ctx));
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, DMA_SLOT_CD);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x800637A8);
    }
    PSX_RESUME(0x800637A8)
    PSX_BLOCK(ctx, 0x800637A8, 4) {
        CD_TRY(close_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = 0 wait, else test: the DMA wait's result.
//@psx routine sdk_cd::wait_sector_data 0x800637B8:0x20
//@psx game 0x800637B8 sdk_cd::wait_sector_data
//@psx game-resume 0x800637C8 sdk_cd::wait_sector_data
void wait_sector_data(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WAIT_SECTOR_DATA)
    PSX_BLOCK(ctx, 0x800637B8, 4) {
        CD_TRY(open_wrapper(ctx));
        steps(ctx, 2);
        PSX_CALL(ctx, DMA_WAIT, 0x800637C8);
    }
    PSX_RESUME(0x800637C8)
    PSX_BLOCK(ctx, 0x800637C8, 4) {
        CD_TRY(close_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 sector number, a1 location: frame, second, minute bytes stored (in that order); the
// fourth byte untouched. v0 = a1.
//@psx routine sdk_cd::sector_to_location 0x800637D8:0x104
//@psx game 0x800637D8 sdk_cd::sector_to_location
void sector_to_location(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SECTOR_TO_LOCATION)
    // addiu; seconds (4); minutes (4); three BCD conversions (18); three sb; jr; move: 32.
    PSX_BLOCK(ctx, 0x800637D8, 32) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) + LEAD_IN_SECTORS);
        divide(ctx, V0, FRAMES_PER_SECOND, T0, T1);      // t0 seconds in all, t1 frame
        divide(ctx, T0, SECONDS_PER_MINUTE, T2, T3);     // t2 minute, t3 second
        bcd_in_place(ctx, T1);
        bcd_in_place(ctx, T3);
        bcd_in_place(ctx, T2);
        sb(ctx, here(), T1, A1, 2);
        sb(ctx, here(), T3, A1, 1);
        sb(ctx, here(), T2, A1, 0);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 location: v0 = (m x 60 + s) x 75 + f - 150; the fourth byte not read.
//@psx routine sdk_cd::location_to_sector 0x800638DC:0x80
//@psx game 0x800638DC sdk_cd::location_to_sector
void location_to_sector(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOCATION_TO_SECTOR)
    // three lbu; per byte srl, andi, x10 (3), addu (18); x60 + s (4); x75 + f (5); jr; addiu: 32.
    PSX_BLOCK(ctx, 0x800638DC, 32) {
        lb(ctx, V0, A0, 0, false);
        lb(ctx, V1, A0, 1, false);
        lb(ctx, T0, A0, 2, false);
        steps(ctx, 18 + 4 + 5 + 2);
        const int32_t m = from_bcd(reg(ctx, V0)), s = from_bcd(reg(ctx, V1)), f = from_bcd(reg(ctx, T0));
        const uint32_t n = static_cast<uint32_t>((m * SECONDS_PER_MINUTE + s) * FRAMES_PER_SECOND + f);
        set(ctx, V0, n - LEAD_IN_SECTORS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
