/*
 * Checks which code psx_dispatch, psx_dispatch_call and the game-table queries choose for a guest
 * address. The fixture activates the test BIOS, fills the kernel's RAM copy from the ROM pattern
 * and clears the depth and bail state. The test BIOS's routines count their runs in hits, so a
 * test learns which row ran by reading a counter, and expect_idle then checks that the dispatch
 * left nothing pending. The later tests register a text image for the game rows, change RAM under
 * it in several ways and check that the rows are refused afterwards.
 */
#include "memory_fixture.h"
#include "test_bios_unit.h"

#include "cdrom/cdrom.h"
#include "core/dispatch_listeners.h"
#include "mods/mods.h"

#include <functional>
#include <vector>

namespace {

using namespace test_bios;

constexpr uint32_t REG_T0 = 8, REG_SP = 29, REG_RA = 31;
constexpr uint32_t STACK = 0x801FFF00;
constexpr uint32_t STOP = 0x80001234;

class DispatchTest : public MemoryTest {
protected:
    // Counter values at the end of SetUp. The counters themselves are not zeroed, so tests compare
    // differences against these.
    uint64_t bail_first = 0, bail_flattened = 0, bail_resolved = 0, static_hits = 0;

    void SetUp() override
    {
        MemoryTest::SetUp();
        // Targets without a routine end the dispatch instead of the process.
        setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
        ASSERT_EQ(psx_bios_activate(&BACKEND), 1);
        psx_kernel_bless_reset_for_boot();
        // The boot copy of the kernel from its ROM image.
        for (uint32_t i = 0; i < IMAGE.kbless_ram_hi - IMAGE.kbless_ram_lo; ++i)
            g_psx_ram[IMAGE.kbless_ram_lo + i] = bios_pattern(IMAGE.kbless_rom_off + i);
        reset_hits();
        // A dispatch cut short earlier could leave either of these nonzero, and expect_idle needs
        // both to begin at 0.
        g_psx_dispatch_depth = 0;
        g_psx_call_bail = 0;
        bail_first = g_psx_bail_first;
        bail_flattened = g_psx_bail_flattened;
        bail_resolved = g_psx_bail_resolved;
        static_hits = g_dispatch_static_hits;
        ctx.read_word = psx_read_word;
        ctx.write_word = psx_write_word;
        ctx.gpr[REG_SP] = STACK;
    }

    // Copies straight into g_psx_ram, past psx_write_word, so the bus does not see the change.
    // offset is a plain index into RAM and not a guest address: the shell at 0x80030000 is written
    // with 0x30000.
    void put_words(uint32_t offset, std::initializer_list<uint32_t> words)
    {
        for (uint32_t w : words) {
            std::memcpy(g_psx_ram + offset, &w, 4);
            offset += 4;
        }
    }

