// The vertical-blank count wait run three ways over the same guest program: natively with its
// polling passes run many at once, natively pass by pass, and by the interpreter over the
// wait's instruction words. A driver waits frame after frame for the next count (some frames
// for the one after it, so a vertical blank lands mid-wait; some with the vertical-blank line
// masked, so the wait times out), and an interrupt handler counts the vertical blanks. After
// every frame the clock, the registers, guest RAM and the cache tags must agree.
#include "core/escape_points.h"
#include "core/memory_fixture.h"
#include "core/poll_machine.h"
#include "core/routine_kit.h"
#include "generated/game/sdk_system/sdk_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace sdk_system {
void wait_vblank_count(CPUState* ctx);
} // namespace sdk_system

namespace {

using namespace sdk_system;

constexpr uint32_t FRAMES = 240;
constexpr uint32_t FRAME_CYCLES = 20000;
constexpr uint32_t WAIT_BYTES = 0x98;
constexpr uint32_t DRIVER = 0x80063000;
constexpr uint32_t HANDLER = 0x80001000;
constexpr uint32_t UNITS = 0x80064000;  // the driver's a1
constexpr uint32_t AHEAD = 0x80064004;  // the driver's target: count + this
constexpr uint32_t STOP = 0x8000FFF0;
constexpr uint32_t STACK = 0x801FFF00;
constexpr uint32_t TEXT_LO = 0x00010000;
constexpr uint32_t TEXT_BYTES = 0x00060000;
constexpr uint32_t SR_ON = 0x401;
constexpr uint32_t I_STAT_REG = 0x1F801070;

enum : uint32_t { ZR = 0, AT = 1, V0 = 2, V1 = 3, A0 = 4, A1 = 5, T1 = 9, T2 = 10, K0 = 26, K1 = 27, GPR = 28, SPR = 29, RAR = 31 };

uint32_t r_op(uint32_t funct, uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa = 0)
{
    return rs << 21 | rt << 16 | rd << 11 | sa << 6 | funct;
}
uint32_t i_op(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF); }
uint32_t jal(uint32_t target) { return 3u << 26 | ((target >> 2) & 0x3FFFFFF); }
uint32_t branch(uint32_t op, uint32_t rs, uint32_t rt, uint32_t at, uint32_t target)
{
    return i_op(op, rs, rt, (target - (at + 4)) >> 2);
}
constexpr uint32_t NOP = 0, BEQ = 4, BNE = 5, ADDIU = 9, ANDI = 12, LUI = 15, LW = 35, SW = 43;
uint32_t addiu(uint32_t rt, uint32_t rs, int32_t imm) { return i_op(ADDIU, rs, rt, uint32_t(imm)); }
uint32_t lw(uint32_t rt, uint32_t base, int32_t off) { return i_op(LW, base, rt, uint32_t(off)); }
uint32_t sw(uint32_t rt, uint32_t base, int32_t off) { return i_op(SW, base, rt, uint32_t(off)); }
uint32_t lui(uint32_t rt, uint32_t address) { return i_op(LUI, 0, rt, hi(address) >> 16); }
uint32_t jr(uint32_t rs) { return r_op(8, rs, 0, 0); }

// The wait's instruction words as its blocks describe them.
std::vector<uint32_t> wait_code()
{
    const uint32_t W = WAIT_VBLANK_COUNT;
    std::vector<uint32_t> c = {
        addiu(SPR, SPR, -32), sw(RAR, SPR, 24), r_op(0, 0, A1, A1, 15), sw(A1, SPR, 16),
        lw(V0, GPR, gp(VBLANK_COUNTER)), NOP, r_op(0x2A, V0, A0, V0), branch(BEQ, V0, ZR, W + 0x1C, 0x800625DC), NOP,
        // 0x80062578
        addiu(V1, ZR, -1),
        // 0x8006257C: the countdown
        lw(V0, SPR, 16), NOP, addiu(V0, V0, -1), sw(V0, SPR, 16), lw(V0, SPR, 16), NOP,
        branch(BNE, V0, V1, 0x80062594, 0x800625C4), NOP,
        // 0x8006259C: the time-out
        lui(A0, MSG_TIMEOUT), jal(CALL_PUT_TEXT), addiu(A0, A0, lo(MSG_TIMEOUT)),
        jal(CALL_VBLANK_SWITCH), addiu(A0, ZR, 0),
        addiu(A0, ZR, 3), jal(CALL_SET_AUTO_ACK), addiu(A1, ZR, 0),
        branch(BEQ, ZR, ZR, 0x800625BC, 0x800625DC), NOP,
        // 0x800625C4: counter still below the target?
        NOP, lw(V0, GPR, gp(VBLANK_COUNTER)), NOP, r_op(0x2A, V0, A0, V0),
        branch(BNE, V0, ZR, 0x800625D4, 0x8006257C), NOP,
        // 0x800625DC
        lw(RAR, SPR, 24), NOP, jr(RAR), addiu(SPR, SPR, 32),
    };
    return c;
}

