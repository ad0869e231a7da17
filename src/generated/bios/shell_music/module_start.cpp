// Module start (signature, sample table, upload, player reset, voices cleared, SPU unmuted,
// tempo 125), its start entry, the channel count from the signature and the tempo routine.
#include "music_kit.h"

using namespace music;

namespace {

constexpr int16_t SIGNATURE = 1080, SONG_LENGTH_BYTE = 950, ORDERS = 952, PATTERN_DATA = 1084;
constexpr int16_t HEADERS = 20, H_LENGTH = 22, H_FINETUNE = 24, H_VOLUME = 25, HEADER_SIZE = 30;
constexpr uint32_t SAMPLE_COUNT = 31, ORDER_COUNT = 128, SAMPLE_RAM_START = 0x1010, NO_UPLOAD = 0xFFFFFFFF;
constexpr uint32_t CELLS_FROM_ORDERS = 132, PATTERN_BYTES_PER_CHANNEL = 256;
constexpr uint32_t FIRST_SPEED = 6, FIRST_TEMPO = 125, VOICE_COUNT = 24, CHANNEL_RECORD_BYTES = 384;
constexpr uint32_t MAX_CHANNELS = 24, SPU_ON = 0xC000, START_FRAME = 32;
constexpr uint32_t TAG_H = 0x48, TAG_I = 0x49, TAG_T = 0x54, TAG_M = 0x4D, DIGIT_0 = 0x30;
constexpr uint32_t GPUSTAT = 0x1F801814, PAL_BIT = 1u << 20, REGION_BYTE = 0xBFC7FF52, REGION_E = 0x45;
constexpr uint32_t PAL_E = 39062, PAL_OTHER = 39422, NTSC_E = 38977, NTSC_OTHER = 39336;

} // namespace

