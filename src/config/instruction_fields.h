// MIPS I instruction fields that the game description's site checks read.
#pragma once

#include <cstdint>

namespace CorvantisV4::mips {

// Primary opcodes (bits 31..26).
constexpr uint32_t OP_SPECIAL = 0x00;
constexpr uint32_t OP_ADDI = 0x08;
constexpr uint32_t OP_ADDIU = 0x09;
constexpr uint32_t OP_SLTI = 0x0A;
constexpr uint32_t OP_SLTIU = 0x0B;
constexpr uint32_t OP_LUI = 0x0F;

// Function codes (bits 5..0) of the special opcode.
constexpr uint32_t FUNCT_SLT = 0x2A;
constexpr uint32_t FUNCT_SLTU = 0x2B;

// Primary opcode, shift amount and function together: an SLT whose shift
// amount is 0 leaves exactly FUNCT_SLT under this mask.
constexpr uint32_t OP_SHAMT_FUNCT_MASK = 0xFC0007FF;

constexpr uint32_t opcode(uint32_t word) { return word >> 26; }
constexpr uint32_t rs(uint32_t word) { return (word >> 21) & 0x1F; }
constexpr uint32_t funct(uint32_t word) { return word & 0x3F; }
constexpr uint32_t imm16(uint32_t word) { return word & 0xFFFF; }

}  // namespace CorvantisV4::mips
