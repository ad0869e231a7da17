// The library's polling waits that query the frame sync each pass (the completion and
// data-ready waits, the read status wait and the transmission's first-response wait), run natively with their passes run many at once and pass by
// pass, over the same guest program. An interpreted driver calls the wait frame after frame;
// an interpreted interrupt handler counts the vertical blanks and, at the blank the frame
// chose, ends the wait (the completion kinds, or no sectors left); one frame never ends it, so
// the wait times out (the deadline, or the read's stall). Counter 1 runs from the horizontal
// blank, so it moves many times within one wait and now and then between the two readings of
// a pair; for a stretch it counts to a small target and starts again from 0, and for another
// the frame sync's status pointer names another register (passes of
// another form, one by one); for the last frames the blanks come far apart and the GPU status
// poll hack is on, so its faked blanks land mid-wait too. After every frame the clock,
// the registers, guest RAM, the cache tags, the device counts, the timers and the pages marked
// unlike the text image must agree.
#include "core/escape_points.h"
#include "core/memory_fixture.h"
#include "core/poll_machine.h"
#include "core/routine_kit.h"
#include "generated/game/sdk_cd/cd_library.h"
#include "generated/game/sdk_system/sdk_system.h"
#include "gpu/env_switches.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sdk_cd {
void completion_wait(CPUState* ctx);
void data_ready_wait(CPUState* ctx);
void read_status(CPUState* ctx);
void transmit(CPUState* ctx);
} // namespace sdk_cd
namespace sdk_system {
void frame_sync(CPUState* ctx);
void get_in_dispatch(CPUState* ctx);
} // namespace sdk_system

namespace {

constexpr uint32_t FRAMES = 160;
constexpr uint32_t FRAME_CYCLES = 20000, SLOW_FRAME_CYCLES = 400000;
constexpr uint32_t DRIVER = 0x80030000;
constexpr uint32_t HANDLER = 0x80001000;
constexpr uint32_t END_AT = 0x80031000;     // the count at which the handler ends the wait
constexpr uint32_t END_VALUE = 0x80031004;  // the word it stores then, and where
constexpr uint32_t END_ADDRESS = 0x80031008;
// At each blank the handler logs the interrupted a1 and the word at sp+16 (the frame sync's
// counter reading when the blank lands in a count query): 128 entries from LOG.
constexpr uint32_t LOG_INDEX = 0x8003100C, LOG = 0x80031400, LOG_WRAP = 0x3F8;
constexpr uint32_t NEVER = 0x7FFFFFFF;
constexpr uint32_t STOP = 0x8000FFF0;
constexpr uint32_t STACK = 0x801FFF00;
constexpr uint32_t TEXT_LO = 0x00010000;
constexpr uint32_t TEXT_BYTES = 0x00090000;  // the time-out record's words lie inside
constexpr uint32_t SR_ON = 0x401;
constexpr uint32_t I_STAT_REG = 0x1F801070;
constexpr uint32_t GPUSTAT_PORT = 0x1F801814, GPUREAD_PORT = 0x1F801810;
constexpr uint32_t COUNTER1_COUNT = 0x1F801110, COUNTER1_MODE = 0x1F801114, COUNTER1_TARGET = 0x1F801118;
constexpr uint32_t COUNTER_HBLANK = 0x100, COUNTER_RESET_ON_TARGET = 0x8, SMALL_TARGET = 3;
constexpr uint32_t OTHER_FROM = 40, OTHER_TO = 50, SMALL_FROM = 100, SMALL_TO = 115, POLL_HACK_FROM = 130;

enum : uint32_t { ZR = 0, A0 = 4, A1 = 5, A2 = 6, A3 = 7, V0 = 2, T1 = 9, K0 = 26, K1 = 27, GPR = 28, SPR = 29, RAR = 31 };
static_assert((LOG_INDEX & 0xFFFF0000) == (LOG & 0xFFFF0000));

uint32_t r_op(uint32_t funct, uint32_t rs, uint32_t rt, uint32_t rd) { return rs << 21 | rt << 16 | rd << 11 | funct; }
uint32_t i_op(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF); }
uint32_t jal(uint32_t target) { return 3u << 26 | ((target >> 2) & 0x3FFFFFF); }
constexpr uint32_t NOP = 0, BEQ = 4, BNE = 5, ADDIU = 9, ANDI = 12, LUI = 15, LW = 35, SW = 43, ADDU = 0x21;
uint32_t addiu(uint32_t rt, uint32_t rs, int32_t imm) { return i_op(ADDIU, rs, rt, uint32_t(imm)); }
uint32_t lw(uint32_t rt, uint32_t base, uint32_t address) { return i_op(LW, base, rt, address); }
uint32_t sw(uint32_t rt, uint32_t base, uint32_t address) { return i_op(SW, base, rt, address); }
uint32_t lui(uint32_t rt, uint32_t address) { return i_op(LUI, 0, rt, sdk_cd::hi_part(address) >> 16); }
uint32_t jr(uint32_t rs) { return r_op(8, rs, 0, 0); }
// A branch at word index at of a block to word index to.
uint32_t branch(uint32_t op, uint32_t rs, uint32_t rt, uint32_t at, uint32_t to) { return i_op(op, rs, rt, to - at - 1); }

