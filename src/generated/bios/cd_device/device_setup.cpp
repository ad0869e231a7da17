// Bringing the CD device up and down: the start-up the boot calls once, the events-and-handlers
// set-up, the removal, the driver's two handler records in priority chain 0, the registration
// with the file layer and two accessors of the driver's state.
#include "cd_device.h"

namespace cdd {

namespace {

// Settle delay after the drive initialisation: passes of a three-instruction loop.
constexpr uint32_t SETTLE_PASSES = 49999;

// Handle words in the order the set-up opens, enables and the removal closes them.
constexpr uint32_t HANDLES[] = {EV_SPEC_10, EV_DONE, EV_SPEC_40, EV_DATA_END, EV_ERROR};
constexpr uint32_t SPECS[] = {0x10, 0x20, 0x40, 0x80, 0x8000};

} // namespace

// No arguments. Enters a critical section, closes the five events (the words keep the closed
// handles) and tail-calls A0:A3 without leaving the section. The code after each close is an
// own copy (below).
//@psx routine cdd::remove_device 0xBFC02DEC:0x84
//@psx bios 0x1FC02DEC cdd::remove_device
void remove_device(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02DEC)
    PSX_BLOCK(ctx, 0xBFC02DEC, 11) {
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_MEM(sw(ctx, 0xBFC02DF0, RA, SP, 20) && sw(ctx, 0xBFC02DF4, S0, SP, 16));
        steps(ctx, 1);
        set(ctx, A0, 1);
        if (bios_syscall(ctx, 0xBFC02DFC))
            PSX_LEAVE();
        CD_MEM(lw(ctx, 0xBFC02E00, A0, ZERO, static_cast<int16_t>(HANDLES[0])));
        CD_REST();
        set(ctx, T1, B0_CLOSE_EVENT);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC02E18);
    }
    PSX_ROUTINE_END(ctx)
}

// The removal after its first to fourth close: the next handle, closed in turn.
#define CD_REMOVAL_CLOSE(name, at, i, next)                                                         \
    void name(CPUState* ctx)                                                                        \
    {                                                                                               \
        PSX_ROUTINE(ctx, 0x1FC02DEC)                                                                \
        PSX_BLOCK(ctx, at, 4) {                                                                     \
            CD_MEM(lw(ctx, at, A0, ZERO, static_cast<int16_t>(HANDLES[i])));                        \
            CD_REST();                                                                              \
            set(ctx, T1, B0_CLOSE_EVENT);                                                           \
            PSX_CALL(ctx, B0_VECTOR, next);                                                         \
        }                                                                                           \
        PSX_ROUTINE_END(ctx)                                                                        \
    }

//@psx routine cdd::remove_device_cont_BFC02E18 0xBFC02DEC:0x84
//@psx bios 0x1FC02E18 cdd::remove_device_cont_BFC02E18
CD_REMOVAL_CLOSE(remove_device_cont_BFC02E18, 0xBFC02E18, 1, 0xBFC02E28)
//@psx routine cdd::remove_device_cont_BFC02E28 0xBFC02DEC:0x84
//@psx bios 0x1FC02E28 cdd::remove_device_cont_BFC02E28
CD_REMOVAL_CLOSE(remove_device_cont_BFC02E28, 0xBFC02E28, 2, 0xBFC02E38)
//@psx routine cdd::remove_device_cont_BFC02E38 0xBFC02DEC:0x84
//@psx bios 0x1FC02E38 cdd::remove_device_cont_BFC02E38
CD_REMOVAL_CLOSE(remove_device_cont_BFC02E38, 0xBFC02E38, 3, 0xBFC02E48)
//@psx routine cdd::remove_device_cont_BFC02E48 0xBFC02DEC:0x84
//@psx bios 0x1FC02E48 cdd::remove_device_cont_BFC02E48
CD_REMOVAL_CLOSE(remove_device_cont_BFC02E48, 0xBFC02E48, 4, 0xBFC02E58)
#undef CD_REMOVAL_CLOSE

