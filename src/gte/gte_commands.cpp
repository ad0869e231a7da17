// GTE command execution: the execution frame, perspective transform and geometry commands.
#include "gte/gte.h"
#include "gte/gte_internal.h"

#include "core/core.h"
#include "core/records.h"

#include <cstdio>

namespace Corvantis::GTE {
namespace {

// MVMVA sums at or beyond 2^35 in magnitude set the MAC overflow bits.
constexpr int64_t MVMVA_OVERFLOW_LIMIT = int64_t(1) << 35;
// Precise screen positions handed to the shadows are bounded to this range.
constexpr int64_t PRECISE_MIN = -0x10000000;
// Read as 16.16 fixed point, the bounds run from pixel -4096 to just under 4096.
constexpr int64_t PRECISE_MAX = 0x0FFFFFFF;

inline int32_t low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
inline int16_t sx_of(uint32_t sxy) { return static_cast<int16_t>(sxy); }
inline int16_t sy_of(uint32_t sxy) { return static_cast<int16_t>(sxy >> 16); }

// MAC0 keeps the low 32 bits; bits 16/15 flag results beyond the signed 32-bit range.
void set_mac0(GTEState* s, int64_t v)
{
    if (v > INT32_MAX)
        s->FLAG |= FLAG_MAC0_POS;
    else if (v < INT32_MIN)
        s->FLAG |= FLAG_MAC0_NEG;
    s->MAC0 = low32(v);
}

// Returns v limited to lo..hi and sets the given bit when limiting was needed. Earlier flag bits
// are kept, so several steps can add to one FLAG.
int32_t clamp_flag(int64_t v, int64_t lo, int64_t hi, uint32_t bit, uint32_t* flag)
{
    if (v < lo || v > hi) {
        *flag |= bit;
        return static_cast<int32_t>(v < lo ? lo : hi);
    }
    return static_cast<int32_t>(v);
}

void finish_flag(GTEState* s)
{
    if (s->FLAG & FLAG_ERROR_SOURCES)
        s->FLAG |= FLAG_ERROR;
}

// ---- NCLIP precision statistics ----

uint64_t s_nclip_precise_hits = 0;
uint64_t s_nclip_fallbacks = 0;
uint64_t s_nclip_disagreements = 0;
// The last NCLIP result is kept for gte_nclip_precise_bltz, which uses the precise sign only while
// the valid flag is set and the value it is given equals this one.
int32_t s_nclip_last_native = 0;
bool s_nclip_last_precise_valid = false;
int8_t s_nclip_last_precise_sign = 0;

// ---- perspective transform steps ----

// Rotation and translation into MAC and IR; the depth goes into the SZ FIFO.
void transform_vertex(GTEState* s, const short* v, unsigned command)
{
    const bool lm = cmd_lm(command);
    int64_t sum[3];
    // The matrix has 12 fraction bits, so the translation is shifted up to match. With a diagonal
    // element of 4096, translation 100 and component 5, the sum is 430080, which is 105 after a
    // shift by 12.
    for (unsigned i = 0; i < 3; ++i)
        sum[i] = (int64_t(s->*TR_FIELDS[i]) << 12) + int64_t(s->RT[3 * i]) * v[0] +
                 int64_t(s->RT[3 * i + 1]) * v[1] + int64_t(s->RT[3 * i + 2]) * v[2];
    for (unsigned i = 0; i < 3; ++i)
        s->*MAC_FIELDS[i] = low32(shift_sf(sum[i], command));
    s->IR1 = lm_saturate(s, s->MAC1, 0, lm);
    s->IR2 = lm_saturate(s, s->MAC2, 1, lm);
    // The IR3 bit follows the depth (always >> 12), not the clamp of IR3 itself.
    const int32_t z = low32(sum[2] >> 12);
    if (z < IR_MIN || z > IR_MAX)
        s->FLAG |= FLAG_IR[2];
    s->IR3 = static_cast<int16_t>(clamp64(s->MAC3, lm ? 0 : IR_MIN, IR_MAX));
    // The depth FIFO moves before the new depth enters at SZ3. After three vertices SZ1 to SZ3
    // hold their depths in order, and SZ0 holds the one before them.
    s->SZ0 = s->SZ1;
    s->SZ1 = s->SZ2;
    s->SZ2 = s->SZ3;
    s->SZ3 = static_cast<uint16_t>(clamp_flag(z, 0, SZ_MAX, FLAG_SZ_OTZ, &s->FLAG));
}

void depth_cue(GTEState* s, uint32_t n)
{
    const int64_t v = int64_t(s->DQA) * n + s->DQB;
    // Beyond the 32-bit range IR0 goes straight to its limit and both the MAC0 and IR0 bits are
    // set. Otherwise the value is shifted by 12 and only the IR0 clamp can set a flag.
    if (v > INT32_MAX) {
        s->FLAG |= FLAG_MAC0_POS | FLAG_IR0;
        s->IR0 = IR0_MAX;
    } else if (v < INT32_MIN) {
        s->FLAG |= FLAG_MAC0_NEG | FLAG_IR0;
        s->IR0 = 0;
    } else {
        s->IR0 = static_cast<int16_t>(clamp_flag(v >> 12, 0, IR0_MAX, FLAG_IR0, &s->FLAG));
    }
    s->MAC0 = low32(v);
}

// ---- colour and vector helpers ----

void mvmva_matrix(const GTEState* s, unsigned mx, int16_t* m)
{
    static constexpr int16_t zero[9] = {};
    // Selector 3 yields an all-zero matrix, leaving just the translation in the sum.
    const int16_t* src = mx == 0 ? s->RT : mx == 1 ? s->L : mx == 2 ? s->LR : zero;
    for (unsigned k = 0; k < 9; ++k)
        m[k] = src[k];
}

void mvmva_vector(const GTEState* s, unsigned v, int64_t* out)
{
    const int16_t* src = v == 0 ? s->V0 : v == 1 ? s->V1 : s->V2;
    // Selector 3 takes the vector from IR1 to IR3, replacing the V2 choice made above.
    if (v == 3) {
        out[0] = s->IR1;
        out[1] = s->IR2;
        out[2] = s->IR3;
        return;
    }
    for (unsigned k = 0; k < 3; ++k)
        out[k] = src[k];
}

int64_t mvmva_translation(const GTEState* s, unsigned cv, unsigned i)
{
    switch (cv) {
    case 0: return s->*TR_FIELDS[i];
    case 1: return s->*BK_FIELDS[i];
    case 2: return s->*FC_FIELDS[i];
    default: return 0;
    }
}

// ---- command bodies for the dispatch table ----

void cmd_rtps(GTEState* s, unsigned command) { gte_rtps_internal(s, s->V0, true, command); }

void cmd_rtpt(GTEState* s, unsigned command)
{
    // Each pass pushes one entry into the SXY and SZ FIFOs, so SXY0 to SXY2 end up holding V0 to
    // V2. Depth cueing runs for the last vertex alone, so IR0 comes from V2.
    gte_rtps_internal(s, s->V0, false, command);
    gte_rtps_internal(s, s->V1, false, command);
    gte_rtps_internal(s, s->V2, true, command);
}

void cmd_avsz3(GTEState* s, unsigned)
{
    // ZSF3 acts as the averaging weight with 12 fraction bits. With ZSF3 1365 and three depths of
    // 300, v is 1228500 and OTZ becomes 299. A negative product clamps to 0 and sets the flag.
    const int64_t v = int64_t(s->ZSF3) * (int64_t(s->SZ1) + s->SZ2 + s->SZ3);
    set_mac0(s, v);
    s->OTZ = static_cast<uint16_t>(clamp_flag(v >> 12, 0, SZ_MAX, FLAG_SZ_OTZ, &s->FLAG));
}

void cmd_avsz4(GTEState* s, unsigned)
{
    const int64_t v = int64_t(s->ZSF4) * (int64_t(s->SZ0) + s->SZ1 + s->SZ2 + s->SZ3);
    set_mac0(s, v);
    s->OTZ = static_cast<uint16_t>(clamp_flag(v >> 12, 0, SZ_MAX, FLAG_SZ_OTZ, &s->FLAG));
}

void cmd_sqr(GTEState* s, unsigned command)
{
    const bool lm = cmd_lm(command);
    int64_t v[3];
    // The largest square, of -32768, is 2^30, so it fits a signed 32-bit MAC even without the
    // shift.
    for (unsigned i = 0; i < 3; ++i)
        v[i] = shift_sf(int64_t(s->*IR_FIELDS[i]) * (s->*IR_FIELDS[i]), command);
    for (unsigned i = 0; i < 3; ++i)
        set_mac_ir(s, i, v[i], lm);
}

using CommandFn = void (*)(GTEState*, unsigned);

struct CommandEntry {
    CommandFn run;
    uint8_t projections;  // vertices reported to the widescreen engine
};

// Opcode table; an empty entry is not a command.
constexpr CommandEntry k_commands[64] = {
    /*0x00*/ {}, {cmd_rtps, 1}, {}, {}, {}, {}, {gte_nclip, 0}, {},
    /*0x08*/ {}, {}, {}, {}, {gte_op, 0}, {}, {}, {},
    /*0x10*/ {gte_dpcs, 0}, {gte_intpl, 0}, {gte_mvmva, 0}, {ncds_command, 0},
    /*0x14*/ {cdp_command, 0}, {}, {gte_ncdt, 0}, {},
    /*0x18*/ {}, {}, {}, {nccs_command, 0}, {cc_command, 0}, {}, {ncs_command, 0}, {},
    /*0x20*/ {nct_command, 0}, {}, {}, {}, {}, {}, {}, {},
    /*0x28*/ {cmd_sqr, 0}, {gte_dpcl, 0}, {gte_dpct, 0}, {}, {}, {cmd_avsz3, 0}, {cmd_avsz4, 0}, {},
    /*0x30*/ {cmd_rtpt, 3}, {}, {}, {}, {}, {}, {}, {},
    /*0x38*/ {}, {}, {}, {}, {}, {gte_gpf, 0}, {gte_gpl, 0}, {gte_ncct, 0},
};

// Complete form of a command: its own FLAG reset and error bit.
void run_complete(GTEState* s, unsigned command, CommandFn fn)
{
    // Clearing first makes FLAG describe this command alone. The summary error bit is derived
    // last, after every step has had its chance to set a source bit.
    s->FLAG = 0;
    fn(s, command);
    finish_flag(s);
}

[[noreturn]] void unknown_command(const CPUState* cpu, uint32_t command)
{
    static char message[160];
    // Interpreted code is reported by the block's PC, other code by the entry address of the last
    // routine.
    if (g_dirty_interp_active)
        std::snprintf(message, sizeof message,
                      "GTE: unknown command word 0x%08X (opcode 0x%02X) in interpreted code, block at PC 0x%08X",
                      command, command & CMD_OPCODE_MASK, cpu->pc);
    else
        std::snprintf(message, sizeof message,
                      "GTE: unknown command word 0x%08X (opcode 0x%02X) in routine entered at 0x%08X",
                      command, command & CMD_OPCODE_MASK, g_psx_last_fn_entry);
    psx_fatal_halt(message);
}

} // namespace

void color_push(GTEState* s)
{
    uint32_t rgb = s->RGBC & RGBC_CODE_MASK;
    for (unsigned i = 0; i < 3; ++i) {
        // MAC values carry four fraction bits here, so 2032 becomes 127. Component i lands in byte
        // i, below the code bits kept from RGBC.
        const uint32_t c =
            static_cast<uint32_t>(clamp_flag((s->*MAC_FIELDS[i]) >> 4, 0, COLOR_MAX, FLAG_COLOR[i], &s->FLAG));
        rgb |= c << (8 * i);
    }
    s->RGB0 = s->RGB1;
    s->RGB1 = s->RGB2;
    s->RGB2 = rgb;
}

void gte_rtps_internal(GTEState* s, short* vector, bool depth_cue_on, unsigned command)
{
    transform_vertex(s, vector, command);
    // The divide uses the SZ3 that transform_vertex has just pushed, so the two steps can't be
    // swapped.
    const uint32_t n = perspective_divide(s->H, s->SZ3, &s->FLAG);

    int64_t p = int64_t(s->IR1) * n;
    // The widescreen adjustment comes before OFX is added, so it acts on the distance from the
    // projection centre and not on the absolute screen position.
    p = ws_adjust_x(p, s->SZ3, g_gte_gpu_hooks.ws_present_native_43);
    const int64_t px = p + s->OFX;
    const int64_t w = int64_t(s->IR2) * n + s->OFY;
    // Positions are 16.16 fixed point. Without a widescreen change, IR1 100, n 0x8000 and OFX 160
    // << 16 give 3276800 + 10485760 = 13762560, which is pixel 210.
    const int32_t sx = clamp_flag(px >> 16, SXY_MIN, SXY_MAX, FLAG_SX2, &s->FLAG);
    const int32_t sy = clamp_flag(w >> 16, SXY_MIN, SXY_MAX, FLAG_SY2, &s->FLAG);
    s->SXY0 = s->SXY1;
    s->SXY1 = s->SXY2;
    // The mask on x stops the sign bits of a negative x from spilling into the y half. SXYP
    // mirrors the newest entry.
    s->SXY2 = s->SXYP = (static_cast<uint32_t>(sx) & 0xFFFF) | (static_cast<uint32_t>(sy) << 16);

    if (!replay_sandbox_open()) {
        pgxp_gte_push_sxy(static_cast<int32_t>(clamp64(px, PRECISE_MIN, PRECISE_MAX)),
                          static_cast<int32_t>(clamp64(w, PRECISE_MIN, PRECISE_MAX)), s->SZ3, s->SXY2);
        // Taking the low 32 bits loses nothing for positions that get recorded: saturated ones are
        // refused, and the rest are small enough to fit.
        geometry_correction_record(s->SXY2, low32(px), low32(w));
    }
    if (depth_cue_on)
        depth_cue(s, n);
}

void gte_nclip(GTEState* s, unsigned)
{
    const int64_t x0 = sx_of(s->SXY0), y0 = sy_of(s->SXY0);
    const int64_t x1 = sx_of(s->SXY1), y1 = sy_of(s->SXY1);
    const int64_t x2 = sx_of(s->SXY2), y2 = sy_of(s->SXY2);
    // Twice the signed triangle area. Points (0,0), (10,0) and (0,10) give 10 * (10 - 0) = 100,
    // and swapping two of them flips the sign.
    set_mac0(s, x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1));
    // Cleared before the optional check, so a skipped or failed check can't leave the sign of an
    // earlier triangle in use.
    s_nclip_last_precise_valid = false;
    if (g_gte_gpu_hooks.ws_precise_nclip_enabled() && !speculative_section_open() && !replay_sandbox_open())
        nclip_precise_check(s);
}

