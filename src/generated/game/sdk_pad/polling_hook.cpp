// The vertical-blank handler record of the controller library: its verifier and handler, start
// and stop (linking it into chain 2), the vertical-blank-seen flag and the polled ports.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

// lui v0, hi(table); lw v0, slot(v0); lui a0, hi(records); lw a0, records(a0)
bool load_slot_and_records(CPUState* ctx, uint32_t slot)
{
    return load_global(ctx, V0, slot) && load_global(ctx, A0, PORT_RECORDS_PTR);
}

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

} // namespace

// Polled ports: a0 = mask (bit 0 port 1, bit 1 port 2); returns the previous mask. Frame 32:
// s0 = the previous mask, s1 = a0, ra.

//@psx routine sdk_pad::set_polled_ports 0x8006F37C:0x118
//@psx game 0x8006F37C sdk_pad::set_polled_ports
//@psx game-resume 0x8006F3B8 sdk_pad::set_polled_ports
//@psx game-resume 0x8006F3C8 sdk_pad::set_polled_ports
//@psx game-resume 0x8006F3E8 sdk_pad::set_polled_ports
//@psx game-resume 0x8006F404 sdk_pad::set_polled_ports
//@psx game-resume 0x8006F40C sdk_pad::set_polled_ports
//@psx game-resume 0x8006F414 sdk_pad::set_polled_ports
//@psx game-resume 0x8006F420 sdk_pad::set_polled_ports
//@psx game-resume 0x8006F440 sdk_pad::set_polled_ports
//@psx game-resume 0x8006F45C sdk_pad::set_polled_ports
//@psx game-resume 0x8006F464 sdk_pad::set_polled_ports
//@psx game-resume 0x8006F46C sdk_pad::set_polled_ports
//@psx game-resume 0x8006F478 sdk_pad::set_polled_ports
void set_polled_ports(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_POLLED_PORTS)
    // frame; s1 = a0; s0 = (last << 1) | (first == 0); beq s1, s0 -> return
    PSX_BLOCK(ctx, 0x8006F37C, 15) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, here(), S1, SP, 20))
            PSX_LEAVE();
        li(ctx, S1, reg(ctx, A0), mask(S1, A0));
        if (!sw(ctx, here(), RA, SP, 24) || !sw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        if (!load_global(ctx, V1, FIRST_PORT) || !load_global(ctx, V0, LAST_PORT))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) == 0, mask(V1));
        li(ctx, V0, reg(ctx, V0) << 1, mask(V0));
        li(ctx, S0, reg(ctx, V0) | reg(ctx, V1), mask(S0, V0, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == reg(ctx, S0), 0x8006F478, 0x8006F3B8);
    }
    // lui at; andi v0, s1, 1; beqz v0 -> bit 0 clear; sw zero, active(at)
    PSX_RESUME(0x8006F3B8)
    PSX_BLOCK(ctx, 0x8006F3B8, 4) {
        lui(ctx, AT, LIBRARY_ACTIVE);
        li(ctx, V0, reg(ctx, S1) & 1, mask(V0, S1));
        steps(ctx, 1);
        if (!sw(ctx, here(), ZERO, AT, lo(LIBRARY_ACTIVE)))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F40C, 0x8006F3C8);
    }
    // first = 0; idle 1 < 150 -> no reset
    PSX_RESUME(0x8006F3C8)
    PSX_BLOCK(ctx, 0x8006F3C8, 8) {
        if (!store_global(ctx, ZERO, FIRST_PORT) || !load_global(ctx, V0, IDLE_COUNT_1))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, signed_word(reg(ctx, V0)) < IDLE_LIMIT, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006F404, 0x8006F3E8);
    }
    // reset port 1 through slot 1
    PSX_RESUME(0x8006F3E8)
    PSX_BLOCK(ctx, 0x8006F3E8, 7) {
        if (!load_slot_and_records(ctx, SLOT_RESET_PORT))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F404);
    }
    // b bit 1; idle 1 = 0
    PSX_RESUME(0x8006F404)
    PSX_BLOCK(ctx, 0x8006F404, 2) {
        lui(ctx, AT, IDLE_COUNT_1);
        if (!sw(ctx, here(), ZERO, AT, lo(IDLE_COUNT_1)))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F414);
    }
    // bit 0 clear: first = 1
    PSX_RESUME(0x8006F40C)
    PSX_BLOCK(ctx, 0x8006F40C, 2) {
        li(ctx, V0, 1);
        if (!sw(ctx, here(), V0, GP, static_cast<int16_t>(FIRST_PORT - psx::GAME_GP)))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F414);
    }
    // andi v0, s1, 2; beqz v0 -> bit 1 clear; nop
    PSX_RESUME(0x8006F414)
    PSX_BLOCK(ctx, 0x8006F414, 3) {
        li(ctx, V0, reg(ctx, S1) & 2, mask(V0, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F464, 0x8006F420);
    }
    // last = 1; idle 2 < 150 -> no reset
    PSX_RESUME(0x8006F420)
    PSX_BLOCK(ctx, 0x8006F420, 8) {
        li(ctx, V1, 1);
        if (!store_global(ctx, V1, LAST_PORT) || !load_global(ctx, V0, IDLE_COUNT_2))
            PSX_LEAVE();
        li(ctx, V0, signed_word(reg(ctx, V0)) < IDLE_LIMIT, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006F45C, 0x8006F440);
    }
    // reset port 2 through slot 1
    PSX_RESUME(0x8006F440)
    PSX_BLOCK(ctx, 0x8006F440, 7) {
        if (!load_slot_and_records(ctx, SLOT_RESET_PORT))
            PSX_LEAVE();
        steps(ctx, 2);
        li(ctx, A0, reg(ctx, A0) + PORT_RECORD_SIZE, mask(A0));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F45C);
    }
    // b active; idle 2 = 0
    PSX_RESUME(0x8006F45C)
    PSX_BLOCK(ctx, 0x8006F45C, 2) {
        lui(ctx, AT, IDLE_COUNT_2);
        if (!sw(ctx, here(), ZERO, AT, lo(IDLE_COUNT_2)))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F46C);
    }
    // bit 1 clear: last = 0
    PSX_RESUME(0x8006F464)
    PSX_BLOCK(ctx, 0x8006F464, 2) {
        if (!store_global(ctx, ZERO, LAST_PORT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F46C);
    }
    // active = 1
    PSX_RESUME(0x8006F46C)
    PSX_BLOCK(ctx, 0x8006F46C, 3) {
        li(ctx, V0, 1);
        if (!store_global(ctx, V0, LIBRARY_ACTIVE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F478);
    }
    // move v0, s0; lw ra; lw s1; lw s0; nop; jr ra; addiu sp, 32
    PSX_RESUME(0x8006F478)
    PSX_BLOCK(ctx, 0x8006F478, 7) {
        li(ctx, V0, reg(ctx, S0), mask(V0, S0));
        if (!lw(ctx, here(), RA, SP, 24) || !lw(ctx, here(), S1, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Handler record: next 0, handler, verifier, 0.

//@psx routine sdk_pad::fill_handler_record 0x8006F494:0x2C
//@psx game 0x8006F494 sdk_pad::fill_handler_record
void fill_handler_record(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FILL_HANDLER_RECORD)
    PSX_BLOCK(ctx, 0x8006F494, 11) {
        lui(ctx, V0, HANDLER_RECORD);
        li(ctx, V0, HANDLER_RECORD, mask(V0));
        if (!sw(ctx, here(), ZERO, V0, 0))
            PSX_LEAVE();
        lui(ctx, V1, VBLANK_HANDLER);
        li(ctx, V1, VBLANK_HANDLER, mask(V1));
        if (!sw(ctx, here(), V1, V0, 4))
            PSX_LEAVE();
        lui(ctx, V1, VBLANK_VERIFIER);
        li(ctx, V1, VBLANK_VERIFIER, mask(V1));
        if (!sw(ctx, here(), V1, V0, 8))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw(ctx, here(), ZERO, V0, 12))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verifier: 1 when I_MASK and I_STAT both have bit 0 (after calling the hook, if set).
// Frame 24 with ra; v1 = the I_STAT address.

//@psx routine sdk_pad::vblank_verifier 0x8006F4C0:0x68
//@psx game 0x8006F4C0 sdk_pad::vblank_verifier
//@psx game-resume 0x8006F4E4 sdk_pad::vblank_verifier
//@psx game-resume 0x8006F4F8 sdk_pad::vblank_verifier
//@psx game-resume 0x8006F50C sdk_pad::vblank_verifier
//@psx game-resume 0x8006F514 sdk_pad::vblank_verifier
//@psx game-resume 0x8006F518 sdk_pad::vblank_verifier
void vblank_verifier(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VBLANK_VERIFIER)
    // frame; v1 = I_STAT address; v0 = I_MASK & 1; beqz v0 -> return 0
    PSX_BLOCK(ctx, 0x8006F4C0, 9) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), RA, SP, 16) || !load_global(ctx, V1, I_STAT_PTR))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, here(), V0, V1, 4))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 1, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F518, 0x8006F4E4);
    }
    // v0 = I_STAT & 1; beqz v0 -> return 0
    PSX_RESUME(0x8006F4E4)
    PSX_BLOCK(ctx, 0x8006F4E4, 5) {
        if (!lw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 1, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F518, 0x8006F4F8);
    }
    // v0 = hook; beqz v0 -> accept
    PSX_RESUME(0x8006F4F8)
    PSX_BLOCK(ctx, 0x8006F4F8, 5) {
        if (!load_global(ctx, V0, VERIFIER_HOOK))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F514, 0x8006F50C);
    }
    // jalr v0; nop
    PSX_RESUME(0x8006F50C)
    PSX_BLOCK(ctx, 0x8006F50C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F514);
    }
    // accept: v0 = 1
    PSX_RESUME(0x8006F514)
    PSX_BLOCK(ctx, 0x8006F514, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006F518);
    }
    // lw ra; nop; jr ra; addiu sp, 24
    PSX_RESUME(0x8006F518)
    PSX_BLOCK(ctx, 0x8006F518, 4) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Handler: counts idle ports, then exchanges with the polled ports. Frame 24 with ra; the loop
