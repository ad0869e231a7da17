// The card library's kernel patches: two serial-port fragments copied to the kernel patch area,
// a hook in the C0 entry 6 routine that goes through the acknowledge wait, five words in the
// B0 entry 0x5B routine, and the stop-time rewrite. The installers keep ra in fixed words and
// call the table queries B0 0x56 / 0x57 through the B0 vector.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {
constexpr uint32_t FRAGMENTS_END = 0x8006ECEC;       // the hook words follow
constexpr uint32_t HOOK_WORDS_END = 0x8006ED00;      // five words: the stub and 0x8006ECFC
constexpr uint32_t B0_5B_WORDS = 0x8006ED00, B0_5B_WORDS_END = 0x8006ED14;
constexpr uint32_t STOP_WORDS = 0x8006EEBC, STOP_WORDS_LENGTH = 0xC;
constexpr uint32_t QUERY_C0_TABLE = 0x56, QUERY_B0_TABLE = 0x57;
constexpr int16_t C0_ENTRY_6 = 0x18, B0_ENTRY_5B = 0x16C;
constexpr int16_t HOOK_HIGH_WORD = 0x70, HOOK_LOW_WORD = 0x74;
constexpr uint32_t HOOK_OFFSET = 0x28, HOOK_LENGTH = 0x14;
constexpr uint32_t B0_5B_PATCH_OFFSET = 0x9C8;
constexpr uint32_t ACK_WAIT_UNCACHED = 0xA000DFAC;
constexpr uint32_t SELECT_BITS = 0x12, SELECT_WAIT_PASSES = 40;
constexpr int16_t SIO_CTRL = 0x0A, I_MASK = 0x1074, SIO_STAT = 0x1044;
constexpr uint32_t LINE_7 = 0x80, ACK_INPUT = 0x80;

// One pass of a word copy: lw v0, 0(v1); nop; sw v0, 0(a0); addiu v1, 4; bne v1, end, loop;
// addiu a0, 4. True when the copy goes on.
bool copy_word(CPUState* ctx, bool& more, uint32_t end_reg)
{
    if (!lw(ctx, here(), V0, V1, 0))
        return false;
    steps(ctx, 1);
    if (!sw(ctx, here(), V0, A0, 0))
        return false;
    li(ctx, V1, reg(ctx, V1) + 4, mask(V1));
    steps(ctx, 1);
    more = reg(ctx, V1) != reg(ctx, end_reg);
    li(ctx, A0, reg(ctx, A0) + 4, mask(A0));
    return true;
}

// lui at; sw ra, saved(at); jal enter; nop
void keep_ra(CPUState* ctx, uint32_t word)
{
    lui(ctx, AT, word);
    sw(ctx, here(), RA, AT, lo(word));
    steps(ctx, 2);
}

// addiu t2, zero, 0xB0; addiu t1, zero, query; jalr t2; nop
void table_query(CPUState* ctx, uint32_t query)
{
    li(ctx, T2, 0xB0);
    li(ctx, T1, query);
    steps(ctx, 2);
}

// lui at; lw ra, saved(at); nop; jr ra; nop
bool restore_ra(CPUState* ctx, uint32_t word)
{
    lui(ctx, AT, word);
    if (!lw(ctx, here(), RA, AT, lo(word)))
        return false;
    steps(ctx, 3);
    return true;
}
} // namespace