    // The state a finished outermost dispatch has to leave: depth back at 0, no bail still
    // travelling up, and pc 0.
    void expect_idle() const
    {
        EXPECT_EQ(g_psx_dispatch_depth, 0);
        EXPECT_EQ(g_psx_call_bail, 0);
        EXPECT_EQ(ctx.pc, 0u);
    }
};

// One routine answers to several addresses: the segment forms, the 2 MB mirrors of RAM and, for
// kernel and shell code, the ROM form. For example 0x80606000 without its segment bit is
// 0x00606000, and modulo 0x200000 that is 0x6000, the row of LEAF.
TEST_F(DispatchTest, EveryAliasFindsItsRow)
{
    struct Case {
        uint32_t pc;
        Hit hit;
        // The value expected in g_debug_current_func_addr. It is the row's own address, the same
        // for each alias.
        uint32_t key;
    };
    const Case cases[] = {
        {0x00006000, H_LEAF, LEAF},         {0x80006000, H_LEAF, LEAF},
        {0xA0006000, H_LEAF, LEAF},         {0x00206000, H_LEAF, LEAF},
        {0x80606000, H_LEAF, LEAF},         {0xA0406000, H_LEAF, LEAF},
        {0x80000548, H_KERNEL, KERNEL_LEAF}, {0xBFC1E51C, H_KERNEL, KERNEL_LEAF},
        {0x1FC1E51C, H_KERNEL, KERNEL_LEAF}, {0x80030000, H_SHELL, SHELL_LEAF},
        {0x00230000, H_SHELL, SHELL_LEAF},  {0xBFC0A500, H_SHELL, SHELL_LEAF},
        // A BIOS row inside the game's text image.
        {0x80016600, H_LEAF, HIGH_LEAF},    {0x00216600, H_LEAF, HIGH_LEAF},
    };
    // The shell's RAM copy lies in game text: the interpreter gets the first look and declines
    // a first instruction it cannot run, so the shell's BIOS row runs.
    put_words(0x30000, {0xFC000000});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        reset_hits();
        g_debug_current_func_addr = 0;
        // A return through ra 0 leaves pc at 0, which is what expect_idle wants.
        ctx.gpr[REG_RA] = 0;
        psx_dispatch(&ctx, c.pc);
        EXPECT_EQ(hits[c.hit], 1u);
        EXPECT_EQ(g_debug_current_func_addr, c.key);
        expect_idle();
    }
    // One static hit per case, the shell's RAM copy included: the interpreter's refusal there must
    // not keep the table from being counted.
    EXPECT_EQ(g_dispatch_static_hits - static_hits, std::size(cases));
}

// Flips one byte in the routine's second word without using the bus. The copy no longer matches
// its ROM image, so the row must be refused and neither the routine's counter nor the static count
// may move. The dispatch still has to end idle, which relies on the environment setting made in
// SetUp.
TEST_F(DispatchTest, ChangedKernelCopyIsNotRunNatively)
{
    g_psx_ram[KERNEL_LEAF + 4] ^= 0xFF;
    psx_dispatch(&ctx, 0x80000548);
    EXPECT_EQ(hits[H_KERNEL], 0u);
    EXPECT_EQ(g_dispatch_static_hits, static_hits);
    expect_idle();
}

// Generated kernel routines name their own code by its ROM-image form; once the RAM copy has
// been changed (through the bus, which marks the page), that form runs the RAM copy in the
// interpreter like the RAM form does.
TEST_F(DispatchTest, ChangedKernelCopyRunsFromRamUnderEitherForm)
{
    // The replacement routine loads 7 into v0 and returns, with a nop in the delay slot. Finding 7
    // in v0 therefore shows that the RAM words ran.
    constexpr uint32_t LI_V0_7 = 0x24020007, JR_RA = 0x03E00008, NOP = 0;
    constexpr uint32_t REG_V0 = 2;
    // The RAM form, then the ROM form through the uncached and the cached segment.
    for (uint32_t pc : {0x80000548u, 0xBFC1E51Cu, 0x9FC1E51Cu}) {
        SCOPED_TRACE(testing::Message() << std::hex << pc);
        reset_hits();
        const uint32_t code[] = {LI_V0_7, JR_RA, NOP};
        for (uint32_t i = 0; i < 3; ++i)
            psx_write_word(0x80000000 | (KERNEL_LEAF + 4 * i), code[i]);
        ctx.gpr[REG_V0] = 0;
        // The interpreted return lands on TERMINAL, so one hit there shows that control went from
        // the interpreter back to a native row.
        ctx.gpr[REG_RA] = 0x80000000 | TERMINAL;
        psx_dispatch(&ctx, pc);
        EXPECT_EQ(ctx.gpr[REG_V0], 7u);
        EXPECT_EQ(hits[H_KERNEL], 0u);
        EXPECT_EQ(hits[H_TERMINAL], 1u);
        expect_idle();
    }
}