void nclip_precise_check(const GTEState* s)
{
    const uint32_t words[3] = {s->SXY0, s->SXY1, s->SXY2};
    int32_t x[3], y[3];
    for (unsigned i = 0; i < 3; ++i) {
        // One vertex without a precise position abandons the check. The valid flag stays cleared
        // by gte_nclip, so the branch helper falls back to the native sign.
        if (!pgxp_get_gte_sxy_checked(i, words[i], 1, &x[i], &y[i])) {
            ++s_nclip_fallbacks;
            return;
        }
    }
    ++s_nclip_precise_hits;
    // The coordinates are widened before subtracting, since a 32-bit difference could overflow.
    // The orientation matches the integer formula, so the two signs can be compared.
    const int64_t area = (int64_t(x[1]) - x[0]) * (int64_t(y[2]) - y[0]) - (int64_t(y[1]) - y[0]) * (int64_t(x[2]) - x[0]);
    const int8_t sign = area < 0 ? -1 : area > 0 ? 1 : 0;
    s_nclip_last_precise_sign = sign;
    s_nclip_last_native = s->MAC0;
    s_nclip_last_precise_valid = true;
    // A native result of 0 counts as a disagreement when the precise area is not 0, as with a thin
    // triangle that collapses on whole pixels. A precise area of 0 is not counted.
    if ((sign < 0 && s->MAC0 >= 0) || (sign > 0 && s->MAC0 <= 0))
        ++s_nclip_disagreements;
}