// Tempo: music_tempo = a0; music_tick_interval = constant / a0 (by video mode and region).
//@psx routine ZozoDIRA_func_1FC0CFC0
//@psx bios 0x1FC0CFC0 ZozoDIRA_func_1FC0CFC0
//@psx cont ZozoDIRA_func_1FC0CFC0 0x1FC0CFC0 0xBFC0CFEC
//@psx cont ZozoDIRA_func_1FC0CFC0 0x1FC0CFC0 0xBFC0CFF4
//@psx cont ZozoDIRA_func_1FC0CFC0 0x1FC0CFC0 0xBFC0CFF8
//@psx cont ZozoDIRA_func_1FC0CFC0 0x1FC0CFC0 0xBFC0D000
//@psx cont ZozoDIRA_func_1FC0CFC0 0x1FC0CFC0 0xBFC0D004
//@psx cont ZozoDIRA_func_1FC0CFC0 0x1FC0CFC0 0xBFC0D014
//@psx cont ZozoDIRA_func_1FC0CFC0 0x1FC0CFC0 0xBFC0D01C
void ZozoDIRA_func_1FC0CFC0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CFC0)
    PSX_BLOCK(ctx, 0x80032AC0, 11) {
        set(ctx, A1, VAR_PAGE);
        if (!sw(ctx, here(), A0, A1, TEMPO))
            PSX_LEAVE();
        set(ctx, V0, IO_PAGE);
        if (!lw(ctx, here(), V0, V0, static_cast<int16_t>(GPUSTAT & 0xFFFF)))
            PSX_LEAVE();
        const int16_t region = hi_base(ctx, V1, REGION_BYTE);
        lb(ctx, V1, V1, region, true);
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) & PAL_BIT);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0D000, 0xBFC0CFEC);
    }
    PSX_RESUME(0xBFC0CFEC)                              // PAL
    PSX_BLOCK(ctx, 0x80032AEC, 2) {
        rest(ctx);
        set(ctx, V0, PAL_OTHER);
        PSX_BRANCH(ctx, reg(ctx, V1) == REGION_E, 0xBFC0CFF4, 0xBFC0CFF8);
    }
    PSX_RESUME(0xBFC0CFF4)
    PSX_BLOCK(ctx, 0x80032AF4, 1) {
        rest(ctx);
        set(ctx, V0, PAL_E);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CFF8)
    PSX_BLOCK(ctx, 0x80032AF8, 2) {
        rest(ctx);
        PSX_GOTO(ctx, 0xBFC0D014);
    }
    PSX_RESUME(0xBFC0D000)                              // NTSC
    PSX_BLOCK(ctx, 0x80032B00, 1) {
        rest(ctx);
        set(ctx, V0, NTSC_OTHER);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D004)
    PSX_BLOCK(ctx, 0x80032B04, 4) {
        rest(ctx);
        if (reg(ctx, V1) == REGION_E)
            set(ctx, V0, NTSC_E);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D014)
    PSX_BLOCK(ctx, 0x80032B14, 2) {
        divu(ctx, V0, A0);
        rest(ctx);
        if (reg(ctx, A0) == 0)
            psx_break(ctx, BREAK_DIV_ZERO, 0x80032B18);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D01C)
    PSX_BLOCK(ctx, 0x80032B1C, 2) {
        mflo(ctx, V0);
        if (!sw(ctx, here(), V0, A1, TICK_INTERVAL))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
// Channel count: 'H','I','T',d -> d - 0x30; 'H','M',d,e -> 10 x (d - 0x30) + (e - 0x30); else 0.
//@psx routine ZozoDIRA_func_1FC0D624
//@psx bios 0x1FC0D624 ZozoDIRA_func_1FC0D624
//@psx cont ZozoDIRA_func_1FC0D624 0x1FC0D624 0xBFC0D634
//@psx cont ZozoDIRA_func_1FC0D624 0x1FC0D624 0xBFC0D63C
//@psx cont ZozoDIRA_func_1FC0D624 0x1FC0D624 0xBFC0D64C
//@psx cont ZozoDIRA_func_1FC0D624 0x1FC0D624 0xBFC0D65C
//@psx cont ZozoDIRA_func_1FC0D624 0x1FC0D624 0xBFC0D660
//@psx cont ZozoDIRA_func_1FC0D624 0x1FC0D624 0xBFC0D668
//@psx cont ZozoDIRA_func_1FC0D624 0x1FC0D624 0xBFC0D674
void ZozoDIRA_func_1FC0D624(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D624)
    PSX_BLOCK(ctx, 0x80033124, 4) {
        lb(ctx, V1, A0, SIGNATURE, true);
        rest(ctx);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) != TAG_H, 0xBFC0D674, 0xBFC0D634);
    }
    PSX_RESUME(0xBFC0D634)
    PSX_BLOCK(ctx, 0x80033134, 2) {
        lb(ctx, V1, A0, SIGNATURE + 1, true);
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D63C)
    PSX_BLOCK(ctx, 0x8003313C, 4) {
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != TAG_I, 0xBFC0D65C, 0xBFC0D64C);
    }
    PSX_RESUME(0xBFC0D64C)                              // 'H','I': 'T' and one digit
    PSX_BLOCK(ctx, 0x8003314C, 4) {
        lb(ctx, V1, A0, SIGNATURE + 2, true);
        lb(ctx, V0, A0, SIGNATURE + 3, false);
        rest(ctx);
        set(ctx, V0, reg(ctx, V1) == TAG_T ? reg(ctx, V0) - DIGIT_0 : 0);
        PSX_GOTO(ctx, 0xBFC0D674);
    }
    PSX_RESUME(0xBFC0D65C)
    PSX_BLOCK(ctx, 0x8003315C, 1) {
        rest(ctx);
        set(ctx, V0, TAG_M);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D660)
    PSX_BLOCK(ctx, 0x80033160, 2) {
        rest(ctx);
        const bool m = reg(ctx, V1) == reg(ctx, V0);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, !m, 0xBFC0D674, 0xBFC0D668);
    }
    PSX_RESUME(0xBFC0D668)                              // 'H','M': two digits
    PSX_BLOCK(ctx, 0x80033168, 3) {
        lb(ctx, V1, A0, SIGNATURE + 2, false);
        lb(ctx, V0, A0, SIGNATURE + 3, false);
        rest(ctx);
        set(ctx, V0, 10 * (reg(ctx, V1) - DIGIT_0) + (reg(ctx, V0) - DIGIT_0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D674)
    PSX_BLOCK(ctx, 0x80033174, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Module start: a0 = module, a1 = sample source (0 after the patterns, 0xFFFFFFFF none). A
// count above 24 is refused like an unknown tag: the channel records and voices hold 24.
//@psx routine ZozoDIRA_func_1FC0D698
//@psx bios 0x1FC0D698 ZozoDIRA_func_1FC0D698
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D6B0
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D6B8
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D6C4
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D6DC
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D714
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D730
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D744
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D748
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D754
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D76C
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D774
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D77C
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D7D8
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D7E0
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D7E8
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D824
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D838
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D850
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D864
//@psx cont ZozoDIRA_func_1FC0D698 0x1FC0D698 0xBFC0D86C
void ZozoDIRA_func_1FC0D698(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D698)
    PSX_BLOCK(ctx, 0x80033198, 6) {
        set(ctx, SP, reg(ctx, SP) - START_FRAME);
        if (!sw(ctx, here(), RA, SP, 28) || !sw(ctx, here(), S1, SP, 24) || !sw(ctx, here(), S0, SP, 20))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        PSX_CALL(ctx, SPU_SETUP, 0x800331B0);
    }
    PSX_RESUME(0xBFC0D6B0)
    PSX_BLOCK(ctx, 0x800331B0, 2) {
        rest(ctx);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CHANNEL_COUNT_OF, 0x800331B8);
    }
    PSX_RESUME(0xBFC0D6B8)
    PSX_BLOCK(ctx, 0x800331B8, 3) {
        if (reg(ctx, V0) > MAX_CHANNELS)
            set(ctx, V0, 0);
        set(ctx, V1, VAR_PAGE);
        if (!sw(ctx, here(), V0, V1, CHANNEL_COUNT))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0D86C, 0xBFC0D6C4);
    }
    PSX_RESUME(0xBFC0D6C4)                              // sample table: v1 position, a0 header, a1 entry
    PSX_BLOCK(ctx, 0x800331C4, 6) {
        rest(ctx);
        set(ctx, V1, SAMPLE_RAM_START);
        set(ctx, A0, reg(ctx, S0) + HEADERS);
        set(ctx, A1, SAMPLES);
        set(ctx, A2, SAMPLE_COUNT);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D6DC)
    PSX_BLOCK(ctx, 0x800331DC, 14) {
        set(ctx, V0, reg(ctx, V1) >> 4);
        if (!sh(ctx, here(), V0, A1, S_BLOCK))
            PSX_LEAVE();
        lb(ctx, V0, A0, H_FINETUNE, false);
        sb(ctx, here(), V0, A1, S_FINETUNE);
        lb(ctx, V0, A0, H_VOLUME, false);
        sb(ctx, here(), V0, A1, S_VOLUME);
        lb(ctx, V0, A0, H_LENGTH, false);
        lb(ctx, T0, A0, H_LENGTH + 1, false);
        rest(ctx);
        set(ctx, V1, reg(ctx, V1) + ((reg(ctx, V0) << 8) | reg(ctx, T0)));
        set(ctx, A0, reg(ctx, A0) + HEADER_SIZE);
        set(ctx, A1, reg(ctx, A1) + 4);
        set(ctx, A2, reg(ctx, A2) - 1);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0xBFC0D6DC, 0xBFC0D714);
    }
    PSX_RESUME(0xBFC0D714)                              // song length; largest pattern of all 128
    PSX_BLOCK(ctx, 0x80033214, 7) {
        lb(ctx, V0, S0, SONG_LENGTH_BYTE, false);
        set(ctx, T1, VAR_PAGE);
        if (!sw(ctx, here(), V0, T1, SONG_LENGTH))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, reg(ctx, S0) + ORDERS);
        set(ctx, A1, 0);
        set(ctx, A2, ORDER_COUNT);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D730)
    PSX_BLOCK(ctx, 0x80033230, 5) {
        lb(ctx, V0, A0, 0, false);
        rest(ctx);
        set(ctx, A2, reg(ctx, A2) - 1);
        PSX_BRANCH(ctx, reg(ctx, A1) < reg(ctx, V0), 0xBFC0D744, 0xBFC0D748);
    }
    PSX_RESUME(0xBFC0D744)
    PSX_BLOCK(ctx, 0x80033244, 1) {
        rest(ctx);
        set(ctx, A1, reg(ctx, V0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D748)
    PSX_BLOCK(ctx, 0x80033248, 3) {
        rest(ctx);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0xBFC0D730, 0xBFC0D754);
    }
    PSX_RESUME(0xBFC0D754)                              // order_table; upload source and length
    PSX_BLOCK(ctx, 0x80033254, 6) {
        set(ctx, A3, reg(ctx, S0) + ORDERS);
        if (!sw(ctx, here(), A3, T1, ORDER_TABLE) || !lw(ctx, here(), T0, T1, CHANNEL_COUNT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T2, reg(ctx, S1));
        set(ctx, S1, reg(ctx, A1) + 1);   // patterns
        set(ctx, A0, reg(ctx, S0) + PATTERN_DATA + PATTERN_BYTES_PER_CHANNEL * reg(ctx, T0) * reg(ctx, S1));
        set(ctx, A1, reg(ctx, V1) - SAMPLE_RAM_START);
        PSX_BRANCH(ctx, reg(ctx, T2) == NO_UPLOAD, 0xBFC0D77C, 0xBFC0D76C);
    }
    PSX_RESUME(0xBFC0D76C)
    PSX_BLOCK(ctx, 0x8003326C, 2) {
        rest(ctx);
        if (reg(ctx, T2) != 0)
            set(ctx, A0, reg(ctx, T2));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D774)
    PSX_BLOCK(ctx, 0x80033274, 2) {
        rest(ctx);
        PSX_CALL(ctx, SAMPLE_UPLOAD, 0x8003327C);
    }
    PSX_RESUME(0xBFC0D77C)                              // player at order 0, row 0, speed 6, tick 6
    PSX_BLOCK(ctx, 0x8003327C, 23) {
        set(ctx, T1, VAR_PAGE);
        if (!sw(ctx, here(), ZERO, T1, ORDER_POS) || !lw(ctx, here(), A3, T1, ORDER_TABLE))
            PSX_LEAVE();
        lb(ctx, V0, A3, 0, false);
        if (!sw(ctx, here(), V0, T1, PATTERN) || !sw(ctx, here(), ZERO, T1, ROW))
            PSX_LEAVE();
        set(ctx, V1, FIRST_SPEED);
        if (!sw(ctx, here(), V1, T1, SPEED) || !sw(ctx, here(), V1, T1, TICK) ||
            !lw(ctx, here(), T0, T1, CHANNEL_COUNT))
            PSX_LEAVE();
        set(ctx, V0, reg(ctx, A3) + CELLS_FROM_ORDERS + PATTERN_BYTES_PER_CHANNEL * reg(ctx, V0) * reg(ctx, T0));
        if (!sw(ctx, here(), V0, T1, ROW_CELLS))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V1, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D7D8)                              // every voice cleared (v1 = voice)
    PSX_BLOCK(ctx, 0x800332D8, 2) {
        rest(ctx);
        set(ctx, A0, reg(ctx, V1));
        PSX_CALL(ctx, VOICE_CLEAR, 0x800332E0);
    }
    PSX_RESUME(0xBFC0D7E0)
    PSX_BLOCK(ctx, 0x800332E0, 2) {
        rest(ctx);
        set(ctx, V1, reg(ctx, V1) + 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != VOICE_COUNT, 0xBFC0D7D8, 0xBFC0D7E8);
    }
    PSX_RESUME(0xBFC0D7E8)                              // requests and loops cleared; records zeroed
    PSX_BLOCK(ctx, 0x800332E8, 15) {
        set(ctx, T1, VAR_PAGE);
        for (int16_t offset : {BREAK_PENDING, JUMP_PENDING, LOOP_ROW, LOOP_COUNT}) {
            if (!sw(ctx, here(), ZERO, T1, offset))
                PSX_LEAVE();
        }
        sb(ctx, here(), ZERO, T1, PATTERN_DELAY);
        rest(ctx);
        set(ctx, A0, CHANNELS);
        set(ctx, A1, 0);
        set(ctx, A2, CHANNEL_RECORD_BYTES);
        PSX_CALL(ctx, BYTE_FILL, 0x80033324);
    }
    PSX_RESUME(0xBFC0D824)                              // SPU unmuted; tempo 125
    PSX_BLOCK(ctx, 0x80033324, 5) {
        set(ctx, V1, IO_PAGE);
        set(ctx, V0, SPU_ON);
        if (!sh(ctx, here(), V0, V1, SPUCNT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, FIRST_TEMPO);
        PSX_CALL(ctx, TEMPO_SET, 0x80033338);
    }
    PSX_RESUME(0xBFC0D838)                              // result: 132 + 256 x patterns x channels
    PSX_BLOCK(ctx, 0x80033338, 6) {
        set(ctx, V1, VAR_PAGE);
        if (!lw(ctx, here(), V1, V1, CHANNEL_COUNT))
            PSX_LEAVE();
        mult(ctx, S1, V1);
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D850)
    PSX_BLOCK(ctx, 0x80033350, 5) {
        mflo(ctx, V0);
        rest(ctx);
        set(ctx, V0, (reg(ctx, V0) << 8) + CELLS_FROM_ORDERS);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D864)
    PSX_BLOCK(ctx, 0x80033364, 2) {
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D86C)
    PSX_BLOCK(ctx, 0x8003336C, 6) {
        if (!lw(ctx, here(), RA, SP, 28) || !lw(ctx, here(), S1, SP, 24) || !lw(ctx, here(), S0, SP, 20))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + START_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start entry: the module start with a1 = 0.
//@psx routine ZozoDIRA_func_1FC0D884
//@psx bios 0x1FC0D884 ZozoDIRA_func_1FC0D884
void ZozoDIRA_func_1FC0D884(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D884)
    PSX_BLOCK(ctx, 0x80033384, 2) {
        rest(ctx);
        set(ctx, A1, 0);
        PSX_JUMP(ctx, MODULE_START);
    }
    PSX_ROUTINE_END(ctx)
}

