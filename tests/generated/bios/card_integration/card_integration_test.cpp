// The card filesystem over the pad and card driver and the real SIO0 device, with two card
// files. Vertical blanks come from the interrupt controller's clock and are taken at block ends;
// the kernel's table dispatchers, register saves, chain walk, exit, return from exception, event
// delivery and withdrawal and chain insertion run, behind a stand-in exception entry that makes
// the driver's planted data-phase call (the kernel's own entry runs the image's words, not the
// planted call). B0:50 is the ROM's bypass routine; A0:44, served by a ROM routine that nothing
// here describes, is a fake that returns.
#include "../card_fs/card_rig.h"

#include "core/core.h"
#include "devices/devices.h"

#include <cstdio>
#include <filesystem>

namespace card_integration_test {
namespace {

using namespace cardfs_test;

// The stand-ins of this folder.
constexpr uint32_t EXCEPTION_ENTRY = 0x7A00, WAIT_WORD = 0x7A80;

// The driver.
constexpr uint32_t CARD_INIT = 0x4278, CARD_START = 0x435C, VBLANK_RECORD = 0xAECC, CARD_SERVICE = 0xAEE4, VBLANK_ACK = 0xAEC8, NEW_CARD_BYPASS = 0x4C44;
constexpr uint32_t READ_TABLE = 0xBFC0A324, WRITE_TABLE = 0xBFC0A358;
constexpr uint32_t READ_STEPS[13] = {0x2BAC, 0x2C18, 0x2C4C, 0x2CF8, 0x2D2C, 0x2D60, 0x2D74,
                                     0x2D88, 0x2DB8, 0x2DCC, 0x2E28, 0x2E74, 0x2ED0};
constexpr uint32_t WRITE_STEPS[10] = {0x2F9C, 0x3014, 0x3048, 0x30EC, 0x3120,
                                      0x3168, 0x31BC, 0x31E4, 0x31F8, 0x3228};
constexpr uint32_t SLOT_CODE = 0xBFC076F4, SLOT = 0x281C;
constexpr uint32_t PLANTED[4] = {0x0C000D55, 0, 0, 0};  // jal 0x3554; nops

// The kernel.
constexpr uint32_t CHAIN_LINK = 0x1EB8, DELIVER_EVENT = 0x2610, UNDELIVER_EVENT = 0x26E4,
                   RETURN_FROM_EXCEPTION = 0x29CC;
constexpr uint32_t CHAIN_TABLE_WORD = 0x100, PROCESS_WORD = 0x108, EVENTS_WORD = 0x120, EVENTS_SIZE_WORD = 0x124,
                   KERNEL_STACK_WORD = 0x4B84, EXIT_BUFFER_WORD = 0x4BF8;
constexpr uint32_t CHAIN_TABLE = 0x7000, PROCESS = 0x7300, TCB = 0x7400, EVENTS = 0x7600, EXIT_BUFFER = 0x7800;
constexpr uint32_t KERNEL_STACK = 0x801FE000, WALK_END = 0x80007900;
constexpr uint32_t EVENT_BYTES = 28, EVENT_COUNT = 4;
constexpr uint32_t SR_ON = 0x401;

// Test memory.
constexpr uint32_t CHANGED = 0x80100000, JUMP_BUFFER = 0x80100100;

class CardIntegrationTest : public BiosRoutineTest {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        // The kernel image: its stack word, and the words the card set-up plants in the
        // exception entry (so the entry's code stays as the image has it).
        rom.kernel_word(KERNEL_STACK_WORD, KERNEL_STACK);
        for (uint32_t i = 0; i < 4; ++i) {
            rom.word(SLOT_CODE + 4 * i, PLANTED[i]);
            rom.kernel_word(SLOT + 4 * i, PLANTED[i]);
        }
        // The driver's step tables and the filesystem's completion steps.
        for (uint32_t i = 0; i < 13; ++i)
            rom.word(READ_TABLE + 4 * i, 0x80000000u | READ_STEPS[i]);
        for (uint32_t i = 0; i < 10; ++i)
            rom.word(WRITE_TABLE + 4 * i, 0x80000000u | WRITE_STEPS[i]);
        rom.words(0xBFC09FAC, {0x1FC01124, 0x1FC00FB0, 0x1FC00FB8, 0x1FC010C4, 0x1FC011E0, 0x1FC01124,
                               0x1FC01124, 0x1FC00F8C, 0x1FC01124});
        boot_kernel();
        install_vectors();
        call_table(0xA0, 0xA7, HANDLER);
        call_table(0xA0, 0xA8, CB_ERROR);
        call_table(0xA0, 0xA9, CB_TIMEOUT);
        call_table(0xA0, 0xAA, CB_NEW_CARD);
        call_table(0xB0, 0x07, DELIVER_EVENT);
        call_table(0xB0, 0x20, UNDELIVER_EVENT);
        call_table(0xB0, 0x4D, INFO_REQ);
        call_table(0xB0, 0x4E, WRITE_REQ);
        call_table(0xB0, 0x4F, READ_REQ);
        call_table(0xB0, 0x58, LAST_PORT);
        // B0:50 before a load's or format's first transfer: the next transfer skips the
        // card's new-card flag.
        call_table(0xB0, 0x50, SET_NEW_CARD_BYPASS);
        // A0:44, the call after code is written, is served by a ROM routine no routine of this
        // program describes: a fake that returns.
        fake_bios(0xA0, 0x44, {});