// The removal after its last close: frame released, tail call of A0:A3.
//@psx routine cdd::remove_device_cont_BFC02E58 0xBFC02DEC:0x84
//@psx bios 0x1FC02E58 cdd::remove_device_cont_BFC02E58
void remove_device_cont_BFC02E58(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02DEC)
    PSX_BLOCK(ctx, 0xBFC02E58, 6) {
        CD_MEM(lw(ctx, 0xBFC02E58, RA, SP, 20) && lw(ctx, 0xBFC02E5C, S0, SP, 16));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 24);
        set(ctx, T1, A0_UNLINK_HANDLERS);
        PSX_JUMP(ctx, A0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// No arguments; returns 0. Links the handler records (A0:A2), opens five CD events and enables
// them; the opens' results are stored unchecked. Leaves the critical section and empties the
// current directory.
//@psx routine cdd::setup_events 0xBFC02E70:0x148
//@psx bios 0x1FC02E70 cdd::setup_events
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02EA0
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02EC0
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02EE0
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02F00
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02F20
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02F40
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02F54
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02F60
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02F6C
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02F78
//@psx cont cdd::setup_events 0x1FC02E70 0xBFC02F84
void setup_events(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02E70)
    PSX_BLOCK(ctx, 0xBFC02E70, 12) {
        set(ctx, SP, reg(ctx, SP) - 48);
        CD_MEM(sw(ctx, 0xBFC02E74, RA, SP, 44) && sw(ctx, 0xBFC02E78, S5, SP, 40) &&
               sw(ctx, 0xBFC02E7C, S4, SP, 36) && sw(ctx, 0xBFC02E80, S3, SP, 32) &&
               sw(ctx, 0xBFC02E84, S2, SP, 28) && sw(ctx, 0xBFC02E88, S1, SP, 24) &&
               sw(ctx, 0xBFC02E8C, S0, SP, 20));
        CD_REST();
        set(ctx, T1, A0_LINK_HANDLERS);
        PSX_CALL(ctx, A0_VECTOR, 0xBFC02EA0);
    }
    // Opens: the event of the first spec needs the class and mode set up.
    PSX_RESUME(0xBFC02EA0)
    PSX_BLOCK(ctx, 0xBFC02EA0, 8) {
        CD_REST();
        set(ctx, S0, CD_CLASS);
        set(ctx, S1, EV_MODE_MARK);
        set(ctx, A0, CD_CLASS);
        set(ctx, A1, SPECS[0]);
        set(ctx, A2, EV_MODE_MARK);
        set(ctx, A3, 0);
        set(ctx, T1, B0_OPEN_EVENT);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC02EC0);
    }
#define CD_OPEN_NEXT(at, i, next)                                                                   \
    PSX_BLOCK(ctx, at, 8) {                                                                         \
        CD_MEM(sw(ctx, at, V0, ZERO, static_cast<int16_t>(HANDLES[(i) - 1])));                      \
        CD_REST();                                                                                  \
        set(ctx, A0, reg(ctx, S0));                                                                 \
        set(ctx, A1, SPECS[i]);                                                                     \
        set(ctx, A2, reg(ctx, S1));                                                                 \
        set(ctx, A3, 0);                                                                            \
        set(ctx, T1, B0_OPEN_EVENT);                                                                \
        PSX_CALL(ctx, B0_VECTOR, next);                                                             \
    }
    PSX_RESUME(0xBFC02EC0)
    CD_OPEN_NEXT(0xBFC02EC0, 1, 0xBFC02EE0)
    PSX_RESUME(0xBFC02EE0)
    CD_OPEN_NEXT(0xBFC02EE0, 2, 0xBFC02F00)
    PSX_RESUME(0xBFC02F00)
    CD_OPEN_NEXT(0xBFC02F00, 3, 0xBFC02F20)
    PSX_RESUME(0xBFC02F20)
    CD_OPEN_NEXT(0xBFC02F20, 4, 0xBFC02F40)
#undef CD_OPEN_NEXT
    // Enables, each handle read back from its word.
    PSX_RESUME(0xBFC02F40)
    PSX_BLOCK(ctx, 0xBFC02F40, 5) {
        CD_MEM(sw(ctx, 0xBFC02F40, V0, ZERO, static_cast<int16_t>(HANDLES[4])) &&
               lw(ctx, 0xBFC02F44, A0, ZERO, static_cast<int16_t>(HANDLES[0])));
        CD_REST();
        set(ctx, T1, B0_ENABLE_EVENT);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC02F54);
    }
#define CD_ENABLE_NEXT(at, i, next)                                                                 \
    PSX_BLOCK(ctx, at, 3) {                                                                         \
        CD_MEM(lw(ctx, at, A0, ZERO, static_cast<int16_t>(HANDLES[i])));                            \
        CD_REST();                                                                                  \
        set(ctx, T1, B0_ENABLE_EVENT);                                                              \
        PSX_CALL(ctx, B0_VECTOR, next);                                                             \
    }
    PSX_RESUME(0xBFC02F54)
    CD_ENABLE_NEXT(0xBFC02F54, 1, 0xBFC02F60)
    PSX_RESUME(0xBFC02F60)
    CD_ENABLE_NEXT(0xBFC02F60, 2, 0xBFC02F6C)
    PSX_RESUME(0xBFC02F6C)
    CD_ENABLE_NEXT(0xBFC02F6C, 3, 0xBFC02F78)
    PSX_RESUME(0xBFC02F78)
    CD_ENABLE_NEXT(0xBFC02F78, 4, 0xBFC02F84)
