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
// Per-kind routines and their state routines.
constexpr uint32_t KIND_1_ROUTINE = 0x80054EFC;
constexpr uint32_t RANDOM_WALK = 0x8005502C;       // kind 1, variant 1030
constexpr uint32_t WATCH_OBJECT = 0x800552EC;      // kind 1, variant 1150
constexpr uint32_t WATCH_NEAR_PRESS = 0x800553B8;  // its handler entries
constexpr uint32_t WATCH_COUNT_PRESS = 0x80055428;
constexpr uint32_t WATCH_FLAG_COUNT = 0x80055548;
constexpr uint32_t WATCH_RETURN = 0x8005556C;
constexpr uint32_t KIND_2_ROUTINE = 0x80055584;
constexpr uint32_t KIND_2_DECIDE = 0x800556B0;     // variant 160
constexpr uint32_t KIND_3_ROUTINE = 0x80055720;
constexpr uint32_t KIND_5_ROUTINE = 0x80055758;
constexpr uint32_t AIM_1190 = 0x80055AA0;
constexpr uint32_t AIM_1220 = 0x80055DC0;
constexpr uint32_t OCCASIONAL_PRESS = 0x80056148;  // variants 1150, 1160, 1170, 1320
constexpr uint32_t PRESS_DECISION = 0x800561DC;    // variant 1120
constexpr uint32_t BUDGET_SPEND = 0x800562D4;      // variant 1130
constexpr uint32_t KIND_6_ROUTINE = 0x80056390;
constexpr uint32_t KIND_7_ROUTINE = 0x800563F8;
constexpr uint32_t STEER = 0x8005651C;
constexpr uint32_t KIND_8_ROUTINE = 0x800567FC;
constexpr uint32_t KIND_8_DRAW = 0x80056900;       // variant 390
constexpr uint32_t KIND_9_ROUTINE = 0x80056A04;
constexpr uint32_t HOLD_2110 = 0x80056B8C;
constexpr uint32_t DOWN_2130 = 0x80056C94;
constexpr uint32_t COMMAND_2050 = 0x80056D5C;
constexpr uint32_t KIND_11_ROUTINE = 0x80056D80;
constexpr uint32_t KIND_12_ROUTINE = 0x80056DE8;
// Case entries of the aiming steps and of the steering (in address order).
constexpr uint32_t AIM_UPPER_CASES[8] = {0x80055B78, 0x80055B84, 0x80055B90, 0x80055B98,
                                         0x80055BA4, 0x80055BB0, 0x80055BB8, 0x80055BBC};
constexpr uint32_t AIM_LOWER_CASES[8] = {0x80055CE4, 0x80055CF0, 0x80055CFC, 0x80055D04,
                                         0x80055D10, 0x80055D1C, 0x80055D24, 0x80055D28};
constexpr uint32_t AIM_FIRST_CASES[8] = {0x80055EE0, 0x80055EEC, 0x80055EF8, 0x80055F00,
                                         0x80055F0C, 0x80055F18, 0x80055F20, 0x80055F24};
constexpr uint32_t AIM_SECOND_CASES[8] = {0x80056064, 0x80056070, 0x8005607C, 0x80056084,
                                          0x80056090, 0x8005609C, 0x800560A4, 0x800560A8};
constexpr uint32_t STEER_CASES[8] = {0x80056644, 0x80056654, 0x80056660, 0x80056668,
                                     0x80056674, 0x80056684, 0x8005668C, 0x80056690};

// ---- neighbours ----
constexpr uint32_t MATCH_BYTE_GET = 0x800373DC;
constexpr uint32_t READ_PADS = 0x8004C7D0;
constexpr uint32_t ARCTANGENT = 0x80067DAC;
constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr uint32_t COUNTDOWN_RUNNING = 0x800310BC;
constexpr uint32_t SIDE_FLAG_2 = 0x80019778;
constexpr uint32_t INT_TO_DOUBLE = 0x80058CFC;
constexpr uint32_t DOUBLE_LESS = 0x80058EBC;
// Character code loaded at run time (no generated routine): side 0, side 1.
constexpr uint32_t WATCHED_OBJECT_CODE[2] = {0x800B0558, 0x8015855C};
constexpr uint32_t KIND_2_TURN_CODE[2] = {0x800A483C, 0x8014C83C};
constexpr uint32_t AIM_VALUE_CODE[2] = {0x800A4834, 0x8014C834};
constexpr uint32_t AIM_COUNT_CODE[2] = {0x800A4844, 0x8014C844};
constexpr uint32_t TRACKED_OBJECT_CODE[2] = {0x800A48F8, 0x8014C8F8};
constexpr uint32_t TRACK_ACTIVE_CODE[2] = {0x800A48E8, 0x8014C8E8};
// Per-kind routines of the other kinds.
constexpr uint32_t KIND_ROUTINES[KIND_COUNT] = {0x80054EF4, 0x80054EFC, 0x80055584, 0x80055720, 0x80055750,
                                                0x80055758, 0x80056390, 0x800563F8, 0x800567FC, 0x80056A04,
                                                0x80056D78, 0x80056D80, 0x80056DE8};

// ---- guest words ----
constexpr uint32_t KIND_TABLE = 0x80011DD8;
constexpr uint32_t DIRECTION_TABLE = 0x80011E20;
constexpr uint32_t CLASS_FORCE_HALF = 0x8007BDC0;
constexpr uint32_t WATCH_TABLE = 0x80011E0C;
constexpr uint32_t AIM_UPPER_TABLE = 0x80011E40;
constexpr uint32_t AIM_LOWER_TABLE = 0x80011E60;
constexpr uint32_t AIM_FIRST_TABLE = 0x80011E80;
constexpr uint32_t AIM_SECOND_TABLE = 0x80011EA0;
constexpr uint32_t STEER_TABLE = 0x80011EC0;
constexpr uint32_t OCTANT_WORD = 0x8007C168;
constexpr uint32_t OBJECT_POOL = 0x80089030;
constexpr uint32_t OBJECT_SIZE = 0xFC;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8;
constexpr uint32_t SIDE_RECORD_SIZE = 0x2D0;
constexpr uint32_t DRIVEN = 248;  // command mark of a record driven by a per-kind routine

// hi/lo halves of an absolute address as lui/addiu split them.
constexpr uint32_t hi_part(uint32_t a) { return (a + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t a) { return static_cast<int16_t>(a & 0xFFFF); }

} // namespace cpu_kinds