        // The kernel's records: exception vector, chains, process, events, exit buffer.
        poke_words(0x80, {0x3C1A8000, 0x275A0000 | EXCEPTION_ENTRY, 0x03400008, 0});
        poke(CHAIN_TABLE_WORD, CHAIN_TABLE);
        poke(PROCESS_WORD, PROCESS);
        poke(PROCESS, TCB);
        poke(EVENTS_WORD, EVENTS);
        poke(EVENTS_SIZE_WORD, EVENT_COUNT * EVENT_BYTES);
        poke(EXIT_BUFFER_WORD, EXIT_BUFFER);
        poke_words(EXIT_BUFFER, {WALK_END, KERNEL_STACK});
        stub(WALK_END, Stub{{}, {}, [](const CPUState&) { return RETURN_FROM_EXCEPTION; }, false});
        // The filesystem's end-of-load event, armed.
        poke_words(EVENTS, {CARD_CLASS, 0x2000, 4, 0x2000, 0});

        psx_irq_set_cause_ptr(&ctx.cop0[COP0_CAUSE]);
        memory_set_sr_ptr(&ctx.cop0[COP0_SR]);
        interrupts_init();
        sio_init();
        sio_set_pad_connected(0, 0);
        sio_set_pad_connected(1, 0);
        ctx.cop0[COP0_SR] = 0;
        cycle_budget = 400000000ull;  // a card load takes some 40 vertical blanks

        std::string tmpl = (std::filesystem::temp_directory_path() / "card_int_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        memcard_init_slots(nullptr, nullptr);
        memory_set_sr_ptr(nullptr);
        psx_irq_set_cause_ptr(nullptr);
        if (!dir.empty())
            std::filesystem::remove_all(dir);
        BiosRoutineTest::TearDown();
    }

    std::filesystem::path card_path(uint32_t p) const { return dir / ("card" + std::to_string(p + 1) + ".mcd"); }
    void write_file(uint32_t p, const Card& c)
    {
        std::FILE* f = std::fopen(card_path(p).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(c.data(), 1, c.size(), f), c.size());
        std::fclose(f);
    }
    Card read_file(uint32_t p)
    {
        EXPECT_EQ(memcard_flush_all(), 0);
        Card c(FRAMES * FRAME, 0);
        std::FILE* f = std::fopen(card_path(p).c_str(), "rb");
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(std::fread(c.data(), 1, c.size(), f), c.size());
            std::fclose(f);
        }
        return c;
    }
    static std::vector<uint8_t> frame_bytes(Card& c, uint32_t n, uint32_t length = FRAME)
    {
        return {frame_of(c, n), frame_of(c, n) + length};
    }

