// Reset, cache flush, high-level entry, main, exit and the debug port routines.
#include "boot_rig.h"

#include <gtest/gtest.h>

namespace {

// Runs the ROM's start-up and shutdown code from fixed addresses and checks what it leaves in RAM,
// registers and I/O ports. Each test prepares memory and stubs, calls run_routine, then reads what
// the rig recorded: io for port traffic, calls_to for stubbed routines, ctx for the registers.
// Several of these routines end in an endless loop, so RUNAWAY, reached when cycle_budget is used
// up, is often the expected outcome and the checks describe the state at that point. The records
// carry over from one run to the next within a test unless they are cleared.
constexpr uint32_t RESET = 0xBFC00000, FLUSH = 0xBFC057F0, ENTRY = 0xBFC0912C, MAIN = 0xBFC00144,
                   EXIT = 0xBFC00084, FINAL_STOP = 0xBFC09108, TEXT_OUT = 0xBFC08338, CHAR_OUT = 0xBFC08360,
                   CLEAR_THROUGH = 0xBFC0019C, ENDLESS = 0xBFC08390, HOOK_STATUS_0 = 0xBFC08388,
                   SOUND_MUTE = 0xBFC069F4, EXPANSION_2 = 0xBFC0742C, BOOT_ENTRY = 0xBFC07390;
// The image occupies RAM 0x500 up to but not including 0x4BA0, which makes 0x46A0 bytes.
constexpr uint32_t KERNEL_ROM = 0xBFC1E4D4, KERNEL_BYTES = 0x4BA0 - 0x500;

class ResetEntry : public BootRig {
protected:
    // Keeps the order of the writes and drops reads, so a result can be compared directly with an
    // expected sequence.
    std::vector<uint32_t> port_writes(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }
};

TEST_F(ResetEntry, ResetSetsUpMemoryControlKernelDataAndTheStack)
{
    std::vector<uint8_t> image(KERNEL_BYTES);
    // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a copy that is
    // off by a few bytes fails the comparison.
    for (uint32_t i = 0; i < KERNEL_BYTES; ++i)
        image[i] = uint8_t(i * 3 + 1);
    rom_bytes(KERNEL_ROM, image.data(), image.size());
    // The marks reach one word past the range to be cleared, so both a clear that stops early and
    // one that runs on into 0xB15C are noticed.
    std::memset(g_psx_ram + 0x4BA0, 0x77, 0xB15C - 0x4BA0 + 4);
    for (uint32_t a = 0; a < 0x500; a += 4)
        poke(a, 0x12340000 + a);
    // Non-zero marks prove that a zero seen at the entry was written by the reset code and was not
    // there from the start.
    for (uint32_t r = 1; r < 32; ++r)
        ctx.gpr[r] = 0xAB000000 + r;
    // Starts with the cache isolated (bit 16) and interrupts enabled (bit 0); the reset must
    // replace the whole word, leaving just bit 30, the coprocessor 2 enable.
    ctx.cop0[12] = 0x00010401;
    for (uint32_t r : {3u, 5u, 6u, 7u, 9u, 11u, 13u})
        ctx.cop0[r] = 0x55;
    uint32_t entry_regs[32] = {};
    // The registers are copied at the moment of the call, because the code that runs after the
    // entry returns may change them before the budget ends.
    neighbour(ENTRY, [&](CPUState* c) { std::memcpy(entry_regs, c->gpr, sizeof entry_regs); });
    cycle_budget = 3000000;
    EXPECT_EQ(run_routine(RESET), Outcome::RUNAWAY) << "the entry's return address loops";
    ASSERT_EQ(calls_to(ENTRY).size(), 1u);

    struct Write {
        uint32_t address, value;
    };
    // Order matters here: 0x1F801060 is written twice, once as the second write and again as the
    // last.
    const Write expected[] = {
        {0x1F801010, 0x0013243F}, {0x1F801060, 0x00000B88}, {0x1F801020, 0x00031125}, {0x1F801000, 0x1F000000},
        {0x1F801004, 0x1F802000}, {0x1F801008, 0x0013243F}, {0x1F801014, 0x200931E1}, {0x1F801018, 0x00020843},
        {0x1F80100C, 0x00003022}, {0x1F80101C, 0x00080777}, {0x1F801060, 0x00000B88},
    };
    std::vector<IoAccess> writes;
    for (const IoAccess& a : io)
        if (a.write)
            writes.push_back(a);
    // Stops the test on a wrong count, since the loop below indexes expected by the position in
    // writes.
    ASSERT_EQ(writes.size(), std::size(expected));
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].address, expected[i].address) << i;
        EXPECT_EQ(writes[i].value, expected[i].value) << i;
        EXPECT_EQ(writes[i].size, 4u);
    }
    for (uint32_t r : {3u, 5u, 6u, 7u, 9u, 11u, 13u})
        EXPECT_EQ(ctx.cop0[r], 0u) << r;
    EXPECT_EQ(ctx.cop0[12], 0x40000000u);
    // Registers 8 to 10 and 29 to 31 are left out because they hold the exact values checked
    // below; 1 and 11 to 13 are not checked.
    for (uint32_t r : {2u, 3u, 4u, 5u, 6u, 7u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 24u, 25u, 26u,
                       27u, 28u})
        EXPECT_EQ(entry_regs[r], 0u) << "register " << r;
    EXPECT_EQ(entry_regs[29], 0x801FFF00u);
    EXPECT_EQ(entry_regs[30], 0x801FFF00u);
    EXPECT_EQ(entry_regs[31], 0xBFC00380u);
    EXPECT_EQ(entry_regs[8], 2u);
    // Registers 9 and 10 still hold the end addresses of the two loops: the end of the cleared RAM
    // and the first ROM byte after the image, 0xBFC22B74.
    EXPECT_EQ(entry_regs[9], 0xB15Cu);
    EXPECT_EQ(entry_regs[10], KERNEL_ROM + KERNEL_BYTES);
    EXPECT_EQ(std::memcmp(g_psx_ram + 0x500, image.data(), KERNEL_BYTES), 0);
    for (uint32_t a = 0x4BA0; a < 0xB15C; ++a)
        ASSERT_EQ(ram_byte(a), 0) << std::hex << a;
    EXPECT_EQ(ram_byte(0xB15C), 0x77);
    // Of the low 0x500 bytes just the word at 0x60 may change; the distinct values show any other
    // store.
    for (uint32_t a = 0; a < 0x500; a += 4)
        EXPECT_EQ(peek(a), a == 0x60 ? 2u : 0x12340000 + a) << std::hex << a;
}

