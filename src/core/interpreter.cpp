// The MIPS R3000A instruction executor of the RAM-code interpreter: one instruction against
// CPUState with the clock, load, multiply/divide, GTE and cache calls generated code makes, so
// interpreted and generated code advance the cycle clock alike.
#include "core/interpreter_internal.h"

#include "core/device_hooks.h"
#include "core/records.h"

#include <array>
#include <cstring>

uint32_t g_dirty_ram_exec_page_bitmap[16] = {};
uint32_t g_dirty_ram_exec_pc_bitmap[16384] = {};

InterpDelayedLoad g_interp_delayed_load = {};

int g_unsupported_seen = 0;
uint32_t g_unsupported_pc = 0;
uint32_t g_unsupported_insn = 0;
const char* g_unsupported_reason = nullptr;
uint64_t g_dirty_ram_aborts = 0;

int g_insn_log_frozen = 0;
uint32_t g_insn_freeze_addr = 0;
uint32_t g_insn_freeze_nth = 0;
uint32_t g_insn_freeze_count = 0;

namespace {

// The GTE's precision shadows, asked only while the tracking is on.
inline void shadow_alu(CPUState* ctx, uint32_t w, uint32_t r, uint32_t a, uint32_t b)
{
    if (PSX_UNLIKELY(psx_pgxp_on()))
        g_gte_hooks.pgxp_alu(ctx, w, r, a, b);
}
inline void shadow_muldiv(CPUState* ctx, uint32_t w, uint32_t hi, uint32_t lo, uint32_t s, uint32_t t)
{
    if (PSX_UNLIKELY(psx_pgxp_on()))
        g_gte_hooks.pgxp_muldiv(ctx, w, hi, lo, s, t);
}
inline void shadow_cop2(CPUState* ctx, uint32_t w, uint32_t v, uint32_t address)
{
    if (PSX_UNLIKELY(psx_pgxp_on()))
        g_gte_hooks.pgxp_cop2(ctx, w, v, address);
}
inline void shadow_load(CPUState* ctx, uint32_t w, uint32_t address, uint32_t v)
{
    if (PSX_UNLIKELY(psx_pgxp_on()))
        g_gte_hooks.pgxp_load(ctx, w, address, v);
}
inline void shadow_store(CPUState* ctx, uint32_t w, uint32_t address, uint32_t v)
{
    if (PSX_UNLIKELY(psx_pgxp_on()))
        g_gte_hooks.pgxp_store(ctx, w, address, v);
}

} // namespace

// Role values: 1 rs, 2 rt, 4 rd, 8 r31.
constexpr uint8_t ROLE_RS = 1, ROLE_RT = 2, ROLE_RD = 4, ROLE_RA = 8;

namespace {

struct RoleRange {
    uint8_t first, last, role;
};

template <size_t N> constexpr std::array<uint8_t, 64> make_roles(const RoleRange (&ranges)[N])
{
    std::array<uint8_t, 64> t{};
    for (const RoleRange& r : ranges)
        for (unsigned i = r.first; i <= r.last; ++i)
            t[i] = r.role;
    return t;
}

constexpr RoleRange SPECIAL_ROLE_RANGES[] = {
    {0x00, 0x00, 6}, {0x02, 0x03, 6}, {0x04, 0x04, 7}, {0x06, 0x07, 7}, {0x08, 0x09, 5},
    {0x10, 0x10, 4}, {0x11, 0x11, 1}, {0x12, 0x12, 4}, {0x13, 0x13, 1}, {0x18, 0x1B, 3},
    {0x20, 0x27, 7}, {0x2A, 0x2B, 7},
};
constexpr RoleRange OP_ROLE_RANGES[] = {
    {0x01, 0x01, 1}, {0x03, 0x03, 8}, {0x04, 0x05, 3}, {0x06, 0x07, 1}, {0x08, 0x0E, 3},
    {0x0F, 0x0F, 2}, {0x20, 0x26, 1}, {0x28, 0x2B, 3}, {0x2E, 0x2E, 3},
};

} // namespace

const std::array<uint8_t, 64> special_roles = make_roles(SPECIAL_ROLE_RANGES);
const std::array<uint8_t, 64> op_roles = make_roles(OP_ROLE_RANGES);

