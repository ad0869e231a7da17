// The sector read's wait for its events run natively with its passes run many at once and pass
// by pass, over the same guest state: three event tests per pass through the B0 vector (here
// a jump to the test routine), none delivered until an interrupt handler delivers the
// completion event after some hundreds of vertical blanks. The handler logs at every vertical
// blank the interrupted PC, the registers the pass uses and counter 2 (the clock's low bits);
// the log, the registers, the clock, guest RAM and the cache tags must agree at the end.
#include "core/escape_points.h"
#include "core/memory_fixture.h"
#include "core/poll_machine.h"
#include "core/routine_kit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace cdd {
void read_sectors(CPUState* ctx);
} // namespace cdd
namespace svc {
void test_event(CPUState* ctx);
} // namespace svc

namespace {

constexpr uint32_t FRAME_CYCLES = 20000;
constexpr uint32_t DELIVER_AT = 300;        // the vertical blank that delivers the completion
constexpr uint32_t READ_WAIT = 0xBFC03C6C;  // the wait's first block
constexpr uint32_t DRIVER = 0x80003000;     // opens the sector read's frame, on into the wait
constexpr uint32_t HANDLER = 0x80001000;
constexpr uint32_t COUNT = 0x80002000;      // vertical blanks; the log follows, 32 bytes a blank
constexpr uint32_t STOP = 0x8000FFF0;
constexpr uint32_t STACK = 0x801FFF00;
constexpr uint32_t SR_ON = 0x401;
constexpr uint32_t I_STAT_REG = 0x1F801070;
constexpr uint32_t COUNTER2_REG = 0x1F801120;
constexpr uint32_t B0_VECTOR = 0xB0;
constexpr uint32_t TEST_EVENT = 0xBFC0574C;

// Kernel RAM: the event table's base and size, the CD event handles; an event's status word.
constexpr uint32_t SYS_EVCB = 0x120, SYS_EVCB_SIZE = 0x124;
constexpr uint32_t EVENTS = 0x800A0000, EVENT_BYTES = 28, EVENT_COUNT = 16, EV_STATUS = 4;
constexpr uint32_t EV_ENABLED = 0x2000, EV_DELIVERED = 0x4000;
constexpr uint32_t EV_ERROR = 0x4BD4, EV_DATA_END = 0x4BD8, EV_DONE = 0x4BE0;
constexpr uint32_t DONE_EVENT = 1, ERROR_EVENT = 2, DATA_END_EVENT = 3;
constexpr uint32_t COUNT_ARGUMENT = 3;  // s0: the wait's result

enum : uint32_t { ZR = 0, V0 = 2, V1 = 3, A0 = 4, T0 = 8, T1 = 9, S0 = 16, S5 = 21, K0 = 26, K1 = 27, SPR = 29, RAR = 31 };

uint32_t hi16(uint32_t address) { return (address + 0x8000) >> 16; }
uint32_t lo16(uint32_t address) { return address & 0xFFFF; }
uint32_t i_op(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF); }
uint32_t r_op(uint32_t funct, uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa = 0)
{
    return rs << 21 | rt << 16 | rd << 11 | sa << 6 | funct;
}
constexpr uint32_t NOP = 0, BNE = 5, ADDIU = 9, ORI = 13, LUI = 15, LW = 35, SW = 43;
constexpr uint32_t MFC0_K0_EPC = 0x401A7000, MFC0_K1_EPC = 0x401B7000, RFE = 0x42000010;
uint32_t lui(uint32_t rt, uint32_t address) { return i_op(LUI, 0, rt, hi16(address)); }
uint32_t lw(uint32_t rt, uint32_t base, uint32_t off) { return i_op(LW, base, rt, off); }
uint32_t sw(uint32_t rt, uint32_t base, uint32_t off) { return i_op(SW, base, rt, off); }
uint32_t addiu(uint32_t rt, uint32_t rs, int32_t imm) { return i_op(ADDIU, rs, rt, uint32_t(imm)); }
uint32_t jr(uint32_t rs) { return r_op(8, rs, 0, 0); }

uint32_t event_status(uint32_t index) { return EVENTS + EVENT_BYTES * index + EV_STATUS; }

void put(uint32_t address, const std::vector<uint32_t>& words)
{
    for (uint32_t w : words) {
        psx_write_word(address, w);
        address += 4;
    }
}