// A vector holding exactly lui, addiu, jr t0 and nop acts as a jump: t0 receives the built address
// and that address is dispatched. If a word departs from this shape, the vector's own address is
// dispatched instead and t0 stays at 0. The last case changes only the delay slot, which is enough
// to lose the shape.
TEST_F(DispatchTest, CallVectorStubs)
{
    struct Case {
        uint32_t vector;
        std::vector<uint32_t> words;
        uint32_t t0;       // expected t0 after the run
        int vector_hits;   // runs of the routine a patched vector holds
        int leaf_hits;
    };
    // The borrowing case works out as 0x80010000 plus the sign-extended 0xA000, which is -0x6000,
    // giving 0x8000A000. No counter is expected to move there, so t0 alone proves the sum.
    const Case cases[] = {
        // lui t0,0x8000; addiu t0,t0,0x6000; jr t0; nop
        {0xA0, {0x3C088000, 0x25086000, 0x01000008, 0}, 0x80006000, 0, 1},
        {0xB0, {0x3C088000, 0x25086000, 0x01000008, 0}, 0x80006000, 0, 1},
        {0xC0, {0x3C088000, 0x25086000, 0x01000008, 0}, 0x80006000, 0, 1},
        // a negative addiu immediate borrows from the upper half
        {0xB0, {0x3C088001, 0x2508A000, 0x01000008, 0}, 0x8000A000, 0, 0},
        // patched: jr t1 instead of jr t0, dispatched as the address itself
        {0xA0, {0x3C088000, 0x25086000, 0x01200008, 0}, 0, 1, 0},
        {0xA0, {0x3C088000, 0x25086000, 0x01000008, 1}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.vector << " " << c.words[1]);
        reset_hits();
        ctx.gpr[REG_T0] = 0;
        ctx.gpr[REG_RA] = 0;
        // Clears all three vectors, 0xA0 to 0xCF, so that no stub of the previous round is left
        // beside the new one.
        std::memset(g_psx_ram + 0xA0, 0, 0x30);
        put_words(c.vector, {c.words[0], c.words[1], c.words[2], c.words[3]});
        psx_dispatch(&ctx, 0x80000000 | c.vector);
        EXPECT_EQ(ctx.gpr[REG_T0], c.t0);
        EXPECT_EQ(hits[H_VECTOR], uint32_t(c.vector_hits));
        EXPECT_EQ(hits[H_LEAF], uint32_t(c.leaf_hits));
        expect_idle();
    }
}

// A guest call ends when control reaches STOP. SCRATCH_SWITCH gets there with sp moved to the
// scratchpad, and the call must still count as finished, without a bail.
TEST_F(DispatchTest, GuestCallReturnsToStop)
{
    struct Case {
        uint32_t entry;
        Hit hit;
        uint32_t sp_after;
        uint32_t leaf_hits;
    };
    const Case cases[] = {
        {LEAF, H_LEAF, STACK, 1},
        {CALLER, H_CALLER, STACK, 1}, // its callee ran, and its continuation returned
        {SCRATCH_SWITCH, H_SCRATCH, 0x1F800300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry);
        reset_hits();
        ctx.gpr[REG_SP] = STACK;
        ctx.gpr[REG_RA] = STOP;
        psx_dispatch_call(&ctx, 0x80000000 | c.entry, STOP);
        EXPECT_EQ(hits[c.hit], 1u);
        EXPECT_EQ(hits[H_LEAF], c.leaf_hits);
        EXPECT_EQ(ctx.gpr[REG_SP], c.sp_after);
        expect_idle();
    }
}

// The call made inside NESTED_CALLER does not come back to its site, so a bail is raised. It is
// counted once as first and once as flattened, and not as resolved, because no waiting caller
// matched it. TERMINAL still runs exactly once, and expect_idle shows that the bail flag was used
// up.
TEST_F(DispatchTest, NestedCallThatNeverReturnsUnwindsToOutermost)
{
    ctx.gpr[REG_RA] = 0;
    psx_dispatch(&ctx, 0x80000000 | NESTED_CALLER);
    EXPECT_EQ(hits[H_NESTED], 1u);
    EXPECT_EQ(hits[H_RUNAWAY], 1u);
    EXPECT_EQ(hits[H_TERMINAL], 1u);
    EXPECT_EQ(g_psx_bail_first - bail_first, 1u);
    EXPECT_EQ(g_psx_bail_flattened - bail_flattened, 1u);
    EXPECT_EQ(g_psx_bail_resolved - bail_resolved, 0u);
    expect_idle();
}