namespace {

using namespace interp;

// Primary opcodes.
enum : uint32_t {
    OP_SPECIAL = 0x00, OP_REGIMM = 0x01, OP_J = 0x02, OP_JAL = 0x03, OP_BEQ = 0x04, OP_BNE = 0x05,
    OP_BLEZ = 0x06, OP_BGTZ = 0x07, OP_ADDI = 0x08, OP_ADDIU = 0x09, OP_SLTI = 0x0A, OP_SLTIU = 0x0B,
    OP_ANDI = 0x0C, OP_ORI = 0x0D, OP_XORI = 0x0E, OP_LUI = 0x0F, OP_COP0 = 0x10, OP_COP2 = 0x12,
    OP_LB = 0x20, OP_LH = 0x21, OP_LWL = 0x22, OP_LW = 0x23, OP_LBU = 0x24, OP_LHU = 0x25,
    OP_LWR = 0x26, OP_SB = 0x28, OP_SH = 0x29, OP_SWL = 0x2A, OP_SW = 0x2B, OP_SWR = 0x2E,
    OP_LWC0 = 0x30, OP_LWC2 = 0x32, OP_SWC0 = 0x38, OP_SWC2 = 0x3A,
};

// SPECIAL functions.
enum : uint32_t {
    F_SLL = 0x00, F_SRL = 0x02, F_SRA = 0x03, F_SLLV = 0x04, F_SRLV = 0x06, F_SRAV = 0x07,
    F_JR = 0x08, F_JALR = 0x09, F_SYSCALL = 0x0C, F_BREAK = 0x0D, F_SYNC = 0x0F, F_MFHI = 0x10,
    F_MTHI = 0x11, F_MFLO = 0x12, F_MTLO = 0x13, F_MULT = 0x18, F_MULTU = 0x19, F_DIV = 0x1A,
    F_DIVU = 0x1B, F_ADD = 0x20, F_ADDU = 0x21, F_SUB = 0x22, F_SUBU = 0x23, F_AND = 0x24,
    F_OR = 0x25, F_XOR = 0x26, F_NOR = 0x27, F_SLT = 0x2A, F_SLTU = 0x2B,
};

// REGIMM rt values.
enum : uint32_t { RI_BLTZ = 0x00, RI_BGEZ = 0x01, RI_BLTZAL = 0x10, RI_BGEZAL = 0x11 };

// Coprocessor rs values and the RFE function.
enum : uint32_t { CO_MF = 0, CO_CF = 2, CO_MT = 4, CO_CT = 6, CO_FUNC = 16, COP0_RFE = 0x10 };
constexpr uint32_t COP2_COMMAND_BIT = 1u << 25;
constexpr uint32_t COP2_COMMAND_MASK = 0x1FFFFFF;

// Status and Cause bits.
constexpr uint32_t SR_IEC = 1u << 0;
constexpr uint32_t SR_BEV = 1u << 22;
constexpr uint32_t SR_STACK_MASK = 0x3F;
constexpr uint32_t SR_STACK_PUSHED = 0x3C;
constexpr uint32_t SR_RFE_MASK = 0xF;
constexpr uint32_t CAUSE_SW_BITS = 0x300;
constexpr uint32_t CAUSE_KEEP_ON_EXCEPTION = 0x7FFFFF83;
constexpr uint32_t CAUSE_BD = 0x80000000;
constexpr uint32_t EXC_ADEL = 4;
constexpr uint32_t EXC_ADES = 5;
constexpr uint32_t VECTOR_BEV = 0xBFC00180;
constexpr uint32_t VECTOR_RAM = 0x80000080;

// LWL and LWR: (w & LWX_SELECT) == LWX_MATCH.
constexpr uint32_t LWX_SELECT = 0xEC000000;
constexpr uint32_t LWX_MATCH = 0x88000000;

// Where the architectural load delay is emulated: the BIOS ROM and the kernel area.
constexpr uint32_t ROM_FIRST = 0x1FC00000, ROM_LAST = 0x1FC7FFFF;
constexpr uint32_t KERNEL_AREA_LAST = 0xFFFF;

// Executed-code bitmaps: aligned PCs of the first 2 MB.
constexpr uint32_t EXEC_TRACK_MASK = 0x1FE00003;

const char* const R_PRIMARY = "primary opcode";
const char* const R_SPECIAL = "SPECIAL funct";
const char* const R_REGIMM = "REGIMM rt";
const char* const R_COP0 = "COP0 op";
const char* const R_COP2 = "COP2 op";
const char* const R_DELAY_TRANSFER = "control-transfer in delay slot";

InterpDelayedLoad& s_ld = g_interp_delayed_load;

// The branch whose delay slot runs now; an address error there is delivered at the branch.
struct SlotState {
    uint32_t branch_pc;
    bool active;
    bool faulted;
};
SlotState s_slot = {};

inline uint32_t f_rs(uint32_t w) { return (w >> 21) & 31; }
inline uint32_t f_rt(uint32_t w) { return (w >> 16) & 31; }
inline uint32_t f_rd(uint32_t w) { return (w >> 11) & 31; }
inline uint32_t f_sa(uint32_t w) { return (w >> 6) & 31; }
inline uint32_t f_imm(uint32_t w) { return w & 0xFFFF; }
inline uint32_t f_simm(uint32_t w) { return uint32_t(int32_t(int16_t(w & 0xFFFF))); }

inline uint32_t step_mask(uint32_t w)
{
    uint32_t op = w >> 26;
    uint32_t role = op == OP_SPECIAL ? special_roles[w & 63] : op_roles[op];
    if (((w >> 16) & 0xFC1E) == 0x410)
        role |= ROLE_RA;
    uint32_t mask = 0;
    if (role & ROLE_RS)
        mask |= 1u << f_rs(w);
    if (role & ROLE_RT)
        mask |= 1u << f_rt(w);
    if (role & ROLE_RD)
        mask |= 1u << f_rd(w);
    if (role & ROLE_RA)
        mask |= 1u << REG_RA;
    return mask;
}

// The instruction step of a non-load instruction.
inline void step(CPUState* ctx, uint32_t w)
{
    LdByte& credit = ctx->ld_credit[ctx->ld_wait_reg];
    if (credit != 0)
        --credit;
    else if (!g_ls_replay_active)
        charge_one();
    step_credits(ctx, step_mask(w));
}

inline void icache_fetch(CPUState* ctx, uint32_t pc)
{
    if (g_ls_replay_active)
        return;
    int active = g_psx_icache_active;
    if (active < 0)
        psx_icache_fetch(ctx, pc);
    else if (active > 0 && g_psx_icache_tv[(pc >> 2) & 0x3FF] != pc)
        psx_icache_fetch_miss(ctx, pc);
}

int unsupported(uint32_t pc, uint32_t w, const char* reason)
{
    ++g_dirty_ram_aborts;
    g_unsupported_seen = 1;
    g_unsupported_pc = pc;
    g_unsupported_insn = w;
    g_unsupported_reason = reason;
    return 1;
}

// Address error: exception entry straight to the vector. In a delay slot it is taken at the
// branch (EPC the branch, Cause.BD set) and the branch does not take effect.
int address_error(CPUState* ctx, uint32_t pc, uint32_t bad, uint32_t code)
{
    uint32_t* cop0 = ctx->cop0;
    cop0[COP0_BADVADDR] = bad;
    uint32_t cause = (cop0[COP0_CAUSE] & CAUSE_KEEP_ON_EXCEPTION) | (code << 2);
    uint32_t epc = pc;
    if (s_slot.active) {
        epc = s_slot.branch_pc;
        cause |= CAUSE_BD;
        s_slot.faulted = true;
    }
    cop0[COP0_EPC] = epc;
    cop0[COP0_CAUSE] = cause;
    uint32_t sr = cop0[COP0_SR];
    cop0[COP0_SR] = (sr & ~SR_STACK_MASK) | ((sr << 2) & SR_STACK_PUSHED);
    ctx->pc = (sr & SR_BEV) ? VECTOR_BEV : VECTOR_RAM;
    return 1;
}

// Runs guest code nested (an interrupt or a system call) outside any delay-slot context.
struct SlotPause {
    SlotState saved = s_slot;
    SlotPause() { s_slot.active = false; }
    ~SlotPause() { s_slot = saved; }
};

inline int set_rd(CPUState* ctx, uint32_t rd, uint32_t v)
{
    ctx->gpr[rd] = v;
    ctx->gpr[0] = 0;
    return 0;
}

int exec_shift(CPUState* ctx, uint32_t w, uint32_t funct)
{
    uint32_t t = ctx->gpr[f_rt(w)];
    bool variable = funct & 4;
    uint32_t by_value = variable ? ctx->gpr[f_rs(w)] : f_sa(w);
    uint32_t s = by_value & 31;
    uint32_t r;
    switch (funct & 3) {
    case 0: r = t << s; break;
    case 2: r = t >> s; break;
    default: r = uint32_t(int32_t(t) >> s); break;
    }
    set_rd(ctx, f_rd(w), r);
    shadow_alu(ctx, w, r, t, by_value);
    return 0;
}

int exec_muldiv(CPUState* ctx, uint32_t w, uint32_t funct)
{
    uint32_t s = ctx->gpr[f_rs(w)], t = ctx->gpr[f_rt(w)];
    switch (funct) {
    case F_MULT: {
        uint64_t p = uint64_t(int64_t(int32_t(s)) * int64_t(int32_t(t)));
        ctx->lo = uint32_t(p);
        ctx->hi = uint32_t(p >> 32);
        shadow_muldiv(ctx, w, ctx->hi, ctx->lo, s, t);
        psx_muldiv_set(ctx, psx_mult_latency_s(int32_t(s)));
        return 0;
    }
    case F_MULTU: {
        uint64_t p = uint64_t(s) * uint64_t(t);
        ctx->lo = uint32_t(p);
        ctx->hi = uint32_t(p >> 32);
        shadow_muldiv(ctx, w, ctx->hi, ctx->lo, s, t);
        psx_muldiv_set(ctx, psx_mult_latency_u(s));
        return 0;
    }
    case F_DIV: {
        int32_t n = int32_t(s), d = int32_t(t);
        if (d == 0) {
            ctx->lo = n < 0 ? 1 : 0xFFFFFFFF;
            ctx->hi = s;
        } else if (s == 0x80000000 && t == 0xFFFFFFFF) {
            ctx->lo = 0x80000000;
            ctx->hi = 0;
        } else {
            ctx->lo = uint32_t(n / d);
            ctx->hi = uint32_t(n % d);
        }
        break;
    }
    default: // DIVU
        if (t == 0) {
            ctx->lo = 0xFFFFFFFF;
            ctx->hi = s;
        } else {
            ctx->lo = s / t;
            ctx->hi = s % t;
        }
        break;
    }
    shadow_muldiv(ctx, w, ctx->hi, ctx->lo, s, t);
    psx_muldiv_set(ctx, 37);
    return 0;
}

int exec_alu3(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t funct)
{
    if ((funct == F_ADDU || funct == F_OR) && g_ws_site_hooks.backdrop_preload() && g_ws_site_hooks.backdrop_hook(ctx, pc, w))
        return 0;
    uint32_t s = ctx->gpr[f_rs(w)], t = ctx->gpr[f_rt(w)];
    uint32_t r;
    switch (funct) {
    case F_ADD:
    case F_ADDU: r = s + t; break;
    case F_SUB:
    case F_SUBU:
        r = s - t;
        if (f_rs(w) == 0)
            r = g_ws_site_hooks.negsub_result(pc, t, r);
        break;
    case F_AND: r = s & t; break;
    case F_OR: r = s | t; break;
    case F_XOR: r = s ^ t; break;
    case F_NOR: r = ~(s | t); break;
    case F_SLT: r = g_ws_site_hooks.slt_result(ctx, pc, w, int32_t(s) < int32_t(t) ? 1 : 0); break;
    default: r = g_ws_site_hooks.sltu_result(pc, w, s < t ? 1 : 0); break; // SLTU
    }
    set_rd(ctx, f_rd(w), r);
    if (funct <= F_SUBU || funct == F_OR)
        shadow_alu(ctx, w, r, s, t);
    return 0;
}

int exec_jr(CPUState* ctx, uint32_t pc, uint32_t w)
{
    uint32_t target = ctx->gpr[f_rs(w)];
    if (target & 3)
        return address_error(ctx, pc, target, EXC_ADEL);
    if (exec_delay_slot(ctx, pc + 4))
        return 1;
    ctx->pc = target;
    return 1;
}

int exec_jalr(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t* next)
{
    uint32_t target = ctx->gpr[f_rs(w)];
    if (target & 3)
        return address_error(ctx, pc, target, EXC_ADEL);
    uint32_t link_reg = f_rd(w) ? f_rd(w) : REG_RA;
    ctx->gpr[link_reg] = pc + 8;
    if (exec_delay_slot(ctx, pc + 4))
        return 1;
    return interp_mixed_call(ctx, pc, target, link_reg, true, next);
}

int exec_syscall(CPUState* ctx, uint32_t pc, uint32_t w)
{
    SlotPause pause;
    ctx->pc = pc;
    psx_syscall(ctx, w >> 6);
    return ctx->pc != 0 ? 1 : 0;
}

int exec_special(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t* next)
{
    uint32_t funct = w & 63;
    switch (funct) {
    case F_SLL:
    case F_SRL:
    case F_SRA:
    case F_SLLV:
    case F_SRLV:
    case F_SRAV: return exec_shift(ctx, w, funct);
    case F_JR: return exec_jr(ctx, pc, w);
    case F_JALR: return exec_jalr(ctx, pc, w, next);
    case F_SYSCALL: return exec_syscall(ctx, pc, w);
    case F_BREAK: psx_break(ctx, w >> 6, pc); return 1;
    case F_SYNC: return 0;
    case F_MFHI:
    case F_MFLO: {
        psx_muldiv_stall(ctx);
        uint32_t v = funct == F_MFHI ? ctx->hi : ctx->lo;
        set_rd(ctx, f_rd(w), v);
        shadow_alu(ctx, w, v, v, 0);
        return 0;
    }
    case F_MTHI:
    case F_MTLO: {
        uint32_t v = ctx->gpr[f_rs(w)];
        (funct == F_MTHI ? ctx->hi : ctx->lo) = v;
        shadow_alu(ctx, w, v, v, 0);
        return 0;
    }
    case F_MULT:
    case F_MULTU:
    case F_DIV:
    case F_DIVU: return exec_muldiv(ctx, w, funct);
    case F_ADD:
    case F_ADDU:
    case F_SUB:
    case F_SUBU:
    case F_AND:
    case F_OR:
    case F_XOR:
    case F_NOR:
    case F_SLT:
    case F_SLTU: return exec_alu3(ctx, pc, w, funct);
    default: return unsupported(pc, w, R_SPECIAL);
    }
}

inline uint32_t branch_target(uint32_t pc, uint32_t w) { return pc + 4 + (f_simm(w) << 2); }

// Condition known before the delay slot; the slot runs, then the branch decides pc.
int finish_branch(CPUState* ctx, uint32_t pc, uint32_t w, bool taken)
{
    if (exec_delay_slot(ctx, pc + 4))
        return 1;
    ctx->pc = taken ? branch_target(pc, w) : pc + 8;
    return 1;
}

int exec_regimm(CPUState* ctx, uint32_t pc, uint32_t w)
{
    uint32_t rt = f_rt(w);
    if (rt != RI_BLTZ && rt != RI_BGEZ && rt != RI_BLTZAL && rt != RI_BGEZAL)
        return unsupported(pc, w, R_REGIMM);
    uint32_t value = ctx->gpr[f_rs(w)];
    bool negative = rt == RI_BLTZ ? g_ws_site_hooks.bltz_taken(pc, value) : int32_t(value) < 0;
    if (rt & 0x10)
        ctx->gpr[REG_RA] = pc + 8;
    return finish_branch(ctx, pc, w, (rt & 1) ? !negative : negative);
}

int exec_branch(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t op)
{
    int32_t s = int32_t(ctx->gpr[f_rs(w)]);
    int32_t t = int32_t(ctx->gpr[f_rt(w)]);
    bool taken;
    switch (op) {
    case OP_BEQ: taken = s == t; break;
    case OP_BNE: taken = s != t; break;
    case OP_BLEZ: taken = s <= 0; break;
    default: taken = s > 0; break; // BGTZ
    }
    return finish_branch(ctx, pc, w, taken);
}

inline uint32_t jump_target(uint32_t pc, uint32_t w) { return ((pc + 4) & 0xF0000000) | ((w & 0x3FFFFFF) << 2); }

int exec_jump(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t op, uint32_t* next)
{
    uint32_t target = jump_target(pc, w);
    if (op == OP_JAL)
        ctx->gpr[REG_RA] = pc + 8;
    if (exec_delay_slot(ctx, pc + 4))
        return 1;
    if (op == OP_JAL)
        return interp_mixed_call(ctx, pc, target, REG_RA, false, next);
    ctx->pc = target;
    return 1;
}

int exec_imm(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t op)
{
    if (op <= OP_ADDIU && g_ws_site_hooks.backdrop_preload() && g_ws_site_hooks.backdrop_hook(ctx, pc, w))
        return 0;
    uint32_t s = ctx->gpr[f_rs(w)];
    uint32_t r;
    switch (op) {
    case OP_ADDI:
    case OP_ADDIU: r = g_ws_site_hooks.addi_result(pc, w, s); break;
    case OP_SLTI: r = g_ws_site_hooks.slti_result(ctx, pc, w, s, int32_t(s) < int32_t(f_simm(w)) ? 1 : 0); break;
    case OP_SLTIU: r = g_ws_site_hooks.sltiu_result(pc, w, s, s < f_simm(w) ? 1 : 0); break;
    case OP_ANDI: r = s & f_imm(w); break;
    case OP_ORI: r = s | f_imm(w); break;
    case OP_XORI: r = s ^ f_imm(w); break;
    default: r = g_ws_site_hooks.lui_result(pc, w, f_imm(w) << 16); break; // LUI
    }
    set_rd(ctx, f_rt(w), r);
    if (op <= OP_ADDIU)
        shadow_alu(ctx, w, r, s, f_simm(w));
    else if (op == OP_ORI)
        shadow_alu(ctx, w, r, s, f_imm(w));
    else if (op == OP_LUI)
        shadow_alu(ctx, w, r, 0, 0);
    return 0;
}

// A write to SR or Cause that unmasks a pending software interrupt takes it at once.
int take_software_interrupt(CPUState* ctx, uint32_t pc)
{
    uint32_t sr = ctx->cop0[COP0_SR];
    if (!(sr & SR_IEC) || !(sr & ctx->cop0[COP0_CAUSE] & CAUSE_SW_BITS))
        return 0;
    SlotPause pause;
    uint32_t resume = pc + 4;
    ctx->pc = resume;
    g_dirty_safe_resume_pc = resume;
    psx_check_interrupts(ctx);
    g_dirty_safe_resume_pc = 0;
    return ctx->pc != resume ? 1 : 0;
}

int exec_cop0(CPUState* ctx, uint32_t pc, uint32_t w)
{
    uint32_t rs = f_rs(w), rt = f_rt(w), rd = f_rd(w);
    switch (rs) {
    case CO_MF:
    case CO_CF:
        set_rd(ctx, rt, ctx->cop0[rd]);
        ctx->ld_pending_latency = 0;
        ctx->ld_pending_reg = uint8_t(rt);
        g_psx_step_calm = STEP_UNKNOWN;
        return 0;
    case CO_MT:
    case CO_CT: {
        uint32_t v = ctx->gpr[rt];
        if (rd == COP0_CAUSE)
            ctx->cop0[COP0_CAUSE] = (ctx->cop0[COP0_CAUSE] & ~CAUSE_SW_BITS) | (v & CAUSE_SW_BITS);
        else
            ctx->cop0[rd] = v;
        if (rd == COP0_SR || rd == COP0_CAUSE)
            return take_software_interrupt(ctx, pc);
        return 0;
    }
    case CO_FUNC:
        if ((w & 63) == COP0_RFE) {
            uint32_t sr = ctx->cop0[COP0_SR];
            ctx->cop0[COP0_SR] = (sr & ~SR_RFE_MASK) | ((sr >> 2) & SR_RFE_MASK);
            psx_rfe_mark_escape();
            return 0;
        }
        return unsupported(pc, w, R_COP0);
    default: return unsupported(pc, w, R_COP0);
    }
}

int exec_cop2(CPUState* ctx, uint32_t pc, uint32_t w)
{
    uint32_t rs = f_rs(w), rt = f_rt(w), rd = f_rd(w);
    if (w & COP2_COMMAND_BIT) {
        g_gte_hooks.execute(ctx, w & COP2_COMMAND_MASK);
        return 0;
    }
    switch (rs) {
    case CO_MF:
    case CO_CF: {
        psx_gte_read(ctx, rt);
        uint32_t v = rs == CO_MF ? g_gte_hooks.read_data(ctx, rd) : g_gte_hooks.read_ctrl(ctx, rd);
        set_rd(ctx, rt, v);
        shadow_cop2(ctx, w, v, 0);
        return 0;
    }
    case CO_MT:
        psx_gte_stall(ctx);
        g_gte_hooks.write_data(ctx, rd, ctx->gpr[rt]);
        shadow_cop2(ctx, w, ctx->gpr[rt], 0);
        return 0;
    case CO_CT:
        psx_gte_stall(ctx);
        g_gte_hooks.write_ctrl(ctx, rd, ctx->gpr[rt]);
        return 0;
    default: return unsupported(pc, w, R_COP2);
    }
}

int exec_load(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t op)
{
    uint32_t rs = f_rs(w), rt = f_rt(w);
    uint32_t address = ctx->gpr[rs] + f_simm(w);
    uint32_t mask = 1u << rs;
    uint32_t v;
    switch (op) {
    case OP_LB: v = uint32_t(int32_t(int8_t(psx_cyc_load_byte(ctx, address, rt, mask)))); break;
    case OP_LBU: v = psx_cyc_load_byte(ctx, address, rt, mask) & 0xFF; break;
    case OP_LH:
    case OP_LHU:
        if (address & 1)
            return address_error(ctx, pc, address, EXC_ADEL);
        v = psx_cyc_load_half(ctx, address, rt, mask) & 0xFFFF;
        if (op == OP_LH)
            v = uint32_t(int32_t(int16_t(v)));
        break;
    case OP_LW:
        if (address & 3)
            return address_error(ctx, pc, address, EXC_ADEL);
        v = g_ws_site_hooks.lw_result(pc, psx_cyc_load_word(ctx, address, rt, mask));
        break;
    case OP_LWL: v = psx_lwl(ctx, address, ctx->gpr[rt], rt, mask); break;
    default: v = psx_lwr(ctx, address, ctx->gpr[rt], rt, mask); break;
    }
    set_rd(ctx, rt, v);
    shadow_load(ctx, w, address, v);
    return 0;
}

int exec_store(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t op)
{
    uint32_t address = ctx->gpr[f_rs(w)] + f_simm(w);
    uint32_t t = ctx->gpr[f_rt(w)];
    uint32_t stored = t;
    switch (op) {
    case OP_SB:
        stored = t & 0xFF;
        g_debug_last_store_pc = pc;
        ctx->write_byte(address, stored);
        break;
    case OP_SH:
        if (address & 1)
            return address_error(ctx, pc, address, EXC_ADES);
        stored = g_ws_site_hooks.sh_value(pc, t);
        g_debug_last_store_pc = pc;
        ctx->write_half(address, stored);
        break;
    case OP_SW:
        if (address & 3)
            return address_error(ctx, pc, address, EXC_ADES);
        g_debug_last_store_pc = pc;
        ctx->write_word(address, t);
        break;
    default: // SWL, SWR: the aligned word through the plain accessor, no load timing
        g_debug_last_store_pc = pc;
        (op == OP_SWL ? psx_swl : psx_swr)(ctx, address, t);
        break;
    }
    shadow_store(ctx, w, address, stored);
    return 0;
}

int exec_lwc2(CPUState* ctx, uint32_t w)
{
    uint32_t address = ctx->gpr[f_rs(w)] + f_simm(w);
    psx_gte_stall(ctx);
    uint32_t v = psx_cyc_lwc2_read(ctx, address);
    g_gte_hooks.write_data(ctx, f_rt(w), v);
    shadow_cop2(ctx, w, v, address);
    return 0;
}

int exec_swc2(CPUState* ctx, uint32_t pc, uint32_t w)
{
    uint32_t address = ctx->gpr[f_rs(w)] + f_simm(w);
    psx_gte_stall(ctx);
    uint32_t v = g_gte_hooks.read_data(ctx, f_rt(w));
    g_debug_last_store_pc = pc;
    ctx->write_word(address, v);
    g_gte_hooks.precision_store_word(address, f_rt(w));
    shadow_cop2(ctx, w, v, address);
    return 0;
}

inline bool is_load_op(uint32_t op) { return op >= OP_LB && op <= OP_LWR; }

bool in_delay_tracked_region(uint32_t pc)
{
    uint32_t phys = pc & PHYS_MASK;
    return phys <= KERNEL_AREA_LAST || (phys >= ROM_FIRST && phys <= ROM_LAST);
}

void commit_delayed_load(uint32_t* gpr)
{
    if (s_ld.rt != 0)
        gpr[s_ld.rt] = s_ld.value;
    s_ld = {};
    gpr[0] = 0;
}

// A load whose result the next instruction must not see yet.
int tracked_load(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t* next)
{
    uint32_t rt = f_rt(w);
    uint32_t old = ctx->gpr[rt];
    int r = exec_one_fetched_inner(ctx, pc, w, next);
    uint32_t loaded = ctx->gpr[rt];
    if (loaded == old)
        return r;
    if (s_ld.armed && s_ld.rt != rt && s_ld.rt != 0)
        commit_delayed_load(ctx->gpr);
    ctx->gpr[rt] = old;
    s_ld = {1, 0, rt, loaded};
    ctx->gpr[0] = 0;
    return r;
}

} // namespace