void put(uint32_t address, const std::vector<uint32_t>& words)
{
    for (uint32_t w : words) {
        psx_write_word(address, w);
        address += 4;
    }
}

// Interpreted: the driver (the wait with a0 to a3 = 0), the wait's other callees as stubs
// that return at once, the exception vector and the handler.
void plant_program(uint32_t wait)
{
    put(DRIVER, {addiu(SPR, SPR, -8), sw(RAR, SPR, 0), addiu(A0, ZR, 0), addiu(A2, ZR, 0), addiu(A3, ZR, 0), jal(wait),
                 addiu(A1, ZR, 0), lw(RAR, SPR, 0), NOP, jr(RAR), addiu(SPR, SPR, 8)});
    for (uint32_t stub : {sdk_cd::BIOS_PRINT_TEXT, sdk_cd::BIOS_PRINTF, sdk_cd::FLUSH, sdk_cd::READ_RESTART,
                          sdk_cd::DATA_READY_PASS_THROUGH})
        put(stub, {jr(RAR), addiu(V0, ZR, 0)});
    put(0x80000080, {lui(K0, HANDLER), addiu(K0, K0, int16_t(HANDLER)), jr(K0), NOP});
    const uint32_t C = sdk_system::VBLANK_COUNTER;
    put(HANDLER, {
        lui(K0, I_STAT_REG), lw(K1, K0, I_STAT_REG), NOP, i_op(ANDI, K1, K1, 1),
        branch(BEQ, K1, ZR, 4, 33), NOP,
        // a vertical blank: log a1 and the word at sp+16
        lui(K0, LOG_INDEX), lw(K1, K0, LOG_INDEX), NOP, addiu(K1, K1, 8), i_op(ANDI, K1, K1, LOG_WRAP),
        sw(K1, K0, LOG_INDEX), r_op(ADDU, K1, K0, K1), sw(A1, K1, LOG), lw(K0, SPR, 16), NOP, sw(K0, K1, LOG + 4),
        // count it; at the chosen count store the word that ends the wait
        lui(K0, C), lw(K1, K0, C), NOP, addiu(K1, K1, 1), sw(K1, K0, C),
        lui(K0, END_AT), lw(K0, K0, END_AT), NOP, branch(BNE, K0, K1, 25, 33), NOP,
        lui(K0, END_VALUE), lw(K1, K0, END_VALUE), lw(K0, K0, END_ADDRESS), NOP, sw(K1, K0, 0), NOP,
        // 33: acknowledge every line, return to EPC
        lui(K0, I_STAT_REG), sw(ZR, K0, I_STAT_REG), 0x401A7000 /* mfc0 k0, EPC */, NOP, jr(K0),
        0x42000010 /* rfe */});
}

struct Routine {
    uint32_t address, bytes;
    GuestRoutine fn;
    std::vector<uint32_t> resumes;
};