#undef CD_ENABLE_NEXT
    PSX_RESUME(0xBFC02F84)
    PSX_BLOCK(ctx, 0xBFC02F84, 13) {
        steps(ctx, 1);
        set(ctx, A0, 2);
        if (bios_syscall(ctx, 0xBFC02F88))
            PSX_LEAVE();
        CD_MEM(lw(ctx, 0xBFC02F8C, RA, SP, 44) && lw(ctx, 0xBFC02F90, S5, SP, 40) &&
               lw(ctx, 0xBFC02F94, S4, SP, 36) && lw(ctx, 0xBFC02F98, S3, SP, 32) &&
               lw(ctx, 0xBFC02F9C, S2, SP, 28) && lw(ctx, 0xBFC02FA0, S1, SP, 24) &&
               lw(ctx, 0xBFC02FA4, S0, SP, 20) &&
               sbx(ctx, 0xBFC02FA8, ZERO, ZERO, static_cast<int16_t>(CURRENT_DIR)));
        CD_REST();
        set(ctx, V0, 0);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// No arguments. Set-up, drive initialisation until it reports success, the settle delay, then a
// tail jump to the volume load, whose result is the start-up's.
//@psx routine cdd::start_device 0xBFC02FB8:0x48
//@psx bios 0x1FC02FB8 cdd::start_device
//@psx cont cdd::start_device 0x1FC02FB8 0xBFC02FCC
//@psx cont cdd::start_device 0x1FC02FB8 0xBFC02FD0
//@psx cont cdd::start_device 0x1FC02FB8 0xBFC02FD8
//@psx cont cdd::start_device 0x1FC02FB8 0xBFC02FE0
//@psx cont cdd::start_device 0x1FC02FB8 0xBFC02FE4
//@psx cont cdd::start_device 0x1FC02FB8 0xBFC02FF0
void start_device(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02FB8)
    PSX_BLOCK(ctx, 0xBFC02FB8, 5) {
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_MEM(sw(ctx, 0xBFC02FBC, S0, SP, 16) && sw(ctx, 0xBFC02FC0, RA, SP, 20));
        CD_REST();
        PSX_CALL(ctx, SETUP, 0xBFC02FCC);
    }
    PSX_RESUME(0xBFC02FCC)
    PSX_BLOCK(ctx, 0xBFC02FCC, 1) {
        CD_REST();
        set(ctx, S0, A0_VECTOR);
        PSX_GOTO(ctx, 0xBFC02FD0);
    }
    // Drive initialisation, repeated at once while it answers 0.
    PSX_RESUME(0xBFC02FD0)
    PSX_BLOCK(ctx, 0xBFC02FD0, 2) {
        CD_REST();
        set(ctx, T1, A0_DRIVE_INIT);
        PSX_CALL(ctx, reg(ctx, S0), 0xBFC02FD8);
    }
    PSX_RESUME(0xBFC02FD8)
    PSX_BLOCK(ctx, 0xBFC02FD8, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC02FD0, 0xBFC02FE0);
    }
    PSX_RESUME(0xBFC02FE0)
    PSX_BLOCK(ctx, 0xBFC02FE0, 1) {
        CD_REST();
        set(ctx, V0, SETTLE_PASSES);
        PSX_GOTO(ctx, 0xBFC02FE4);
    }
    // Settle: subtract, branch back while non-zero, empty delay slot.
    PSX_RESUME(0xBFC02FE4)
    PSX_BLOCK(ctx, 0xBFC02FE4, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC02FE4, 0xBFC02FF0);
    }
    PSX_RESUME(0xBFC02FF0)
    PSX_BLOCK(ctx, 0xBFC02FF0, 4) {
        CD_MEM(lw(ctx, 0xBFC02FF0, RA, SP, 20) && lw(ctx, 0xBFC02FF4, S0, SP, 16));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, VOLUME_LOAD);
    }
    PSX_ROUTINE_END(ctx)
}