uint32_t interp_step_mask(uint32_t w) { return step_mask(w); }

int exec_one_fetched_inner(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t* next)
{
    if ((pc & EXEC_TRACK_MASK) == 0)
        note_executed(pc);
    *next = pc + 4;
    icache_fetch(ctx, pc);
    uint32_t op = w >> 26;
    if (!is_load_op(op))
        step(ctx, w);
    switch (op) {
    case OP_SPECIAL: return exec_special(ctx, pc, w, next);
    case OP_REGIMM: return exec_regimm(ctx, pc, w);
    case OP_J:
    case OP_JAL: return exec_jump(ctx, pc, w, op, next);
    case OP_BEQ:
    case OP_BNE:
    case OP_BLEZ:
    case OP_BGTZ: return exec_branch(ctx, pc, w, op);
    case OP_ADDI:
    case OP_ADDIU:
    case OP_SLTI:
    case OP_SLTIU:
    case OP_ANDI:
    case OP_ORI:
    case OP_XORI:
    case OP_LUI: return exec_imm(ctx, pc, w, op);
    case OP_COP0: return exec_cop0(ctx, pc, w);
    case OP_COP2: return exec_cop2(ctx, pc, w);
    case OP_LB:
    case OP_LH:
    case OP_LWL:
    case OP_LW:
    case OP_LBU:
    case OP_LHU:
    case OP_LWR: return exec_load(ctx, pc, w, op);
    case OP_SB:
    case OP_SH:
    case OP_SWL:
    case OP_SW:
    case OP_SWR: return exec_store(ctx, pc, w, op);
    case OP_LWC2: return exec_lwc2(ctx, w);
    case OP_SWC2: return exec_swc2(ctx, pc, w);
    default: return unsupported(pc, w, R_PRIMARY);
    }
}