// Interpreted everywhere: the driver, the BIOS-call stubs and vectors, the interrupt handler.
void plant_program()
{
    auto put = [](uint32_t address, const std::vector<uint32_t>& words) {
        for (uint32_t w : words) {
            psx_write_word(address, w);
            address += 4;
        }
    };
    put(WAIT_VBLANK_COUNT, wait_code());
    // the driver: wait for count + ahead with the given units, then return
    put(DRIVER, {addiu(SPR, SPR, -8), sw(RAR, SPR, 0), lw(A0, GPR, gp(VBLANK_COUNTER)), lui(AT, AHEAD),
                 lw(V1, AT, lo(AHEAD)), lw(A1, AT, lo(UNITS)), r_op(0x21, A0, V1, A0), jal(WAIT_VBLANK_COUNT), NOP,
                 lw(RAR, SPR, 0), NOP, jr(RAR), addiu(SPR, SPR, 8)});
    // the game's BIOS-call stubs, and vectors that return at once
    for (auto [stub, vector, number] : {std::tuple{CALL_PUT_TEXT, 0xB0u, 0x3Fu}, std::tuple{CALL_VBLANK_SWITCH, 0xB0u, 0x5Bu},
                                        std::tuple{CALL_SET_AUTO_ACK, 0xC0u, 0x0Au}})
        put(stub, {addiu(T2, ZR, int32_t(vector)), jr(T2), addiu(T1, ZR, int32_t(number))});
    put(0x800000B0, {jr(RAR), NOP});
    put(0x800000C0, {jr(RAR), NOP});
    // the exception vector (lui k0; addiu k0: the handler's address) and a handler that counts
    // vertical blanks (k0 and k1 only)
    put(0x80000080, {lui(K0, HANDLER), addiu(K0, K0, lo(HANDLER)), jr(K0), NOP});
    put(HANDLER, {lui(K0, I_STAT_REG), lw(K1, K0, lo(I_STAT_REG)), NOP, i_op(ANDI, K1, K1, 1),
                  branch(BEQ, K1, ZR, HANDLER + 0x10, HANDLER + 0x2C), NOP, lui(K0, VBLANK_COUNTER),
                  lw(K1, K0, lo(VBLANK_COUNTER)), NOP, addiu(K1, K1, 1), sw(K1, K0, lo(VBLANK_COUNTER)),
                  // 0x2C: acknowledge every line, return to EPC
                  lui(K0, I_STAT_REG), sw(ZR, K0, lo(I_STAT_REG)), 0x401A7000 /* mfc0 k0, EPC */, NOP, jr(K0),
                  0x42000010 /* rfe */});
}

const uint32_t WAIT_RESUMES[] = {0x80062578, 0x8006257C, 0x8006259C, 0x800625A8,
                                 0x800625B0, 0x800625BC, 0x800625C4, 0x800625DC};

struct Tables {
    std::vector<GameDispatchEntry> rows;
    std::vector<GameCodeRange> ranges;
};

Tables& wait_tables()
{
    static Tables t = [] {
        Tables t;
        t.rows.push_back({WAIT_VBLANK_COUNT, 0, 0, 1, wait_vblank_count});
        for (uint32_t a : WAIT_RESUMES)
            t.rows.push_back({a, a, 0, 1, wait_vblank_count});
        t.rows.push_back({0, 0, 0, 0, nullptr});
        t.ranges = {{WAIT_VBLANK_COUNT, WAIT_BYTES}, {0, 0}};
        return t;
    }();
    return t;
}

void dispatch(CPUState* ctx, uint32_t pc) { psx_dispatch_impl(ctx, pc, 0); }
void dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop) { psx_dispatch_impl(ctx, pc, stop); }
const BiosImage IMAGE = {0x500, 0x4BA0, 0x1E4D4, 0x30000, 0, 0x80000, 0, 0, "", "WAIT", 1};
const BiosBackend BACKEND = {&IMAGE, dispatch, dispatch_call, nullptr, 0};
const BiosDispatchEntry NO_BIOS_ROWS[] = {{0, 0, nullptr}};

enum class Mode { Compressed, PassByPass, Interpreted };

// What a frame leaves.
struct Frame {
    uint64_t cycle;
    uint32_t regs[34];
    uint64_t ram_hash;
    uint64_t cache_hash;
    uint32_t countdown;  // the last wait's countdown word
    bool operator==(const Frame&) const = default;
};

using poll_machine::hash;

class WaitCompressTest : public MemoryTest {
protected:
    std::vector<uint8_t> text_;

