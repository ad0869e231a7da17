// The frame stream's sector handler: run for every data-ready interrupt of a stream read. It
// collects the interrupt, asks the controller for the sector, moves its header into the ring
// slot at the write index, checks channel, order, start and end frame and the room left, and
// moves the data into the slot's data area (DMA channel 3, or a word copy from the memory
// source), handing a completed frame on.
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

// Stream words (the ring's base and slot count, its indexes and the configuration words).
constexpr uint32_t S_FRAME = STREAM_WORD_28, S_EXPECTED = STREAM_HALF_2C, S_BURST = STREAM_START_FLAG,
                   S_CONFLICT = STREAM_WORD_34, S_NEXT_CHANNEL = STREAM_WORD_38, S_CHANNEL = STREAM_WORD_40,
                   S_PENDING = STREAM_FLAG, S_MEMORY_SECTOR = 0x80098048, S_WRITE = STREAM_TAKEOVER_INDEX,
                   S_FIRST = STREAM_MARK_INDEX, S_MEMORY = STREAM_WORD_58, S_DATA = 0x80098064,
                   S_DATA_ONLY = STREAM_READ_MODE, S_END_CALLBACK = STREAM_FIFTH, S_HEADER = 0x8009A660,
                   S_OUTCOME = 0x80074BA8;
// Register-address words of the stream.
constexpr uint32_t W_INDEX = STREAM_CD_INDEX_WORD, W_DATA = 0x80074B68, W_REQUEST = 0x80074B6C,
                   W_CD_DELAY = 0x80074B70, W_COM_DELAY = 0x80074B74, W_WATCH = 0x80074B80,
                   W_DMA3_CHCR = 0x80074B90;

constexpr uint32_t SLOT_ARRIVED = 0x0160, SLOT_STORED = 3;
constexpr uint32_t CD_TIMING_HEADER_DONE = 0x00020843;
constexpr uint32_t HEADER_WORDS = 8, DATA_WORDS = 504;
constexpr uint32_t OUT_BUSY = 1, OUT_STATUS = 3, OUT_FULL = 4, OUT_FOREIGN = 5, OUT_ORDER = 6, OUT_END = 7,
                   OUT_RING_END = 8, OUT_NO_WRAP = 9, OUT_ACCEPTED = 10;

// A register through its address word: lui s; lw s, word; sw/sb rt, 0(s): 3.
inline bool io_word(CPUState* ctx, uint32_t rt, uint32_t word, uint32_t scratch = V0)
{
    return load_word(ctx, scratch, word) && sw(ctx, here(), rt, scratch, 0);
}

inline bool io_byte(CPUState* ctx, uint32_t rt, uint32_t word, uint32_t scratch = V0)
{
    if (!load_word(ctx, scratch, word))
        return false;
    sb(ctx, here(), rt, scratch, 0);
    return true;
}

// lui v0; lw v0, word; nop; addiu v0, 1; lui at; sw v0, word: 6.
inline bool bump_word(CPUState* ctx, uint32_t word)
{
    if (!load_word(ctx, V0, word))
        return false;
    steps(ctx, 2);
    set(ctx, V0, reg(ctx, V0) + 1);
    return store_word(ctx, V0, word);
}

// The DMA start's stack arguments and registers: sw control, 16(sp); sb flag, 20(sp);
// sw zero, 24(sp); lui a1; lw a1, destination; addiu a0, zero, 3; move a2, zero; addiu a3, words: 8.
inline bool dma_arguments(CPUState* ctx, uint32_t control_reg, uint32_t flag_reg, uint32_t destination,
                          uint32_t words)
{
    if (!sw(ctx, here(), control_reg, SP, 16))
        return false;
    sb(ctx, here(), flag_reg, SP, 20);
    if (!sw(ctx, here(), ZERO, SP, 24) || !load_word(ctx, A1, destination))
        return false;
    steps(ctx, 3);
    set(ctx, A0, DMA_SLOT_CD);
    set(ctx, A2, 0);
    set(ctx, A3, words);
    return true;
}

// The memory record of the current sector: lui v1; lw v1, sector; sll v1, 11; addu v1, v0: 4
// (v0 = the memory source).
inline bool memory_record(CPUState* ctx)
{
    if (!load_word(ctx, V1, S_MEMORY_SECTOR))
        return false;
    steps(ctx, 2);
    set(ctx, V1, reg(ctx, V0) + (reg(ctx, V1) << 11));
    return true;
}