const std::vector<Routine>& routines()
{
    static const std::vector<Routine> r = {
        {sdk_cd::COMPLETION_WAIT, 0x280, sdk_cd::completion_wait,
         {0x80063EE0, 0x80063F04, 0x80063F0C, 0x80063F20, 0x80063F48, 0x80063F50, 0x80063F58, 0x80063F68,
          0x80063F70, 0x80063F7C, 0x80063F88, 0x80063F9C, 0x80063FB0, 0x80063FBC, 0x80063FD0, 0x80063FE4,
          0x80063FEC, 0x80063FF8, 0x8006400C, 0x80064018, 0x80064020, 0x80064028, 0x8006403C, 0x80064084,
          0x8006408C, 0x80064098, 0x800640F8, 0x80064100, 0x80064104}},
        {sdk_cd::DATA_READY_WAIT, 0x2C8, sdk_cd::data_ready_wait,
         {0x80064160, 0x80064184, 0x8006418C, 0x800641A0, 0x800641C8, 0x800641D0, 0x800641D8, 0x800641E8,
          0x800641F0, 0x800641FC, 0x80064208, 0x8006421C, 0x80064230, 0x8006423C, 0x80064250, 0x80064264,
          0x8006426C, 0x80064278, 0x80064288, 0x80064298, 0x800642E0, 0x800642F0, 0x80064300, 0x80064348,
          0x80064350, 0x80064358, 0x80064360, 0x8006436C, 0x800643CC, 0x800643D4, 0x800643D8}},
        {sdk_cd::READ_STATUS, 0xC8, sdk_cd::read_status,
         {0x80066100, 0x80066108, 0x8006611C, 0x80066128, 0x80066130, 0x80066138, 0x80066140, 0x80066154,
          0x8006615C, 0x80066164, 0x80066168, 0x80066170, 0x80066178, 0x80066184}},
        {sdk_cd::TRANSMIT, 0x40C, sdk_cd::transmit,
         {0x80064440, 0x8006445C, 0x80064474, 0x8006447C, 0x8006448C, 0x800644A8, 0x800644B0, 0x800644BC,
          0x800644C8, 0x800644F8, 0x80064504, 0x80064510, 0x80064530, 0x80064538, 0x80064548, 0x80064564,
          0x80064580, 0x8006459C, 0x800645A4, 0x800645AC, 0x800645E0, 0x800645E8, 0x800645FC, 0x80064624,
          0x8006462C, 0x80064634, 0x80064644, 0x8006464C, 0x80064658, 0x80064664, 0x80064678, 0x8006468C,
          0x80064698, 0x800646AC, 0x800646C0, 0x800646C8, 0x800646D4, 0x800646E4, 0x800646EC, 0x80064734,
          0x80064750, 0x8006475C, 0x800647BC, 0x800647C4, 0x800647C8}},
        {sdk_system::FRAME_SYNC, 0x178, sdk_system::frame_sync,
         {0x80062400, 0x80062420, 0x80062438, 0x80062444, 0x8006244C, 0x8006245C, 0x80062474, 0x80062484,
          0x8006248C, 0x80062494, 0x800624B8, 0x800624C8, 0x800624E8, 0x80062508, 0x80062518, 0x80062538,
          0x8006253C}},
        {sdk_system::GET_IN_DISPATCH, 0x10, sdk_system::get_in_dispatch, {}},
    };
    return r;
}

struct Tables {
    std::vector<GameDispatchEntry> rows;
    std::vector<GameCodeRange> ranges;
};

Tables& tables()
{
    static Tables t = [] {
        Tables t;
        for (const Routine& r : routines()) {
            const uint32_t range = uint32_t(t.ranges.size());
            t.rows.push_back({r.address, 0, range, 1, r.fn});
            for (uint32_t a : r.resumes)
                t.rows.push_back({a, a, range, 1, r.fn});
            t.ranges.push_back({r.address, r.bytes});
        }
        // the dispatcher looks rows up by address
        std::stable_sort(t.rows.begin(), t.rows.end(),
                         [](const GameDispatchEntry& a, const GameDispatchEntry& b) { return a.address < b.address; });
        t.rows.push_back({0, 0, 0, 0, nullptr});
        t.ranges.push_back({0, 0});
        return t;
    }();
    return t;
}

void dispatch(CPUState* ctx, uint32_t pc) { psx_dispatch_impl(ctx, pc, 0); }
void dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop) { psx_dispatch_impl(ctx, pc, stop); }
const BiosImage IMAGE = {0x500, 0x4BA0, 0x1E4D4, 0x30000, 0, 0x80000, 0, 0, "", "WAIT", 1};
const BiosBackend BACKEND = {&IMAGE, dispatch, dispatch_call, nullptr, 0};
const BiosDispatchEntry NO_BIOS_ROWS[] = {{0, 0, nullptr}};

// What a frame leaves.
struct Frame {
    uint64_t cycle;
    uint32_t regs[34];
    uint64_t ram_hash, cache_hash, io_accesses, stores;
    int32_t status_reads;
    std::array<uint16_t, 3> counts, targets;
    std::array<uint32_t, 3> modes, toggles, remainders;
    std::array<uint32_t, 16> text_modified;  // the pages stores made unlike the text image
    bool operator==(const Frame&) const = default;
};