// re-reads the current and last indices after every exchange step.

//@psx routine sdk_pad::vblank_handler 0x8006F528:0x16C
//@psx game 0x8006F528 sdk_pad::vblank_handler
//@psx game-resume 0x8006F548 sdk_pad::vblank_handler
//@psx game-resume 0x8006F564 sdk_pad::vblank_handler
//@psx game-resume 0x8006F568 sdk_pad::vblank_handler
//@psx game-resume 0x8006F57C sdk_pad::vblank_handler
//@psx game-resume 0x8006F598 sdk_pad::vblank_handler
//@psx game-resume 0x8006F59C sdk_pad::vblank_handler
//@psx game-resume 0x8006F5B0 sdk_pad::vblank_handler
//@psx game-resume 0x8006F5D0 sdk_pad::vblank_handler
//@psx game-resume 0x8006F5F8 sdk_pad::vblank_handler
//@psx game-resume 0x8006F600 sdk_pad::vblank_handler
//@psx game-resume 0x8006F614 sdk_pad::vblank_handler
//@psx game-resume 0x8006F638 sdk_pad::vblank_handler
//@psx game-resume 0x8006F654 sdk_pad::vblank_handler
//@psx game-resume 0x8006F674 sdk_pad::vblank_handler
//@psx game-resume 0x8006F684 sdk_pad::vblank_handler
void vblank_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VBLANK_HANDLER)
    // frame; seen = 1; beqz first -> port 2's count
    PSX_BLOCK(ctx, 0x8006F528, 8) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        li(ctx, V0, 1);
        if (!sw(ctx, here(), RA, SP, 16) || !store_global(ctx, V0, VBLANK_SEEN) ||
            !load_global(ctx, V0, FIRST_PORT))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F568, 0x8006F548);
    }
    // v0 = idle 1; beqz (v0 < 150) -> skip; addiu v0, 1
    PSX_RESUME(0x8006F548)
    PSX_BLOCK(ctx, 0x8006F548, 7) {
        if (!load_global(ctx, V0, IDLE_COUNT_1))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, signed_word(reg(ctx, V0)) < IDLE_LIMIT, mask(V1, V0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        lui(ctx, AT, IDLE_COUNT_1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006F568, 0x8006F564);
    }
    PSX_RESUME(0x8006F564)
    PSX_BLOCK(ctx, 0x8006F564, 1) {
        if (!sw(ctx, here(), V0, AT, lo(IDLE_COUNT_1)))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F568);
    }
    // bnez last -> active test
    PSX_RESUME(0x8006F568)
    PSX_BLOCK(ctx, 0x8006F568, 5) {
        if (!load_global(ctx, V0, LAST_PORT))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006F59C, 0x8006F57C);
    }
    PSX_RESUME(0x8006F57C)
    PSX_BLOCK(ctx, 0x8006F57C, 7) {
        if (!load_global(ctx, V0, IDLE_COUNT_2))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, signed_word(reg(ctx, V0)) < IDLE_LIMIT, mask(V1, V0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        lui(ctx, AT, IDLE_COUNT_2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006F59C, 0x8006F598);
    }
    PSX_RESUME(0x8006F598)
    PSX_BLOCK(ctx, 0x8006F598, 1) {
        if (!sw(ctx, here(), V0, AT, lo(IDLE_COUNT_2)))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F59C);
    }
    // beqz active -> return 0
    PSX_RESUME(0x8006F59C)
    PSX_BLOCK(ctx, 0x8006F59C, 5) {
        if (!load_global(ctx, V0, LIBRARY_ACTIVE))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F684, 0x8006F5B0);
    }
    // v1 = first; v0 = last; bnez (last < first) -> return 0
    PSX_RESUME(0x8006F5B0)
    PSX_BLOCK(ctx, 0x8006F5B0, 8) {
        if (!load_global(ctx, V1, FIRST_PORT) || !load_global(ctx, V0, LAST_PORT))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, signed_word(reg(ctx, V0)) < signed_word(reg(ctx, V1)), mask(V0, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006F684, 0x8006F5D0);
    }
    // step = 0; current = first; jal exchange start (records + first * 0xF0)
    PSX_RESUME(0x8006F5D0)
    PSX_BLOCK(ctx, 0x8006F5D0, 10) {
        if (!store_global(ctx, ZERO, EXCHANGE_STEP_WORD) || !store_global(ctx, V1, CURRENT_PORT) ||
            !load_global(ctx, A0, PORT_RECORDS_PTR))
            PSX_LEAVE();
        steps(ctx, 3);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1) * PORT_RECORD_SIZE, mask(A0, V1));
        PSX_CALL(ctx, EXCHANGE_START, 0x8006F5F8);
    }
    // bnez v0 -> loop set-up; nop
    PSX_RESUME(0x8006F5F8)
    PSX_BLOCK(ctx, 0x8006F5F8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006F614, 0x8006F600);
    }
    // refused: finish (slot 0) with 0xFFFF
    PSX_RESUME(0x8006F600)
    PSX_BLOCK(ctx, 0x8006F600, 5) {
        if (!load_global(ctx, V0, SLOT_FINISH))
            PSX_LEAVE();
        steps(ctx, 2);
        li(ctx, A0, REFUSED_START);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F614);
    }
    // power total = 0; v1 = current; bnez (last < current) -> baud
    PSX_RESUME(0x8006F614)
    PSX_BLOCK(ctx, 0x8006F614, 9) {
        if (!store_global(ctx, ZERO, POWER_TOTAL) || !load_global(ctx, V1, CURRENT_PORT) ||
            !load_global(ctx, V0, LAST_PORT))
            PSX_LEAVE();
        li(ctx, V0, signed_word(reg(ctx, V0)) < signed_word(reg(ctx, V1)), mask(V0, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006F674, 0x8006F638);
    }
    // jal exchange step (records + current * 0xF0)
    PSX_RESUME(0x8006F638)
    PSX_BLOCK(ctx, 0x8006F638, 7) {
        if (!load_global(ctx, A0, PORT_RECORDS_PTR))
            PSX_LEAVE();
        steps(ctx, 4);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1) * PORT_RECORD_SIZE, mask(A0, V1));
        PSX_CALL(ctx, EXCHANGE_STEP, 0x8006F654);
    }
    // v1 = current; beqz (last < current) -> loop
    PSX_RESUME(0x8006F654)
    PSX_BLOCK(ctx, 0x8006F654, 8) {
        if (!load_global(ctx, V1, CURRENT_PORT) || !load_global(ctx, V0, LAST_PORT))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, signed_word(reg(ctx, V0)) < signed_word(reg(ctx, V1)), mask(V0, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F638, 0x8006F674);
    }
    // SIO0 baud = 0x88
    PSX_RESUME(0x8006F674)
    PSX_BLOCK(ctx, 0x8006F674, 4) {
        if (!load_global(ctx, V1, SIO_PTR))
            PSX_LEAVE();
        li(ctx, V0, SIO_BAUD_IDLE);
        if (!sh(ctx, here(), V0, V1, SIO_BAUD_OFFSET))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F684);
    }
    // lw ra; move v0, zero; jr ra; addiu sp, 24
    PSX_RESUME(0x8006F684)
    PSX_BLOCK(ctx, 0x8006F684, 4) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        li(ctx, V0, 0);
        steps(ctx, 1);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Vertical-blank-seen flag: taken and cleared in one block.