// No arguments: tail call of B0:47 with the device's descriptor.
//@psx routine cdd::register_device 0xBFC030BC:0x14
//@psx bios 0x1FC030BC cdd::register_device
void register_device(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC030BC)
    PSX_BLOCK(ctx, 0xBFC030BC, 5) {
        CD_REST();
        set(ctx, A0, DESCRIPTOR);
        set(ctx, T1, B0_ADD_DEVICE);
        PSX_JUMP(ctx, B0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = where the first byte of the last error response goes, a1 = where the second goes;
// returns the second.
//@psx routine cdd::get_error_bytes 0xBFC03CEC:0x20
//@psx bios 0x1FC03CEC cdd::get_error_bytes
void get_error_bytes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03CEC)
    PSX_BLOCK(ctx, 0xBFC03CEC, 6) {
        CD_MEM(lbu(ctx, V1, ZERO, static_cast<int16_t>(ERROR_STATUS)) &&
               sbx(ctx, 0xBFC03CF0, V1, A0, 0) && lbu(ctx, V0, ZERO, static_cast<int16_t>(ERROR_CODE)));
        sb(ctx, 0xBFC03CFC, V0, A1, 0);
        CD_REST();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = flag index (0 CD, 1 DMA; not checked), a1 = new value; returns the old value.
//@psx routine cdd::swap_exit_flag 0xBFC03D0C:0x1C
//@psx bios 0x1FC03D0C cdd::swap_exit_flag
void swap_exit_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03D0C)
    PSX_BLOCK(ctx, 0xBFC03D0C, 6) {
        steps(ctx, 2);
        set(ctx, T6, reg(ctx, A0) << 2);
        set(ctx, T7, reg(ctx, T6) + EXIT_FLAGS);
        CD_MEM(lw(ctx, 0xBFC03D14, V0, T7, 0));
        steps(ctx, 2);
        CD_MEM(sw(ctx, 0xBFC03D20, A1, T7, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// No arguments (A0:A2). Fills the CD record, links it into chain 0, fills the DMA record and
// tail-links it: the DMA record ends up at the head.
//@psx routine cdd::link_handlers 0xBFC03D28:0x78
//@psx bios 0x1FC03D28 cdd::link_handlers
//@psx cont cdd::link_handlers 0x1FC03D28 0xBFC03D64
void link_handlers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03D28)
    PSX_BLOCK(ctx, 0xBFC03D28, 15) {
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_MEM(sw(ctx, 0xBFC03D2C, RA, SP, 20));
        steps(ctx, 1);
        set(ctx, A1, CD_RECORD);
        set(ctx, T6, CD_HANDLER);
        set(ctx, T7, CD_VERIFIER);
        steps(ctx, 2);
        CD_MEM(sw(ctx, 0xBFC03D3C, ZERO, A1, 0) && sw(ctx, 0xBFC03D40, T6, A1, 4) &&
               sw(ctx, 0xBFC03D44, T7, A1, 8));
        CD_REST();
        set(ctx, A0, 0);
        set(ctx, T1, C0_LINK);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC03D64);
    }
    PSX_RESUME(0xBFC03D64)
    PSX_BLOCK(ctx, 0xBFC03D64, 13) {
        steps(ctx, 3);
        set(ctx, A1, DMA_RECORD);
        set(ctx, T6, DMA_HANDLER);
        set(ctx, T7, DMA_VERIFIER);
        CD_MEM(sw(ctx, 0xBFC03D70, ZERO, A1, 0) && sw(ctx, 0xBFC03D74, T6, A1, 4) &&
               sw(ctx, 0xBFC03D78, T7, A1, 8) && lw(ctx, 0xBFC03D7C, RA, SP, 20));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 24);
        set(ctx, A0, 0);
        set(ctx, T1, C0_LINK);
        PSX_JUMP(ctx, C0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// No arguments (A0:A3). Unlinks the CD record, then tail-unlinks the DMA record; the second
// unlink's result is the routine's. The code after the first unlink is an own copy.
//@psx routine cdd::unlink_handlers 0xBFC03DA0:0x40
//@psx bios 0x1FC03DA0 cdd::unlink_handlers
void unlink_handlers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03DA0)
    PSX_BLOCK(ctx, 0xBFC03DA0, 8) {
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_MEM(sw(ctx, 0xBFC03DA4, RA, SP, 20));
        CD_REST();
        set(ctx, A0, 0);
        set(ctx, A1, CD_RECORD);
        set(ctx, T1, C0_UNLINK);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC03DC0);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine cdd::unlink_handlers_cont_BFC03DC0 0xBFC03DA0:0x40
//@psx bios 0x1FC03DC0 cdd::unlink_handlers_cont_BFC03DC0
void unlink_handlers_cont_BFC03DC0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03DA0)
    PSX_BLOCK(ctx, 0xBFC03DC0, 7) {
        CD_MEM(lw(ctx, 0xBFC03DC0, RA, SP, 20));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 24);
        set(ctx, A0, 0);
        set(ctx, A1, DMA_RECORD);
        set(ctx, T1, C0_UNLINK);
        PSX_JUMP(ctx, C0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cdd
