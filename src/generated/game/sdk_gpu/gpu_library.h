// The graphics library's front routines (reset and setters, ordering tables, VRAM requests,
// environments, state packets): their words, texts and the access forms they repeat. They
// reach the GPU only through the driver record's slots.
#pragma once

#include "gpu_driver.h"

namespace sdk_gpu {

// ---- library state block ----
constexpr uint32_t STATE_BLOCK = 0x8007A7C0;
constexpr uint32_t STATE_BLOCK_BYTES = 128;
constexpr uint32_t GPU_TYPE_BYTE = 0x8007A7C0;
constexpr uint32_t REVERSE_BYTE = 0x8007A7C3;
constexpr uint32_t SAVED_DRAW_ENV = 0x8007A7D0;
constexpr uint32_t SAVED_DRAW_ENV_BYTES = 0x5C;
constexpr uint32_t SAVED_DISP_ENV = 0x8007A82C;
constexpr uint32_t SAVED_DISP_ENV_BYTES = 20;
constexpr uint32_t BANNER_TABLE = 0x8007A778;
constexpr uint32_t WIDTH_TABLE = 0x8007A840;
constexpr uint32_t HEIGHT_TABLE = 0x8007A84C;

// Ordering-table end packet and its link.
constexpr uint32_t END_TAG_ADDRESS = 0x8007A880;
constexpr uint32_t END_TAG = 0x0407A86C;
constexpr uint32_t LINK_TO_END = 0x0007A880;

// Display tables: standard horizontal ranges by (video mode, class), clocks per pixel by class.
constexpr uint32_t SPAN_TABLE = 0x8007A894;
constexpr uint32_t CLOCKS_TABLE = 0x8007A8BC;

// Debug text.
constexpr uint32_t STREAM_TABLE = 0x80079BE0;
constexpr uint32_t STREAM_TABLE_BYTES = 0x180;
constexpr uint32_t STREAM_BYTES = 48;
constexpr uint32_t STREAM_COUNT = 0x80079D60;
constexpr uint32_t CURRENT_STREAM = 0x80079D64;
constexpr uint32_t FONT_CLUT_DATA = 0x80079D68;
constexpr uint32_t FONT_IMAGE_DATA = 0x80079F68;
constexpr uint32_t POOL_USE = 0x8007A768;
constexpr uint32_t TEXT_POOL = 0x8009A680;
constexpr uint32_t SPRITE_POOL = 0x8009AA80;
constexpr uint32_t FONT_PAGE = 0x8009EA80;
constexpr uint32_t FONT_CLUT = 0x8009EA82;
constexpr uint32_t POOL_CHARS = 1024;
constexpr uint32_t MAX_STREAMS = 8;
// DebugTextStream fields.
constexpr int16_t STREAM_BG_CODE = 0x07, STREAM_X = 0x08, STREAM_Y = 0x0A, STREAM_W = 0x0C, STREAM_H = 0x0E,
                  STREAM_HEAD = 0x10, STREAM_CAPACITY = 0x1C, STREAM_SPRITES = 0x20, STREAM_TEXT = 0x24,
                  STREAM_LENGTH = 0x28, STREAM_AUTO = 0x2C;

// Copy packet fields.
constexpr uint32_t COPY_SOURCE = 0x8007A860, COPY_DEST = 0x8007A864, COPY_SIZE = 0x8007A868;

// Driver record slots.
constexpr int16_t SLOT_ENQUEUE = 0x08, SLOT_FILL = 0x0C, SLOT_GP1 = 0x10, SLOT_GP0_WORDS = 0x14,
                  SLOT_REVERSE_CLEAR = 0x2C, SLOT_CANCEL = 0x34, SLOT_STATUS = 0x38, SLOT_SYNC = 0x3C;

// ---- texts of the game image ----
constexpr uint32_t BANNER_FORMAT = 0x80012738;
constexpr uint32_t PARTIAL_RESET_FORMAT = 0x80012758;
constexpr uint32_t DEBUG_LEVEL_FORMAT = 0x8001276C;
constexpr uint32_t QUEUE_MODE_FORMAT = 0x80012798;
constexpr uint32_t CALLBACK_FORMAT = 0x800127AC;
constexpr uint32_t DISPLAY_MASK_FORMAT = 0x800127C8;
constexpr uint32_t SYNC_FORMAT = 0x800127DC;
constexpr uint32_t BAD_RECT_FORMAT = 0x800127F0;
constexpr uint32_t RECT_FORMAT = 0x800127FC;
constexpr uint32_t RECT_NAME_FORMAT = 0x80012810;
constexpr uint32_t FILL_NAME = 0x80012814;
constexpr uint32_t FILL_ON_DISPLAY_NAME = 0x80012820;
constexpr uint32_t RAM_TO_VRAM_NAME = 0x8001282C;
constexpr uint32_t CLEAR_FORMAT = 0x80012850;
constexpr uint32_t DRAW_ENV_FORMAT = 0x80012894;
constexpr uint32_t DRAW_ENV_CHAIN_FORMAT = 0x800128AC;
constexpr uint32_t DISP_ENV_FORMAT = 0x800128C8;
constexpr uint32_t REVERSE_CLEAR_FORMAT = 0x80012868;

// ---- neighbours ----
constexpr uint32_t INTERRUPTS_START = 0x800625EC;
constexpr uint32_t BIOS_A0_49 = 0x8006C16C;
constexpr uint32_t BIOS_MEMCPY = 0x8006C0DC;
constexpr uint32_t VIDEO_MODE = 0x80063080;
constexpr uint32_t BIOS_BZERO = 0x8006C0EC;
constexpr uint32_t INIT_TILE_PACKET = 0x8006BFBC;
constexpr uint32_t INIT_SPRITE8_PACKET = 0x8006BF3C;
constexpr uint32_t BIOS_STRLEN = 0x8006C0CC;

// ---- library entries ----
constexpr uint32_t RESET_LIBRARY = 0x80068D2C;
constexpr uint32_t SET_DEBUG_LEVEL = 0x80068EA0;
constexpr uint32_t SET_QUEUE_MODE = 0x80068EFC;
constexpr uint32_t GET_DEBUG_LEVEL = 0x80068FA0;
constexpr uint32_t SET_COMPLETION_CALLBACK = 0x80068FB0;
constexpr uint32_t SET_DISPLAY_MASK = 0x80069010;
constexpr uint32_t SYNC_DRAWING = 0x800690A8;
constexpr uint32_t QUEUE_FILL = 0x8006922C;
constexpr uint32_t QUEUE_FILL_ON_DISPLAY = 0x800692BC;
constexpr uint32_t QUEUE_UPLOAD = 0x80069354;
constexpr uint32_t QUEUE_READ_BACK = 0x800693B4;
constexpr uint32_t QUEUE_COPY = 0x80069414;
constexpr uint32_t CLEAR_TABLE = 0x800694CC;
constexpr uint32_t CLEAR_TABLE_REVERSE = 0x80069594;
constexpr uint32_t DRAW_PACKET_NOW = 0x80069640;
constexpr uint32_t QUEUE_CHAIN = 0x8006969C;
constexpr uint32_t UPLOAD_TEXTURE = 0x8006800C;
constexpr uint32_t UPLOAD_CLUT_256 = 0x800680F4;
constexpr uint32_t UPLOAD_CLUT_16 = 0x80068158;
constexpr uint32_t FILL_DRAW_ENV = 0x800681BC;
constexpr uint32_t SELECT_STREAM = 0x800682AC;
constexpr uint32_t LOAD_FONT = 0x800682EC;
constexpr uint32_t OPEN_STREAM = 0x8006838C;
constexpr uint32_t DRAW_STREAM = 0x80068644;
constexpr uint32_t PRINT_FRONT = 0x80068960;
constexpr uint32_t PRINT_STREAM = 0x80068970;
constexpr uint32_t FILL_DISP_ENV = 0x80068270;
constexpr uint32_t APPLY_DRAW_ENV = 0x8006970C;
constexpr uint32_t APPLY_DRAW_ENV_CHAINED = 0x800697CC;
constexpr uint32_t READ_DRAW_ENV = 0x800698A4;
constexpr uint32_t APPLY_DISP_ENV = 0x800698D8;
constexpr uint32_t READ_DISP_ENV = 0x80069DD0;
constexpr uint32_t STATUS_TOP_BIT = 0x80069E04;
constexpr uint32_t INIT_TEXTURE_WINDOW = 0x80069E34;
constexpr uint32_t INIT_DRAW_AREA = 0x80069E6C;
constexpr uint32_t INIT_DRAW_OFFSET = 0x80069EEC;
constexpr uint32_t INIT_MASK_BITS = 0x80069F2C;
constexpr uint32_t INIT_SET_MASK = 0x80069F54;
constexpr uint32_t INIT_DRAW_MODE_PACKET = 0x80069F7C;

// ---- access forms ----

// lui v0; lbu v0, level; nop; sltiu v0, v0, 2 (4 instructions): true at level 2 and above.
inline bool tracing(CPUState* ctx)
{
    load_byte(ctx, rk::V0, DEBUG_LEVEL_BYTE);
    rk::steps(ctx, 2);
    const bool on = rk::reg(ctx, rk::V0) >= 2;
    rk::set(ctx, rk::V0, on ? 0 : 1);
    return on;
}

// lui rt; lw rt, driver record; lw rt, slot(rt) (3 instructions).
inline bool load_slot(CPUState* ctx, uint32_t rt, int16_t slot)
{
    return load_word(ctx, rt, DRIVER_RECORD_WORD) && rk::lw(ctx, here(), rt, rt, slot);
}

// The print hook's call: lui v0; lw v0, hook; lui a0; jalr v0; addiu a0 (5 instructions); the
// caller counts its argument moves and ends the block with PSX_CALL to the hook in v0.
inline bool hook_call(CPUState* ctx, uint32_t format)
{
    if (!load_word(ctx, rk::V0, PRINT_HOOK_WORD))
        return false;
    rk::steps(ctx, 3);
    rk::set(ctx, rk::A0, format);
    return true;
}

} // namespace sdk_gpu