//@psx routine sdk_pad::take_vblank_seen 0x8006F694:0x14
//@psx game 0x8006F694 sdk_pad::take_vblank_seen
void take_vblank_seen(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TAKE_VBLANK_SEEN)
    // lui v1; lw v0, seen(v1); nop; jr ra; sw zero, seen(v1)
    PSX_BLOCK(ctx, 0x8006F694, 5) {
        lui(ctx, V1, VBLANK_SEEN);
        if (!lw(ctx, here(), V0, V1, lo(VBLANK_SEEN)))
            PSX_LEAVE();
        steps(ctx, 2);
        if (!sw(ctx, here(), ZERO, V1, lo(VBLANK_SEEN)))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start: links the record into chain 2 (removed first), enables the vertical blank, switches
// the kernel's own acknowledgement off, resets both ports. Frame 24: s0 = the record, ra.

//@psx routine sdk_pad::start_polling 0x8006F6A8:0xCC
//@psx game 0x8006F6A8 sdk_pad::start_polling
//@psx game-resume 0x8006F6C0 sdk_pad::start_polling
//@psx game-resume 0x8006F6D4 sdk_pad::start_polling
//@psx game-resume 0x8006F6E0 sdk_pad::start_polling
//@psx game-resume 0x8006F708 sdk_pad::start_polling
//@psx game-resume 0x8006F710 sdk_pad::start_polling
//@psx game-resume 0x8006F72C sdk_pad::start_polling
//@psx game-resume 0x8006F748 sdk_pad::start_polling
void start_polling(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_POLLING)
    // frame; lui at; jal enter critical; sw zero, active(at)
    PSX_BLOCK(ctx, 0x8006F6A8, 6) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20))
            PSX_LEAVE();
        lui(ctx, AT, LIBRARY_ACTIVE);
        steps(ctx, 1);
        if (!sw(ctx, here(), ZERO, AT, lo(LIBRARY_ACTIVE)))
            PSX_LEAVE();
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006F6C0);
    }
    // s0 = record; remove it from chain 2
    PSX_RESUME(0x8006F6C0)
    PSX_BLOCK(ctx, 0x8006F6C0, 5) {
        lui(ctx, S0, HANDLER_RECORD);
        li(ctx, S0, HANDLER_RECORD, mask(S0));
        li(ctx, A0, HANDLER_CHAIN);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0), mask(A1, S0));
        PSX_CALL(ctx, CALL_UNLINK_HANDLER, 0x8006F6D4);
    }
    // insert it at the head of chain 2
    PSX_RESUME(0x8006F6D4)
    PSX_BLOCK(ctx, 0x8006F6D4, 3) {
        li(ctx, A0, HANDLER_CHAIN);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0), mask(A1, S0));
        PSX_CALL(ctx, CALL_LINK_HANDLER, 0x8006F6E0);
    }
    // I_STAT = ~1; I_MASK |= 1; C0 0x0A (3, 0)
    PSX_RESUME(0x8006F6E0)
    PSX_BLOCK(ctx, 0x8006F6E0, 10) {
        if (!load_global(ctx, V1, I_STAT_PTR))
            PSX_LEAVE();
        li(ctx, V0, 0xFFFFFFFE);
        if (!sw(ctx, here(), V0, V1, 0) || !lw(ctx, here(), V0, V1, 4))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) | 1, mask(V0));
        if (!sw(ctx, here(), V0, V1, 4))
            PSX_LEAVE();
        li(ctx, A0, AUTO_ACK_VBLANK);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, CALL_SET_AUTO_ACK, 0x8006F708);
    }
    // jal leave critical; nop
    PSX_RESUME(0x8006F708)
    PSX_BLOCK(ctx, 0x8006F708, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006F710);
    }
    // reset port 1 through slot 1
    PSX_RESUME(0x8006F710)
    PSX_BLOCK(ctx, 0x8006F710, 7) {
        if (!load_slot_and_records(ctx, SLOT_RESET_PORT))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F72C);
    }
    // reset port 2 through slot 1 (re-read)
    PSX_RESUME(0x8006F72C)
    PSX_BLOCK(ctx, 0x8006F72C, 7) {
        if (!load_slot_and_records(ctx, SLOT_RESET_PORT))
            PSX_LEAVE();
        steps(ctx, 2);
        li(ctx, A0, reg(ctx, A0) + PORT_RECORD_SIZE, mask(A0));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F748);
    }
    // idle 2 = idle 1 = 0; active = 1; return 1
    PSX_RESUME(0x8006F748)
    PSX_BLOCK(ctx, 0x8006F748, 11) {
        if (!store_global(ctx, ZERO, IDLE_COUNT_2) || !store_global(ctx, ZERO, IDLE_COUNT_1))
            PSX_LEAVE();
        li(ctx, V0, 1);
        if (!store_global(ctx, V0, LIBRARY_ACTIVE) || !lw(ctx, here(), RA, SP, 20) ||
            !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stop: the kernel acknowledges vertical blanks again; the record leaves chain 2. Returns the
// critical-section leave's result.

//@psx routine sdk_pad::stop_polling 0x8006F774:0x44
//@psx game 0x8006F774 sdk_pad::stop_polling
//@psx game-resume 0x8006F784 sdk_pad::stop_polling
//@psx game-resume 0x8006F790 sdk_pad::stop_polling
//@psx game-resume 0x8006F7A0 sdk_pad::stop_polling
//@psx game-resume 0x8006F7A8 sdk_pad::stop_polling
void stop_polling(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STOP_POLLING)
    PSX_BLOCK(ctx, 0x8006F774, 4) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006F784);
    }
    // C0 0x0A (3, 1)
    PSX_RESUME(0x8006F784)
    PSX_BLOCK(ctx, 0x8006F784, 3) {
        li(ctx, A0, AUTO_ACK_VBLANK);
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, CALL_SET_AUTO_ACK, 0x8006F790);
    }
    // remove the record from chain 2
    PSX_RESUME(0x8006F790)
    PSX_BLOCK(ctx, 0x8006F790, 4) {
        li(ctx, A0, HANDLER_CHAIN);
        lui(ctx, A1, HANDLER_RECORD);
        steps(ctx, 1);
        li(ctx, A1, HANDLER_RECORD, mask(A1));
        PSX_CALL(ctx, CALL_UNLINK_HANDLER, 0x8006F7A0);
    }
    PSX_RESUME(0x8006F7A0)
    PSX_BLOCK(ctx, 0x8006F7A0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006F7A8);
    }
    PSX_RESUME(0x8006F7A8)
    PSX_BLOCK(ctx, 0x8006F7A8, 4) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