    void TearDown() override
    {
        psx_game_tables_install(nullptr, nullptr);
        psx_poll_compress_set_enabled(1);
        memory_set_sr_ptr(nullptr);
        MemoryTest::TearDown();
    }

    void start(Mode mode)
    {
        poll_machine::reset(ctx);
        ASSERT_EQ(psx_bios_activate(&BACKEND), 1);
        psx_bios_table_install(NO_BIOS_ROWS);
        poll_machine::arm(ctx, mode == Mode::Compressed);
        plant_program();
        if (mode == Mode::Interpreted) {
            psx_game_tables_install(nullptr, nullptr);
        } else {
            Tables& t = wait_tables();
            psx_game_tables_install(t.rows.data(), t.ranges.data());
        }
        text_.assign(g_psx_ram + TEXT_LO, g_psx_ram + TEXT_LO + TEXT_BYTES);
        dirty_ram_register_text_image(TEXT_LO, text_.data(), TEXT_BYTES);
        fntrace_set_game_range(DRIVER, 0);
        fntrace_mark_game_started(&ctx);
        dirty_ram_mark_executable_range(DRIVER & psx::RAM_FOLD, 0x40);
        if (mode == Mode::Interpreted)
            dirty_ram_mark_executable_range(WAIT_VBLANK_COUNT & psx::RAM_FOLD, WAIT_BYTES);
        vblank_cycles = FRAME_CYCLES;
        ctx.gpr[GPR] = psx::GAME_GP;
        ctx.gpr[SPR] = STACK;
        ctx.cop0[COP0_SR] = SR_ON;
        i_mask = 1;
    }

    // Frame f: most wait for the next count with four units; every seventh for the count after
    // it; every 60th with the line masked and one unit (a time-out after 32,769 passes), and
    // one with no units (a time-out on the first pass).
    Frame frame(uint32_t f)
    {
        const bool masked = f % 60 == 17;
        psx_write_word(UNITS, masked ? 1 : (f == 101 ? 0 : 4));
        psx_write_word(AHEAD, f % 7 == 3 ? 2 : 1);
        i_mask = masked ? 0 : 1;
        ctx.gpr[RAR] = STOP;
        psx_dispatch_call(&ctx, DRIVER, STOP);
        Frame out{};
        out.cycle = psx_get_cycle_count();
        std::memcpy(out.regs, ctx.gpr, sizeof ctx.gpr);
        out.regs[32] = ctx.hi;
        out.regs[33] = ctx.lo;
        out.ram_hash = hash(g_psx_ram, 2 * 1024 * 1024);
        out.cache_hash = hash(g_psx_icache_tv, sizeof g_psx_icache_tv);
        out.countdown = psx_read_word(STACK - 8 - 32 + 16);
        return out;
    }

    std::vector<Frame> run(Mode mode)
    {
        std::vector<Frame> frames;
        start(mode);
        for (uint32_t f = 0; f < FRAMES && !HasFatalFailure(); ++f)
            frames.push_back(frame(f));
        return frames;
    }
};

TEST_F(WaitCompressTest, CompressedPassesLeaveWhatPassByPassAndTheInterpreterLeave)
{
    const uint64_t compressed_before = g_psx_poll_passes_compressed;
    const std::vector<Frame> compressed = run(Mode::Compressed);
    const uint64_t compressed_passes = g_psx_poll_passes_compressed - compressed_before;
    const uint32_t count_compressed = psx_read_word(VBLANK_COUNTER);
    const std::vector<Frame> by_pass = run(Mode::PassByPass);
    EXPECT_EQ(g_psx_poll_passes_compressed - compressed_before, compressed_passes);
    const std::vector<Frame> interpreted = run(Mode::Interpreted);
    ASSERT_EQ(compressed.size(), FRAMES);
    ASSERT_EQ(by_pass.size(), FRAMES);
    ASSERT_EQ(interpreted.size(), FRAMES);
    for (uint32_t f = 0; f < FRAMES; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(compressed[f].cycle, by_pass[f].cycle);
        ASSERT_EQ(compressed[f], by_pass[f]);
        ASSERT_EQ(compressed[f].cycle, interpreted[f].cycle);
        ASSERT_EQ(compressed[f], interpreted[f]);
        // the masked frames and the frame with no units time out; the others see the count
        EXPECT_EQ(compressed[f].countdown == 0xFFFFFFFF, f % 60 == 17 || f == 101);
    }
    // most of the passes ran at once; the vertical blanks were counted, the time-outs taken
    EXPECT_GT(compressed_passes, FRAMES * 500u);
    EXPECT_GE(count_compressed, FRAMES);
    EXPECT_GT(compressed.back().cycle, uint64_t(FRAMES) * FRAME_CYCLES);
}

} // namespace
