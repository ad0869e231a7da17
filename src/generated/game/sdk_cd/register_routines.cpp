// The CD library's direct register routines: the CD-audio mix volumes, the sound processor's
// CD input defaults, the light and full resets, the CD interrupt routine, the sector-data DMA
// reads (waited or started) with the DMA wait, and the parameter count of command 0x19. Every
// register is reached through its word of the register table, reloaded before each access.
#include "wait_forms.h"

#include <initializer_list>

namespace sdk_cd {

using namespace rk;

namespace {

// The four mix volumes at src: index 2, reg2 = +0, reg3 = +1; index 3, reg1 = +2, reg2 = +3,
// reg3 = 0x20 (apply). 7 x (li or lbu; lw; sb): 21. The index is left at 3.
constexpr uint32_t WRITE_MIX_WORDS = 21;
inline bool write_mix(CPUState* ctx, uint32_t src, uint32_t base)
{
    struct Write {
        bool from_record;
        uint32_t value_or_offset, word;
    };
    static constexpr Write writes[] = {
        {false, 2, REG0_WORD}, {true, 0, REG2_WORD}, {true, 1, REG3_WORD}, {false, 3, REG0_WORD},
        {true, 2, REG1_WORD},  {true, 3, REG2_WORD}, {false, REG3_APPLY_VOLUMES, REG3_WORD},
    };
    for (const Write& w : writes) {
        if (w.from_record)
            lb(ctx, T0, src, static_cast<int16_t>(w.value_or_offset), false);
        else
            li1(ctx, T0, w.value_or_offset);
        if (!cd_write_at(ctx, T0, w.word, base, V1))
            return false;
    }
    return true;
}

// A halfword of the sound processor: lw v1, base word; sh rt, offset(v1): 2.
inline bool spu_write(CPUState* ctx, uint32_t rt, uint32_t offset, uint32_t base)
{
    return lw(ctx, here(), V1, base, lo_part(SPU_BASE_WORD)) &&
           sh(ctx, here(), rt, V1, static_cast<int16_t>(offset));
}

// lw v1, base word; lhu rt, offset(v1): 2.
inline bool spu_read(CPUState* ctx, uint32_t rt, uint32_t offset, uint32_t base)
{
    return lw(ctx, here(), V1, base, lo_part(SPU_BASE_WORD)) &&
           lh(ctx, here(), rt, V1, static_cast<int16_t>(offset), false);
}

// Zeroes the callbacks and the status words (ready, completion, status 2, status):
// lui at; 4 x sw zero: 5.
inline bool clear_callbacks_and_status(CPUState* ctx)
{
    lui(ctx, AT, hi_part(READY_CALLBACK));
    for (uint32_t word : {READY_CALLBACK, COMPLETION_CALLBACK, LAST_STATUS_2, LAST_STATUS})
        if (!sw(ctx, here(), ZERO, AT, lo_part(word)))
            return false;
    return true;
}

// a0 = 2, a1 = the CD interrupt routine; li a0; lui a1; jal; addiu a1: 4.
inline void registration_arguments(CPUState* ctx)
{
    steps(ctx, 4);
    set(ctx, A0, CD_INTERRUPT_LINE);
    set(ctx, A1, CD_INTERRUPT);
}

// li a0, command; move a1; move a2; jal; move a3 (delay slot): 5.
inline void command_arguments(CPUState* ctx, uint32_t command)
{
    steps(ctx, 5);
    set(ctx, A0, command);
    set(ctx, A1, 0);
    set(ctx, A2, 0);
    set(ctx, A3, 0);
}

// The DMA read set-up shared by both reads: index 0, data request, bus timing and delay, DMA 3
// enabled, destination and block control. base = the table's upper half in a2: 24.
constexpr uint32_t READ_SETUP = 24;
inline bool read_setup(CPUState* ctx, uint32_t timing, uint32_t bus_delay)
{
    table_base(ctx, A2);
    if (!cd_write_at(ctx, ZERO, REG0_WORD, A2, V0))
        return false;
    li1(ctx, V1, REG3_REQUEST_DATA);
    if (!cd_write_at(ctx, V1, REG3_WORD, A2, V0))
        return false;
    steps(ctx, 2);
    set(ctx, V1, timing);
    if (!word_write_at(ctx, V1, CD_TIMING_WORD, A2, V0))
        return false;
    li1(ctx, V1, bus_delay);
    if (!word_write_at(ctx, V1, BUS_DELAY_WORD, A2, V0))
        return false;
    if (!word_read_at(ctx, V1, DPCR_WORD, A2))
        return false;
    steps(ctx, 1);
    set(ctx, V1, reg(ctx, V1) | DPCR_DMA3_ENABLE);
    if (!word_write_at(ctx, V1, DPCR_WORD, A2, V0) || !word_write_at(ctx, A0, DMA3_MADR_WORD, A2, V0))
        return false;
    steps(ctx, 2);
    set(ctx, V1, reg(ctx, A1) | BCR_ONE_BLOCK);
    return word_write_at(ctx, V1, DMA3_BCR_WORD, A2, V0);
}

// Waits on register 0 until data is waiting: lw; lbu; andi; beqz; nop: 5. v0 = the bit.
inline bool data_waiting(CPUState* ctx)
{
    if (!cd_read_at(ctx, V0, REG0_WORD, A2))
        return false;
    steps(ctx, 3);
    set(ctx, V0, reg(ctx, V0) & REG0_DATA_WAITING);
    return true;
}

// v0 = the channel control's busy bit: lw; lw; lui v1; and; bnez; nop: 6.
inline bool channel_busy(CPUState* ctx, uint32_t base)
{
    if (!word_read_at(ctx, V0, DMA3_CHCR_WORD, base))
        return false;
    lui(ctx, V1, CHCR_BUSY);
    steps(ctx, 3);
    set(ctx, V0, reg(ctx, V0) & CHCR_BUSY);
    return true;
}

} // namespace

// a0 = a CdMixVolumes record; v0 = 0.
//@psx routine sdk_cd::write_mix_volumes 0x8006480C:0x88
//@psx game 0x8006480C sdk_cd::write_mix_volumes
void write_mix_volumes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRITE_MIX)
    PSX_BLOCK(ctx, 0x8006480C, 1 + WRITE_MIX_WORDS + 2) {
        table_base(ctx, A1);
        CD_TRY(write_mix(ctx, A0, A1));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The sound processor's CD input on, the main volume full only when both current main volumes
// read 0, the CD volumes full, the mix straight stereo from an 8-byte frame record; v0 = 0.
//@psx routine sdk_cd::sound_defaults 0x80064968:0xF0
//@psx game 0x80064968 sdk_cd::sound_defaults
//@psx game-resume 0x80064980 sdk_cd::sound_defaults
//@psx game-resume 0x80064990 sdk_cd::sound_defaults
//@psx game-resume 0x800649A4 sdk_cd::sound_defaults
void sound_defaults(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SOUND_DEFAULTS)
    PSX_BLOCK(ctx, 0x80064968, 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 8);
        table_base(ctx, A1);
        CD_TRY(spu_read(ctx, V0, SPU_CURRENT_LEFT, A1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800649A4, 0x80064980);
    }
    PSX_RESUME(0x80064980)
    PSX_BLOCK(ctx, 0x80064980, 4) {
        CD_TRY(spu_read(ctx, V0, SPU_CURRENT_RIGHT, A1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800649A4, 0x80064990);
    }
    PSX_RESUME(0x80064990)
    PSX_BLOCK(ctx, 0x80064990, 5) {
        li1(ctx, V0, SPU_FULL_VOLUME);
        CD_TRY(spu_write(ctx, V0, SPU_MAIN_LEFT, A1));
        CD_TRY(spu_write(ctx, V0, SPU_MAIN_RIGHT, A1));
        PSX_GOTO(ctx, 0x800649A4);
    }
    PSX_RESUME(0x800649A4)
    PSX_BLOCK(ctx, 0x800649A4, 9 + 5 + WRITE_MIX_WORDS + 3) {
        table_base(ctx, A1);
        li1(ctx, V0, SPU_FULL_VOLUME);
        CD_TRY(spu_write(ctx, V0, SPU_CD_LEFT, A1));
        CD_TRY(spu_write(ctx, V0, SPU_CD_RIGHT, A1));
        li1(ctx, V0, SPU_CONTROL_CD_ON);
        CD_TRY(spu_write(ctx, V0, SPU_CONTROL, A1));
        // The record 0x80, 0, 0x80, 0, stored +2, +0, +3, +1.
        li1(ctx, V0, 0x80);
        sb(ctx, here(), V0, SP, 2);
        sb(ctx, here(), V0, SP, 0);
        sb(ctx, here(), ZERO, SP, 3);
        sb(ctx, here(), ZERO, SP, 1);
        CD_TRY(write_mix(ctx, SP, A1));
        steps(ctx, 3);
        set(ctx, V0, 0);
        set(ctx, SP, reg(ctx, SP) + 8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Light reset: callbacks and status words cleared, the interrupt routine registered again (a0-a3
// reach the first service call unchanged); v0 = the registration's result.
//@psx routine sdk_cd::light_reset 0x80064A58:0x4C
//@psx game 0x80064A58 sdk_cd::light_reset
//@psx game-resume 0x80064A7C sdk_cd::light_reset
//@psx game-resume 0x80064A8C sdk_cd::light_reset
void light_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIGHT_RESET)
    PSX_BLOCK(ctx, 0x80064A58, 9) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), RA, SP, 16));
        CD_TRY(clear_callbacks_and_status(ctx));
        steps(ctx, 2);
        PSX_CALL(ctx, INTERRUPT_SERVICE_PREPARE, 0x80064A7C);
    }
    PSX_RESUME(0x80064A7C)
    PSX_BLOCK(ctx, 0x80064A7C, 4) {
        registration_arguments(ctx);
        PSX_CALL(ctx, REGISTER_INTERRUPT_ROUTINE, 0x80064A8C);
    }
    PSX_RESUME(0x80064A8C)
    PSX_BLOCK(ctx, 0x80064A8C, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Full reset: the two reset lines printed, state cleared, interrupt routine registered, pending
// interrupts acknowledged (no bound), kinds idle, then get status (twice while the lid is open),
// initialise and mute off, and the completion wait. v0 = 0, or -1 at the first failure.
//@psx routine sdk_cd::reset 0x80064AA4:0x1E0
//@psx game 0x80064AA4 sdk_cd::reset
//@psx game-resume 0x80064AB8 sdk_cd::reset
//@psx game-resume 0x80064ACC sdk_cd::reset
//@psx game-resume 0x80064AF0 sdk_cd::reset
//@psx game-resume 0x80064B00 sdk_cd::reset
//@psx game-resume 0x80064B24 sdk_cd::reset
//@psx game-resume 0x80064B5C sdk_cd::reset
//@psx game-resume 0x80064BA8 sdk_cd::reset
//@psx game-resume 0x80064BBC sdk_cd::reset
//@psx game-resume 0x80064BD0 sdk_cd::reset
//@psx game-resume 0x80064BE4 sdk_cd::reset
//@psx game-resume 0x80064BEC sdk_cd::reset
//@psx game-resume 0x80064C00 sdk_cd::reset
//@psx game-resume 0x80064C08 sdk_cd::reset
//@psx game-resume 0x80064C14 sdk_cd::reset
//@psx game-resume 0x80064C20 sdk_cd::reset
//@psx game-resume 0x80064C28 sdk_cd::reset
//@psx game-resume 0x80064C2C sdk_cd::reset
void reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET)
    PSX_BLOCK(ctx, 0x80064AA4, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, A0, RESET_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x80064AB8);
    }
    PSX_RESUME(0x80064AB8)
    PSX_BLOCK(ctx, 0x80064AB8, 5) {
        steps(ctx, 5);
        set(ctx, A0, RESET_FORMAT);
        set(ctx, A1, RESET_NAME_TEXT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80064ACC);
    }
    PSX_RESUME(0x80064ACC)
    PSX_BLOCK(ctx, 0x80064ACC, 9) {
        lui(ctx, AT, hi_part(LAST_COMMAND));
        sb(ctx, here(), ZERO, AT, lo_part(LAST_COMMAND));
        sb(ctx, here(), ZERO, AT, lo_part(LAST_MODE));
        for (uint32_t word : {READY_CALLBACK, COMPLETION_CALLBACK, LAST_STATUS_2, LAST_STATUS})
            CD_TRY(sw(ctx, here(), ZERO, AT, lo_part(word)));
        steps(ctx, 2);
        PSX_CALL(ctx, INTERRUPT_SERVICE_PREPARE, 0x80064AF0);
    }
    PSX_RESUME(0x80064AF0)
    PSX_BLOCK(ctx, 0x80064AF0, 4) {
        registration_arguments(ctx);
        PSX_CALL(ctx, REGISTER_INTERRUPT_ROUTINE, 0x80064B00);
    }
    // Every pending interrupt acknowledged.
    PSX_RESUME(0x80064B00)
    PSX_BLOCK(ctx, 0x80064B00, 9) {
        table_base(ctx, A1);
        li1(ctx, V0, 1);
        CD_TRY(cd_write_at(ctx, V0, REG0_WORD, A1, V1));
        CD_TRY(cd_read_at(ctx, V0, REG3_WORD, A1));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & REG3_CAUSE);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064B5C, 0x80064B24);
    }
    PSX_RESUME(0x80064B24)
    PSX_BLOCK(ctx, 0x80064B24, 14) {
        table_base(ctx, A1);
        li1(ctx, V0, 1);
        CD_TRY(cd_write_at(ctx, V0, REG0_WORD, A1, V1));
        li1(ctx, V0, 7);
        CD_TRY(cd_write_at(ctx, V0, REG3_WORD, A1, V1));
        CD_TRY(cd_write_at(ctx, V0, REG2_WORD, A1, V1));
        CD_TRY(cd_read_at(ctx, V0, REG3_WORD, A1));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & REG3_CAUSE);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80064B24, 0x80064B5C);
    }
    // Kinds idle, index 0, no data request, bus delay; then get status.
    PSX_RESUME(0x80064B5C)
    PSX_BLOCK(ctx, 0x80064B5C, 19) {
        lui(ctx, AT, hi_part(DATA_END_KIND));
        sb(ctx, here(), ZERO, AT, lo_part(DATA_END_KIND));
        lb(ctx, V0, AT, lo_part(DATA_END_KIND), false);
        sb(ctx, here(), V0, AT, lo_part(READY_KIND));
        li1(ctx, V0, KIND_COMPLETE);
        sb(ctx, here(), V0, AT, lo_part(COMPLETION_KIND));
        table_base(ctx, A1);
        CD_TRY(cd_write_at(ctx, ZERO, REG0_WORD, A1, V1));
        CD_TRY(cd_write_at(ctx, ZERO, REG3_WORD, A1, V1));
        li1(ctx, V0, BUS_DELAY_NORMAL);
        CD_TRY(word_write_at(ctx, V0, BUS_DELAY_WORD, A1, V1));
        command_arguments(ctx, CMD_GET_STATUS);
        PSX_CALL(ctx, TRANSMIT, 0x80064BA8);
    }
    PSX_RESUME(0x80064BA8)
    PSX_BLOCK(ctx, 0x80064BA8, 5) {
        CD_TRY(load_word(ctx, V0, LAST_STATUS));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_LID_OPEN);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064BD0, 0x80064BBC);
    }
    PSX_RESUME(0x80064BBC)
    PSX_BLOCK(ctx, 0x80064BBC, 5) {
        command_arguments(ctx, CMD_GET_STATUS);
        PSX_CALL(ctx, TRANSMIT, 0x80064BD0);
    }
    PSX_RESUME(0x80064BD0)
    PSX_BLOCK(ctx, 0x80064BD0, 5) {
        command_arguments(ctx, CMD_INITIALISE);
        PSX_CALL(ctx, TRANSMIT, 0x80064BE4);
    }
    PSX_RESUME(0x80064BE4)
    PSX_BLOCK(ctx, 0x80064BE4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80064C28, 0x80064BEC);
    }
    PSX_RESUME(0x80064BEC)
    PSX_BLOCK(ctx, 0x80064BEC, 5) {
        command_arguments(ctx, CMD_MUTE_OFF);
        PSX_CALL(ctx, TRANSMIT, 0x80064C00);
    }
    PSX_RESUME(0x80064C00)
    PSX_BLOCK(ctx, 0x80064C00, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80064C28, 0x80064C08);
    }
    PSX_RESUME(0x80064C08)
    PSX_BLOCK(ctx, 0x80064C08, 3) {
        steps(ctx, 3);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        PSX_CALL(ctx, COMPLETION_WAIT, 0x80064C14);
    }
    PSX_RESUME(0x80064C14)
    PSX_BLOCK(ctx, 0x80064C14, 3) {
        li1(ctx, V1, KIND_COMPLETE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80064C28, 0x80064C20);
    }
    PSX_RESUME(0x80064C20)
    PSX_BLOCK(ctx, 0x80064C20, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80064C2C);
    }
    PSX_RESUME(0x80064C28)
    PSX_BLOCK(ctx, 0x80064C28, 1) {
        li1(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80064C2C);
    }
    PSX_RESUME(0x80064C2C)
    PSX_BLOCK(ctx, 0x80064C2C, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// DMA wait: a0 = 0 wait, else test once. v0 = 0 ended, 1 still running (test), -1 time-out.
// Frame (32 bytes): sp+16 the report's fifth value, s0 mode at sp+24, ra at sp+28.
//@psx routine sdk_cd::dma_wait 0x80064C84:0x168
//@psx game 0x80064C84 sdk_cd::dma_wait
//@psx game-resume 0x80064C9C sdk_cd::dma_wait
//@psx game-resume 0x80064CC0 sdk_cd::dma_wait
//@psx game-resume 0x80064CC8 sdk_cd::dma_wait
//@psx game-resume 0x80064CDC sdk_cd::dma_wait
//@psx game-resume 0x80064D04 sdk_cd::dma_wait
//@psx game-resume 0x80064D20 sdk_cd::dma_wait
//@psx game-resume 0x80064D28 sdk_cd::dma_wait
//@psx game-resume 0x80064D30 sdk_cd::dma_wait
//@psx game-resume 0x80064D38 sdk_cd::dma_wait
//@psx game-resume 0x80064D44 sdk_cd::dma_wait
//@psx game-resume 0x80064DA4 sdk_cd::dma_wait
//@psx game-resume 0x80064DAC sdk_cd::dma_wait
//@psx game-resume 0x80064DB0 sdk_cd::dma_wait
void dma_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DMA_WAIT)
    PSX_BLOCK(ctx, 0x80064C84, 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        CD_TRY(sw(ctx, here(), S0, SP, 24));
        CD_TRY(sw(ctx, here(), RA, SP, 28));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80064C9C);
    }
    PSX_RESUME(0x80064C9C)
    PSX_BLOCK(ctx, 0x80064C9C, ARM_RECORD) {
        CD_TRY(arm_record(ctx, DMA_WAIT_NAME));
        PSX_GOTO(ctx, 0x80064CC0);
    }
    PSX_RESUME(0x80064CC0)
    PSX_BLOCK(ctx, 0x80064CC0, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80064CC8);
    }
    PSX_RESUME(0x80064CC8)
    PSX_BLOCK(ctx, 0x80064CC8, DEADLINE_TEST) {
        CD_TRY(deadline_passed(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80064D38, 0x80064CDC);
    }
    PSX_RESUME(0x80064CDC)
    PSX_BLOCK(ctx, 0x80064CDC, PASS_TEST) {
        CD_TRY(count_pass(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80064D38, 0x80064D04);
    }
    PSX_RESUME(0x80064D04)
    PSX_BLOCK(ctx, 0x80064D04, 7) {
        table_base(ctx, A1);
        CD_TRY(channel_busy(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80064D28, 0x80064D20);
    }
    PSX_RESUME(0x80064D20)
    PSX_BLOCK(ctx, 0x80064D20, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80064DB0);
    }
    PSX_RESUME(0x80064D28)
    PSX_BLOCK(ctx, 0x80064D28, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x80064CC0, 0x80064D30);
    }
    PSX_RESUME(0x80064D30)
    PSX_BLOCK(ctx, 0x80064D30, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80064DB0);
    }
    PSX_RESUME(0x80064D38)
    PSX_BLOCK(ctx, 0x80064D38, 3) {
        steps(ctx, 3);
        set(ctx, A0, TIMEOUT_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x80064D44);
    }
    PSX_RESUME(0x80064D44)
    PSX_BLOCK(ctx, 0x80064D44, TIMEOUT_REPORT) {
        CD_TRY(timeout_report(ctx));
        PSX_CALL(ctx, BIOS_PRINTF, 0x80064DA4);
    }
    PSX_RESUME(0x80064DA4)
    PSX_BLOCK(ctx, 0x80064DA4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLUSH, 0x80064DAC);
    }
    PSX_RESUME(0x80064DAC)
    PSX_BLOCK(ctx, 0x80064DAC, 1) {
        li1(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80064DB0);
    }
    PSX_RESUME(0x80064DB0)
    PSX_BLOCK(ctx, 0x80064DB0, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 28));
        CD_TRY(lw(ctx, here(), S0, SP, 24));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Waited DMA read: a0 destination, a1 words. Polls (no time-out) for data, then for the end of