int exec_one_fetched(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t* next)
{
    if (PSX_UNLIKELY(s_ld.armed)) {
        if (s_ld.age != 0) {
            commit_delayed_load(ctx->gpr);
        } else if ((w & LWX_SELECT) == LWX_MATCH && f_rt(w) == s_ld.rt) {
            // The merge needs the loaded value.
            commit_delayed_load(ctx->gpr);
            if (in_delay_tracked_region(pc))
                return tracked_load(ctx, pc, w, next);
            return exec_one_fetched_inner(ctx, pc, w, next);
        } else {
            s_ld.age = 1;
        }
    }
    if (!is_load_op(w >> 26) || f_rt(w) == 0 || !in_delay_tracked_region(pc))
        return exec_one_fetched_inner(ctx, pc, w, next);
    return tracked_load(ctx, pc, w, next);
}

int exec_delay_slot(CPUState* ctx, uint32_t a)
{
    uint32_t w = (a & psx_cycles_detail::RAM_SELECT_BITS) == 0 ? fetch_word(a) : ctx->read_word(a);
    uint32_t op = w >> 26;
    uint32_t funct = w & 63;
    if ((op >= OP_REGIMM && op <= OP_BGTZ) || (op == OP_SPECIAL && (funct == F_JR || funct == F_JALR))) {
        unsupported(a, w, R_DELAY_TRANSFER);
        return 0;
    }
    SlotState saved = s_slot;
    s_slot = {a - 4, true, false};
    uint32_t ignored;
    exec_one_fetched(ctx, a, w, &ignored);
    ++g_dirty_ram_insns_run;
    bool faulted = s_slot.faulted;
    s_slot = saved;
    return faulted ? 1 : 0;
}