// Discards the partial frame up to the call of the slot clear: stream frame and expected sector
// cleared; a0 = first slot, a1 = write slot - first slot: 10.
inline bool discard_arguments(CPUState* ctx)
{
    lui(ctx, AT, hi_part(S_FRAME));
    if (!sw(ctx, here(), ZERO, AT, lo_part(S_FRAME)) || !sh(ctx, here(), ZERO, AT, lo_part(S_EXPECTED)))
        return false;
    if (!load_word(ctx, V0, S_FIRST) || !load_word(ctx, A1, S_WRITE))
        return false;
    steps(ctx, 3);
    set(ctx, A0, reg(ctx, V0));
    set(ctx, A1, reg(ctx, A1) - reg(ctx, V0));
    return true;
}

// After the slot clear: write slot := first slot; the current slot freed: 8.
inline bool discard_finish(CPUState* ctx)
{
    if (!load_word(ctx, V0, S_FIRST))
        return false;
    steps(ctx, 1);
    if (!store_word(ctx, V0, S_WRITE) || !load_word(ctx, V0, S_HEADER))
        return false;
    steps(ctx, 1);
    return sh(ctx, here(), ZERO, V0, 0);
}

} // namespace

// Frame (64 bytes): ra at sp+56; the ready response at sp+48, the position bytes at sp+40, the
// first two response bytes as halfwords at sp+34 and sp+36. a1 carries the outcome code into
// the shared exits; the stream words are reloaded after every call.
//@psx routine sdk_cd::stream_sector_handler 0x80066CFC:0x91C
//@psx game 0x80066CFC sdk_cd::stream_sector_handler
//@psx game-resume 0x80066D18 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066D28 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066D44 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066D5C sdk_cd::stream_sector_handler
//@psx game-resume 0x80066D6C sdk_cd::stream_sector_handler
//@psx game-resume 0x80066D78 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066D94 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066DC4 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066E30 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066E74 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066E8C sdk_cd::stream_sector_handler
//@psx game-resume 0x80066EA0 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066EC8 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066EF4 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066F10 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066F60 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066F74 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066F80 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066F88 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066F98 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066FB4 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066FCC sdk_cd::stream_sector_handler
//@psx game-resume 0x80066FE0 sdk_cd::stream_sector_handler
//@psx game-resume 0x80066FF0 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067000 sdk_cd::stream_sector_handler
//@psx game-resume 0x8006702C sdk_cd::stream_sector_handler
//@psx game-resume 0x80067038 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067064 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067078 sdk_cd::stream_sector_handler
//@psx game-resume 0x800670A0 sdk_cd::stream_sector_handler
//@psx game-resume 0x800670A8 sdk_cd::stream_sector_handler
//@psx game-resume 0x800670B0 sdk_cd::stream_sector_handler
//@psx game-resume 0x800670C8 sdk_cd::stream_sector_handler
//@psx game-resume 0x800670D4 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067138 sdk_cd::stream_sector_handler
//@psx game-resume 0x8006714C sdk_cd::stream_sector_handler
//@psx game-resume 0x800671BC sdk_cd::stream_sector_handler
//@psx game-resume 0x800671EC sdk_cd::stream_sector_handler
//@psx game-resume 0x80067208 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067220 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067240 sdk_cd::stream_sector_handler
//@psx game-resume 0x8006726C sdk_cd::stream_sector_handler
//@psx game-resume 0x8006728C sdk_cd::stream_sector_handler
//@psx game-resume 0x800672B8 sdk_cd::stream_sector_handler
//@psx game-resume 0x800672E0 sdk_cd::stream_sector_handler
//@psx game-resume 0x800672F4 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067320 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067340 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067368 sdk_cd::stream_sector_handler
//@psx game-resume 0x800673B4 sdk_cd::stream_sector_handler
//@psx game-resume 0x800673C8 sdk_cd::stream_sector_handler
//@psx game-resume 0x800673D0 sdk_cd::stream_sector_handler
//@psx game-resume 0x800673E8 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067408 sdk_cd::stream_sector_handler
//@psx game-resume 0x8006741C sdk_cd::stream_sector_handler
//@psx game-resume 0x80067424 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067438 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067460 sdk_cd::stream_sector_handler
//@psx game-resume 0x8006748C sdk_cd::stream_sector_handler
//@psx game-resume 0x800674B4 sdk_cd::stream_sector_handler
//@psx game-resume 0x800674F8 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067500 sdk_cd::stream_sector_handler
//@psx game-resume 0x80067508 sdk_cd::stream_sector_handler
//@psx game-resume 0x8006751C sdk_cd::stream_sector_handler
//@psx game-resume 0x80067534 sdk_cd::stream_sector_handler
//@psx game-resume 0x8006753C sdk_cd::stream_sector_handler
void stream_sector_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_DATA_READY)
    // A pending frame holds the handler off.
    PSX_BLOCK(ctx, 0x80066CFC, 7) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 64);
        CD_TRY(sw(ctx, here(), RA, SP, 56));
        CD_TRY(load_word(ctx, V0, S_PENDING));
        li1(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 1, 0x8006753C, 0x80066D18);
    }
    PSX_RESUME(0x80066D18)
    PSX_BLOCK(ctx, 0x80066D18, 4) {
        CD_TRY(load_word(ctx, V0, S_BURST));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066D5C, 0x80066D28);
    }
    PSX_RESUME(0x80066D28)
    PSX_BLOCK(ctx, 0x80066D28, 7) {
        CD_TRY(load_word(ctx, V0, W_WATCH));
        CD_TRY(lw(ctx, here(), V0, V0, 0));
        lui(ctx, V1, CHCR_BUSY);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066D5C, 0x80066D44);
    }
    PSX_RESUME(0x80066D44)
    PSX_BLOCK(ctx, 0x80066D44, 6) {
        li1(ctx, V0, 1);
        CD_TRY(store_word(ctx, V0, S_CONFLICT));
        li1(ctx, A1, OUT_BUSY);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80067508);
    }
    // The recorded data-side interrupt and its response.
    PSX_RESUME(0x80066D5C)
    PSX_BLOCK(ctx, 0x80066D5C, 4) {
        steps(ctx, 4);
        set(ctx, A0, 1);
        set(ctx, A1, reg(ctx, SP) + 48);
        PSX_CALL(ctx, DATA_READY_PASS_THROUGH, 0x80066D6C);
    }
    PSX_RESUME(0x80066D6C)
    PSX_BLOCK(ctx, 0x80066D6C, 3) {
        li1(ctx, V1, KIND_ERROR);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == KIND_ERROR, 0x8006753C, 0x80066D78);
    }
    PSX_RESUME(0x80066D78)
    PSX_BLOCK(ctx, 0x80066D78, 7) {
        lb(ctx, V0, SP, 48, false);
        lb(ctx, V1, SP, 49, false);
        CD_TRY(sh(ctx, here(), V0, SP, 34));
        CD_TRY(sh(ctx, here(), V1, SP, 36));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & 4);
        set(ctx, A1, OUT_STATUS);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80067534, 0x80066D94);
    }
    // The slot at the write index must be free.
    PSX_RESUME(0x80066D94)
    PSX_BLOCK(ctx, 0x80066D94, 12) {
        CD_TRY(load_word(ctx, V0, S_WRITE));
        CD_TRY(load_word(ctx, V1, STREAM_BUFFER));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) + (reg(ctx, V0) << 5));
        CD_TRY(store_word(ctx, V1, S_HEADER));
        CD_TRY(lh(ctx, here(), V0, V1, 0, false));
        steps(ctx, 3);
        set(ctx, A1, OUT_FULL);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80067508, 0x80066DC4);
    }
    // The sector requested; the bus set for the header transfer.
    PSX_RESUME(0x80066DC4)
    PSX_BLOCK(ctx, 0x80066DC4, 27) {
        CD_TRY(io_byte(ctx, ZERO, W_INDEX));
        CD_TRY(io_byte(ctx, ZERO, W_REQUEST));
        CD_TRY(io_byte(ctx, ZERO, W_INDEX));
        li1(ctx, V1, REG3_REQUEST_DATA);
        CD_TRY(io_byte(ctx, V1, W_REQUEST));
        steps(ctx, 2);
        set(ctx, V1, CD_TIMING_WAITED_READ);
        CD_TRY(io_word(ctx, V1, W_CD_DELAY));
        li1(ctx, V1, BUS_DELAY_WAITED_READ);
        CD_TRY(io_word(ctx, V1, W_COM_DELAY));
        CD_TRY(load_word(ctx, V0, S_DATA_ONLY));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80066E8C, 0x80066E30);
    }
    // Whole-sector mode: the four position bytes kept, the sub-header's eight read and dropped.
    PSX_RESUME(0x80066E30)
    PSX_BLOCK(ctx, 0x80066E30, 17) {
        for (int16_t i = 0; i < 4; ++i) {
            CD_TRY(load_word(ctx, V1, W_DATA));
            lb(ctx, V0, V1, 0, false);
            sb(ctx, here(), V0, SP, static_cast<int16_t>(40 + i));
        }
        li1(ctx, A0, 8);
        PSX_GOTO(ctx, 0x80066E74);
    }
    PSX_RESUME(0x80066E74)
    PSX_BLOCK(ctx, 0x80066E74, 6) {
        CD_TRY(load_word(ctx, V1, W_DATA));
        lb(ctx, V0, V1, 0, false);
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, A0) - 1);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x80066E74, 0x80066E8C);
    }
    // The header into the current slot: copied from the memory record or by DMA.
    PSX_RESUME(0x80066E8C)
    PSX_BLOCK(ctx, 0x80066E8C, 5) {
        CD_TRY(load_word(ctx, V0, S_MEMORY));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066EC8, 0x80066EA0);
    }
    PSX_RESUME(0x80066EA0)
    PSX_BLOCK(ctx, 0x80066EA0, 10) {
        CD_TRY(memory_record(ctx));
        CD_TRY(load_word(ctx, A0, S_HEADER));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, V1));
        set(ctx, A2, HEADER_WORDS);
        set(ctx, A3, 0);
        PSX_CALL(ctx, COPY_WORDS, 0x80066EF4);
    }
    PSX_RESUME(0x80066EC8)
    PSX_BLOCK(ctx, 0x80066EC8, 11) {
        lui(ctx, V0, CHCR_WAITED_READ);
        CD_TRY(dma_arguments(ctx, V0, ZERO, S_HEADER, HEADER_WORDS));
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_DMA_START, 0x80066EF4);
    }
    // Without a time-out: the header is read below.
    PSX_RESUME(0x80066EF4)
    PSX_BLOCK(ctx, 0x80066EF4, 7) {
        CD_TRY(load_word(ctx, V0, W_DMA3_CHCR));
        CD_TRY(lw(ctx, here(), V0, V0, 0));
        lui(ctx, V1, CHCR_BUSY);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80066EF4, 0x80066F10);
    }
    PSX_RESUME(0x80066F10)
    PSX_BLOCK(ctx, 0x80066F10, 20) {
        steps(ctx, 2);
        set(ctx, V1, CD_TIMING_HEADER_DONE);
        CD_TRY(io_word(ctx, V1, W_CD_DELAY));
        CD_TRY(load_word(ctx, A0, S_HEADER));
        load_unaligned(ctx, V0, SP, 40);
        store_unaligned(ctx, V0, A0, 28);
        li1(ctx, V1, BUS_DELAY_NORMAL);
        CD_TRY(io_word(ctx, V1, W_COM_DELAY));
        CD_TRY(load_word(ctx, V0, STREAM_SEEKING));
        li1(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80066F88, 0x80066F60);
    }
    // Start seek: frames before the start frame are dropped.
    PSX_RESUME(0x80066F60)
    PSX_BLOCK(ctx, 0x80066F60, 5) {
        CD_TRY(load_word(ctx, V0, STREAM_START_FRAME));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066F88, 0x80066F74);
    }
    PSX_RESUME(0x80066F74)
    PSX_BLOCK(ctx, 0x80066F74, 3) {
        CD_TRY(lh(ctx, here(), V1, A0, 8, false));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800673D0, 0x80066F80);
    }
    PSX_RESUME(0x80066F80)
    PSX_BLOCK(ctx, 0x80066F80, 2) {
        CD_TRY(store_word(ctx, ZERO, STREAM_SEEKING));
        PSX_GOTO(ctx, 0x80066F88);
    }
    // A stream sector of the channel wanted.
    PSX_RESUME(0x80066F88)
    PSX_BLOCK(ctx, 0x80066F88, 4) {
        CD_TRY(lh(ctx, here(), V0, A0, 0, false));
        li1(ctx, V1, SLOT_ARRIVED);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != SLOT_ARRIVED, 0x80067408, 0x80066F98);
    }
    PSX_RESUME(0x80066F98)
    PSX_BLOCK(ctx, 0x80066F98, 7) {
        CD_TRY(lh(ctx, here(), V0, A0, 2, false));
        CD_TRY(load_word(ctx, V1, S_CHANNEL));
        steps(ctx, 4);
        set(ctx, V0, (reg(ctx, V0) >> 10) & 0x1F);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80067408, 0x80066FB4);
    }
    // In order: the expected sector number (a signed halfword) and the frame's number.
    PSX_RESUME(0x80066FB4)
    PSX_BLOCK(ctx, 0x80066FB4, 6) {
        CD_TRY(lh(ctx, here(), V0, A0, 4, false));
        lui(ctx, V1, hi_part(S_EXPECTED));
        CD_TRY(lh(ctx, here(), V1, V1, lo_part(S_EXPECTED), true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80067438, 0x80066FCC);
    }
    PSX_RESUME(0x80066FCC)
    PSX_BLOCK(ctx, 0x80066FCC, 5) {
        CD_TRY(load_word(ctx, V0, S_FRAME));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066FF0, 0x80066FE0);
    }
    PSX_RESUME(0x80066FE0)
    PSX_BLOCK(ctx, 0x80066FE0, 4) {
        CD_TRY(lh(ctx, here(), V1, A0, 8, false));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80067438, 0x80066FF0);
    }
    PSX_RESUME(0x80066FF0)
    PSX_BLOCK(ctx, 0x80066FF0, 4) {
        CD_TRY(lh(ctx, here(), V0, A0, 4, false));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006714C, 0x80067000);
    }
    // The first sector of a frame: its number taken, the end frame and the room tested.
    PSX_RESUME(0x80067000)
    PSX_BLOCK(ctx, 0x80067000, 11) {
        lui(ctx, AT, hi_part(S_EXPECTED));
        CD_TRY(sh(ctx, here(), ZERO, AT, lo_part(S_EXPECTED)));
        CD_TRY(lh(ctx, here(), V0, A0, 8, false));
        steps(ctx, 1);
        CD_TRY(store_word(ctx, V0, S_FRAME));
        CD_TRY(load_word(ctx, V1, STREAM_END_FRAME));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80067038, 0x8006702C);
    }
    PSX_RESUME(0x8006702C)
    PSX_BLOCK(ctx, 0x8006702C, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) < reg(ctx, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006748C, 0x80067038);
    }
    // Room: slots - write slot - 1 >= sector count, unsigned.
    PSX_RESUME(0x80067038)
    PSX_BLOCK(ctx, 0x80067038, 11) {
        CD_TRY(load_word(ctx, V0, STREAM_SLOTS));
        CD_TRY(load_word(ctx, V1, S_WRITE));
        CD_TRY(lh(ctx, here(), A1, A0, 6, false));
        steps(ctx, 6);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1) - 1);
        set(ctx, V0, reg(ctx, V0) < reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80067138, 0x80067064);
    }
    PSX_RESUME(0x80067064)
    PSX_BLOCK(ctx, 0x80067064, 5) {
        CD_TRY(load_word(ctx, V0, STREAM_END_FRAME));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800670B0, 0x80067078);
    }
    // No end frame: a wrap marker left, the start seek re-armed, the stream ended.
    PSX_RESUME(0x80067078)
    PSX_BLOCK(ctx, 0x80067078, 10) {
        li1(ctx, V0, SLOT_WRAP);
        CD_TRY(sh(ctx, here(), V0, A0, 0));
        li1(ctx, V1, 1);
        CD_TRY(store_word(ctx, V1, STREAM_SEEKING));
        CD_TRY(load_word(ctx, V0, S_END_CALLBACK));
        steps(ctx, 3);
        set(ctx, A1, OUT_RING_END);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80067508, 0x800670A0);
    }
    PSX_RESUME(0x800670A0)
    PSX_BLOCK(ctx, 0x800670A0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x800670A8);
    }
    PSX_RESUME(0x800670A8)
    PSX_BLOCK(ctx, 0x800670A8, 2) {
        steps(ctx, 2);
        set(ctx, A1, OUT_RING_END);
        PSX_GOTO(ctx, 0x80067508);
    }
    PSX_RESUME(0x800670B0)
    PSX_BLOCK(ctx, 0x800670B0, 6) {
        CD_TRY(load_word(ctx, V0, STREAM_BUFFER));
        steps(ctx, 1);
        CD_TRY(lh(ctx, here(), V0, V0, 0, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800670D4, 0x800670C8);
    }
    PSX_RESUME(0x800670C8)
    PSX_BLOCK(ctx, 0x800670C8, 3) {
        CD_TRY(sh(ctx, here(), ZERO, A0, 0));
        steps(ctx, 2);
        set(ctx, A1, OUT_NO_WRAP);
        PSX_GOTO(ctx, 0x80067508);
    }
    // Wrap: the marker stays in this slot and goes with the header to slot 0.
    PSX_RESUME(0x800670D4)
    PSX_BLOCK(ctx, 0x800670D4, 25) {
        li1(ctx, V0, SLOT_WRAP);
        CD_TRY(sh(ctx, here(), V0, A0, 0));
        CD_TRY(store_word(ctx, ZERO, S_WRITE));
        CD_TRY(load_word(ctx, A1, STREAM_BUFFER));
        for (int16_t i = 0; i < 32; i += 4) {
            CD_TRY(lw(ctx, here(), T0, A0, i));
            CD_TRY(sw(ctx, here(), T0, A1, i));
        }
        CD_TRY(store_word(ctx, A1, S_HEADER));
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, A1));
        PSX_GOTO(ctx, 0x80067138);
    }
    PSX_RESUME(0x80067138)
    PSX_BLOCK(ctx, 0x80067138, 5) {
        CD_TRY(load_word(ctx, V0, S_WRITE));
        steps(ctx, 1);
        CD_TRY(store_word(ctx, V0, S_FIRST));
        PSX_GOTO(ctx, 0x8006714C);
    }
    // Accepted: the data slot of the write index; the transfer's bus setting and control word.
    PSX_RESUME(0x8006714C)
    PSX_BLOCK(ctx, 0x8006714C, 28) {
        li1(ctx, V0, OUT_ACCEPTED);
        CD_TRY(store_word(ctx, V0, S_OUTCOME));
        lui(ctx, V0, hi_part(S_EXPECTED));
        CD_TRY(lh(ctx, here(), V0, V0, lo_part(S_EXPECTED), false));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        lui(ctx, AT, hi_part(S_EXPECTED));
        CD_TRY(sh(ctx, here(), V0, AT, lo_part(S_EXPECTED)));
        CD_TRY(load_word(ctx, V0, STREAM_BUFFER));
        CD_TRY(load_word(ctx, V1, STREAM_SLOTS));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + (reg(ctx, V1) << 5));
        CD_TRY(load_word(ctx, V1, S_WRITE));
        li1(ctx, T0, STREAM_DATA_BYTES);
        mult(ctx, V1, T0);
        mflo(ctx, V1);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        CD_TRY(store_word(ctx, V0, S_DATA));
        CD_TRY(load_word(ctx, V1, S_BURST));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800671EC, 0x800671BC);
    }
    PSX_RESUME(0x800671BC)
    PSX_BLOCK(ctx, 0x800671BC, 12) {
        steps(ctx, 2);
        set(ctx, V1, CD_TIMING_WAITED_READ);
        CD_TRY(io_word(ctx, V1, W_CD_DELAY));
        li1(ctx, V1, BUS_DELAY_WAITED_READ);
        CD_TRY(io_word(ctx, V1, W_COM_DELAY));
        lui(ctx, T1, CHCR_WAITED_READ);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80067208);
    }
    PSX_RESUME(0x800671EC)
    PSX_BLOCK(ctx, 0x800671EC, 7) {
        steps(ctx, 2);
        set(ctx, V1, CD_TIMING_STARTED_READ);
        CD_TRY(io_word(ctx, V1, W_CD_DELAY));
        steps(ctx, 2);
        set(ctx, T1, CHCR_STARTED_READ);
        PSX_GOTO(ctx, 0x80067208);
    }
    // The data: the frame's last sector raises the completion (DMA) or hands on (memory).
    PSX_RESUME(0x80067208)
    PSX_BLOCK(ctx, 0x80067208, 6) {
        CD_TRY(lh(ctx, here(), V0, A0, 4, false));
        CD_TRY(lh(ctx, here(), V1, A0, 6, false));
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, V1) - 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800672E0, 0x80067220);
    }
    PSX_RESUME(0x80067220)
    PSX_BLOCK(ctx, 0x80067220, 8) {
        li1(ctx, V0, 1);
        CD_TRY(store_word(ctx, V0, S_PENDING));
        CD_TRY(load_word(ctx, V0, S_MEMORY));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006728C, 0x80067240);
    }
    PSX_RESUME(0x80067240)
    PSX_BLOCK(ctx, 0x80067240, 11) {
        CD_TRY(memory_record(ctx));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, V1) + 32);
        CD_TRY(load_word(ctx, A0, S_DATA));
        steps(ctx, 4);
        set(ctx, A2, DATA_WORDS);
        set(ctx, A3, 1);
        PSX_CALL(ctx, COPY_WORDS, 0x8006726C);
    }
    PSX_RESUME(0x8006726C)
    PSX_BLOCK(ctx, 0x8006726C, 8) {
        CD_TRY(bump_word(ctx, S_MEMORY_SECTOR));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800672B8);
    }
    PSX_RESUME(0x8006728C)
    PSX_BLOCK(ctx, 0x8006728C, 11) {
        li1(ctx, V0, 1);
        CD_TRY(dma_arguments(ctx, T1, V0, S_DATA, DATA_WORDS));
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_DMA_START, 0x800672B8);
    }
    PSX_RESUME(0x800672B8)
    PSX_BLOCK(ctx, 0x800672B8, 10) {
        lui(ctx, AT, hi_part(S_EXPECTED));
        CD_TRY(sh(ctx, here(), ZERO, AT, lo_part(S_EXPECTED)));
        CD_TRY(sw(ctx, here(), ZERO, AT, lo_part(S_FRAME)));
        CD_TRY(load_word(ctx, V0, S_NEXT_CHANNEL));
        steps(ctx, 1);
        CD_TRY(store_word(ctx, V0, S_CHANNEL));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80067368);
    }
    PSX_RESUME(0x800672E0)
    PSX_BLOCK(ctx, 0x800672E0, 5) {
        CD_TRY(load_word(ctx, V0, S_MEMORY));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80067340, 0x800672F4);
    }
    PSX_RESUME(0x800672F4)
    PSX_BLOCK(ctx, 0x800672F4, 11) {
        CD_TRY(memory_record(ctx));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, V1) + 32);
        CD_TRY(load_word(ctx, A0, S_DATA));
        steps(ctx, 4);
        set(ctx, A2, DATA_WORDS);
        set(ctx, A3, 0);
        PSX_CALL(ctx, COPY_WORDS, 0x80067320);
    }
    PSX_RESUME(0x80067320)
    PSX_BLOCK(ctx, 0x80067320, 8) {
        CD_TRY(bump_word(ctx, S_MEMORY_SECTOR));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80067368);
    }
    PSX_RESUME(0x80067340)
    PSX_BLOCK(ctx, 0x80067340, 10) {
        CD_TRY(dma_arguments(ctx, T1, ZERO, S_DATA, DATA_WORDS));
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_DMA_START, 0x80067368);
    }
    // The slot stored; in memory mode a completed frame is handed on at once.
    PSX_RESUME(0x80067368)
    PSX_BLOCK(ctx, 0x80067368, 19) {
        li1(ctx, V1, BUS_DELAY_NORMAL);
        CD_TRY(io_word(ctx, V1, W_COM_DELAY));
        CD_TRY(load_word(ctx, V0, S_HEADER));
        li1(ctx, V1, SLOT_STORED);
        CD_TRY(sh(ctx, here(), V1, V0, 0));
        CD_TRY(bump_word(ctx, S_WRITE));
        CD_TRY(load_word(ctx, V0, S_MEMORY));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006753C, 0x800673B4);
    }
    PSX_RESUME(0x800673B4)
    PSX_BLOCK(ctx, 0x800673B4, 5) {
        CD_TRY(load_word(ctx, V0, S_PENDING));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006753C, 0x800673C8);
    }
    PSX_RESUME(0x800673C8)
    PSX_BLOCK(ctx, 0x800673C8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_HAND_OFF, 0x8006753C);
    }
    // Dropped before the start frame: counted, no outcome.
    PSX_RESUME(0x800673D0)
    PSX_BLOCK(ctx, 0x800673D0, 6) {
        CD_TRY(sh(ctx, here(), ZERO, A0, 0));
        CD_TRY(load_word(ctx, V0, S_MEMORY));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006753C, 0x800673E8);
    }
    PSX_RESUME(0x800673E8)
    PSX_BLOCK(ctx, 0x800673E8, 8) {
        CD_TRY(bump_word(ctx, S_MEMORY_SECTOR));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006753C);
    }
    // Not a stream sector of the channel: a memory stream starts again at its first record.
    PSX_RESUME(0x80067408)
    PSX_BLOCK(ctx, 0x80067408, 5) {
        CD_TRY(load_word(ctx, V0, S_MEMORY));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80067424, 0x8006741C);
    }
    PSX_RESUME(0x8006741C)
    PSX_BLOCK(ctx, 0x8006741C, 2) {
        CD_TRY(store_word(ctx, ZERO, S_MEMORY_SECTOR));
        PSX_GOTO(ctx, 0x80067424);
    }
    PSX_RESUME(0x80067424)
    PSX_BLOCK(ctx, 0x80067424, 5) {
        li1(ctx, V0, OUT_FOREIGN);
        CD_TRY(store_word(ctx, V0, S_OUTCOME));
        steps(ctx, 1);
        CD_TRY(sh(ctx, here(), ZERO, A0, 0));
        PSX_GOTO(ctx, 0x8006753C);
    }
    // Out of order: the partial frame and this sector discarded.
    PSX_RESUME(0x80067438)
    PSX_BLOCK(ctx, 0x80067438, 10) {
        CD_TRY(discard_arguments(ctx));
        PSX_CALL(ctx, CLEAR_STREAM_SLOTS, 0x80067460);
    }
    PSX_RESUME(0x80067460)
    PSX_BLOCK(ctx, 0x80067460, 11) {
        CD_TRY(discard_finish(ctx));
        steps(ctx, 2);
        set(ctx, A1, OUT_ORDER);
        PSX_GOTO(ctx, 0x80067508);
    }
    // The end frame: the partial frame discarded, the start seek re-armed, the stream ended.
    PSX_RESUME(0x8006748C)
    PSX_BLOCK(ctx, 0x8006748C, 10) {
        CD_TRY(discard_arguments(ctx));
        PSX_CALL(ctx, CLEAR_STREAM_SLOTS, 0x800674B4);
    }
    PSX_RESUME(0x800674B4)
    PSX_BLOCK(ctx, 0x800674B4, 17) {
        CD_TRY(discard_finish(ctx));
        li1(ctx, V1, 1);
        CD_TRY(store_word(ctx, V1, STREAM_SEEKING));
        CD_TRY(load_word(ctx, V0, S_END_CALLBACK));
        steps(ctx, 3);
        set(ctx, A1, OUT_END);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80067508, 0x800674F8);
    }
    PSX_RESUME(0x800674F8)
    PSX_BLOCK(ctx, 0x800674F8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x80067500);
    }
    PSX_RESUME(0x80067500)
    PSX_BLOCK(ctx, 0x80067500, 2) {
        steps(ctx, 2);
        set(ctx, A1, OUT_END);
        PSX_GOTO(ctx, 0x80067508);
    }
    // Shared exits: the memory record counted, the outcome in a1 stored, the frame closed.
    PSX_RESUME(0x80067508)
    PSX_BLOCK(ctx, 0x80067508, 5) {
        CD_TRY(load_word(ctx, V0, S_MEMORY));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80067534, 0x8006751C);
    }
    PSX_RESUME(0x8006751C)
    PSX_BLOCK(ctx, 0x8006751C, 6) {
        CD_TRY(bump_word(ctx, S_MEMORY_SECTOR));
        PSX_GOTO(ctx, 0x80067534);
    }
    PSX_RESUME(0x80067534)
    PSX_BLOCK(ctx, 0x80067534, 2) {
        CD_TRY(store_word(ctx, A1, S_OUTCOME));
        PSX_GOTO(ctx, 0x8006753C);
    }
    PSX_RESUME(0x8006753C)
    PSX_BLOCK(ctx, 0x8006753C, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 56));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
