// GTE internals shared by the files of this folder (and its tests).
#pragma once

#include <cstdint>

#include "gte/gte.h"

namespace Corvantis::GTE {

// ---- register numbers ----

enum DataReg : unsigned {
    D_VXY0 = 0, D_VZ0 = 1, D_VXY1 = 2, D_VZ1 = 3, D_VXY2 = 4, D_VZ2 = 5,
    D_RGBC = 6, D_OTZ = 7, D_IR0 = 8, D_IR1 = 9, D_IR2 = 10, D_IR3 = 11,
    D_SXY0 = 12, D_SXY1 = 13, D_SXY2 = 14, D_SXYP = 15,
    D_SZ0 = 16, D_SZ1 = 17, D_SZ2 = 18, D_SZ3 = 19,
    D_RGB0 = 20, D_RGB1 = 21, D_RGB2 = 22, D_RES1 = 23,
    D_MAC0 = 24, D_MAC1 = 25, D_MAC2 = 26, D_MAC3 = 27,
    D_IRGB = 28, D_ORGB = 29, D_LZCS = 30, D_LZCR = 31,
};

enum CtrlReg : unsigned {
    C_RT11RT12 = 0, C_RT13RT21 = 1, C_RT22RT23 = 2, C_RT31RT32 = 3, C_RT33 = 4,
    C_TRX = 5, C_TRY = 6, C_TRZ = 7,
    C_L11L12 = 8, C_L13L21 = 9, C_L22L23 = 10, C_L31L32 = 11, C_L33 = 12,
    C_RBK = 13, C_GBK = 14, C_BBK = 15,
    C_LR11LR12 = 16, C_LR13LR21 = 17, C_LR22LR23 = 18, C_LR31LR32 = 19, C_LR33 = 20,
    C_RFC = 21, C_GFC = 22, C_BFC = 23,
    C_OFX = 24, C_OFY = 25, C_H = 26, C_DQA = 27, C_DQB = 28, C_ZSF3 = 29, C_ZSF4 = 30,
    C_FLAG = 31,
};

constexpr unsigned GTE_REG_COUNT = 32;
constexpr unsigned GTE_REG_INDEX_MASK = 0xFF;

// ---- FLAG bits ----

constexpr uint32_t FLAG_ERROR = 1u << 31;
constexpr uint32_t FLAG_MAC_POS[3] = {1u << 30, 1u << 29, 1u << 28};
constexpr uint32_t FLAG_MAC_NEG[3] = {1u << 27, 1u << 26, 1u << 25};
constexpr uint32_t FLAG_IR[3] = {1u << 24, 1u << 23, 1u << 22};
constexpr uint32_t FLAG_COLOR[3] = {1u << 21, 1u << 20, 1u << 19};
constexpr uint32_t FLAG_SZ_OTZ = 1u << 18;
constexpr uint32_t FLAG_DIV_OVERFLOW = 1u << 17;
constexpr uint32_t FLAG_MAC0_POS = 1u << 16;
constexpr uint32_t FLAG_MAC0_NEG = 1u << 15;
constexpr uint32_t FLAG_SX2 = 1u << 14;
constexpr uint32_t FLAG_SY2 = 1u << 13;
constexpr uint32_t FLAG_IR0 = 1u << 12;
// Bits whose setting also sets the error bit 31.
constexpr uint32_t FLAG_ERROR_SOURCES = 0x7F87E000;
// FLAG bits a write or the carried word can hold.
constexpr uint32_t FLAG_WRITE_MASK = 0x7FFFF000;

// ---- command word fields ----

constexpr uint32_t CMD_OPCODE_MASK = 0x3F;
constexpr unsigned CMD_LM_SHIFT = 10;
constexpr unsigned CMD_CV_SHIFT = 13;
constexpr unsigned CMD_V_SHIFT = 15;
constexpr unsigned CMD_MX_SHIFT = 17;
constexpr unsigned CMD_SF_SHIFT = 19;

inline bool cmd_lm(unsigned command) { return (command >> CMD_LM_SHIFT) & 1; }
inline unsigned cmd_cv(unsigned command) { return (command >> CMD_CV_SHIFT) & 3; }
inline unsigned cmd_v(unsigned command) { return (command >> CMD_V_SHIFT) & 3; }
inline unsigned cmd_mx(unsigned command) { return (command >> CMD_MX_SHIFT) & 3; }
inline unsigned cmd_sf_shift(unsigned command) { return ((command >> CMD_SF_SHIFT) & 1) ? 12 : 0; }
// A value "shifted by sf": right by 12 when sf is set (rounding toward minus infinity).
inline int64_t shift_sf(int64_t v, unsigned command) { return v >> cmd_sf_shift(command); }

// ---- value limits ----

constexpr int32_t IR_MIN = -0x8000;
constexpr int32_t IR_MAX = 0x7FFF;
constexpr int32_t IR0_MAX = 0x1000;
constexpr int32_t SZ_MAX = 0xFFFF;
constexpr int32_t SXY_MIN = -0x400;
constexpr int32_t SXY_MAX = 0x3FF;
constexpr int32_t COLOR_MAX = 0xFF;
constexpr uint32_t RGBC_CODE_MASK = 0xFF000000;

// ---- field access by component (i = 0, 1, 2 for the three components) ----

constexpr int16_t GTEState::*IR_FIELDS[3] = {&GTEState::IR1, &GTEState::IR2, &GTEState::IR3};
constexpr int32_t GTEState::*MAC_FIELDS[3] = {&GTEState::MAC1, &GTEState::MAC2, &GTEState::MAC3};
constexpr int32_t GTEState::*TR_FIELDS[3] = {&GTEState::TRX, &GTEState::TRY, &GTEState::TRZ};
constexpr int32_t GTEState::*BK_FIELDS[3] = {&GTEState::RBK, &GTEState::GBK, &GTEState::BBK};
constexpr int32_t GTEState::*FC_FIELDS[3] = {&GTEState::RFC, &GTEState::GFC, &GTEState::BFC};

inline int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// IRi = Lm(x): saturates to lo..0x7FFF (lo 0 when lm is set), setting the IRi bit on a clamp.
inline int16_t lm_saturate(GTEState* s, int64_t x, unsigned i, bool lm)
{
    const int64_t lo = lm ? 0 : IR_MIN;
    if (x < lo) {
        s->FLAG |= FLAG_IR[i];
        return static_cast<int16_t>(lo);
    }
    if (x > IR_MAX) {
        s->FLAG |= FLAG_IR[i];
        return IR_MAX;
    }
    return static_cast<int16_t>(x);
}

// Stores the low 32 bits of v into MACi and sets IRi = Lm(MACi).
inline void set_mac_ir(GTEState* s, unsigned i, int64_t v, bool lm)
{
    const int32_t mac = static_cast<int32_t>(static_cast<uint32_t>(v));
    s->*MAC_FIELDS[i] = mac;
    s->*IR_FIELDS[i] = lm_saturate(s, mac, i, lm);
}

// Colour FIFO push of MAC1-MAC3 >> 4, CODE from RGBC (gte_commands.cpp).
void color_push(GTEState* s);
// CC and CDP, built from the lighting stages (gte_lighting.cpp).
void cc_command(GTEState* s, unsigned command);
void cdp_command(GTEState* s, unsigned command);
void ncs_command(GTEState* s, unsigned command);
void nct_command(GTEState* s, unsigned command);
void nccs_command(GTEState* s, unsigned command);
void ncds_command(GTEState* s, unsigned command);

// ---- gte_registers.cpp ----

void unpack_state(const CPUState* cpu, GTEState* s);
void pack_state(CPUState* cpu, const GTEState* s);
uint32_t orgb_pack(int16_t ir1, int16_t ir2, int16_t ir3);
uint32_t lzcr_of(uint32_t lzcs);

// ---- gte_division.cpp ----

// Quotient of the perspective division (0..0x1FFFF); sets the overflow bit in *flag.
uint32_t perspective_divide(uint16_t h, uint16_t sz3, uint32_t* flag);
// The 257-byte reciprocal table, built on first use.
const uint8_t* division_table();

// ---- gte_widescreen.cpp ----

// Scales the X product of one projected vertex; present_native_43 answers whether the frame
// is presented as plain 4:3 (non-zero) or widened (0), and is asked only when a factor applies.
int64_t ws_adjust_x(int64_t p, uint16_t sz3, int (*present_native_43)());
// The caller latch compared against the dome call sites.
uint32_t& ws_caller_latch();
// Back to the starting values (tests only).
void ws_reset_for_tests();

// ---- geometry_correction.cpp ----

bool replay_sandbox_open();
bool speculative_section_open();
// Records the precise position of a projected vertex under its integer SXY word.
void geometry_correction_record(uint32_t sxy, int32_t x, int32_t y);
uint32_t geometry_generation();
void geometry_set_generation_for_tests(uint32_t generation);

// ---- gte_commands.cpp ----

// The precise half of NCLIP, run after the integer result is in MAC0.
void nclip_precise_check(const GTEState* s);

} // namespace Corvantis::GTE
