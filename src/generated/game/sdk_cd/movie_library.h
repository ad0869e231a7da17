// The movie library's MDEC side: its register-address words, table blocks, hook words, texts
// and routine entries.
#pragma once

#include "cd_library.h"

namespace sdk_cd {

// Register-address words.
constexpr uint32_t DMA0_MADR_WORD = 0x8007AB2C, DMA0_BCR_WORD = 0x8007AB30, DMA0_CHCR_WORD = 0x8007AB34;
constexpr uint32_t DMA1_MADR_WORD = 0x8007AB38, DMA1_BCR_WORD = 0x8007AB3C, DMA1_CHCR_WORD = 0x8007AB40;
constexpr uint32_t MDEC_COMMAND_WORD = 0x8007AB5C;
constexpr uint32_t MDEC_CONTROL_WORD = 0x8007AB60;  // control for writes, status for reads
constexpr uint32_t MDEC_DPCR_WORD = 0x8007AB64;

// Command blocks of the library (command word, then 32 parameter words).
constexpr uint32_t MDEC_QUANT_BLOCK = 0x8007AA1C, MDEC_LUMA = 0x8007AA20, MDEC_CHROMA = 0x8007AA60;
constexpr uint32_t MDEC_SCALE_BLOCK = 0x8007AAA0, MDEC_SCALE = 0x8007AAA4;
constexpr uint32_t MDEC_TABLE_WORDS = 32;

constexpr uint32_t HOOK_1 = 0x800A0818, HOOK_2 = 0x800A081C, HOOK_3 = 0x800A0820;

constexpr uint32_t MDEC_BAD_MODE_TEXT = 0x80012AD8, MDEC_INPUT_NAME = 0x80012AF4, MDEC_OUTPUT_NAME = 0x80012B04,
                   MDEC_TIMEOUT_FORMAT = 0x80012B14;

// MDEC and DMA bits.
constexpr uint32_t MDEC_CTRL_RESET = 0x80000000, MDEC_CTRL_REQUESTS = 0x60000000;
constexpr uint32_t MDEC_STATUS_BUSY = 0x20000000;
constexpr uint32_t MDEC_DEPTH_BIT = 0x08000000, MDEC_BIT15_BIT = 0x02000000;
constexpr uint32_t CHCR_MDEC_IN = 0x01000201, CHCR_MDEC_OUT = 0x01000200;
constexpr uint32_t DPCR_MDEC_CHANNELS = 0x88;
constexpr uint32_t MDEC_WAIT_COUNT = 0x00100000;

// Routines.
constexpr uint32_t MDEC_START = 0x80071A4C, MDEC_READ_TABLES = 0x80071A80, MDEC_WRITE_TABLES = 0x80071B0C,
                   MDEC_FRAME_WORDS = 0x80071BA4, MDEC_DECODE = 0x80071BB0, MDEC_OUTPUT = 0x80071C2C,
                   MDEC_INPUT_STATE = 0x80071C4C, MDEC_OUTPUT_STATE = 0x80071C88, MDEC_IN_CALLBACK = 0x80071CC4,
                   MDEC_OUT_CALLBACK = 0x80071CE8, MDEC_RESET = 0x80071D0C, MDEC_SEND = 0x80071DFC,
                   MDEC_RECEIVE = 0x80071E8C, MDEC_WAIT_INPUT = 0x80071F18, MDEC_WAIT_OUTPUT = 0x80071FAC,
                   MDEC_STATUS = 0x80072040, MDEC_RECOVER = 0x80072058, SWAP_HOOK_1 = 0x8007255C,
                   SWAP_HOOK_3 = 0x80072584, UNPACK_TABLES = 0x8007246C;

// The packed decoding tables and their unpacking.
constexpr uint32_t PACKED_TABLES = 0x8007AB9C;
constexpr uint32_t UNPACK_END_DISTANCE = 0xF00;
constexpr uint32_t UNPACK_LAST_HALF = 0x87FF;  // the XOR layer covers halfwords 4 .. 0x87FF
constexpr uint32_t DECODE_TABLE_BYTES = 0x11000;

// The bitstream decoder's limit.
constexpr uint32_t DECODE_LIMIT = 0x8007AB6C;
constexpr uint32_t DECODE_NO_LIMIT = 0x00FFFFFF;
constexpr uint32_t SET_DECODE_LIMIT = 0x800720DC, DECODE_LIMIT_TAIL = 0x800720FC;

// ((n >> 5) << 16) | 0x20: n / 32 blocks of 32 words.
constexpr uint32_t block_control(uint32_t n) { return ((n >> 5) << 16) | 0x20; }

} // namespace sdk_cd