// Interpreted: the driver, the B0 vector (on to the test routine) and the interrupt handler,
// which counts and logs the vertical blank and delivers the completion event at DELIVER_AT.
void plant_program()
{
    put(DRIVER, {addiu(SPR, SPR, -64), sw(RAR, SPR, 60), lui(T0, READ_WAIT),
                 addiu(T0, T0, int32_t(int16_t(lo16(READ_WAIT)))), jr(T0), NOP});
    put(B0_VECTOR, {lui(T0, TEST_EVENT), addiu(T0, T0, int32_t(int16_t(lo16(TEST_EVENT)))), jr(T0), NOP});
    put(0x80000080, {lui(K0, HANDLER), addiu(K0, K0, int32_t(int16_t(lo16(HANDLER)))), jr(K0), NOP});
    const uint32_t ack = HANDLER + 4 * 30;
    put(HANDLER, {
        lui(K0, COUNT), lw(K1, K0, lo16(COUNT)), NOP, addiu(K1, K1, 1), sw(K1, K0, lo16(COUNT)),
        r_op(0, 0, K1, K1, 5) /* sll k1, 5 */, addiu(K0, K0, int32_t(lo16(COUNT))), r_op(0x21, K0, K1, K0) /* addu */,
        MFC0_K1_EPC, NOP,
        sw(K1, K0, 0), sw(V0, K0, 4), sw(V1, K0, 8), sw(A0, K0, 12), sw(T0, K0, 16), sw(T1, K0, 20), sw(RAR, K0, 24),
        lui(K1, COUNTER2_REG), lw(K1, K1, lo16(COUNTER2_REG)), NOP, sw(K1, K0, 28),
        lui(K0, COUNT), lw(K1, K0, lo16(COUNT)), NOP, addiu(K1, K1, -int32_t(DELIVER_AT)),
        i_op(BNE, K1, ZR, (ack - (HANDLER + 4 * 25 + 4)) >> 2), NOP,
        // 4 * 27: the completion delivered
        i_op(ORI, ZR, K1, EV_DELIVERED), lui(K0, event_status(DONE_EVENT)), sw(K1, K0, lo16(event_status(DONE_EVENT))),
        // 4 * 30: acknowledge every line, return to EPC
        lui(K0, I_STAT_REG), sw(ZR, K0, lo16(I_STAT_REG)), MFC0_K0_EPC, NOP, jr(K0), RFE,
    });
}

template <uint32_t A> void read_at(CPUState* ctx) { PSX_CONT_STUB(ctx, cdd::read_sectors, 0x1FC03A78u, A); }
template <uint32_t A> void event_at(CPUState* ctx) { PSX_CONT_STUB(ctx, svc::test_event, 0x1FC0574Cu, A); }

const BiosDispatchEntry BIOS_ROWS[] = {
    {0x1FC03C3C, 0, read_at<0xBFC03C3C>}, {0x1FC03C6C, 0, read_at<0xBFC03C6C>}, {0x1FC03C78, 0, read_at<0xBFC03C78>},
    {0x1FC03C80, 0, read_at<0xBFC03C80>}, {0x1FC03C84, 0, read_at<0xBFC03C84>}, {0x1FC03C90, 0, read_at<0xBFC03C90>},
    {0x1FC03C98, 0, read_at<0xBFC03C98>}, {0x1FC0574C, 0, svc::test_event},      {0x1FC05760, 0, event_at<0xBFC05760>},
    {0x1FC05778, 0, event_at<0xBFC05778>}, {0x1FC05784, 0, event_at<0xBFC05784>}, {0, 0, nullptr},
};

const BiosDispatchEntry NO_ROWS[] = {{0, 0, nullptr}};

void dispatch(CPUState* ctx, uint32_t pc) { psx_dispatch_impl(ctx, pc, 0); }
void dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop) { psx_dispatch_impl(ctx, pc, stop); }
const BiosImage IMAGE = {0x500, 0x4BA0, 0x1E4D4, 0x30000, 0, 0x80000, 0, 0, "", "READ", 1};
const BiosBackend BACKEND = {&IMAGE, dispatch, dispatch_call, nullptr, 0};

using poll_machine::hash;

struct Outcome {
    uint64_t cycle;
    uint32_t regs[34];
    uint64_t ram_hash, cache_hash;
    std::vector<uint32_t> log;  // 8 words a vertical blank
    bool operator==(const Outcome&) const = default;
};