// Port select (runs as the copy at 0xDF80): v1 = the SIO0 base, v0 = extra control bits; sets
// them with the select and acknowledge bits, then waits 40 passes.
//@psx routine sdk_card::port_select_fragment 0x8006EC7C:0x2C
//@psx game 0x8006EC7C sdk_card::port_select_fragment
//@psx game-resume 0x8006EC94 sdk_card::port_select_fragment
//@psx game-resume 0x8006ECA0 sdk_card::port_select_fragment
void port_select_fragment(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PORT_SELECT_FRAGMENT)
    // lhu t7, 0xA(v1); nop; or t8, t7, v0; ori t9, t8, 0x12; sh t9, 0xA(v1); addiu t0, zero, 40
    PSX_BLOCK(ctx, 0x8006EC7C, 6) {
        if (!lh(ctx, here(), T7, V1, SIO_CTRL, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, T8, reg(ctx, T7) | reg(ctx, V0), mask(T8, T7, V0));
        li(ctx, T9, reg(ctx, T8) | SELECT_BITS, mask(T9, T8));
        if (!sh(ctx, here(), T9, V1, SIO_CTRL))
            PSX_LEAVE();
        li(ctx, T0, SELECT_WAIT_PASSES);
        PSX_GOTO(ctx, 0x8006EC94);
    }
    // addiu t0, -1; bne t0, zero, wait; nop
    PSX_RESUME(0x8006EC94)
    PSX_BLOCK(ctx, 0x8006EC94, 3) {
        li(ctx, T0, reg(ctx, T0) - 1, mask(T0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8006EC94, 0x8006ECA0);
    }
    PSX_RESUME(0x8006ECA0)
    PSX_BLOCK(ctx, 0x8006ECA0, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Acknowledge wait (runs as the copy at 0xDFAC): v1 = the I/O base. With line 7 enabled, waits
// for the acknowledge input to clear and jumps back through the resume word; else returns.
//@psx routine sdk_card::ack_wait_fragment 0x8006ECA8:0x44
//@psx game 0x8006ECA8 sdk_card::ack_wait_fragment
//@psx game-resume 0x8006ECBC sdk_card::ack_wait_fragment
//@psx game-resume 0x8006ECD0 sdk_card::ack_wait_fragment
//@psx game-resume 0x8006ECE4 sdk_card::ack_wait_fragment
void ack_wait_fragment(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ACK_WAIT_FRAGMENT)
    // lw v0, 0x1074(v1); nop; andi v0, 0x80; beq v0, zero, return; nop
    PSX_BLOCK(ctx, 0x8006ECA8, 5) {
        CARD_LW(ctx, V0, V1, I_MASK);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & LINE_7, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006ECE4, 0x8006ECBC);
    }
    // lw v0, 0x1044(v1); nop; andi v0, 0x80; bne v0, zero, wait; nop
    PSX_RESUME(0x8006ECBC)
    PSX_BLOCK(ctx, 0x8006ECBC, 5) {
        CARD_LW(ctx, V0, V1, SIO_STAT);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & ACK_INPUT, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006ECBC, 0x8006ECD0);
    }
    // lui v0, 1; lw v0, -0x2004(v0); nop; jr v0; nop
    PSX_RESUME(0x8006ECD0)
    PSX_BLOCK(ctx, 0x8006ECD0, 5) {
        lui(ctx, V0, RESUME_WORD);
        CARD_LW(ctx, V0, V0, lo(RESUME_WORD));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_RESUME(0x8006ECE4)
    PSX_BLOCK(ctx, 0x8006ECE4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The hook (runs as the copy at H): lui v0, 0xA001; addiu v0, -0x2054; jr v0; nop
//@psx routine sdk_card::hook_jump_stub 0x8006ECEC:0x10
//@psx game 0x8006ECEC sdk_card::hook_jump_stub
void hook_jump_stub(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HOOK_JUMP_STUB)
    PSX_BLOCK(ctx, 0x8006ECEC, 4) {
        la(ctx, V0, ACK_WAIT_UNCACHED);
        steps(ctx, 2);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The hook at H = (lo(R+0x70) << 16) + lo(R+0x74) + 0x28 in the C0 entry 6 routine R, and H + 0x14
// into the resume word. Leaves the critical section entered.
//@psx routine sdk_card::install_hook 0x8006ED14:0x94
//@psx game 0x8006ED14 sdk_card::install_hook
//@psx game-resume 0x8006ED24 sdk_card::install_hook
//@psx game-resume 0x8006ED34 sdk_card::install_hook
//@psx game-resume 0x8006ED70 sdk_card::install_hook
//@psx game-resume 0x8006ED88 sdk_card::install_hook
//@psx game-resume 0x8006ED94 sdk_card::install_hook
void install_hook(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INSTALL_HOOK)
    PSX_BLOCK(ctx, 0x8006ED14, 4) {
        keep_ra(ctx, SAVED_RA_INSTALL);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006ED24);
    }
    PSX_RESUME(0x8006ED24)
    PSX_BLOCK(ctx, 0x8006ED24, 4) {
        table_query(ctx, QUERY_C0_TABLE);
        PSX_CALL(ctx, 0xB0, 0x8006ED34);
    }
    // lw v0, 0x18(v0); nop; lw a0, 0x70(v0); lw a1, 0x74(v0); lui v1; andi a0, 0xFFFF;
    // andi a1, 0xFFFF; sll a0, 16; addu a0, a1; addiu a0, 0x28; addiu v1, hook words;
    // lui a2; addiu a2, hook words end; nop; nop
    PSX_RESUME(0x8006ED34)
    PSX_BLOCK(ctx, 0x8006ED34, 15) {
        CARD_LW(ctx, V0, V0, C0_ENTRY_6);
        steps(ctx, 1);
        CARD_LW(ctx, A0, V0, HOOK_HIGH_WORD);
        CARD_LW(ctx, A1, V0, HOOK_LOW_WORD);
        lui(ctx, V1, HOOK_JUMP_STUB);
        li(ctx, A0, reg(ctx, A0) & 0xFFFF, mask(A0));
        li(ctx, A1, reg(ctx, A1) & 0xFFFF, mask(A1));
        li(ctx, A0, reg(ctx, A0) << 16, mask(A0));
        li(ctx, A0, reg(ctx, A0) + reg(ctx, A1), mask(A0, A1));
        li(ctx, A0, reg(ctx, A0) + HOOK_OFFSET, mask(A0));
        li(ctx, V1, HOOK_JUMP_STUB, mask(V1));
        la(ctx, A2, HOOK_WORDS_END);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006ED70);
    }
    PSX_RESUME(0x8006ED70)
    PSX_BLOCK(ctx, 0x8006ED70, 6) {
        bool more = false;
        if (!copy_word(ctx, more, A2))
            PSX_LEAVE();
        PSX_BRANCH(ctx, more, 0x8006ED70, 0x8006ED88);
    }
    // lui at, 1; jal A0 0x44; sw a0, -0x2004(at)  (a0 = H + 0x14 after the copy)
    PSX_RESUME(0x8006ED88)
    PSX_BLOCK(ctx, 0x8006ED88, 3) {
        lui(ctx, AT, RESUME_WORD);
        steps(ctx, 1);
        CARD_SW(ctx, A0, AT, lo(RESUME_WORD));
        PSX_CALL(ctx, CALL_FLUSH_CACHE, 0x8006ED94);
    }
    PSX_RESUME(0x8006ED94)
    PSX_BLOCK(ctx, 0x8006ED94, 5) {
        if (!restore_ra(ctx, SAVED_RA_INSTALL))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Five words of the library image into the B0 entry 0x5B routine at +0x9C8. Leaves the
// critical section entered.
//@psx routine sdk_card::patch_b0_5b 0x8006EDA8:0x70
//@psx game 0x8006EDA8 sdk_card::patch_b0_5b
//@psx game-resume 0x8006EDB8 sdk_card::patch_b0_5b
//@psx game-resume 0x8006EDC8 sdk_card::patch_b0_5b
//@psx game-resume 0x8006EDE4 sdk_card::patch_b0_5b
//@psx game-resume 0x8006EDFC sdk_card::patch_b0_5b
//@psx game-resume 0x8006EE04 sdk_card::patch_b0_5b
void patch_b0_5b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PATCH_B0_5B)
    PSX_BLOCK(ctx, 0x8006EDA8, 4) {
        keep_ra(ctx, SAVED_RA_INSTALL);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006EDB8);
    }
    PSX_RESUME(0x8006EDB8)
    PSX_BLOCK(ctx, 0x8006EDB8, 4) {
        table_query(ctx, QUERY_B0_TABLE);
        PSX_CALL(ctx, 0xB0, 0x8006EDC8);
    }
    // lw v0, 0x16C(v0); nop; addiu a0, v0, 0x9C8; lui v1; addiu v1, words; lui a2; addiu a2, end
    PSX_RESUME(0x8006EDC8)
    PSX_BLOCK(ctx, 0x8006EDC8, 7) {
        CARD_LW(ctx, V0, V0, B0_ENTRY_5B);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0) + B0_5B_PATCH_OFFSET, mask(A0, V0));
        la(ctx, V1, B0_5B_WORDS);
        la(ctx, A2, B0_5B_WORDS_END);
        PSX_GOTO(ctx, 0x8006EDE4);
    }
    PSX_RESUME(0x8006EDE4)
    PSX_BLOCK(ctx, 0x8006EDE4, 6) {
        bool more = false;
        if (!copy_word(ctx, more, A2))
            PSX_LEAVE();
        PSX_BRANCH(ctx, more, 0x8006EDE4, 0x8006EDFC);
    }
    PSX_RESUME(0x8006EDFC)
    PSX_BLOCK(ctx, 0x8006EDFC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FLUSH_CACHE, 0x8006EE04);
    }
    PSX_RESUME(0x8006EE04)
    PSX_BLOCK(ctx, 0x8006EE04, 5) {
        if (!restore_ra(ctx, SAVED_RA_INSTALL))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The 28 fragment words to the kernel patch area at 0xDF80 (no critical section, no flush).
//@psx routine sdk_card::copy_fragments 0x8006EE18:0x34
//@psx game 0x8006EE18 sdk_card::copy_fragments
//@psx game-resume 0x8006EE2C sdk_card::copy_fragments
//@psx game-resume 0x8006EE44 sdk_card::copy_fragments
void copy_fragments(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_FRAGMENTS)
    // lui v1; addiu v1, fragments; lui a1; addiu a1, end; ori a0, zero, 0xDF80
    PSX_BLOCK(ctx, 0x8006EE18, 5) {
        la(ctx, V1, PORT_SELECT_FRAGMENT);
        la(ctx, A1, FRAGMENTS_END);
        li(ctx, A0, PATCH_AREA);
        PSX_GOTO(ctx, 0x8006EE2C);
    }
    PSX_RESUME(0x8006EE2C)
    PSX_BLOCK(ctx, 0x8006EE2C, 6) {
        bool more = false;
        if (!copy_word(ctx, more, A1))
            PSX_LEAVE();
        PSX_BRANCH(ctx, more, 0x8006EE2C, 0x8006EE44);
    }
    PSX_RESUME(0x8006EE44)
    PSX_BLOCK(ctx, 0x8006EE44, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stop: three words of the library image over +0x70..+0x7B of the C0 entry 6 routine, inside
// its own critical section; v0 what leaving it left.
//@psx routine sdk_card::stop_rewrite 0x8006EE4C:0x70
//@psx game 0x8006EE4C sdk_card::stop_rewrite
//@psx game-resume 0x8006EE5C sdk_card::stop_rewrite
//@psx game-resume 0x8006EE6C sdk_card::stop_rewrite
//@psx game-resume 0x8006EE80 sdk_card::stop_rewrite
//@psx game-resume 0x8006EE98 sdk_card::stop_rewrite
//@psx game-resume 0x8006EEA0 sdk_card::stop_rewrite
//@psx game-resume 0x8006EEA8 sdk_card::stop_rewrite
void stop_rewrite(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STOP_REWRITE)
    PSX_BLOCK(ctx, 0x8006EE4C, 4) {
        keep_ra(ctx, SAVED_RA_STOP);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006EE5C);
    }
    PSX_RESUME(0x8006EE5C)
    PSX_BLOCK(ctx, 0x8006EE5C, 4) {
        table_query(ctx, QUERY_C0_TABLE);
        PSX_CALL(ctx, 0xB0, 0x8006EE6C);
    }
    // lw v0, 0x18(v0); lui v1; addiu v1, stop words; addiu a0, v0, 0x70; addiu a2, v1, 0xC
    PSX_RESUME(0x8006EE6C)
    PSX_BLOCK(ctx, 0x8006EE6C, 5) {
        CARD_LW(ctx, V0, V0, C0_ENTRY_6);
        la(ctx, V1, STOP_WORDS);
        li(ctx, A0, reg(ctx, V0) + HOOK_HIGH_WORD, mask(A0, V0));
        li(ctx, A2, reg(ctx, V1) + STOP_WORDS_LENGTH, mask(A2, V1));
        PSX_GOTO(ctx, 0x8006EE80);
    }
    PSX_RESUME(0x8006EE80)
    PSX_BLOCK(ctx, 0x8006EE80, 6) {
        bool more = false;
        if (!copy_word(ctx, more, A2))
            PSX_LEAVE();
        PSX_BRANCH(ctx, more, 0x8006EE80, 0x8006EE98);
    }
    PSX_RESUME(0x8006EE98)
    PSX_BLOCK(ctx, 0x8006EE98, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_FLUSH_CACHE, 0x8006EEA0);
    }
    PSX_RESUME(0x8006EEA0)
    PSX_BLOCK(ctx, 0x8006EEA0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006EEA8);
    }
    PSX_RESUME(0x8006EEA8)
    PSX_BLOCK(ctx, 0x8006EEA8, 5) {
        if (!restore_ra(ctx, SAVED_RA_STOP))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
