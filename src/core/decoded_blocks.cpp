// Decoded blocks of RAM code for the interpreter's run loop: each instruction word is decoded
// once (operation, registers, immediate, clock-step mask) and run from the record until RAM
// changes under it. A block is a straight run of instructions within one 4 KB page that ends
// before any instruction the run loop must see on its own (calls, system calls, coprocessor 0,
// anything unsupported), before a routine entry, or with a branch and its delay slot.
//
// Each record runs only while RAM still holds the word it was decoded from (the fetch the
// plain path makes), so self-modifying code, DMA and writers around the bus all run the bytes
// now in RAM. Stores into decoded words, DMA and mod writes marked as code, and RAM resets
// drop the blocks concerned through the code-validity records.
#include "core/interpreter_internal.h"
#include "core/extension_hooks.h"
#include "core/memory_internal.h"

#include "core/records.h"
#include "core/device_hooks.h"

#include <algorithm>
#include <cstring>
#include <memory>

uint32_t g_interp_block_pages[psx_mem::PAGE_BITMAP_WORDS] = {};
InterpStepObserver g_interp_step_observer = nullptr;

namespace {

using namespace interp;

constexpr uint32_t RAM_WORDS = psx_mem::RAM_BYTES / 4;
constexpr uint32_t PAGE_WORDS = 1u << (PAGE_SHIFT - 2);
// Body instructions per block; with the branch and its slot a block covers at most this + 2 words.
constexpr uint32_t MAX_BODY = 48;
constexpr uint32_t MAX_WORDS = MAX_BODY + 2;
constexpr uint32_t BLOCK_CAPACITY = 1u << 16;
constexpr uint32_t INSN_CAPACITY = 1u << 18;

// What a decoded record does. The first group runs in a block body; the second ends a block.
enum Kind : uint8_t {
    K_SLL, K_SRL, K_SRA, K_SLLV, K_SRLV, K_SRAV, K_SYNC, K_MFHI, K_MFLO, K_MTHI, K_MTLO, K_MULDIV,
    K_ADD, K_ADDU, K_SUB, K_AND, K_OR, K_XOR, K_NOR, K_SLT, K_SLTU,
    K_ADDI, K_SLTI, K_SLTIU, K_ANDI, K_ORI, K_XORI, K_LUI,
    K_LB, K_LBU, K_LH, K_LHU, K_LW, K_LWL, K_LWR, K_SB, K_SH, K_SW, K_SWL, K_SWR,
    K_GENERIC, // a plain instruction without a fast form (GTE): the full executor
    K_BODY_END,
    K_BEQ = K_BODY_END, K_BNE, K_BLEZ, K_BGTZ, K_REGIMM, K_J, K_JR,
    K_NONE, // ends the block before it: the run loop executes it
};

struct Insn {
    uint8_t kind;
    uint8_t rs, rt, rd;
    uint32_t imm; // sign- or zero-extended immediate, shift amount, jump field
    uint32_t word;
    // The registers the clock step names (bit 0 of the mask aside), repeated to fill three.
    uint8_t clear[3];
    uint8_t clears;
    // A widescreen site may change the result: the executor runs it while any hook is live.
    uint8_t ws;
    // The record's executed-code mark: bitmap word and bit (the record's RAM word, folded),
    // and its page's bit in the page bitmap.
    uint8_t page_word;
    uint16_t mark_word;
    uint32_t mark_bit;
    uint32_t page_bit;
};

struct Block {
    uint32_t first; // index of the first record
    uint8_t body;   // records before the branch
    uint8_t branch; // 1 when a branch and its delay slot follow the body
    uint8_t words;  // RAM words covered
    uint8_t entry;  // the first word is a game routine entry
    uint8_t next_entry; // so is the word after the block
    uint32_t first_word; // the word the first record was decoded from
};

// Result of a fast record: done (fall through), control left (pc set), or not run at all.
enum : int { R_NEXT = 0, R_TRANSFER = 1, R_FALLBACK = 2 };

struct Store {
    std::unique_ptr<uint32_t[]> map; // RAM word -> block index + 1
    std::unique_ptr<uint32_t[]> covered; // one bit per RAM word inside some block
    std::unique_ptr<Block[]> blocks;
    std::unique_ptr<Insn[]> insns;
    uint32_t block_count = 0;
    uint32_t insn_count = 0;
};
Store s_store;
bool s_enabled = true;

enum : uint32_t {
    OP_SPECIAL = 0x00, OP_REGIMM = 0x01, OP_J = 0x02, OP_JAL = 0x03, OP_BEQ = 0x04, OP_BNE = 0x05,
    OP_BLEZ = 0x06, OP_BGTZ = 0x07, OP_ADDI = 0x08, OP_ADDIU = 0x09, OP_SLTI = 0x0A, OP_SLTIU = 0x0B,
    OP_ANDI = 0x0C, OP_ORI = 0x0D, OP_XORI = 0x0E, OP_LUI = 0x0F, OP_COP2 = 0x12,
    OP_LB = 0x20, OP_LH = 0x21, OP_LWL = 0x22, OP_LW = 0x23, OP_LBU = 0x24, OP_LHU = 0x25,
    OP_LWR = 0x26, OP_SB = 0x28, OP_SH = 0x29, OP_SWL = 0x2A, OP_SW = 0x2B, OP_SWR = 0x2E,
    OP_LWC2 = 0x32, OP_SWC2 = 0x3A,
};
enum : uint32_t { F_JR = 0x08, F_MFHI = 0x10, F_MFLO = 0x12, F_ADDU = 0x21, F_OR = 0x25, F_SUBU = 0x23 };
constexpr uint32_t COP2_COMMAND_BIT = 1u << 25;

Kind special_kind(uint32_t funct)
{
    switch (funct) {
    case 0x00: return K_SLL;
    case 0x02: return K_SRL;
    case 0x03: return K_SRA;
    case 0x04: return K_SLLV;
    case 0x06: return K_SRLV;
    case 0x07: return K_SRAV;
    case 0x08: return K_JR;
    case 0x0F: return K_SYNC;
    case 0x10: return K_MFHI;
    case 0x11: return K_MTHI;
    case 0x12: return K_MFLO;
    case 0x13: return K_MTLO;
    case 0x18:
    case 0x19:
    case 0x1A:
    case 0x1B: return K_MULDIV;
    case 0x20: return K_ADD;
    case 0x21: return K_ADDU;
    case 0x22:
    case 0x23: return K_SUB;
    case 0x24: return K_AND;
    case 0x25: return K_OR;
    case 0x26: return K_XOR;
    case 0x27: return K_NOR;
    case 0x2A: return K_SLT;
    case 0x2B: return K_SLTU;
    default: return K_NONE; // JALR, SYSCALL, BREAK and the unsupported functions
    }
}

Kind cop2_kind(uint32_t w)
{
    uint32_t rs = (w >> 21) & 31;
    return (w & COP2_COMMAND_BIT) || rs == 0 || rs == 2 || rs == 4 || rs == 6 ? K_GENERIC : K_NONE;
}

Kind kind_of(uint32_t w)
{
    uint32_t op = w >> 26;
    switch (op) {
    case OP_SPECIAL: return special_kind(w & 63);
    case OP_REGIMM: {
        uint32_t rt = (w >> 16) & 31;
        return rt == 0 || rt == 1 || rt == 16 || rt == 17 ? K_REGIMM : K_NONE;
    }
    case OP_J: return K_J;
    case OP_BEQ: return K_BEQ;
    case OP_BNE: return K_BNE;
    case OP_BLEZ: return K_BLEZ;
    case OP_BGTZ: return K_BGTZ;
    case OP_ADDI:
    case OP_ADDIU: return K_ADDI;
    case OP_SLTI: return K_SLTI;
    case OP_SLTIU: return K_SLTIU;
    case OP_ANDI: return K_ANDI;
    case OP_ORI: return K_ORI;
    case OP_XORI: return K_XORI;
    case OP_LUI: return K_LUI;
    case OP_COP2: return cop2_kind(w);
    case OP_LB: return K_LB;
    case OP_LBU: return K_LBU;
    case OP_LH: return K_LH;
    case OP_LHU: return K_LHU;
    case OP_LW: return K_LW;
    case OP_LWL: return K_LWL;
    case OP_LWR: return K_LWR;
    case OP_SB: return K_SB;
    case OP_SH: return K_SH;
    case OP_SW: return K_SW;
    case OP_SWL: return K_SWL;
    case OP_SWR: return K_SWR;
    case OP_LWC2:
    case OP_SWC2: return K_GENERIC;
    default: return K_NONE; // JAL, coprocessor 0 and the unsupported opcodes
    }
}

// The records whose result a widescreen site may change (SUB only as a negation, BLTZ only).
bool widescreen_sensitive(Kind k, uint32_t rs, uint32_t rt)
{
    switch (k) {
    case K_ADDU:
    case K_OR:
    case K_SLT:
    case K_SLTU:
    case K_ADDI:
    case K_SLTI:
    case K_SLTIU:
    case K_LUI:
    case K_LW:
    case K_SH: return true;
    case K_SUB: return rs == 0;
    case K_REGIMM: return rt == 0;
    default: return false;
    }
}

Insn decode(uint32_t w)
{
    Kind k = kind_of(w);
    Insn d{};
    d.kind = k;
    d.rs = uint8_t((w >> 21) & 31);
    d.rt = uint8_t((w >> 16) & 31);
    d.rd = uint8_t((w >> 11) & 31);
    d.word = w;
    uint32_t mask = interp_step_mask(w) & ~1u;
    for (uint32_t m = mask, i = 0; m != 0 && i < 3; m &= m - 1, ++i)
        d.clear[i] = uint8_t(__builtin_ctz(m));
    d.clears = uint8_t(__builtin_popcount(mask));
    for (uint32_t i = d.clears; i < 3 && i > 0; ++i)
        d.clear[i] = d.clear[0];
    d.ws = uint8_t(widescreen_sensitive(k, d.rs, d.rt));
    uint32_t op = w >> 26;
    if (op == OP_SPECIAL)
        d.imm = (w >> 6) & 31;
    else if (op == OP_ANDI || op == OP_ORI || op == OP_XORI || op == OP_LUI)
        d.imm = w & 0xFFFF;
    else if (op == OP_J)
        d.imm = (w & 0x3FFFFFF) << 2;
    else
        d.imm = uint32_t(int32_t(int16_t(w & 0xFFFF)));
    return d;
}

void set_mark(Insn& d, uint32_t word)
{
    d.mark_word = uint16_t(word >> 5);
    d.mark_bit = 1u << (word & 31);
    const uint32_t page = word / PAGE_WORDS;
    d.page_word = uint8_t(page >> 5);
    d.page_bit = 1u << (page & 31);
}

bool allocated() { return s_store.map != nullptr; }

void allocate()
{
    s_store.map.reset(new uint32_t[RAM_WORDS]());
    s_store.covered.reset(new uint32_t[RAM_WORDS / 32]());
    s_store.blocks.reset(new Block[BLOCK_CAPACITY]);
    s_store.insns.reset(new Insn[INSN_CAPACITY]);
}

void forget_all()
{
    std::fill_n(s_store.map.get(), RAM_WORDS, 0u);
    std::fill_n(s_store.covered.get(), RAM_WORDS / 32, 0u);
    std::fill(std::begin(g_interp_block_pages), std::end(g_interp_block_pages), 0u);
    s_store.block_count = 0;
    s_store.insn_count = 0;
    psx_mem::store_path_refresh_all();
}

void cover(uint32_t word, uint32_t n)
{
    for (uint32_t i = word; i < word + n; ++i)
        s_store.covered[i >> 5] |= 1u << (i & 31);
    uint32_t page = word / PAGE_WORDS;
    g_interp_block_pages[page >> 5] |= 1u << (page & 31);
    psx_mem::store_path_mark_page(page);
}

// Decodes the block starting at RAM word `word`; its records end at a routine entry so the
// run loop's hand-back test runs there.
const Block& decode_block(uint32_t word)
{
    if (s_store.block_count == BLOCK_CAPACITY || s_store.insn_count + MAX_WORDS > INSN_CAPACITY)
        forget_all();
    Block& b = s_store.blocks[s_store.block_count];
    b = Block{s_store.insn_count, 0, 0, 1, uint8_t(psx_game_is_function_entry(word << 2) ? 1 : 0), 0,
              fetch_word(word << 2)};
    Insn* out = &s_store.insns[b.first];
    uint32_t page_end = (word | (PAGE_WORDS - 1)) + 1;
    uint32_t a = word;
    while (b.body < MAX_BODY && a < page_end) {
        Insn d = decode(fetch_word(a << 2));
        set_mark(d, a);
        if (d.kind < K_BODY_END) {
            out[b.body++] = d;
            ++a;
            if (a < page_end && psx_game_is_function_entry(a << 2))
                break;
            continue;
        }
        if (d.kind != K_NONE && a + 1 < page_end) {
            Insn slot = decode(fetch_word((a + 1) << 2));
            set_mark(slot, a + 1);
            if (slot.kind < K_BODY_END) {
                out[b.body] = d;
                out[b.body + 1] = slot;
                b.branch = 1;
                a += 2;
            }
        }
        break;
    }
    b.words = uint8_t(std::max(a - word, 1u));
    b.next_entry = uint8_t(psx_game_is_function_entry((word + b.words) << 2) ? 1 : 0);
    s_store.insn_count += b.body + 2u * b.branch;
    cover(word, b.words);
    s_store.map[word] = ++s_store.block_count;
    return b;
}

#define ALWAYS_INLINE inline __attribute__((always_inline))

ALWAYS_INLINE void set_reg(CPUState* ctx, uint32_t r, uint32_t v)
{
    ctx->gpr[r] = v;
    ctx->gpr[0] = 0;
}

// The word at a RAM PC now: each record runs only while it still matches, as the plain path
// runs whatever it fetches.
ALWAYS_INLINE uint32_t fetch(uint32_t pc)
{
    uint32_t w;
    std::memcpy(&w, psx_mem::ram + (pc & RAM_FOLD), 4);
    return w;
}

// Fetch, cache line and clock step of one record, as the executor does them. The cache tag
// is compared only where it can differ from pc (see TagTest). calm: psx_ld_calm held before the
// step, and is kept up to date by it.
template <bool Step>
ALWAYS_INLINE void prologue(CPUState* ctx, const Insn& d, uint32_t pc, bool icache, bool& calm)
{
    // note_executed(pc) from the record's own mark.
    uint32_t& marks = g_dirty_ram_exec_pc_bitmap[d.mark_word];
    if (PSX_UNLIKELY((marks & d.mark_bit) == 0)) {
        marks |= d.mark_bit;
        g_dirty_ram_exec_page_bitmap[d.page_word] |= d.page_bit;
        psx_mem::store_path_mark_page(d.page_word * 32 + uint32_t(__builtin_ctz(d.page_bit)));
    }
    if (icache && g_psx_icache_tv[(pc >> 2) & 0x3FF] != pc)
        psx_icache_fetch_miss(ctx, pc);
    if (!Step)
        return;
    if (calm) {
        charge_one();
        return;
    }
    LdByte* credit = ctx->ld_credit;
    LdByte& waited = credit[ctx->ld_wait_reg];
    if (waited != 0)
        --waited;
    else
        charge_one();
    if (d.clears) {
        credit[d.clear[0]] = 0;
        credit[d.clear[1]] = 0;
        credit[d.clear[2]] = 0;
    }
    uint8_t c = ctx->ld_pending_reg;
    credit[c] = uint8_t(ctx->ld_pending_latency);
    ctx->ld_last_reg = c;
    // With no load pending the wait mask and the pending slot already hold what the step writes.
    if (PSX_UNLIKELY(c != LD_NO_REG)) {
        ctx->ld_wait_reg |= uint8_t(c & 31);
        ctx->ld_pending_reg = LD_NO_REG;
    }
}

ALWAYS_INLINE void pgxp_alu(CPUState* ctx, const Insn& d, uint32_t r, uint32_t a, uint32_t b)
{
    if (PSX_UNLIKELY(psx_pgxp_on()))
        g_gte_hooks.pgxp_alu(ctx, d.word, r, a, b);
}

ALWAYS_INLINE void pgxp_load(CPUState* ctx, const Insn& d, uint32_t address, uint32_t v)
{
    if (PSX_UNLIKELY(psx_pgxp_on()))
        g_gte_hooks.pgxp_load(ctx, d.word, address, v);
}

ALWAYS_INLINE void pgxp_store(CPUState* ctx, const Insn& d, uint32_t address, uint32_t v)
{
    if (PSX_UNLIKELY(psx_pgxp_on()))
        g_gte_hooks.pgxp_store(ctx, d.word, address, v);
}

// A register result with its precision hook.
ALWAYS_INLINE int alu(CPUState* ctx, const Insn& d, uint32_t to, uint32_t r, uint32_t a, uint32_t b)
{
    set_reg(ctx, to, r);
    pgxp_alu(ctx, d, r, a, b);
    return R_NEXT;
}

ALWAYS_INLINE int load(CPUState* ctx, const Insn& d, uint32_t address, uint32_t v, bool& calm)
{
    calm = false;
    set_reg(ctx, d.rt, v);
    pgxp_load(ctx, d, address, v);
    return R_NEXT;
}

// Instructions whose result a widescreen site may change run through the executor while any
// site or automatic hook is live.
ALWAYS_INLINE bool ws_fallback() { return PSX_UNLIKELY(g_ws_interp_hooks_live != 0); }

// A timed byte load: read straight from RAM where the bus would read it so, with the
// general path's timing (the issue step, then the latency in bulk); the rest out of line.
ALWAYS_INLINE uint32_t load_byte(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t mask)
{
    using namespace psx_cycles_detail;
    constexpr uint32_t KSEG2_START = 0xC0000000;
    if (PSX_UNLIKELY((address & RAM_SELECT_BITS) != 0 || address >= KSEG2_START ||
                     (g_ls_mode | g_ls_replay_active | g_dma_exec_depth | g_ds_recording | g_ram_read_watch_active) != 0 ||
                     !psx_ld_delay_on() || psx_load_poll_proof_cycles() != 0))
        return psx_cyc_load_byte(ctx, address, rt, mask);
    const uint32_t q = psx_ld_issue(ctx, rt, mask);
    ctx->ld_pending_latency = RAM_LOAD_LATENCY;
    psx_advance_cycles(q < LD_NO_REG ? RAM_LOAD_LATENCY : RAM_LOAD_LATENCY + LOAD_ISSUE_EXTRA);
    ctx->ld_pending_reg = uint8_t(rt);
    g_psx_step_calm = STEP_UNKNOWN;
    return psx_mem::ram[address & RAM_MASK];
}

// One body record; R_FALLBACK leaves everything untouched for the executor. Ws: widescreen
// hooks may be live (without, the runner has seen none and ends where one goes live).
template <bool Ws>
ALWAYS_INLINE int run_body(CPUState* ctx, const Insn& d, uint32_t pc, bool icache, bool& calm)
{
    if (Ws && PSX_UNLIKELY(d.ws) && ws_fallback())
        return R_FALLBACK;
    uint32_t* g = ctx->gpr;
    const uint32_t s = g[d.rs], t = g[d.rt];
    uint32_t r;
    if (d.kind < K_LB) {
        prologue<true>(ctx, d, pc, icache, calm);
        switch (d.kind) {
        case K_SLL: return alu(ctx, d, d.rd, t << d.imm, t, d.imm);
        case K_SRL: return alu(ctx, d, d.rd, t >> d.imm, t, d.imm);
        case K_SRA: return alu(ctx, d, d.rd, uint32_t(int32_t(t) >> d.imm), t, d.imm);
        case K_SLLV: return alu(ctx, d, d.rd, t << (s & 31), t, s);
        case K_SRLV: return alu(ctx, d, d.rd, t >> (s & 31), t, s);
        case K_SRAV: return alu(ctx, d, d.rd, uint32_t(int32_t(t) >> (s & 31)), t, s);
        case K_SYNC: return R_NEXT;
        case K_MFHI:
        case K_MFLO:
            psx_muldiv_stall(ctx);
            r = d.kind == K_MFHI ? ctx->hi : ctx->lo;
            return alu(ctx, d, d.rd, r, r, 0);
        case K_MTHI: ctx->hi = s; pgxp_alu(ctx, d, s, s, 0); return R_NEXT;
        case K_MTLO: ctx->lo = s; pgxp_alu(ctx, d, s, s, 0); return R_NEXT;
        case K_MULDIV: interp_exec_muldiv(ctx, d.word); return R_NEXT;
        case K_ADD:
        case K_ADDU: return alu(ctx, d, d.rd, s + t, s, t);
        case K_SUB: return alu(ctx, d, d.rd, s - t, s, t);
        case K_AND: set_reg(ctx, d.rd, s & t); return R_NEXT;
        case K_OR: return alu(ctx, d, d.rd, s | t, s, t);
        case K_XOR: set_reg(ctx, d.rd, s ^ t); return R_NEXT;
        case K_NOR: set_reg(ctx, d.rd, ~(s | t)); return R_NEXT;
        case K_SLT: set_reg(ctx, d.rd, int32_t(s) < int32_t(t) ? 1 : 0); return R_NEXT;
        case K_SLTU: set_reg(ctx, d.rd, s < t ? 1 : 0); return R_NEXT;
        case K_ADDI: return alu(ctx, d, d.rt, s + d.imm, s, d.imm);
        case K_SLTI: set_reg(ctx, d.rt, int32_t(s) < int32_t(d.imm) ? 1 : 0); return R_NEXT;
        case K_SLTIU: set_reg(ctx, d.rt, s < d.imm ? 1 : 0); return R_NEXT;
        case K_ANDI: set_reg(ctx, d.rt, s & d.imm); return R_NEXT;
        case K_ORI: return alu(ctx, d, d.rt, s | d.imm, s, d.imm);
        case K_XORI: set_reg(ctx, d.rt, s ^ d.imm); return R_NEXT;
        default: return alu(ctx, d, d.rt, d.imm << 16, 0, 0); // K_LUI
        }
    }
    const uint32_t address = s + d.imm;
    const uint32_t mask = 1u << d.rs;
    switch (d.kind) {
    case K_LB:
        prologue<false>(ctx, d, pc, icache, calm);
        return load(ctx, d, address, uint32_t(int32_t(int8_t(load_byte(ctx, address, d.rt, mask)))), calm);
    case K_LBU:
        prologue<false>(ctx, d, pc, icache, calm);
        return load(ctx, d, address, load_byte(ctx, address, d.rt, mask) & 0xFF, calm);
    case K_LH:
        if (address & 1)
            return R_FALLBACK;
        prologue<false>(ctx, d, pc, icache, calm);
        r = psx_cyc_load_half(ctx, address, d.rt, mask) & 0xFFFF;
        return load(ctx, d, address, uint32_t(int32_t(int16_t(r))), calm);
    case K_LHU:
        if (address & 1)
            return R_FALLBACK;
        prologue<false>(ctx, d, pc, icache, calm);
        return load(ctx, d, address, psx_cyc_load_half(ctx, address, d.rt, mask) & 0xFFFF, calm);
    case K_LW:
        if (address & 3)
            return R_FALLBACK;
        prologue<false>(ctx, d, pc, icache, calm);
        return load(ctx, d, address, psx_cyc_load_word(ctx, address, d.rt, mask), calm);
    case K_LWL:
        prologue<false>(ctx, d, pc, icache, calm);
        return load(ctx, d, address, psx_lwl(ctx, address, t, d.rt, mask), calm);
    case K_LWR:
        prologue<false>(ctx, d, pc, icache, calm);
        return load(ctx, d, address, psx_lwr(ctx, address, t, d.rt, mask), calm);
    case K_SB:
        prologue<true>(ctx, d, pc, icache, calm);
        g_debug_last_store_pc = pc;
        ctx->write_byte(address, t & 0xFF);
        pgxp_store(ctx, d, address, t & 0xFF);
        return R_NEXT;
    case K_SH:
        if (address & 1)
            return R_FALLBACK;
        prologue<true>(ctx, d, pc, icache, calm);
        g_debug_last_store_pc = pc;
        ctx->write_half(address, t & 0xFFFF);
        pgxp_store(ctx, d, address, t & 0xFFFF);
        return R_NEXT;
    case K_SW:
        if (address & 3)
            return R_FALLBACK;
        prologue<true>(ctx, d, pc, icache, calm);
        g_debug_last_store_pc = pc;
        ctx->write_word(address, t);
        pgxp_store(ctx, d, address, t);
        return R_NEXT;
    case K_SWL:
    case K_SWR:
        prologue<true>(ctx, d, pc, icache, calm);
        g_debug_last_store_pc = pc;
        (d.kind == K_SWL ? psx_swl : psx_swr)(ctx, address, t);
        pgxp_store(ctx, d, address, t);
        return R_NEXT;
    default: return R_FALLBACK; // K_GENERIC
    }
}

// The delay slot at a: 1 when an address error there redirected the guest.
template <bool Ws>
ALWAYS_INLINE int run_slot(CPUState* ctx, const Insn& d, uint32_t a, bool icache, bool& calm)
{
    // The branch's own step may have let a device write the slot.
    int r = R_FALLBACK;
    if (fetch(a) == d.word && d.kind != K_GENERIC)
        r = run_body<Ws>(ctx, d, a, icache, calm);
    if (r == R_FALLBACK) {
        calm = false;
        return exec_delay_slot(ctx, a);
    }
    ++g_dirty_ram_insns_run;
    return 0;
}

// Which records of a block compare the instruction cache's tag. Once a fetch of pc has hit or
// refilled its line, the tags of the following words of that line hold their addresses: only
// a refill of the same line index changes them, and a block never leaves its 4 KB page. So a
// block compares at its first record and at each line start; uncached fetches (KSEG1 and
// above) never match a tag and go to the cache model every time.
struct TagTest {
    uint32_t off;  // 1 with the cache off: no PC passes
    uint32_t mask; // for the next record: 1 at a block's first (every PC passes), then line
    uint32_t line; // 3 uncached (every aligned PC passes), else the line offset bits
    bool at(uint32_t pc) const { return ((pc | off) & mask) == 0; }
    bool next_at(uint32_t pc) const { return ((pc | off) & line) == 0; }
};

ALWAYS_INLINE uint32_t tag_off() { return g_psx_icache_active > 0 ? 0u : 1u; }

ALWAYS_INLINE TagTest tag_test(uint32_t off, uint32_t c) { return {off, 1u, c >= 0xA0000000 ? 3u : 0xFu}; }

// A branch or jump with its delay slot: R_TRANSFER with pc set, or R_FALLBACK.
template <bool Ws>
ALWAYS_INLINE int run_branch(CPUState* ctx, const Insn* d, uint32_t pc, const TagTest& tags, bool& calm)
{
    const bool icache = tags.at(pc);
    const Insn& b = d[0];
    uint32_t* g = ctx->gpr;
    uint32_t target;
    bool taken = true;
    switch (b.kind) {
    case K_J:
        target = ((pc + 4) & 0xF0000000) | b.imm;
        prologue<true>(ctx, b, pc, icache, calm);
        break;
    case K_JR:
        target = g[b.rs];
        if (target & 3)
            return R_FALLBACK;
        prologue<true>(ctx, b, pc, icache, calm);
        break;
    case K_REGIMM: {
        if (Ws && b.ws && ws_fallback())
            return R_FALLBACK;
        prologue<true>(ctx, b, pc, icache, calm);
        bool negative = int32_t(g[b.rs]) < 0;
        if (b.rt & 0x10)
            g[REG_RA] = pc + 8;
        taken = (b.rt & 1) ? !negative : negative;
        target = pc + 4 + (b.imm << 2);
        break;
    }
    default: {
        prologue<true>(ctx, b, pc, icache, calm);
        int32_t s = int32_t(g[b.rs]), t = int32_t(g[b.rt]);
        switch (b.kind) {
        case K_BEQ: taken = s == t; break;
        case K_BNE: taken = s != t; break;
        case K_BLEZ: taken = s <= 0; break;
        default: taken = s > 0; break; // BGTZ
        }
        target = pc + 4 + (b.imm << 2);
        break;
    }
    }
    if (run_slot<Ws>(ctx, d[1], pc + 4, tags.next_at(pc + 4), calm))
        return R_TRANSFER;
    ctx->pc = taken ? target : pc + 8;
    return R_TRANSFER;
}

// Drops every block covering RAM word `word` (blocks never leave their page).
void drop_word(uint32_t word)
{
    uint32_t first = std::max(word & ~(PAGE_WORDS - 1), word >= MAX_WORDS ? word - (MAX_WORDS - 1) : 0u);
    for (uint32_t s = first; s <= word; ++s) {
        uint32_t index = s_store.map[s];
        if (index != 0 && s + s_store.blocks[index - 1].words > word)
            s_store.map[s] = 0;
    }
}

// False when the block decoded at c (a RAM PC) shows that c starts no game routine.
ALWAYS_INLINE bool may_be_entry(uint32_t c)
{
    const uint32_t index = s_store.map[(c & RAM_FOLD) >> 2];
    return index == 0 || s_store.blocks[index - 1].entry;
}

bool covered(uint32_t word) { return (s_store.covered[word >> 5] >> (word & 31)) & 1u; }

constexpr uint32_t LOW_64K_BITS = 0x1FFF0000;
constexpr uint32_t DEBUG_POLL_PERIOD = 4096;

// After a block ended with a control transfer from page `from`: the run loop's transfer steps,
// n being the run's instructions so far. Once the interrupt check is made, any test the loop
// must make itself ends the chain with checked set. True to go on at *to.
ALWAYS_INLINE bool chain_on(CPUState* ctx, const BlockChain& chain, uint32_t n, uint32_t from, uint32_t* to,
                            bool& checked, bool& calm)
{
    if (g_psx_call_bail || g_rfe_escape_pending)
        return false;
    const uint32_t c = ctx->pc;
    if (c == 0)
        return false;
    if (!dirty_ram_transfer_check(ctx, c))
        calm = false;
    checked = true;
    *to = c;
    if (g_psx_call_bail || ctx->pc != c || c == chain.stop || (c & LOW_64K_BITS) == 0 ||
        ((c ^ from) & PHYS_MASK) >> PAGE_SHIFT != 0 || n % DEBUG_POLL_PERIOD == 0 || n >= chain.guard)
        return false;
    if (g_overlay_loader_on && g_overlay_hooks.is_candidate(c & PHYS_MASK))
        return false;
    // The loop offers a PC that may start a game routine to generated code (see chained()).
    return !(chain.in_text && c == chain.hot_pc);
}

// After a record ran with result r: the executor for one it left, the count and the observer.
template <bool Observe>
ALWAYS_INLINE int ran_record(CPUState* ctx, int r, uint32_t pc, uint32_t word, bool& calm)
{
    if (r == R_FALLBACK) {
        calm = false;
        uint32_t next;
        r = exec_one_fetched(ctx, pc, word, &next);
    }
    ++g_dirty_ram_insns_run;
    if (Observe)
        g_interp_step_observer(ctx, pc);
    return r;
}

// The block at c, a RAM PC, decoded now if need be; null when it has nothing to run, or with
// entry_stop when c may start a game routine (the run loop offers those to generated code).
ALWAYS_INLINE const Block* lookup(uint32_t c, bool entry_stop)
{
    const uint32_t word = (c & RAM_FOLD) >> 2;
    const uint32_t index = s_store.map[word];
    const Block* b;
    if (PSX_UNLIKELY(index == 0)) {
        if (entry_stop)
            return nullptr;
        b = &decode_block(word);
    } else {
        b = &s_store.blocks[index - 1];
        if (entry_stop && b->entry)
            return nullptr;
    }
    if (PSX_UNLIKELY(b->body + b->branch != 0 && fetch(c) != b->first_word)) {
        // RAM written around the bus: decode what is there now.
        drop_word(word);
        b = &decode_block(word);
    }
    return b->body == 0 && !b->branch ? nullptr : b;
}

// The block records may run at c from now, else null.
ALWAYS_INLINE const Block* runnable(uint32_t c)
{
    if (!s_enabled || (c & 3) || g_ls_replay_active || g_psx_icache_active < 0 || interp_load_delay_armed())
        return nullptr;
    if (PSX_UNLIKELY(!allocated()))
        allocate();
    return lookup(c, false);
}

// The next block of a run after chain_on() let it go on at c; the switches runnable() tests
// besides are settings that stay as they were for the run. A run without widescreen hooks
// ends where one has gone live.
template <bool Ws>
ALWAYS_INLINE const Block* chained(uint32_t c, const BlockChain& chain)
{
    if ((c & 3) || g_ls_replay_active || interp_load_delay_armed() || (!Ws && g_ws_interp_hooks_live != 0))
        return nullptr;
    return lookup(c, chain.in_text);
}

// interp_run_block from the runnable block b at c.
template <bool Observe, bool Ws>
bool run_blocks(CPUState* ctx, uint32_t c, const Block* b, const BlockChain& chain, BlockRun* out)
{
    BlockChain at = chain;
    bool calm = false;
    // The cache switch is a setting: runnable() has seen it known, and it stays so for the run.
    const uint32_t off = tag_off();
    for (;;) {
        // One block: its body records, then its branch and delay slot.
        const uint32_t limit = interp_straight_limit(at, c);
        if (limit == 0) // only the first block can meet a limit of 0
            return false;
        if (!calm)
            // Only loads and the executor's own steps leave that state; a line refill or a
            // multiply stall keeps it.
            calm = psx_ld_calm(ctx);
        TagTest tags = tag_test(off, c);
        const Insn* d = &s_store.insns[b->first];
        const uint32_t body = std::min<uint32_t>(b->body, limit);
        uint32_t pc = c;
        int r = R_NEXT;
        uint32_t ran = body;
        for (uint32_t i = 0; i < body; ++i, ++d, pc += 4) {
            if (PSX_UNLIKELY(i != 0 && fetch(pc) != d->word)) {
                drop_word(pc >> 2 & (RAM_WORDS - 1));
                ran = i;
                break;
            }
            r = ran_record<Observe>(ctx, run_body<Ws>(ctx, *d, pc, tags.at(pc), calm), pc, d->word, calm);
            tags.mask = tags.line;
            if (r != R_NEXT) {
                ran = i + 1;
                pc += 4;
                break;
            }
        }
        if (r == R_NEXT && ran == body && b->branch && body != limit) {
            if (PSX_UNLIKELY(body != 0 && fetch(pc) != d->word)) {
                drop_word(pc >> 2 & (RAM_WORDS - 1));
            } else {
                r = ran_record<Observe>(ctx, run_branch<Ws>(ctx, d, pc, tags, calm), pc, d->word, calm);
                ++ran;
                pc += 4;
            }
        }
        at.n += ran;
        if (r == R_NEXT) {
            // Blocks end before routine entries: only a fall-through at the block's end can reach one.
            *out = {at.n - chain.n, r, pc, false, pc == c + 4 * b->words && b->next_entry};
            return true;
        }
        bool checked = false;
        if (!chain_on(ctx, at, at.n, c, &c, checked, calm) || (b = chained<Ws>(c, at)) == nullptr) {
            *out = {at.n - chain.n, r, checked ? c : pc, checked, false};
            return true;
        }
    }
}

} // namespace