int dirty_ram_word_looks_decodable(uint32_t w)
{
    uint32_t op = w >> 26;
    if (op == OP_SPECIAL) {
        uint32_t f = w & 63;
        return (f == 0x00 || (f >= 0x02 && f <= 0x04) || (f >= 0x06 && f <= 0x09) || f == 0x0C ||
                f == 0x0D || (f >= 0x10 && f <= 0x13) || (f >= 0x18 && f <= 0x1B) ||
                (f >= 0x20 && f <= 0x27) || f == 0x2A || f == 0x2B)
                   ? 1
                   : 0;
    }
    if (op == OP_REGIMM) {
        uint32_t rt = f_rt(w);
        return (rt == RI_BLTZ || rt == RI_BGEZ || rt == RI_BLTZAL || rt == RI_BGEZAL) ? 1 : 0;
    }
    return ((op >= OP_J && op <= OP_COP0) || op == OP_COP2 || (op >= OP_LB && op <= OP_LWR) ||
            (op >= OP_SB && op <= OP_SW) || op == OP_SWR || op == OP_LWC0 || op == OP_LWC2 ||
            op == OP_SWC0 || op == OP_SWC2)
               ? 1
               : 0;
}

uint32_t dirty_ram_ld_delay_flush(uint32_t* gpr)
{
    if (!s_ld.armed)
        return 0;
    uint32_t rt = s_ld.rt;
    commit_delayed_load(gpr);
    return rt;
}

void dirty_ram_ld_delay_discard() { s_ld = {}; }

void interp_exec_muldiv(CPUState* ctx, uint32_t word) { exec_muldiv(ctx, word, word & 63); }
