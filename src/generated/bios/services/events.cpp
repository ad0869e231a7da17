// Event services: find a free record, open, enable, disable, close, test and wait. Records are
// 28 bytes in the table named by words 0x120 (base) and 0x124 (size in bytes); a handle's low
// 16 bits are the index.
//
// The state routines refuse an index at or beyond the table's record count (size / 28): they
// touch nothing and return 0, where the ROM writes past the table (and a wait can spin there for
// ever). The check makes their first blocks longer than the ROM's.
#include "services.h"

namespace svc {

namespace {

// Entry of the state routines: a0 = index (low 16 bits); v1 = 1 when it lies below the record
// count; v0 = the table base (loaded in the delay slot of the refusal branch).
constexpr uint32_t INDEX_CHECK = 8;
bool check_event_index(CPUState* ctx, uint32_t pc)
{
    steps(ctx, 1);
    set(ctx, A0, reg(ctx, A0) & 0xFFFF);
    if (!lw(ctx, pc + 4, V0, ZERO, SYS_EVCB_SIZE))
        return false;
    steps(ctx, 1);
    set(ctx, V1, EVCB_BYTES);
    divu(ctx, V0, V1);
    mflo(ctx, V1);
    steps(ctx, 2);
    set(ctx, V1, reg(ctx, A0) < reg(ctx, V1) ? 1 : 0);
    return lw(ctx, pc + 28, V0, ZERO, SYS_EVCB);
}

// v0 = base + 28 x a0 (v1 = 28 x a0).
constexpr uint32_t RECORD_ADDRESS = 4;
void event_record(CPUState* ctx)
{
    steps(ctx, RECORD_ADDRESS);
    set(ctx, V1, reg(ctx, A0) * EVCB_BYTES);
    set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
}

} // namespace

// v1 walks the records up to the end computed once (unsigned), v0 counts, t0 = end.
//@psx routine svc::find_free_event 0xBFC05600:0x48
//@psx bios 0x1FC05600 svc::find_free_event
//@psx cont svc::find_free_event 0x1FC05600 0xBFC05610
//@psx cont svc::find_free_event 0x1FC05600 0xBFC0561C
//@psx cont svc::find_free_event 0x1FC05600 0xBFC0562C
//@psx cont svc::find_free_event 0x1FC05600 0xBFC05638
//@psx cont svc::find_free_event 0x1FC05600 0xBFC0563C
void find_free_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05600)
    PSX_BLOCK(ctx, 0xBFC05600, 4) {
        SVC_MEM(lw(ctx, 0xBFC05600, V1, ZERO, SYS_EVCB));
        SVC_MEM(lw(ctx, 0xBFC05604, T0, ZERO, SYS_EVCB_SIZE));
        steps(ctx, 2);
        set(ctx, V0, 0);
        set(ctx, T0, reg(ctx, V1) + reg(ctx, T0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05610)
    PSX_BLOCK(ctx, 0xBFC05610, 3) {
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, V1) < reg(ctx, T0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0xBFC05638, 0xBFC0561C);
    }
    PSX_RESUME(0xBFC0561C)
    PSX_BLOCK(ctx, 0xBFC0561C, 4) {
        SVC_MEM(lw(ctx, 0xBFC0561C, T1, V1, EV_STATUS));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T1) == EV_FREE, 0xBFC0563C, 0xBFC0562C);
    }
    PSX_RESUME(0xBFC0562C)
    PSX_BLOCK(ctx, 0xBFC0562C, 3) {
        steps(ctx, 3);
        set(ctx, V1, reg(ctx, V1) + EVCB_BYTES);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0xBFC05610);
    }
    PSX_RESUME(0xBFC05638)
    PSX_BLOCK(ctx, 0xBFC05638, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0563C)
    PSX_BLOCK(ctx, 0xBFC0563C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 class, a1 spec, a2 mode, a3 handler (the find routine leaves them alone).
//@psx routine svc::open_event 0xBFC05648:0x6C
//@psx bios 0x1FC05648 svc::open_event
//@psx cont svc::open_event 0x1FC05648 0xBFC05658
//@psx cont svc::open_event 0x1FC05648 0xBFC05664
//@psx cont svc::open_event 0x1FC05648 0xBFC05694
void open_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05648)
    PSX_BLOCK(ctx, 0xBFC05648, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC0564C, RA, SP, 16));
        steps(ctx, 2);
        PSX_CALL(ctx, 0xBFC05600, 0xBFC05658);
    }
    PSX_RESUME(0xBFC05658)
    PSX_BLOCK(ctx, 0xBFC05658, 3) {
        steps(ctx, 2);
        set(ctx, V1, 0xFFFFFFFF);
        bool none = reg(ctx, V0) == reg(ctx, V1);
        SVC_MEM(lw(ctx, 0xBFC05660, V1, ZERO, SYS_EVCB));
        PSX_BRANCH(ctx, none, 0xBFC05694, 0xBFC05664);
    }
    PSX_RESUME(0xBFC05664)
    PSX_BLOCK(ctx, 0xBFC05664, 12) {
        steps(ctx, 5);
        set(ctx, V1, reg(ctx, V1) + reg(ctx, V0) * EVCB_BYTES);
        set(ctx, T0, EV_DISABLED);
        SVC_MEM(sw(ctx, 0xBFC05678, T0, V1, EV_STATUS));
        SVC_MEM(sw(ctx, 0xBFC0567C, A0, V1, EV_CLASS));
        SVC_MEM(sw(ctx, 0xBFC05680, A1, V1, EV_SPEC));
        SVC_MEM(sw(ctx, 0xBFC05684, A2, V1, EV_MODE));
        SVC_MEM(sw(ctx, 0xBFC05688, A3, V1, EV_HANDLER));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | EVENT_TAG);
        PSX_GOTO(ctx, 0xBFC05694);
    }
    PSX_RESUME(0xBFC05694)
    PSX_BLOCK(ctx, 0xBFC05694, 3) {
        SVC_MEM(lw(ctx, 0xBFC05694, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Status 0 stays 0; any other becomes 0x2000.
//@psx routine svc::enable_event 0xBFC056B4:0x38
//@psx bios 0x1FC056B4 svc::enable_event
//@psx cont svc::enable_event 0x1FC056B4 0xBFC056C8
//@psx cont svc::enable_event 0x1FC056B4 0xBFC056D8
//@psx cont svc::enable_event 0x1FC056B4 0xBFC056DC
//@psx cont svc::enable_event 0x1FC056B4 0xBFC056E4
void enable_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC056B4)
    PSX_BLOCK(ctx, 0xBFC056B4, INDEX_CHECK) {
        SVC_MEM(check_event_index(ctx, 0xBFC056B4));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC056E4, 0xBFC056C8);
    }
    PSX_RESUME(0xBFC056C8)
    PSX_BLOCK(ctx, 0xBFC056C8, RECORD_ADDRESS + 4) {
        event_record(ctx);
        SVC_MEM(lw(ctx, 0xBFC056C8 + 4 * RECORD_ADDRESS, T0, V0, EV_STATUS));
        steps(ctx, 3);
        set(ctx, V1, EV_ENABLED);
        PSX_BRANCH(ctx, reg(ctx, T0) == EV_FREE, 0xBFC056DC, 0xBFC056D8);
    }
    PSX_RESUME(0xBFC056D8)
    PSX_BLOCK(ctx, 0xBFC056D8, 1) {
        SVC_MEM(sw(ctx, 0xBFC056D8, V1, V0, EV_STATUS));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC056DC)
    PSX_BLOCK(ctx, 0xBFC056DC, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC056E4)
    PSX_BLOCK(ctx, 0xBFC056E4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Status 0 stays 0; any other becomes 0x1000 (a delivery is thrown away).
//@psx routine svc::disable_event 0xBFC056EC:0x38
//@psx bios 0x1FC056EC svc::disable_event
//@psx cont svc::disable_event 0x1FC056EC 0xBFC05700
//@psx cont svc::disable_event 0x1FC056EC 0xBFC05710
//@psx cont svc::disable_event 0x1FC056EC 0xBFC05714
//@psx cont svc::disable_event 0x1FC056EC 0xBFC0571C
void disable_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC056EC)
    PSX_BLOCK(ctx, 0xBFC056EC, INDEX_CHECK) {
        SVC_MEM(check_event_index(ctx, 0xBFC056EC));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0571C, 0xBFC05700);
    }
    PSX_RESUME(0xBFC05700)
    PSX_BLOCK(ctx, 0xBFC05700, RECORD_ADDRESS + 4) {
        event_record(ctx);
        SVC_MEM(lw(ctx, 0xBFC05700 + 4 * RECORD_ADDRESS, T0, V0, EV_STATUS));
        steps(ctx, 3);
        set(ctx, V1, EV_DISABLED);
        PSX_BRANCH(ctx, reg(ctx, T0) == EV_FREE, 0xBFC05714, 0xBFC05710);
    }
    PSX_RESUME(0xBFC05710)
    PSX_BLOCK(ctx, 0xBFC05710, 1) {
        SVC_MEM(sw(ctx, 0xBFC05710, V1, V0, EV_STATUS));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05714)
    PSX_BLOCK(ctx, 0xBFC05714, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0571C)
    PSX_BLOCK(ctx, 0xBFC0571C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Any status becomes 0.
//@psx routine svc::close_event 0xBFC05724:0x28
//@psx bios 0x1FC05724 svc::close_event
//@psx cont svc::close_event 0x1FC05724 0xBFC05738
//@psx cont svc::close_event 0x1FC05724 0xBFC05744
void close_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05724)
    PSX_BLOCK(ctx, 0xBFC05724, INDEX_CHECK) {
        SVC_MEM(check_event_index(ctx, 0xBFC05724));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05744, 0xBFC05738);
    }
    PSX_RESUME(0xBFC05738)
    PSX_BLOCK(ctx, 0xBFC05738, RECORD_ADDRESS + 3) {
        event_record(ctx);
        SVC_MEM(sw(ctx, 0xBFC05738 + 4 * RECORD_ADDRESS, ZERO, V0, EV_STATUS));
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC05744)
    PSX_BLOCK(ctx, 0xBFC05744, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Delivered (0x4000) is taken: 0x2000, result 1; anything else: 0.
//@psx routine svc::test_event 0xBFC0574C:0x40
//@psx bios 0x1FC0574C svc::test_event
//@psx cont svc::test_event 0x1FC0574C 0xBFC05760
//@psx cont svc::test_event 0x1FC0574C 0xBFC05778
//@psx cont svc::test_event 0x1FC0574C 0xBFC05784
void test_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0574C)
    PSX_BLOCK(ctx, 0xBFC0574C, INDEX_CHECK) {
        SVC_MEM(check_event_index(ctx, 0xBFC0574C));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05784, 0xBFC05760);
    }
    PSX_RESUME(0xBFC05760)
    PSX_BLOCK(ctx, 0xBFC05760, RECORD_ADDRESS + 4) {
        event_record(ctx);
        SVC_MEM(lw(ctx, 0xBFC05760 + 4 * RECORD_ADDRESS, T0, V0, EV_STATUS));
        steps(ctx, 3);
        set(ctx, V1, EV_DELIVERED);
        bool delivered = reg(ctx, T0) == reg(ctx, V1);
        set(ctx, V1, EV_ENABLED);
        PSX_BRANCH(ctx, !delivered, 0xBFC05784, 0xBFC05778);
    }
    PSX_RESUME(0xBFC05778)
    PSX_BLOCK(ctx, 0xBFC05778, 3) {
        SVC_MEM(sw(ctx, 0xBFC05778, V1, V0, EV_STATUS));
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC05784)
    PSX_BLOCK(ctx, 0xBFC05784, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Delivered is taken at once; enabled rereads the status once per pass until it is delivered;
// anything else gives 0. t1 = 0x4000, v1 = 0x2000 in the loop.
//@psx routine svc::wait_event 0xBFC0578C:0x64
//@psx bios 0x1FC0578C svc::wait_event
//@psx cont svc::wait_event 0x1FC0578C 0xBFC057A0
//@psx cont svc::wait_event 0x1FC0578C 0xBFC057B4
//@psx cont svc::wait_event 0x1FC0578C 0xBFC057C4
//@psx cont svc::wait_event 0x1FC0578C 0xBFC057CC
//@psx cont svc::wait_event 0x1FC0578C 0xBFC057D4
void wait_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0578C)
    PSX_BLOCK(ctx, 0xBFC0578C, INDEX_CHECK) {
        SVC_MEM(check_event_index(ctx, 0xBFC0578C));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC057CC, 0xBFC057A0);
    }
    PSX_RESUME(0xBFC057A0)
    PSX_BLOCK(ctx, 0xBFC057A0, RECORD_ADDRESS + 1) {
        event_record(ctx);
        steps(ctx, 1);
        set(ctx, T1, EV_DELIVERED);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC057B4)
    PSX_BLOCK(ctx, 0xBFC057B4, 4) {
        SVC_MEM(lw(ctx, 0xBFC057B4, T0, V0, EV_STATUS));
        steps(ctx, 3);
        set(ctx, V1, EV_ENABLED);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T1), 0xBFC057D4, 0xBFC057C4);
    }
    PSX_RESUME(0xBFC057C4)
    PSX_BLOCK(ctx, 0xBFC057C4, 2) {
        steps(ctx, 2);
        // Each further pass leaves through the dispatcher and re-enters at the loop head.
        PSX_BRANCH_OUT(ctx, reg(ctx, T0) == reg(ctx, V1), 0xBFC057B4, 0xBFC057CC);
    }
    PSX_RESUME(0xBFC057CC)
    PSX_BLOCK(ctx, 0xBFC057CC, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC057D4)
    PSX_BLOCK(ctx, 0xBFC057D4, 3) {
        SVC_MEM(sw(ctx, 0xBFC057D4, V1, V0, EV_STATUS));
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace svc
