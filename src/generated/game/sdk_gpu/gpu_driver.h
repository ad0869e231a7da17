// The GPU driver of the game's graphics library: its words, buffers and routine entries, and
// the small access forms its routines repeat (absolute loads and stores, register access
// through the library's register-address words).
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define GPU_TRY(access)                                                                            \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace sdk_gpu {

// ---- library words ----
constexpr uint32_t DRIVER_RECORD_WORD = 0x8007A7B8;
constexpr uint32_t PRINT_HOOK_WORD = 0x8007A7BC;
constexpr uint32_t QUEUEING_BYTE = 0x8007A7C1;
constexpr uint32_t DEBUG_LEVEL_BYTE = 0x8007A7C2;
constexpr uint32_t LIMIT_W = 0x8007A7C4;
constexpr uint32_t LIMIT_H = 0x8007A7C6;
constexpr uint32_t DRAW_DONE_PENDING = 0x8007A7C8;
constexpr uint32_t DRAW_DONE_CALLBACK = 0x8007A7CC;
constexpr uint32_t COPY_PACKET = 0x8007A858;

// Register-address words: each holds the address of one hardware register.
constexpr uint32_t GP0_WORD = 0x8007A8C4;  // GP0 for writes, GPUREAD for reads
constexpr uint32_t GP1_WORD = 0x8007A8C8;  // GP1 for writes, GPUSTAT for reads
constexpr uint32_t DMA2_MADR_WORD = 0x8007A8CC;
constexpr uint32_t DMA2_BCR_WORD = 0x8007A8D0;
constexpr uint32_t DMA2_CHCR_WORD = 0x8007A8D4;
constexpr uint32_t DMA6_MADR_WORD = 0x8007A8D8;
constexpr uint32_t DMA6_BCR_WORD = 0x8007A8DC;
constexpr uint32_t DMA6_CHCR_WORD = 0x8007A8E0;
constexpr uint32_t DPCR_WORD = 0x8007A8E4;

constexpr uint32_t QUEUE_WRITE = 0x8007A8E8;
constexpr uint32_t QUEUE_READ = 0x8007A8EC;
constexpr uint32_t SUBMIT_MASK_SAVE = 0x8007A8F0;
constexpr uint32_t RUNNER_MASK_SAVE = 0x8007A8F4;
constexpr uint32_t RESET_MASK_SAVE = 0x8007A8F8;
constexpr uint32_t TIMEOUT_DEADLINE = 0x8007A8FC;
constexpr uint32_t TIMEOUT_POLLS = 0x8007A900;

// ---- driver buffers ----
constexpr uint32_t FILL_PACKET = 0x8009EA90;
constexpr uint32_t RESTORE_PACKET = 0x8009EAB8;
constexpr uint32_t GP1_PARAMS = 0x8009EAD8;
constexpr uint32_t QUEUE = 0x8009EBE0;
constexpr uint32_t QUEUE_BYTES = 0x1800;
constexpr uint32_t ENTRY_BYTES = 96;
constexpr uint32_t QUEUE_MASK = 63;
// Entry fields: routine, data pointer, argument, then the copied payload.
constexpr int16_t ENTRY_ROUTINE = 0x00, ENTRY_DATA = 0x04, ENTRY_ARGUMENT = 0x08, ENTRY_PAYLOAD = 0x0C;

// Driver record slots used by the direct transfers.
constexpr int16_t SLOT_LIST = 0x18, SLOT_VRAM_TO_RAM = 0x1C, SLOT_RAM_TO_VRAM = 0x20;

// ---- texts of the game image ----
constexpr uint32_t TIMEOUT_FORMAT = 0x800128E0;
constexpr uint32_t LIST_TRACE_FORMAT = 0x80012880;
constexpr uint32_t UPLOAD_NAME = 0x80012914;
constexpr uint32_t READBACK_NAME = 0x80012838;
constexpr uint32_t COPY_NAME = 0x80012844;

// ---- hardware bits and words ----
constexpr uint32_t GPUSTAT_READY_CMD = 0x04000000;
constexpr uint32_t GPUSTAT_READY_VRAM_SEND = 0x08000000;
constexpr uint32_t CHCR_BUSY = 0x01000000;
constexpr uint32_t CHCR_STOP_LIST = 0x00000401;
constexpr uint32_t CHCR_LIST_FROM_RAM = 0x01000401;
constexpr uint32_t CHCR_BLOCK_FROM_RAM = 0x01000201;
constexpr uint32_t CHCR_BLOCK_TO_RAM = 0x01000200;
constexpr uint32_t CHCR_OT_CLEAR = 0x11000002;
constexpr uint32_t DPCR_DMA2_ENABLE = 0x00000800;
constexpr uint32_t DPCR_DMA6_ENABLE = 0x08000000;
constexpr uint32_t GP1_RESET = 0x00000000;
constexpr uint32_t GP1_RESET_BUFFER = 0x01000000;
constexpr uint32_t GP1_ACK_IRQ = 0x02000000;
constexpr uint32_t GP1_DMA_OFF = 0x04000000;
constexpr uint32_t GP1_DMA_TO_GP0 = 0x04000002;
constexpr uint32_t GP1_DMA_FROM_GPUREAD = 0x04000003;
constexpr uint32_t GP1_INFO = 0x10000000;
constexpr uint32_t TIMEOUT_VBLANKS = 240;
constexpr int32_t TIMEOUT_POLL_LIMIT = 0xF0000;

// ---- neighbours (game SDK system layer, graphics library) ----
constexpr uint32_t FRAME_SYNC = 0x800623DC;
constexpr uint32_t SET_DMA_CALLBACK = 0x8006264C;
constexpr uint32_t SET_INTERRUPT_MASK = 0x80062768;
constexpr uint32_t BIOS_PRINTF = 0x8006C13C;
constexpr uint32_t RECT_CHECK = 0x80069110;
constexpr uint32_t DMA_SLOT_GPU = 2;

// ---- driver routines ----
constexpr uint32_t ENV_PACKET_RECT_FILL = 0x80069FD0;
constexpr uint32_t ENV_PACKET = 0x8006A1C8;
constexpr uint32_t DRAW_MODE_WORD = 0x8006A438;
constexpr uint32_t AREA_TOP_LEFT_WORD = 0x8006A458;
constexpr uint32_t AREA_BOTTOM_RIGHT_WORD = 0x8006A4F0;
constexpr uint32_t OFFSET_WORD = 0x8006A588;
constexpr uint32_t TEXTURE_WINDOW_WORD = 0x8006A5A4;
constexpr uint32_t READ_GPUSTAT = 0x8006A624;
constexpr uint32_t CLEAR_ORDERING_TABLE = 0x8006A63C;
constexpr uint32_t FILL_RECT = 0x8006A71C;
constexpr uint32_t UPLOAD_IMAGE = 0x8006A94C;
constexpr uint32_t READ_BACK_IMAGE = 0x8006AB88;
constexpr uint32_t WRITE_GP1 = 0x8006AE08;
constexpr uint32_t GP1_PARAMETER = 0x8006AE2C;
constexpr uint32_t SEND_WORDS = 0x8006AE40;
constexpr uint32_t START_LIST = 0x8006AE80;
constexpr uint32_t GPU_INFO = 0x8006AEC8;
constexpr uint32_t SUBMIT_UNCOPIED = 0x8006AEF8;
constexpr uint32_t SUBMIT = 0x8006AF1C;
constexpr uint32_t RUN_QUEUE = 0x8006B1CC;
constexpr uint32_t RESET_DRIVER = 0x8006B42C;
constexpr uint32_t DRAW_SYNC = 0x8006B57C;
constexpr uint32_t ARM_TIMEOUT = 0x8006B6B8;
constexpr uint32_t CHECK_TIMEOUT = 0x8006B6EC;
constexpr uint32_t PROBE_GPU_TYPE = 0x8006B830;
constexpr uint32_t DIRECT_UPLOAD = 0x8006B8D0;
constexpr uint32_t DIRECT_READ_BACK = 0x8006B9BC;
constexpr uint32_t DIRECT_COPY = 0x8006BAA8;
constexpr uint32_t DIRECT_LIST = 0x8006BBEC;
constexpr uint32_t DIRECT_DONE = 0x8006BCE8;
constexpr uint32_t FILL_BYTES = 0x8006BD10;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t CLUT_ID = 0x8006BD7C;
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t END_PACKET = 0x8006BDDC;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t INIT_FLAT_TRIANGLE = 0x8006BE5C;  // the first of 14 kind initialisers, 0x20 apart
constexpr uint32_t INIT_DRAW_MODE = 0x8006C01C;

// ---- access forms ----

using rk::here;

constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// lui rt, %hi(a) (one instruction).
inline void lui(CPUState* ctx, uint32_t rt, uint32_t value)
{
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// lui rt; lw rt, %lo(a)(rt): 2 instructions.
inline bool load_word(CPUState* ctx, uint32_t rt, uint32_t address)
{
    lui(ctx, rt, hi_part(address));
    return rk::lw(ctx, here(), rt, rt, lo_part(address));
}

// lui rt; lh/lhu rt, %lo(a)(rt): 2 instructions.
inline bool load_half(CPUState* ctx, uint32_t rt, uint32_t address, bool is_signed)
{
    lui(ctx, rt, hi_part(address));
    return rk::lh(ctx, here(), rt, rt, lo_part(address), is_signed);
}

// lui rt; lbu rt, %lo(a)(rt): 2 instructions.
inline void load_byte(CPUState* ctx, uint32_t rt, uint32_t address)
{
    lui(ctx, rt, hi_part(address));
    rk::lb(ctx, rt, rt, lo_part(address), false);
}

// lui at; sw rt, %lo(a)(at): 2 instructions.
inline bool store_word(CPUState* ctx, uint32_t rt, uint32_t address)
{
    lui(ctx, rk::AT, hi_part(address));
    return rk::sw(ctx, here(), rt, rk::AT, lo_part(address));
}

// A register read through its address word: lui rt; lw rt, word; lw rt, 0(rt): 3 instructions.
inline bool read_register(CPUState* ctx, uint32_t rt, uint32_t address_word)
{
    return load_word(ctx, rt, address_word) && rk::lw(ctx, here(), rt, rt, 0);
}

// A register write through its address word, the address loaded into scratch:
// lui scratch; lw scratch, word; sw rt, 0(scratch): 3 instructions.
inline bool write_register(CPUState* ctx, uint32_t rt, uint32_t address_word, uint32_t scratch)
{
    return load_word(ctx, scratch, address_word) && rk::sw(ctx, here(), rt, scratch, 0);
}

// rt := register & bit, the register read through its address word:
// lui rt; lw rt, word; lw rt, 0(rt); lui v1, bit; and rt, v1: 5 instructions.
inline bool register_bit(CPUState* ctx, uint32_t rt, uint32_t address_word, uint32_t bit)
{
    if (!read_register(ctx, rt, address_word))
        return false;
    lui(ctx, rk::V1, bit);
    rk::steps(ctx, 1);
    rk::set(ctx, rt, rk::reg(ctx, rt) & bit);
    return true;
}

// li rt, value: lui + ori (2 instructions); the caller states it.
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    rk::steps(ctx, 2);
    rk::set(ctx, rt, value);
}

constexpr uint32_t entry_address(uint32_t index) { return QUEUE + ENTRY_BYTES * index; }

// The queue's pending count.
inline uint32_t pending(uint32_t write, uint32_t read) { return (write - read) & QUEUE_MASK; }

} // namespace sdk_gpu