TEST_F(ResetEntry, CacheFlushKeepsRamAndTheCallersStatus)
{
    // A flush stores to low addresses while the cache is isolated; if such a store reached RAM it
    // would destroy this pattern.
    for (uint32_t a = 0; a < 0x1000; a += 4)
        poke(a, ~a);
    // Two different status words show that the routine restores the caller's value instead of
    // loading a constant.
    for (uint32_t sr : {0x40000401u, 0u}) {
        ctx.cop0[12] = sr;
        snapshot_ram();
        EXPECT_EQ(run_routine(FLUSH, {0x44, 0x55}), Outcome::RETURNED);
        EXPECT_EQ(ctx.cop0[12], sr);
        EXPECT_EQ(ctx.gpr[4], 0x44u);
        EXPECT_EQ(ctx.gpr[5], 0x55u);
        expect_only_changed({});
        EXPECT_EQ(ctx.read_word(0xFFFE0130), 0x0001E988u);
    }
}

TEST_F(ResetEntry, EntryWritesTheBannerWalksTheArrayAndCallsMain)
{
    rom_string(0xBFC09F4C, "BANNER 1.0\n");
    rom_word(0xBFC00080, 0x80050000);
    size_t port_bytes_at_init = 0;
    // The stub notes how many banner bytes had been sent when the array's function ran; equality
    // with the final count of 11 proves the banner was complete by then.
    neighbour(0x80050000, [&](CPUState*) { port_bytes_at_init = port_writes(0x1F802080).size(); });
    // The value main returns becomes the exit status, and 3 is non-zero, so the hook for status 0
    // must stay uncalled.
    neighbour(MAIN, [](CPUState* c) { c->gpr[2] = 3; });
    cycle_budget = 200000;
    EXPECT_EQ(run_routine(ENTRY), Outcome::RUNAWAY) << "exit with status 3 loops in the endless stop";
    auto port = port_writes(0x1F802080);
    EXPECT_EQ(std::string(port.begin(), port.end()), "BANNER 1.0\n");
    EXPECT_EQ(port_bytes_at_init, port.size());
    auto main = calls_to(MAIN);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].a[0], 0u);
    EXPECT_EQ(main[0].a[1], 0u);
    EXPECT_EQ(main[0].a[2], 0u);
    EXPECT_TRUE(calls_to(HOOK_STATUS_0).empty());
}