void gte_mvmva(GTEState* s, unsigned command)
{
    const bool lm = cmd_lm(command);
    const bool sf = cmd_sf_shift(command) != 0;
    int16_t m[9];
    int64_t v[3];
    // Matrix and vector are copied before results are written, because the vector may be IR1 to
    // IR3 and later rows still need the old values.
    mvmva_matrix(s, cmd_mx(command), m);
    mvmva_vector(s, cmd_v(command), v);
    int64_t sum[3];
    for (unsigned i = 0; i < 3; ++i)
        sum[i] = (mvmva_translation(s, cmd_cv(command), i) << 12) + m[3 * i] * v[0] + m[3 * i + 1] * v[1] +
                 m[3 * i + 2] * v[2];
    for (unsigned i = 0; i < 3; ++i) {
        // These limits are tested only on unshifted sums. The positive bound includes 2^35 itself,
        // while the negative test starts below -2^35.
        if (!sf) {
            if (sum[i] >= MVMVA_OVERFLOW_LIMIT)
                s->FLAG |= FLAG_MAC_POS[i];
            else if (sum[i] < -MVMVA_OVERFLOW_LIMIT)
                s->FLAG |= FLAG_MAC_NEG[i];
        }
        set_mac_ir(s, i, shift_sf(sum[i], command), lm);
    }
}