// the transfer; v0 = 0.
//@psx routine sdk_cd::dma_read 0x80064DEC:0x100
//@psx game 0x80064DEC sdk_cd::dma_read
//@psx game-resume 0x80064E4C sdk_cd::dma_read
//@psx game-resume 0x80064E60 sdk_cd::dma_read
//@psx game-resume 0x80064E6C sdk_cd::dma_read
//@psx game-resume 0x80064E84 sdk_cd::dma_read
void dma_read(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DMA_READ)
    PSX_BLOCK(ctx, 0x80064DEC, READ_SETUP) {
        CD_TRY(read_setup(ctx, CD_TIMING_WAITED_READ, BUS_DELAY_WAITED_READ));
        PSX_GOTO(ctx, 0x80064E4C);
    }
    PSX_RESUME(0x80064E4C)
    PSX_BLOCK(ctx, 0x80064E4C, 5) {
        CD_TRY(data_waiting(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064E4C, 0x80064E60);
    }
    PSX_RESUME(0x80064E60)
    PSX_BLOCK(ctx, 0x80064E60, 3) {
        lui(ctx, V1, CHCR_WAITED_READ);
        CD_TRY(word_write_at(ctx, V1, DMA3_CHCR_WORD, A2, V0));
        PSX_GOTO(ctx, 0x80064E6C);
    }
    PSX_RESUME(0x80064E6C)
    PSX_BLOCK(ctx, 0x80064E6C, 6) {
        CD_TRY(channel_busy(ctx, A2));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80064E6C, 0x80064E84);
    }
    PSX_RESUME(0x80064E84)
    PSX_BLOCK(ctx, 0x80064E84, 5) {
        li1(ctx, V1, BUS_DELAY_NORMAL);
        CD_TRY(word_write_at(ctx, V1, BUS_DELAY_WORD, A2, V0));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Started DMA read: as the waited one up to the start; the channel control read once into a
// stack word, v0 = 0 without waiting.
//@psx routine sdk_cd::dma_read_start 0x80064EEC:0xEC
//@psx game 0x80064EEC sdk_cd::dma_read_start
//@psx game-resume 0x80064F50 sdk_cd::dma_read_start
//@psx game-resume 0x80064F64 sdk_cd::dma_read_start
void dma_read_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DMA_READ_START)
    PSX_BLOCK(ctx, 0x80064EEC, 1 + READ_SETUP) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 8);
        CD_TRY(read_setup(ctx, CD_TIMING_STARTED_READ, BUS_DELAY_NORMAL));
        PSX_GOTO(ctx, 0x80064F50);
    }
    PSX_RESUME(0x80064F50)
    PSX_BLOCK(ctx, 0x80064F50, 5) {
        CD_TRY(data_waiting(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064F50, 0x80064F64);
    }
    PSX_RESUME(0x80064F64)
    PSX_BLOCK(ctx, 0x80064F64, 10) {
        steps(ctx, 2);
        set(ctx, V1, CHCR_STARTED_READ);
        CD_TRY(word_write_at(ctx, V1, DMA3_CHCR_WORD, A2, V0));
        CD_TRY(word_read_at(ctx, V0, DMA3_CHCR_WORD, A2));
        CD_TRY(sw(ctx, here(), V0, SP, 0));
        steps(ctx, 3);
        set(ctx, V0, 0);
        set(ctx, SP, reg(ctx, SP) + 8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the parameter count of command 0x19: lui at; jr ra; sw a0 (delay slot).
//@psx routine sdk_cd::set_command_19_count 0x80064FD8:0xC
//@psx game 0x80064FD8 sdk_cd::set_command_19_count
void set_command_19_count(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_COMMAND_19_COUNT)
    PSX_BLOCK(ctx, 0x80064FD8, 3) {
        lui(ctx, AT, hi_part(COMMAND_19_PARAMETER_COUNT));
        steps(ctx, 1);
        CD_TRY(sw(ctx, here(), A0, AT, lo_part(COMMAND_19_PARAMETER_COUNT)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The CD interrupt routine: the handler until it reports nothing, ready callback before
// completion callback (their words read afresh each time), then the index of entry restored.
// Frame (32 bytes): s0 index at sp+16, s1 handler result at sp+20, ra at sp+24.
//@psx routine sdk_cd::cd_interrupt 0x80064FE4:0xD8
//@psx game 0x80064FE4 sdk_cd::cd_interrupt
//@psx game-resume 0x80065004 sdk_cd::cd_interrupt
//@psx game-resume 0x8006500C sdk_cd::cd_interrupt
//@psx game-resume 0x80065018 sdk_cd::cd_interrupt
//@psx game-resume 0x80065024 sdk_cd::cd_interrupt
//@psx game-resume 0x80065038 sdk_cd::cd_interrupt
//@psx game-resume 0x8006504C sdk_cd::cd_interrupt
//@psx game-resume 0x80065058 sdk_cd::cd_interrupt
//@psx game-resume 0x8006506C sdk_cd::cd_interrupt
//@psx game-resume 0x80065080 sdk_cd::cd_interrupt
//@psx game-resume 0x80065088 sdk_cd::cd_interrupt
void cd_interrupt(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CD_INTERRUPT)
    PSX_BLOCK(ctx, 0x80064FE4, 4 + KEEP_INDEX) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        CD_TRY(sw(ctx, here(), S0, SP, 16));
        CD_TRY(sw(ctx, here(), S1, SP, 20));
        CD_TRY(sw(ctx, here(), RA, SP, 24));
        CD_TRY(keep_index(ctx, S0));
        PSX_GOTO(ctx, 0x80065004);
    }
    PSX_RESUME(0x80065004)
    PSX_BLOCK(ctx, 0x80065004, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HANDLER, 0x8006500C);
    }
    PSX_RESUME(0x8006500C)
    PSX_BLOCK(ctx, 0x8006500C, 3) {
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80065088, 0x80065018);
    }
    PSX_RESUME(0x80065018)
    PSX_BLOCK(ctx, 0x80065018, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S1) & 4);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006504C, 0x80065024);
    }
    PSX_RESUME(0x80065024)
    PSX_BLOCK(ctx, 0x80065024, CALLBACK_TEST) {
        CD_TRY(load_callback(ctx, READY_CALLBACK));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006504C, 0x80065038);
    }
    PSX_RESUME(0x80065038)
    PSX_BLOCK(ctx, 0x80065038, CALLBACK_CALL) {
        callback_arguments(ctx, READY_KIND, READY_RESPONSE);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006504C);
    }
    PSX_RESUME(0x8006504C)
    PSX_BLOCK(ctx, 0x8006504C, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S1) & 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065004, 0x80065058);
    }
    PSX_RESUME(0x80065058)
    PSX_BLOCK(ctx, 0x80065058, CALLBACK_TEST) {
        CD_TRY(load_callback(ctx, COMPLETION_CALLBACK));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065004, 0x8006506C);
    }
    PSX_RESUME(0x8006506C)
    PSX_BLOCK(ctx, 0x8006506C, CALLBACK_CALL) {
        callback_arguments(ctx, COMPLETION_KIND, COMPLETION_RESPONSE);
        PSX_CALL(ctx, reg(ctx, V0), 0x80065080);
    }
    PSX_RESUME(0x80065080)
    PSX_BLOCK(ctx, 0x80065080, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80065004);
    }
    PSX_RESUME(0x80065088)
    PSX_BLOCK(ctx, 0x80065088, 8) {
        CD_TRY(cd_write(ctx, S0, REG0_WORD, V0));
        CD_TRY(lw(ctx, here(), RA, SP, 24));
        CD_TRY(lw(ctx, here(), S1, SP, 20));
        CD_TRY(lw(ctx, here(), S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