using poll_machine::hash;

// The wait, the kinds word before the call, the word the handler stores to end it and its
// value, the frame that never ends, the device reads of a pass, what the wait returns when
// ended and at the time-out.
struct Case {
    const char* name;
    uint32_t wait;
    uint32_t kinds;
    uint32_t end_address, end_value;
    uint32_t timeout_frame;
    uint32_t io_per_pass;
    uint32_t ended, timed_out;
};

constexpr uint32_t KINDS = sdk_cd::COMPLETION_KIND;  // completion, ready, data end: one word
static_assert(sdk_cd::READY_KIND == KINDS + 1 && sdk_cd::DATA_END_KIND == KINDS + 2);

const Case CASES[] = {
    {"completion", sdk_cd::COMPLETION_WAIT, 0, KINDS, sdk_cd::KIND_COMPLETE, 77, 3, sdk_cd::KIND_COMPLETE,
     0xFFFFFFFF},
    {"data ready", sdk_cd::DATA_READY_WAIT, 0, KINDS, sdk_cd::KIND_DATA_READY << 8, 95, 3, sdk_cd::KIND_DATA_READY,
     0xFFFFFFFF},
    // the read's stall restarts it, and the request count (0) ends the wait
    {"read status", sdk_cd::READ_STATUS, 0, sdk_cd::R_LEFT, 0, 61, 6, 0, 0},
    // command 0 (no parameters) after the previous one completed; the first response ends it
    {"transmission", sdk_cd::TRANSMIT, sdk_cd::KIND_COMPLETE, KINDS, sdk_cd::KIND_COMPLETE, 83, 3, 0, 0xFFFFFFFF},
};

class CdWaitCompressTest : public MemoryTest {
protected:
    std::vector<uint8_t> text_;
    BusDevices saved_ = BUS_DEVICES;

    void TearDown() override
    {
        BUS_DEVICES = saved_;
        unsetenv("PSX_POLLHACK_VBLANK");
        gpu_pollhack_reset_for_tests();
        psx_game_tables_install(nullptr, nullptr);
        psx_poll_compress_set_enabled(1);
        memory_set_sr_ptr(nullptr);
        MemoryTest::TearDown();
    }

    void start(const Case& c, bool compressed)
    {
        poll_machine::reset(ctx);
        g_gpu = GpuRegs{};
        unsetenv("PSX_POLLHACK_VBLANK");
        gpu_pollhack_reset_for_tests();
        BUS_DEVICES.gpu_read_gpustat = gpu_read_gpustat;
        BUS_DEVICES.gpu_status_reads_quiet = gpu_status_reads_quiet;
        BUS_DEVICES.gpu_status_reads_skip = gpu_status_reads_skip;
        ASSERT_EQ(psx_bios_activate(&BACKEND), 1);
        psx_bios_table_install(NO_BIOS_ROWS);
        poll_machine::arm(ctx, compressed);
        plant_program(c.wait);
        psx_write_word(sdk_system::GPUSTAT_PTR, 0xA0000000 | GPUSTAT_PORT);
        psx_write_word(sdk_system::COUNTER1_PTR, 0xA0000000 | COUNTER1_COUNT);
        psx_write_word(END_ADDRESS, c.end_address);
        psx_write_word(END_VALUE, c.end_value);
        Tables& t = tables();
        psx_game_tables_install(t.rows.data(), t.ranges.data());
        text_.assign(g_psx_ram + TEXT_LO, g_psx_ram + TEXT_LO + TEXT_BYTES);
        dirty_ram_register_text_image(TEXT_LO, text_.data(), TEXT_BYTES);
        fntrace_set_game_range(DRIVER, 0);
        fntrace_mark_game_started(&ctx);
        dirty_ram_mark_executable_range(DRIVER & psx::RAM_FOLD, 0x40);
        vblank_cycles = FRAME_CYCLES;
        ctx.gpr[GPR] = psx::GAME_GP;
        ctx.gpr[SPR] = STACK;
        ctx.cop0[COP0_SR] = SR_ON;
        i_mask = 1;
    }

