// Precision-shadow internals shared by pgxp.cpp and pgxp_cpu.cpp.
#pragma once

#include <cstdint>

#include "gte/gte.h"

namespace Corvantis::PGXP {

// x stands for the low half of the shadowed word and y for the high half; each flag vouches for
// its own part.
constexpr uint16_t FLAG_X_VALID = 1u << 0;
constexpr uint16_t FLAG_Y_VALID = 1u << 1;
constexpr uint16_t FLAG_DEPTH_VALID = 1u << 2;
constexpr uint16_t FLAGS_XY_VALID = FLAG_X_VALID | FLAG_Y_VALID;

// HI and LO follow the 32 general registers, so one array serves both.
constexpr unsigned SHADOW_HI = 32;
constexpr unsigned SHADOW_LO = 33;
constexpr unsigned GPR_SHADOWS = 34;

// Instruction fields.
inline unsigned insn_op(uint32_t w) { return w >> 26; }
inline unsigned insn_rs(uint32_t w) { return (w >> 21) & 31; }
inline unsigned insn_rt(uint32_t w) { return (w >> 16) & 31; }
inline unsigned insn_rd(uint32_t w) { return (w >> 11) & 31; }
inline unsigned insn_shamt(uint32_t w) { return (w >> 6) & 31; }
inline unsigned insn_funct(uint32_t w) { return w & 63; }
// Returned without sign extension; addiu_rule casts it to int16_t first.
inline uint32_t insn_imm(uint32_t w) { return w & 0xFFFF; }

// Enables the arithmetic rules; plain register moves keep their shadows without it.
extern bool s_cpu_mode;

bool is_current(const PgxpShadow& s);
PgxpShadow plain(uint32_t value);
void validate(PgxpShadow& s, uint32_t value);
// Shadow of CPU register r (0-31), HI (32) or LO (33).
PgxpShadow& gpr_shadow(unsigned r);

} // namespace Corvantis::PGXP
