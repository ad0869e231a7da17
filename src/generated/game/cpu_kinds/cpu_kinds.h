// The computer side's per-kind layer: routine entries, neighbour entries and guest words of the
// kind dispatch, the control-record helpers and the small helpers reached at run time.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define CPU_TRY(access)                                                                            \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace cpu_kinds {

// ---- routine entries ----
constexpr uint32_t MENU_REQUEST = 0x80054D10;
constexpr uint32_t CLEAR_COMMAND_FIELDS = 0x80054D6C;
constexpr uint32_t IDLE_RESET = 0x80054D90;
constexpr uint32_t DISPATCH_KIND = 0x80054DA8;
constexpr uint32_t KIND_CASES = 0x80054DE0;  // + 16 per kind
constexpr uint32_t KIND_COUNT = 13;
constexpr uint32_t COUNT_CLASS = 0x80054EB8;
constexpr uint32_t KIND_0_ROUTINE = 0x80054EF4;
constexpr uint32_t KIND_4_ROUTINE = 0x80055750;
constexpr uint32_t KIND_10_ROUTINE = 0x80056D78;
constexpr uint32_t SIGN_TEST = 0x8005528C;
constexpr uint32_t SEQUENCE_STEP = 0x80055298;
constexpr uint32_t DIRECTION_PRESS = 0x80055950;
constexpr uint32_t OCTANT_LOW = 0x80055A40;   // equal x: 0xB00
constexpr uint32_t OCTANT_HIGH = 0x800564BC;  // equal x: 0x400
constexpr uint32_t REPEATED_PRESS = 0x8005672C;

// ---- neighbours ----
constexpr uint32_t MATCH_BYTE_GET = 0x800373DC;
constexpr uint32_t READ_PADS = 0x8004C7D0;
constexpr uint32_t ARCTANGENT = 0x80067DAC;
// Per-kind routines of the other kinds.
constexpr uint32_t KIND_ROUTINES[KIND_COUNT] = {0x80054EF4, 0x80054EFC, 0x80055584, 0x80055720, 0x80055750,
                                                0x80055758, 0x80056390, 0x800563F8, 0x800567FC, 0x80056A04,
                                                0x80056D78, 0x80056D80, 0x80056DE8};

// ---- guest words ----
constexpr uint32_t KIND_TABLE = 0x80011DD8;
constexpr uint32_t DIRECTION_TABLE = 0x80011E20;
constexpr uint32_t CLASS_FORCE_HALF = 0x8007BDC0;

// hi/lo halves of an absolute address as lui/addiu split them.
constexpr uint32_t hi_part(uint32_t a) { return (a + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t a) { return static_cast<int16_t>(a & 0xFFFF); }

} // namespace cpu_kinds