class ReadWaitCompressTest : public MemoryTest {
protected:
    void TearDown() override
    {
        psx_bios_table_install(NO_ROWS);
        psx_poll_compress_set_enabled(1);
        memory_set_sr_ptr(nullptr);
        MemoryTest::TearDown();
    }

    void start(bool compressed)
    {
        poll_machine::reset(ctx);
        ASSERT_EQ(psx_bios_activate(&BACKEND), 1);
        psx_bios_table_install(BIOS_ROWS);
        psx_game_tables_install(nullptr, nullptr);
        poll_machine::arm(ctx, compressed);
        plant_program();
        // the event table with the three CD events enabled, their handles in the device's words
        psx_write_word(SYS_EVCB, EVENTS);
        psx_write_word(SYS_EVCB_SIZE, EVENT_COUNT * EVENT_BYTES);
        for (auto [word, index] : {std::pair{EV_DONE, DONE_EVENT}, std::pair{EV_ERROR, ERROR_EVENT},
                                   std::pair{EV_DATA_END, DATA_END_EVENT}}) {
            psx_write_word(word, 0xF1000000 | index);
            psx_write_word(event_status(index), EV_ENABLED);
        }
        // the sector read's frame: s0-s7 at sp+28 ... sp+56 (ra at sp+60 from the driver)
        ctx.gpr[SPR] = STACK;
        ctx.gpr[RAR] = STOP;
        for (uint32_t r = 0; r < 8; ++r)
            psx_write_word(STACK - 64 + 28 + 4 * r, 0x51000000 + r);
        ctx.gpr[S0] = COUNT_ARGUMENT;
        ctx.gpr[S5] = B0_VECTOR;
        vblank_cycles = FRAME_CYCLES;
        ctx.cop0[COP0_SR] = SR_ON;
        i_mask = 1;
    }

    Outcome run(bool compressed)
    {
        start(compressed);
        Outcome out{};
        if (HasFatalFailure())
            return out;
        psx_dispatch_call(&ctx, DRIVER, STOP);
        out.cycle = psx_get_cycle_count();
        std::memcpy(out.regs, ctx.gpr, sizeof ctx.gpr);
        out.regs[32] = ctx.hi;
        out.regs[33] = ctx.lo;
        out.ram_hash = hash(g_psx_ram, 2 * 1024 * 1024);
        out.cache_hash = hash(g_psx_icache_tv, sizeof g_psx_icache_tv);
        const uint32_t blanks = psx_read_word(COUNT);
        for (uint32_t i = 0; i < 8 * blanks; ++i)
            out.log.push_back(psx_read_word(COUNT + 32 + 4 * i));
        return out;
    }
};

TEST_F(ReadWaitCompressTest, CompressedPassesLeaveWhatPassByPassLeaves)
{
    const uint64_t before = g_psx_poll_passes_compressed;
    const Outcome compressed = run(true);
    const uint64_t compressed_passes = g_psx_poll_passes_compressed - before;
    const Outcome by_pass = run(false);
    EXPECT_EQ(g_psx_poll_passes_compressed - before, compressed_passes);
    // the wait ended with the completion: v0 = the count, back at STOP with the frame closed
    EXPECT_EQ(compressed.regs[V0], COUNT_ARGUMENT);
    EXPECT_EQ(compressed.regs[SPR], STACK);
    ASSERT_EQ(compressed.log.size(), 8u * DELIVER_AT);
    ASSERT_EQ(by_pass.log.size(), compressed.log.size());
    for (uint32_t f = 0; f < DELIVER_AT; ++f) {
        SCOPED_TRACE(f);
        for (uint32_t w = 0; w < 8; ++w)
            ASSERT_EQ(compressed.log[8 * f + w], by_pass.log[8 * f + w]) << "log word " << w;
    }
    EXPECT_EQ(compressed.cycle, by_pass.cycle);
    EXPECT_EQ(compressed, by_pass);
    // most passes ran at once; the blanks landed mid-wait
    EXPECT_GT(compressed_passes, uint64_t(DELIVER_AT) * FRAME_CYCLES / 500);
    EXPECT_GT(compressed.cycle, uint64_t(DELIVER_AT) * FRAME_CYCLES);
}

} // namespace