    // Both card files in place, the card initialisation (records filled, the data-phase call
    // planted) and the card start (the vertical-blank record in chain 2, the handler
    // acknowledging line 0, card service on, line 0 enabled); then the caller's side with
    // interrupts on.
    void start_driver(const Card& card0, const Card& card1)
    {
        write_file(0, card0);
        write_file(1, card1);
        const MemcardSlotConfig configs[2] = {{nullptr, 1}, {nullptr, 1}};
        memcard_init_slots(dir.c_str(), configs);
        ASSERT_EQ(memcard_is_present(0), 1);
        ASSERT_EQ(memcard_is_present(1), 1);
        ctx.gpr[A0] = 1;
        ASSERT_EQ(call(CARD_INIT), Outcome::RETURNED);
        for (uint32_t i = 0; i < 4; ++i)
            ASSERT_EQ(peek(SLOT + 4 * i), PLANTED[i]);
        ASSERT_EQ(call(CARD_START), Outcome::RETURNED);
        ASSERT_EQ(ctx.gpr[V0], 1u);
        EXPECT_EQ(peek(CHAIN_TABLE + 8 * 2), VBLANK_RECORD);
        EXPECT_EQ(peek(VBLANK_ACK), 1u);
        EXPECT_EQ(peek(CARD_SERVICE), 1u);
        EXPECT_EQ(psx_read_word(0x1F801074) & 1, 1u);
        ctx.cop0[COP0_SR] = SR_ON;
    }

    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        uint32_t r = A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        ctx.gpr[SP] = STACK;
        const Outcome o = call(entry);
        EXPECT_EQ(o, Outcome::RETURNED) << std::hex << "0x" << entry;
        EXPECT_EQ(ctx.gpr[SP], STACK);
        return ctx.gpr[V0];
    }
    void wait_word(uint32_t address, uint32_t value) { run(WAIT_WORD, {address, value}); }

    // The cache of port p against the card's directory frames: each entry the first 32 bytes
    // of its frame.
    void expect_cache_is(uint32_t p, Card& c)
    {
        for (uint32_t n = 0; n < 15; ++n)
            EXPECT_EQ(CardRig::ram(entry(p, n), 32), frame_bytes(c, n + 1, 32)) << "port " << p << " entry " << n;
    }
    void expect_idle()
    {
        EXPECT_EQ(peek_byte(REQ_STATUS), 1u);
        EXPECT_EQ(peek_byte(REQ_STATUS + 1), 1u);
        EXPECT_EQ(peek(BUSY), 0u);
        EXPECT_EQ(peek(BUSY + 4), 0u);
        EXPECT_EQ(peek(NEW_CARD_BYPASS), 0u);
        EXPECT_EQ(ctx.cop0[COP0_SR], SR_ON);
    }
};

constexpr uint32_t B = 8192;

Card first_card()
{
    Card c = formatted_card();
    set_entry(c, 0, {0x51, 2 * B, 1, "BASLUS-00001SAVE"});
    set_entry(c, 1, {0x52, 0, -1});
    set_entry(c, 2, {0x51, B, -1, "BASLUS-00001CFG"});
    set_slot(c, 0, 0x123);
    for (uint32_t k = 0; k < FRAME; ++k)
        frame_of(c, 64)[k] = uint8_t(k * 7);  // data of the first file
    return c;
}

Card second_card()
{
    Card c = formatted_card();
    set_entry(c, 0, {0x51, B, -1, "BESLES-00002"});
    return c;
}

TEST_F(CardIntegrationTest, FilesystemStartLoadsBothCardFiles)
{
    Card c0 = first_card(), c1 = second_card();
    start_driver(c0, c1);
    for (uint32_t p = 0; p < 2; ++p)
        for (uint32_t n = 0; n < 15; ++n)
            CardRig::cache_entry(p, n, {0x51, B, -1, "STALE"});
    EXPECT_EQ(run(FS_START), 0u);

    expect_cache_is(0, c0);
    expect_cache_is(1, c1);
    EXPECT_EQ(CardRig::cached(0, 0).name, "BASLUS-00001SAVE");
    EXPECT_EQ(CardRig::cached(1, 0).name, "BESLES-00002");
    EXPECT_EQ(peek(reloc(0)), 0x123u);
    for (uint32_t i = 1; i < 20; ++i)
        EXPECT_EQ(peek(reloc(0) + 4 * i), 0xFFFFFFFFu) << i;
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(peek(reloc(1) + 4 * i), 0xFFFFFFFFu) << i;
    expect_idle();
    // The load's write test put each card's header into frame 63 of its file; nothing else changed.
    for (uint32_t p = 0; p < 2; ++p) {
        Card before = p == 0 ? c0 : c1;
        Card file = read_file(p);
        EXPECT_EQ(frame_bytes(file, 63), frame_bytes(before, 0)) << "card " << p;
        std::memcpy(frame_of(before, 63), frame_of(before, 0), FRAME);
        EXPECT_TRUE(file == before) << "card " << p;
    }
}