void gte_op(GTEState* s, unsigned command)
{
    const bool lm = cmd_lm(command);
    // The first operand is the diagonal of the rotation matrix. With 4096 in all three places, IR
    // (1, 2, 3) and a shift by 12, the cross product is (1, -2, 1). The IR values are read up
    // front because each result row may replace one that a later row uses.
    const int64_t d1 = s->RT[0], d2 = s->RT[4], d3 = s->RT[8];
    const int64_t ir1 = s->IR1, ir2 = s->IR2, ir3 = s->IR3;
    set_mac_ir(s, 0, shift_sf(d2 * ir3 - d3 * ir2, command), lm);
    set_mac_ir(s, 1, shift_sf(d3 * ir1 - d1 * ir3, command), lm);
    set_mac_ir(s, 2, shift_sf(d1 * ir2 - d2 * ir1, command), lm);
}

void gte_gpf(GTEState* s, unsigned command)
{
    const bool lm = cmd_lm(command);
    int64_t v[3];
    // IR0 scales each component: IR0 2048 and IR 1000 give 500 after a shift by 12. The colour
    // push must follow, as it reads the new MAC values.
    for (unsigned i = 0; i < 3; ++i)
        v[i] = shift_sf(int64_t(s->IR0) * (s->*IR_FIELDS[i]), command);
    for (unsigned i = 0; i < 3; ++i)
        set_mac_ir(s, i, v[i], lm);
    color_push(s);
}