// A refused activation, whether for a null backend or one without an image, must leave the earlier
// backend and its image data in place. Lookup compares whole names, so the prefix TESTBIO finds
// nothing, and a null name gives null.
TEST_F(DispatchTest, ActivationAndRegistry)
{
    BiosBackend no_image = BACKEND;
    no_image.image = nullptr;
    EXPECT_EQ(psx_bios_activate(nullptr), 0);
    EXPECT_EQ(psx_bios_activate(&no_image), 0);
    EXPECT_EQ(psx_bios_active, &BACKEND);
    EXPECT_EQ(psx_bios_image.crc32, IMAGE_CRC32);
    EXPECT_EQ(psx_bios_kernel_body_count, 1u);
    EXPECT_EQ(psx_bios_find("TESTBIOS"), &BACKEND);
    EXPECT_EQ(psx_bios_find("TESTBIO"), nullptr);
    EXPECT_EQ(psx_bios_find(nullptr), nullptr);
    EXPECT_EQ(psx_bios_bundled(), &BACKEND);
    EXPECT_EQ(psx_bios_has_selectable(), 0);
}

// Recomputes the CRC and the 32-bit word sum, which wraps on overflow, from bios_pattern. Whoever
// changes the pattern or IMAGE_SIZE has to change both recorded values too.
TEST_F(DispatchTest, TestImageMatchesItsRecord)
{
    std::vector<uint8_t> bytes(IMAGE_SIZE);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < IMAGE_SIZE; ++i)
        bytes[i] = bios_pattern(i);
    for (uint32_t i = 0; i < IMAGE_SIZE; i += 4) {
        uint32_t w;
        std::memcpy(&w, &bytes[i], 4);
        sum += w;
    }
    EXPECT_EQ(crc32_compute(bytes.data(), bytes.size()), IMAGE.crc32);
    EXPECT_EQ(sum, IMAGE.image_wordsum);
    EXPECT_EQ(memory_get_bios_checksum(), IMAGE.image_wordsum);
}

TEST_F(DispatchTest, GameTableQueries)
{
    std::vector<uint8_t> text(0x200);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = uint8_t(i * 3);
    std::memcpy(g_psx_ram + 0x10000, text.data(), text.size());
    dirty_ram_register_text_image(0x10000, text.data(), uint32_t(text.size()));

    EXPECT_EQ(psx_game_is_function_entry(0x00010010), 1);
    EXPECT_EQ(psx_game_is_function_entry(0x80010008), 0);
    EXPECT_EQ(psx_game_text_native_ok(0x80010000), 1);
    EXPECT_EQ(psx_game_text_native_ok(0x80010008), 0); // between two rows
    EXPECT_EQ(psx_game_text_native_ok_full(0x80010100), 1);

    g_psx_last_fn_entry = 0;
    EXPECT_EQ(psx_dispatch_game_compiled(&ctx, 0x80010010), 1);
    EXPECT_EQ(hits[H_TERMINAL], 1u);
    EXPECT_EQ(g_psx_last_fn_entry, 0u); // entered at its interior resume address

    // This word lies in the range shared by the rows 0x80010000 and 0x80010010, so one store makes
    // both unfit. The compiled dispatch then answers 0, meaning that it ran nothing.
    psx_write_word(0x80010004, 0xDEADBEEF);
    EXPECT_EQ(psx_game_text_native_ok(0x80010010), 0);
    EXPECT_EQ(psx_dispatch_game_compiled(&ctx, 0x80010000), 0);
    EXPECT_EQ(psx_game_text_native_ok(0x80010100), 1); // its own range is untouched
    // Drops the registration while the local vector it was made from still exists.
    psx_mem::psx_text_image_reset_for_tests();
}