TEST_F(CardIntegrationTest, FormatWritesTheEmptyFilesystemIntoTheCardFile)
{
    Card blank(FRAMES * FRAME, 0x55);
    start_driver(blank, second_card());
    EXPECT_EQ(run(FORMAT, {0}), 1u);
    expect_idle();
    Card file = read_file(0), layout = formatted_card();
    for (uint32_t n = 0; n < 36; ++n)
        EXPECT_EQ(frame_bytes(file, n), frame_bytes(layout, n)) << "frame " << n;
    EXPECT_EQ(frame_of(file, 0)[127], 0x0Eu);
    EXPECT_EQ(frame_of(file, 1)[127], 0xA0u);
    EXPECT_EQ(frame_of(file, 16)[127], 0x00u);
    EXPECT_EQ(frame_bytes(file, 36), frame_bytes(blank, 36));
    EXPECT_TRUE(read_file(1) == second_card()) << "the other card is left alone";
    for (uint32_t n = 0; n < 15; ++n) {
        const Entry e = CardRig::cached(0, n);
        EXPECT_EQ(e.state, 0xA0u) << n;
        EXPECT_EQ(e.link, -1) << n;
    }
}

// A directory changed on the card behind the filesystem's back: the asynchronous load picks it
// up and ends with the card class event; then a changed entry goes back to its frame.
TEST_F(CardIntegrationTest, DirectoryLoadAndWriteBackOverTheDriver)
{
    Card c0 = first_card();
    start_driver(c0, second_card());
    EXPECT_EQ(run(FS_START), 0u);

    Card changed = c0;
    set_entry(changed, 3, {0x51, B, -1, "BASLUS-00001NEW"});
    ASSERT_EQ(memcard_write_sector(0, 4, frame_of(changed, 4)), 0);
    EXPECT_EQ(run(LOAD_START, {0}), 1u);
    wait_word(EVENTS + 4, 0x4000);  // delivered
    wait_word(BUSY, 0);
    expect_cache_is(0, changed);
    EXPECT_EQ(CardRig::cached(0, 3).name, "BASLUS-00001NEW");
    expect_idle();

    // Entry 2 renamed in the cache and written back: its frame holds the 32 bytes, the buffer's
    // bytes 32-126 left by the last transfer, and a checksum that holds.
    for (uint32_t k = 10; k < 30; ++k)
        poke_byte(entry(0, 2) + k, 0);
    poke_string(entry(0, 2) + 10, "BASLUS-00001OPT");
    for (uint32_t n = 0; n < 15; ++n)
        poke(CHANGED + 4 * n, n == 2 ? 0x51 : 0);
    const std::vector<uint8_t> stale = CardRig::ram(buffer(0), FRAME);
    run(CLEAR);  // the caller's outcome clear: the directory load left its done flag
    EXPECT_EQ(run(WRITE_BACK, {0, JUMP_BUFFER, PICK_FIRST, CHANGED}), 1u);
    wait_word(BUSY, 0);
    expect_idle();
    Card file = read_file(0);
    const std::vector<uint8_t> f = frame_bytes(file, 3);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 32), CardRig::ram(entry(0, 2), 32));
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 32, f.begin() + 127),
              std::vector<uint8_t>(stale.begin() + 32, stale.begin() + 127));
    EXPECT_EQ(f[127], xor_of(f.data()));
    EXPECT_EQ(frame_bytes(file, 4), frame_bytes(changed, 4));
    EXPECT_EQ(frame_bytes(file, 64), frame_bytes(c0, 64));
}

} // namespace
} // namespace card_integration_test