void gte_gpl(GTEState* s, unsigned command)
{
    const bool lm = cmd_lm(command);
    uint32_t v[3];
    // The old MAC is added as it stands, after the product has been shifted. Unsigned addition
    // makes an overflowing sum wrap modulo 2^32, where a signed one would be undefined.
    for (unsigned i = 0; i < 3; ++i)
        v[i] = static_cast<uint32_t>(s->*MAC_FIELDS[i]) +
               static_cast<uint32_t>(shift_sf(int64_t(s->IR0) * (s->*IR_FIELDS[i]), command));
    for (unsigned i = 0; i < 3; ++i)
        set_mac_ir(s, i, static_cast<int32_t>(v[i]), lm);
    color_push(s);
}

void gte_rtps(GTEState* s, unsigned command) { run_complete(s, command, cmd_rtps); }
void gte_rtpt(GTEState* s, unsigned command) { run_complete(s, command, cmd_rtpt); }
void gte_avsz3(GTEState* s, unsigned command) { run_complete(s, command, cmd_avsz3); }
void gte_avsz4(GTEState* s, unsigned command) { run_complete(s, command, cmd_avsz4); }
void gte_sqr(GTEState* s, unsigned command) { run_complete(s, command, cmd_sqr); }

} // namespace Corvantis::GTE

using namespace Corvantis::GTE;

uint64_t gte_execute(CPUState* cpu, uint32_t command)
{
    const CommandEntry& entry = k_commands[command & CMD_OPCODE_MASK];
    // An opcode with an empty table entry halts here, before any register is unpacked or
    // projection tallied.
    if (!entry.run)
        unknown_command(cpu, command);
    GTEState s;
    // The command works on a local copy, and its results reach the CPU state through pack_state.
    // The latency is applied afterwards and determines the returned ready cycle.
    unpack_state(cpu, &s);
    if (entry.projections && !replay_sandbox_open())
        g_gte_gpu_hooks.ws_note_gte_project(entry.projections);
    run_complete(&s, command, entry.run);
    pack_state(cpu, &s);
    psx_gte_set(cpu, psx_gte_cmd_latency(command));
    return cpu->gte_ready_cycle;
}

void gte_nclip_precise_stats(uint64_t* hits, uint64_t* fallbacks, uint64_t* disagreements)
{
    if (hits)
        *hits = s_nclip_precise_hits;
    if (fallbacks)
        *fallbacks = s_nclip_fallbacks;
    if (disagreements)
        *disagreements = s_nclip_disagreements;
}

int gte_nclip_precise_bltz(uint32_t value)
{
    // The precise sign replaces the native one only if the tested value equals the last NCLIP
    // result, so unrelated values keep the ordinary bit 31 test. A precise area of 0 counts as not
    // negative.
    if (s_nclip_last_precise_valid && value == static_cast<uint32_t>(s_nclip_last_native))
        return s_nclip_last_precise_sign == -1 ? 1 : 0;
    return (value >> 31) & 1;
}
