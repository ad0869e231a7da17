// Sound-bank sample upload: the whole sample area in one transfer, or piece by piece (one chunk
// per call) with the piecewise state words; the transfer mode, start address and the two
// transfer forms over the driver's transfer routine.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;
using sdk_sound::store_half;
using sdk_sound::store_word;

namespace {

constexpr uint32_t MAX_TRANSFER = SPU_RAM_BYTES - SPU_RAM_FIRST;
constexpr uint32_t LAST_START = 0x7FFF8;

// A word of a per-id table: sll v1, id, 2; lui at; addu at, v1; lw rt, lo(at) (4).
bool id_word(CPUState* ctx, uint32_t rt, uint32_t table, uint32_t id)
{
    op(ctx, V1, reg(ctx, id) << 2);
    op(ctx, AT, hi_part(table));
    op(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
    return lw(ctx, here(), rt, AT, lo_part(table));
}

// The state byte of an id: lui at; addu at, id; lb/sb (3).
void id_state(CPUState* ctx, uint32_t rt, uint32_t id, bool store)
{
    op(ctx, AT, hi_part(BANK_STATE));
    op(ctx, AT, reg(ctx, AT) + reg(ctx, id));
    if (store)
        sb(ctx, here(), rt, AT, lo_part(BANK_STATE));
    else
        lb(ctx, rt, AT, lo_part(BANK_STATE), true);
}

// The count bounded to the SPU RAM above 0x1010 into rd: lui; ori; sltu; (branch) (3).
void bound_test(CPUState* ctx, uint32_t count)
{
    op(ctx, AT, (MAX_TRANSFER + 1) & 0xFFFF0000);
    op(ctx, AT, MAX_TRANSFER + 1);
    op(ctx, V0, reg(ctx, count) < reg(ctx, AT) ? 1 : 0);
}

} // namespace

// a0 = sample data, a1 = bank id: the whole area in one transfer; v0 = id or -1.
// s0 = data, s1 = id. Frame 0x20: s0, s1, ra at sp+0x10..0x18.
//@psx routine sdk_voices::upload_bank 0x80061EBC:0xC0
//@psx game 0x80061EBC sdk_voices::upload_bank
//@psx game-resume 0x80061EE0 sdk_voices::upload_bank
//@psx game-resume 0x80061EFC sdk_voices::upload_bank
//@psx game-resume 0x80061F04 sdk_voices::upload_bank
//@psx game-resume 0x80061F1C sdk_voices::upload_bank
//@psx game-resume 0x80061F34 sdk_voices::upload_bank
//@psx game-resume 0x80061F4C sdk_voices::upload_bank
//@psx game-resume 0x80061F54 sdk_voices::upload_bank
//@psx game-resume 0x80061F58 sdk_voices::upload_bank
void upload_bank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_BANK)
    // Ids 0-16 pass the range test (16 reads the end-detection byte as its state).
    PSX_BLOCK(ctx, 0x80061EBC, 9) {
        op(ctx, SP, reg(ctx, SP) - 0x20);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        op(ctx, S0, reg(ctx, A0));
        op(ctx, V0, reg(ctx, A1) & 0xFFFF);
        op(ctx, V0, reg(ctx, V0) < BANK_SLOTS + 1 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, S1, reg(ctx, A1) << 16);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061F4C, 0x80061EE0);
    }
    PSX_RESUME(0x80061EE0)
    PSX_BLOCK(ctx, 0x80061EE0, 7) {
        op(ctx, S1, sx16(reg(ctx, S1) >> 16));
        id_state(ctx, V0, S1, false);
        op(ctx, V1, BANK_OPENED);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80061F4C, 0x80061EFC);
    }
    PSX_RESUME(0x80061EFC)
    PSX_BLOCK(ctx, 0x80061EFC, 2) {
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_MODE, 0x80061F04, set_transfer_mode);
    }
    PSX_RESUME(0x80061F04)
    PSX_BLOCK(ctx, 0x80061F04, 6) {
        SND_TRY(id_word(ctx, A0, BANK_SPU_ADDRESS, S1));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_START, 0x80061F1C, set_transfer_start);
    }
    PSX_RESUME(0x80061F1C)
    PSX_BLOCK(ctx, 0x80061F1C, 6) {
        SND_TRY(id_word(ctx, A1, BANK_SAMPLE_SIZE, S1));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, SEND_SAMPLES, 0x80061F34, send_samples);
    }
    PSX_RESUME(0x80061F34)
    PSX_BLOCK(ctx, 0x80061F34, 6) {
        op(ctx, V0, BANK_READY);
        id_state(ctx, V0, S1, true);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1));
        PSX_GOTO(ctx, 0x80061F58);
    }
    PSX_RESUME(0x80061F4C)
    PSX_BLOCK(ctx, 0x80061F4C, 2) {
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_LOCK, 0x80061F54, set_transfer_lock);
    }
    PSX_RESUME(0x80061F54)
    PSX_BLOCK(ctx, 0x80061F54, 1) {
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80061F58);
    }
    PSX_RESUME(0x80061F58)
    PSX_BLOCK(ctx, 0x80061F58, 5) {
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = data, a1 = byte count (bounded to 0x80000 - 0x1010): one transfer at the current
// address; the idle word cleared unless a completion callback is set. v0 = the count.
// Frame 0x18: s0 = count at sp+0x10, ra at sp+0x14.
//@psx routine sdk_voices::send_samples 0x80061F7C:0x60
//@psx game 0x80061F7C sdk_voices::send_samples
//@psx game-resume 0x80061F9C sdk_voices::send_samples
//@psx game-resume 0x80061FA4 sdk_voices::send_samples
//@psx game-resume 0x80061FB0 sdk_voices::send_samples
//@psx game-resume 0x80061FC0 sdk_voices::send_samples
//@psx game-resume 0x80061FC8 sdk_voices::send_samples
void send_samples(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEND_SAMPLES)
    PSX_BLOCK(ctx, 0x80061F7C, 8) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, RA}));
        bound_test(ctx, A1);
        steps(ctx, 1);
        op(ctx, S0, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061FA4, 0x80061F9C);
    }
    PSX_RESUME(0x80061F9C)
    PSX_BLOCK(ctx, 0x80061F9C, 2) {
        op(ctx, S0, MAX_TRANSFER & 0xFFFF0000);
        op(ctx, S0, MAX_TRANSFER);
        PSX_GOTO(ctx, 0x80061FA4);
    }
    PSX_RESUME(0x80061FA4)
    PSX_BLOCK(ctx, 0x80061FA4, 3) {
        op(ctx, A1, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, sdk_sound::UPLOAD, 0x80061FB0, sdk_sound::upload);
    }
    PSX_RESUME(0x80061FB0)
    PSX_BLOCK(ctx, 0x80061FB0, 4) {
        SND_TRY(load_word(ctx, V0, sdk_sound::TRANSFER_CALLBACK));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061FC8, 0x80061FC0);
    }
    PSX_RESUME(0x80061FC0)
    PSX_BLOCK(ctx, 0x80061FC0, 2) {
        SND_TRY(store_word(ctx, ZERO, sdk_sound::TRANSFER_IDLE));
        PSX_GOTO(ctx, 0x80061FC8);
    }
    PSX_RESUME(0x80061FC8)
    PSX_BLOCK(ctx, 0x80061FC8, 5) {
        op(ctx, V0, reg(ctx, S0));
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = SPU byte address: accepted from 0x1010 to 0x7FFF8, then the transfer address (driver
// units, aligned as the driver asks); v0 = that address in bytes, or 0. Frame 0x18: ra at
// sp+0x10.
//@psx routine sdk_voices::set_transfer_start 0x80061FDC:0x60
//@psx game 0x80061FDC sdk_voices::set_transfer_start
//@psx game-resume 0x80061FFC sdk_voices::set_transfer_start
//@psx game-resume 0x80062004 sdk_voices::set_transfer_start
//@psx game-resume 0x8006200C sdk_voices::set_transfer_start
//@psx game-resume 0x80062028 sdk_voices::set_transfer_start
void set_transfer_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TRANSFER_START)
    PSX_BLOCK(ctx, 0x80061FDC, 8) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(sw(ctx, here(), RA, SP, 0x10));
        op(ctx, V0, reg(ctx, A0) - SPU_RAM_FIRST);
        op(ctx, AT, (LAST_START - SPU_RAM_FIRST + 1) & 0xFFFF0000);
        op(ctx, AT, LAST_START - SPU_RAM_FIRST + 1);
        op(ctx, V0, reg(ctx, V0) < reg(ctx, AT) ? 1 : 0);
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80062004, 0x80061FFC);
    }
    PSX_RESUME(0x80061FFC)
    PSX_BLOCK(ctx, 0x80061FFC, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80062028);
    }
    PSX_RESUME(0x80062004)
    PSX_BLOCK(ctx, 0x80062004, 2) {
        steps(ctx, 1);
        op(ctx, A0, 0xFFFFFFFF);
        PSX_CALL_NATIVE(ctx, sdk_sound::WRITE_ADDRESS_REGISTER, 0x8006200C, sdk_sound::write_address_register);
    }
    PSX_RESUME(0x8006200C)
    PSX_BLOCK(ctx, 0x8006200C, 7) {
        SND_TRY(store_half(ctx, V0, sdk_sound::TRANSFER_ADDRESS));
        SND_TRY(load_half(ctx, V0, sdk_sound::TRANSFER_ADDRESS, false));
        SND_TRY(load_word(ctx, V1, sdk_sound::ADDRESS_SHIFT));
        op(ctx, V0, reg(ctx, V0) << (reg(ctx, V1) & 31));
        PSX_GOTO(ctx, 0x80062028);
    }
    PSX_RESUME(0x80062028)
    PSX_BLOCK(ctx, 0x80062028, 3) {
        SND_TRY(lw(ctx, here(), RA, SP, 0x10));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = mode: kept as the last mode; the transfer method 1 (data port) when a0 is 1, else 0
// (DMA); v0 = that method.
//@psx routine sdk_voices::set_transfer_mode 0x8006203C:0x30
//@psx game 0x8006203C sdk_voices::set_transfer_mode
void set_transfer_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TRANSFER_MODE)
    PSX_BLOCK(ctx, 0x8006203C, 8) {
        SND_TRY(store_word(ctx, A0, sdk_sound::TRANSFER_SETUP_WORD));
        op(ctx, V0, reg(ctx, A0) ^ 1);
        op(ctx, V0, reg(ctx, V0) < 1 ? 1 : 0);
        SND_TRY(store_word(ctx, V0, sdk_sound::TRANSFER_MODE));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = chunk, a1 = chunk size, a2 = bank id: one chunk of the bank's piecewise upload; v0 = -2
// while bytes remain, the id after the last chunk, -1 on error. s0 = chunk, s1 = size,
// s2 = id. Frame 0x20: s0-s2, ra at sp+0x10..0x1C.
//@psx routine sdk_voices::upload_bank_piece 0x8006206C:0x160
//@psx game 0x8006206C sdk_voices::upload_bank_piece
//@psx game-resume 0x80062098 sdk_voices::upload_bank_piece
//@psx game-resume 0x800620B4 sdk_voices::upload_bank_piece
//@psx game-resume 0x800620C4 sdk_voices::upload_bank_piece
//@psx game-resume 0x800620EC sdk_voices::upload_bank_piece
//@psx game-resume 0x80062104 sdk_voices::upload_bank_piece
//@psx game-resume 0x80062114 sdk_voices::upload_bank_piece
//@psx game-resume 0x80062128 sdk_voices::upload_bank_piece
//@psx game-resume 0x8006212C sdk_voices::upload_bank_piece
//@psx game-resume 0x80062134 sdk_voices::upload_bank_piece
//@psx game-resume 0x80062140 sdk_voices::upload_bank_piece
//@psx game-resume 0x8006215C sdk_voices::upload_bank_piece
//@psx game-resume 0x80062164 sdk_voices::upload_bank_piece
//@psx game-resume 0x80062198 sdk_voices::upload_bank_piece
//@psx game-resume 0x800621A0 sdk_voices::upload_bank_piece
//@psx game-resume 0x800621A4 sdk_voices::upload_bank_piece
void upload_bank_piece(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_BANK_PIECE)
    PSX_BLOCK(ctx, 0x8006206C, 11) {
        op(ctx, SP, reg(ctx, SP) - 0x20);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        op(ctx, S0, reg(ctx, A0));
        op(ctx, S1, reg(ctx, A1));
        op(ctx, V0, reg(ctx, A2) & 0xFFFF);
        op(ctx, V0, reg(ctx, V0) < BANK_SLOTS + 1 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, S2, reg(ctx, A2) << 16);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062198, 0x80062098);
    }
    PSX_RESUME(0x80062098)
    PSX_BLOCK(ctx, 0x80062098, 7) {
        op(ctx, S2, sx16(reg(ctx, S2) >> 16));
        id_state(ctx, V0, S2, false);
        op(ctx, V1, BANK_OPENED);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80062198, 0x800620B4);
    }
    PSX_RESUME(0x800620B4)
    PSX_BLOCK(ctx, 0x800620B4, 4) {
        SND_TRY(load_word(ctx, V0, PIECE_REMAINING));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80062104, 0x800620C4);
    }
    // A new piecewise upload: the bank, its size, mode 0 and its start address.
    PSX_RESUME(0x800620C4)
    PSX_BLOCK(ctx, 0x800620C4, 10) {
        SND_TRY(store_half(ctx, S2, PIECE_BANK));
        SND_TRY(id_word(ctx, V0, BANK_SAMPLE_SIZE, S2));
        SND_TRY(store_word(ctx, V0, PIECE_REMAINING));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_MODE, 0x800620EC, set_transfer_mode);
    }
    PSX_RESUME(0x800620EC)
    PSX_BLOCK(ctx, 0x800620EC, 6) {
        SND_TRY(id_word(ctx, A0, BANK_SPU_ADDRESS, S2));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_START, 0x80062104, set_transfer_start);
    }
    // Only the bank under way continues.
    PSX_RESUME(0x80062104)
    PSX_BLOCK(ctx, 0x80062104, 4) {
        SND_TRY(load_half(ctx, V0, PIECE_BANK, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x80062198, 0x80062114);
    }
    PSX_RESUME(0x80062114)
    PSX_BLOCK(ctx, 0x80062114, 5) {
        SND_TRY(load_word(ctx, V0, PIECE_REMAINING));
        op(ctx, V1, reg(ctx, V0) < reg(ctx, S1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006212C, 0x80062128);
    }
    PSX_RESUME(0x80062128)
    PSX_BLOCK(ctx, 0x80062128, 1) {
        op(ctx, S1, reg(ctx, V0));
        PSX_GOTO(ctx, 0x8006212C);
    }
    PSX_RESUME(0x8006212C)
    PSX_BLOCK(ctx, 0x8006212C, 2) {
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_LOCK, 0x80062134, set_transfer_lock);
    }
    PSX_RESUME(0x80062134)
    PSX_BLOCK(ctx, 0x80062134, 3) {
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, SEND_CHUNK, 0x80062140, send_chunk);
    }
    PSX_RESUME(0x80062140)
    PSX_BLOCK(ctx, 0x80062140, 7) {
        SND_TRY(load_word(ctx, V0, PIECE_REMAINING));
        op(ctx, V0, reg(ctx, V0) - reg(ctx, S1));
        SND_TRY(store_word(ctx, V0, PIECE_REMAINING));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062164, 0x8006215C);
    }
    PSX_RESUME(0x8006215C)
    PSX_BLOCK(ctx, 0x8006215C, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFE);
        PSX_GOTO(ctx, 0x800621A4);
    }
    PSX_RESUME(0x80062164)
    PSX_BLOCK(ctx, 0x80062164, 13) {
        SND_TRY(load_half(ctx, V1, PIECE_BANK, true));
        op(ctx, V0, 0xFFFFFFFF);
        SND_TRY(store_half(ctx, V0, PIECE_BANK));
        SND_TRY(store_word(ctx, ZERO, PIECE_REMAINING));
        op(ctx, V0, BANK_READY);
        op(ctx, AT, hi_part(BANK_STATE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        sb(ctx, here(), V0, AT, lo_part(BANK_STATE));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x800621A4);
    }
    PSX_RESUME(0x80062198)
    PSX_BLOCK(ctx, 0x80062198, 2) {
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_LOCK, 0x800621A0, set_transfer_lock);
    }
    PSX_RESUME(0x800621A0)
    PSX_BLOCK(ctx, 0x800621A0, 1) {
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x800621A4);
    }
    PSX_RESUME(0x800621A4)
    PSX_BLOCK(ctx, 0x800621A4, 6) {
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = chunk, a1 = byte count (bounded as above): one transfer at the current address, which
// then moves behind it; the idle word cleared unless a completion callback is set. v0 = the
// count. s0 = count, s1 = start. Frame 0x20: s0, s1, ra at sp+0x10..0x18.
//@psx routine sdk_voices::send_chunk 0x800621CC:0x90
//@psx game 0x800621CC sdk_voices::send_chunk
//@psx game-resume 0x800621F0 sdk_voices::send_chunk
//@psx game-resume 0x800621F8 sdk_voices::send_chunk
//@psx game-resume 0x80062218 sdk_voices::send_chunk
//@psx game-resume 0x80062224 sdk_voices::send_chunk
//@psx game-resume 0x8006223C sdk_voices::send_chunk
//@psx game-resume 0x80062244 sdk_voices::send_chunk
void send_chunk(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEND_CHUNK)
    PSX_BLOCK(ctx, 0x800621CC, 9) {
        op(ctx, SP, reg(ctx, SP) - 0x20);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        bound_test(ctx, A1);
        steps(ctx, 1);
        op(ctx, S0, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800621F8, 0x800621F0);
    }
    PSX_RESUME(0x800621F0)
    PSX_BLOCK(ctx, 0x800621F0, 2) {
        op(ctx, S0, MAX_TRANSFER & 0xFFFF0000);
        op(ctx, S0, MAX_TRANSFER);
        PSX_GOTO(ctx, 0x800621F8);
    }
    PSX_RESUME(0x800621F8)
    PSX_BLOCK(ctx, 0x800621F8, 8) {
        SND_TRY(load_half(ctx, V0, sdk_sound::TRANSFER_ADDRESS, false));
        SND_TRY(load_word(ctx, V1, sdk_sound::ADDRESS_SHIFT));
        op(ctx, S1, reg(ctx, V0) << (reg(ctx, V1) & 31));
        op(ctx, A1, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, sdk_sound::UPLOAD, 0x80062218, sdk_sound::upload);
    }
    PSX_RESUME(0x80062218)
    PSX_BLOCK(ctx, 0x80062218, 3) {
        op(ctx, A0, 0xFFFFFFFF);
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1) + reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, sdk_sound::WRITE_ADDRESS_REGISTER, 0x80062224, sdk_sound::write_address_register);
    }
    PSX_RESUME(0x80062224)
    PSX_BLOCK(ctx, 0x80062224, 6) {
        SND_TRY(store_half(ctx, V0, sdk_sound::TRANSFER_ADDRESS));
        SND_TRY(load_word(ctx, V0, sdk_sound::TRANSFER_CALLBACK));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80062244, 0x8006223C);
    }
    PSX_RESUME(0x8006223C)
    PSX_BLOCK(ctx, 0x8006223C, 2) {
        SND_TRY(store_word(ctx, ZERO, sdk_sound::TRANSFER_IDLE));
        PSX_GOTO(ctx, 0x80062244);
    }
    PSX_RESUME(0x80062244)
    PSX_BLOCK(ctx, 0x80062244, 6) {
        op(ctx, V0, reg(ctx, S0));
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