TEST_F(ResetEntry, AZeroArrayWordIsSkipped)
{
    // The word is tested before the call; without that test the entry would jump to address 0.
    rom_word(0xBFC00080, 0);
    neighbour(MAIN, [](CPUState* c) { c->gpr[2] = 0; });
    cycle_budget = 200000;
    EXPECT_EQ(run_routine(ENTRY), Outcome::RUNAWAY);
    EXPECT_EQ(calls_to(MAIN).size(), 1u);
    EXPECT_EQ(calls_to(HOOK_STATUS_0).size(), 0u) << "not stubbed: the real hook ran";
}

// Function addresses lie at 0xB0D4, their arguments at 0xB054 and the count in the byte at 0xB154.
// Handlers run from index 0 upwards, so the arguments arrive as 0x70, then 0x71.
TEST_F(ResetEntry, ExitRunsTheRegisteredHandlersInOrder)
{
    std::vector<uint32_t> order;
    for (uint32_t i = 0; i < 2; ++i) {
        poke(0xB0D4 + 4 * i, 0x80060000 + 0x100 * i);
        poke(0xB054 + 4 * i, 0x70 + i);
        neighbour(0x80060000 + 0x100 * i, [&order](CPUState* c) { order.push_back(c->gpr[4]); });
    }
    g_psx_ram[0xB154] = 2;
    neighbour(HOOK_STATUS_0, [](CPUState*) {});
    cycle_budget = 100000;
    EXPECT_EQ(run_routine(EXIT, {0}), Outcome::RUNAWAY);
    EXPECT_EQ(order, (std::vector<uint32_t>{0x70, 0x71}));
    EXPECT_EQ(calls_to(HOOK_STATUS_0).size(), 1u) << "status 0 calls the hook, then loops";
    // The table entries stay in place, so an empty order proves that the count alone decides how
    // many handlers run.
    g_psx_ram[0xB154] = 0;
    order.clear();
    // Without this the hook call of the first run would still be counted below.
    log.clear();
    EXPECT_EQ(run_routine(EXIT, {5}), Outcome::RUNAWAY);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(calls_to(HOOK_STATUS_0).empty());
}

TEST_F(ResetEntry, MainSetsItsWordsAndPostCodesThenEntersTheBootEntry)
{
    poke(0x64, 9);
    poke(0x4C68, 9);
    returns(SOUND_MUTE, 0);
    // Ends the run on arrival at the boot entry, so the checks see exactly what main did before
    // it.
    escape_at(BOOT_ENTRY);
    EXPECT_EQ(run_routine(MAIN), Outcome::ESCAPED);
    EXPECT_EQ(peek(0x64), 0u);
    EXPECT_EQ(peek(0x68), 0xFFu);
    EXPECT_EQ(peek(0x4C68), 0u);
    EXPECT_EQ(port_writes(0x1F802041), (std::vector<uint32_t>{0x0F, 0x0E}));
    EXPECT_EQ(calls_to(SOUND_MUTE).size(), 1u);
}

TEST_F(ResetEntry, DebugPortRoutinesAndTheClearThroughPointer)
{
    ram_string(0x80100000, "hi");
    EXPECT_EQ(run_routine(TEXT_OUT, {0x80100000}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    // Just the low byte, 0x41, reaches the port; the result is the upper half of the port's
    // address left in v0.
    EXPECT_EQ(run_routine(CHAR_OUT, {0x1241}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x1F800000u);
    EXPECT_EQ(port_writes(0x1F802080), (std::vector<uint32_t>{'h', 'i', 0x41}));
    // The routine finds its target through the pointer word at 0x4B88 and returns that pointer.
    poke(0x4B88, 0x80100010);
    poke(0x80100010, 0xFFFF);
    EXPECT_EQ(run_routine(CLEAR_THROUGH), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x80100010u);
    EXPECT_EQ(peek(0x80100010), 0u);
}

TEST_F(ResetEntry, FinalStopLoopsInTheEndlessStopForANonZeroStatus)
{
    neighbour(HOOK_STATUS_0, [](CPUState*) {});
    cycle_budget = 50000;
    EXPECT_EQ(run_routine(FINAL_STOP, {1}), Outcome::RUNAWAY);
    EXPECT_TRUE(calls_to(HOOK_STATUS_0).empty());
    // The first run logged no hook call, so the single call counted afterwards belongs to this
    // run; status 0 still ends in the loop.
    EXPECT_EQ(run_routine(FINAL_STOP, {0}), Outcome::RUNAWAY);
    EXPECT_EQ(calls_to(HOOK_STATUS_0).size(), 1u);
    (void)ENDLESS;
}

} // namespace