    // Frame f waits one to three blanks ahead, or never at the case's time-out frame.
    Frame frame(const Case& c, uint32_t f)
    {
        if (f == 0 || f == SMALL_TO)
            timers_write(COUNTER1_MODE, COUNTER_HBLANK);
        if (f == SMALL_FROM) {
            timers_write(COUNTER1_TARGET, SMALL_TARGET);
            timers_write(COUNTER1_MODE, COUNTER_HBLANK | COUNTER_RESET_ON_TARGET);
        }
        if (f == OTHER_FROM || f == OTHER_TO)
            psx_write_word(sdk_system::GPUSTAT_PTR, 0xA0000000 | (f == OTHER_FROM ? GPUREAD_PORT : GPUSTAT_PORT));
        if (f == POLL_HACK_FROM) {
            // blanks far apart: a thousand status reads come first (each blank restarts them)
            vblank_cycles = SLOW_FRAME_CYCLES;
            setenv("PSX_POLLHACK_VBLANK", "1", 1);
            gpu_pollhack_reset_for_tests();
        }
        const uint32_t count = psx_read_word(sdk_system::VBLANK_COUNTER);
        psx_write_word(END_AT, f == c.timeout_frame ? NEVER : count + 1 + f % 3);
        psx_write_word(KINDS, c.kinds);
        psx_write_word(sdk_cd::R_LEFT, 5);
        psx_write_word(sdk_cd::R_START, count);
        psx_write_word(sdk_cd::R_PROGRESS, count);
        ctx.gpr[RAR] = STOP;
        psx_dispatch_call(&ctx, DRIVER, STOP);
        Frame out{};
        out.cycle = psx_get_cycle_count();
        std::memcpy(out.regs, ctx.gpr, sizeof ctx.gpr);
        out.regs[32] = ctx.hi;
        out.regs[33] = ctx.lo;
        out.ram_hash = hash(g_psx_ram, 2 * 1024 * 1024);
        out.cache_hash = hash(g_psx_icache_tv, sizeof g_psx_icache_tv);
        out.io_accesses = g_mmio_access_count;
        out.stores = g_guest_store_count;
        out.status_reads = g_gpu.gpustat_poll_count;
        timers_get_snapshot(out.counts.data(), out.modes.data(), out.targets.data(), out.toggles.data(),
                            out.remainders.data());
        for (uint32_t i = 0; i < out.text_modified.size(); ++i)
            out.text_modified[i] = dirty_ram_text_modified_bitmap_word(i);
        return out;
    }

    std::vector<Frame> run(const Case& c, bool compressed)
    {
        std::vector<Frame> frames;
        start(c, compressed);
        // the counts run on from the last run: compared from this run's start
        const uint64_t io0 = g_mmio_access_count, stores0 = g_guest_store_count;
        for (uint32_t f = 0; f < FRAMES && !HasFatalFailure(); ++f) {
            frames.push_back(frame(c, f));
            frames.back().io_accesses -= io0;
            frames.back().stores -= stores0;
        }
        return frames;
    }
};

TEST_F(CdWaitCompressTest, CompressedPassesLeaveWhatPassByPassLeaves)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const uint64_t before = g_psx_poll_passes_compressed;
        const uint64_t faked_before = g_pollhack_vblank_count;
        const std::vector<Frame> compressed = run(c, true);
        const uint64_t passes = g_psx_poll_passes_compressed - before;
        const uint64_t faked = g_pollhack_vblank_count - faked_before;
        const std::vector<Frame> by_pass = run(c, false);
        EXPECT_EQ(g_psx_poll_passes_compressed - before, passes);
        EXPECT_EQ(g_pollhack_vblank_count - faked_before, 2 * faked);
        ASSERT_EQ(compressed.size(), FRAMES);
        ASSERT_EQ(by_pass.size(), FRAMES);
        for (uint32_t f = 0; f < FRAMES; ++f) {
            SCOPED_TRACE(f);
            ASSERT_EQ(compressed[f].cycle, by_pass[f].cycle);
            ASSERT_EQ(compressed[f], by_pass[f]);
            EXPECT_EQ(compressed[f].regs[V0], f == c.timeout_frame ? c.timed_out : c.ended);
        }
        // most passes ran at once, also those over which counter 1 moved; the poll hack faked
        // blanks in both runs
        EXPECT_GT(2 * passes * c.io_per_pass, compressed.back().io_accesses);
        const uint64_t passes_run = compressed.back().io_accesses / c.io_per_pass;
        EXPECT_GT(passes, passes_run * 9 / 10);
        EXPECT_GT(faked, 0u);
    }
}

} // namespace