// After a row's ranges passed, each way RAM under them can change makes the next check answer
// as the full comparison does. The page already holds a changed word, so every check compares.
TEST_F(DispatchTest, WritesIntoAPassedRowChangeTheNextAnswer)
{
    // IN_RANGE lies inside the tested rows' 0x20 bytes. ELSEWHERE lies outside them but on the
    // same 4 KB page, 0x10000 to 0x10FFF.
    constexpr uint32_t TEXT = 0x10000, IN_RANGE = 0x10008, ELSEWHERE = 0x10800;
    const GameCodeRange range = {0x80010000, 0x20};
    std::vector<uint8_t> text(0x1000);
    // The complement differs from the present word in each bit, so storing it is sure to be a
    // change.
    const auto flipped = [&](uint32_t offset) { return ~psx_read_word(offset); };
    const auto write_behind_bus = [](uint32_t offset) { g_psx_ram[offset] ^= 0x5A; };
    const struct {
        const char* name;
        std::function<void()> event;
    } cases[] = {
        {"store", [&] { psx_write_word(IN_RANGE, flipped(IN_RANGE)); }},
        {"DMA", [&] {
             // The CD-ROM DMA's way: the word through the bus (here the image's own), then marked.
             write_behind_bus(IN_RANGE + 4);
             uint32_t same;
             std::memcpy(&same, text.data() + (IN_RANGE - TEXT), 4);
             psx_write_word(IN_RANGE, same);
             // The word just stored equals the old one, so the real change is the byte at 0x1000C,
             // directly after the four marked bytes. The mark has to cause a new comparison of the
             // whole row, not of the marked bytes alone.
             dirty_ram_mark_executable_range(IN_RANGE, 4);
         }},
        {"state load", [&] {
             std::vector<uint8_t> saved(g_psx_ram, g_psx_ram + 0x200000);
             saved[IN_RANGE] ^= 0x5A;
             std::memcpy(g_psx_ram, saved.data(), saved.size());
             psx_kernel_bless_note_range(0, uint32_t(saved.size()));
             uint32_t words[16] = {};
             // One bit stands for one 4 KB page: 0x10000 >> 12 is 16, so the text's page is bit 16
             // of the first word. Sixteen words of 32 bits cover the 2 MB of RAM.
             words[0] = 1u << (TEXT >> 12);
             dirty_ram_set_bitmap_words(words, 16);
             overlay_watch_invalidate_after_ram_restore();
         }},
        {"mod write", [&] {
             CorvantisV4::ModResolution::Write w;
             w.address = 0x80000000 | IN_RANGE;
             w.expected = {g_psx_ram[IN_RANGE]};
             w.replace = {uint8_t(g_psx_ram[IN_RANGE] ^ 0x5A)};
             CorvantisV4::apply_main_write(w);
         }},
        {"translation", [&] {
             // It writes RAM directly while it listens.
             psx_dispatch_listen(DISPATCH_LISTEN_XLATE, true);
             write_behind_bus(IN_RANGE);
             EXPECT_EQ(psx_game_text_native_ok(0x80010000), 0);
             // The checks after the event run with listening off again. The answer must stay 0 and
             // not fall back to the pass given before the write.
             psx_dispatch_listen(DISPATCH_LISTEN_XLATE, false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = uint8_t(i * 5 + 1);
        std::memcpy(g_psx_ram + TEXT, text.data(), text.size());
        dirty_ram_register_text_image(TEXT, text.data(), uint32_t(text.size()));
        psx_write_word(ELSEWHERE, flipped(ELSEWHERE));
        // Both rows must pass first; without an earlier pass the event could not show that a
        // remembered answer is given up.
        ASSERT_EQ(psx_game_text_native_ok(0x80010000), 1);
        ASSERT_EQ(psx_game_text_native_ok(0x80010010), 1);
        c.event();
        EXPECT_EQ(psx_game_text_native_ok(0x80010000), 0);
        EXPECT_EQ(psx_game_text_native_ok_full(0x80010010), 0);
        // The direct comparison over the same range is the reference that the row queries must
        // agree with.
        EXPECT_EQ(dirty_ram_text_native_ok_ranges(&range, 1), 0);
        EXPECT_EQ(psx_game_text_native_ok(0x80010100), 1) << "a row whose bytes are unchanged";
        dirty_ram_reset_for_boot();
    }
    psx_mem::psx_text_image_reset_for_tests();
}

} // namespace