bool interp_run_block(CPUState* ctx, uint32_t c, const BlockChain& chain, BlockRun* out)
{
    const Block* b = runnable(c);
    if (b == nullptr)
        return false;
    if (g_interp_step_observer != nullptr)
        return run_blocks<true, true>(ctx, c, b, chain, out);
    return g_ws_interp_hooks_live != 0 ? run_blocks<false, true>(ctx, c, b, chain, out)
                                       : run_blocks<false, false>(ctx, c, b, chain, out);
}

void interp_blocks_enable(bool on) { s_enabled = on; }

bool interp_block_may_be_entry(uint32_t c) { return !allocated() || may_be_entry(c); }

void interp_blocks_note_store(uint32_t offset)
{
    uint32_t word = offset >> 2;
    if (!allocated() || !covered(word))
        return;
    drop_word(word);
}

void interp_blocks_invalidate_range(uint32_t offset, uint32_t length)
{
    if (!allocated() || length == 0 || offset >= psx_mem::RAM_BYTES)
        return;
    uint32_t last = std::min<uint64_t>(uint64_t(offset) + length - 1, psx_mem::RAM_BYTES - 1) >> 2;
    for (uint32_t word = offset >> 2; word <= last; ++word) {
        if (covered(word))
            drop_word(word);
    }
}

void interp_blocks_flush()
{
    if (allocated())
        forget_all();
}
