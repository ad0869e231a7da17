// The card device over the pad and card driver and the SIO0 device with a card in slot 0: each
// wait of the filesystem is carried out by the driver (a vertical blank starts the request, the
// acknowledges run the card handler, whose report reaches the completion handler), then the
// filesystem resumes at the wait's return with the outcome the wait reads from the flags.
#include "../card_fs/device_rig.h"

#include "core/core.h"
#include "devices/devices.h"

#include <array>
#include <filesystem>

namespace cardfs_test {
namespace {

constexpr uint32_t DATA_PHASE = 0x3554, CARD_VERIFIER = 0x36D8, CARD_HANDLER = 0x3834, VBLANK_VERIFIER = 0x371C,
                   VBLANK_HANDLER = 0x3E6C;
constexpr uint32_t READ_TABLE = 0xBFC0A324, WRITE_TABLE = 0xBFC0A358;
constexpr uint32_t READ_STEPS[13] = {0x2BAC, 0x2C18, 0x2C4C, 0x2CF8, 0x2D2C, 0x2D60, 0x2D74,
                                     0x2D88, 0x2DB8, 0x2DCC, 0x2E28, 0x2E74, 0x2ED0};
constexpr uint32_t WRITE_STEPS[10] = {0x2F9C, 0x3014, 0x3048, 0x30EC, 0x3120,
                                      0x3168, 0x31BC, 0x31E4, 0x31F8, 0x3228};
constexpr uint32_t CARD_SERVICE = 0xAEE4, W_PORT = 0x4C58, W_NEW_CARD_BYPASS = 0x4C44;
constexpr uint32_t DELIVER_EVENT = 0x2610, UNDELIVER_EVENT = 0x26E4, CHAIN_LINK = 0x1EB8, CHAIN_UNLINK = 0x1EDC,
                   SET_AUTO_ACK = 0x1D84, DRIVER_PRINT = 0x2B14, FILL = 0x0540;
// The mark stands in the TCB as the interrupted code's ra. Finding it in ra after the data phase
// shows that the phase restored the registers and resumed the interrupted code itself.
constexpr uint32_t PROCESS_BLOCK = 0x7A00, TCB = 0x7B00, TCB_RA_MARK = 0xCAFE0000;

class CardSioTest : public DeviceRig {
protected:
    std::string dir;

    void SetUp() override
    {
        DeviceRig::SetUp();
        for (uint32_t i = 0; i < 13; ++i)
            rom.word(READ_TABLE + 4 * i, 0x80000000u | READ_STEPS[i]);
        for (uint32_t i = 0; i < 10; ++i)
            rom.word(WRITE_TABLE + 4 * i, 0x80000000u | WRITE_STEPS[i]);
        boot_kernel();
        interrupts_init();
        i_stat = 0;
        i_mask = 0;
        sio_init();
        sio_set_pad_connected(0, 0);
        sio_set_pad_connected(1, 0);
        // The driver's reports through the A0 vector to the filesystem's handler and callbacks.
        stub(0xA0, {{}, {}, [](const CPUState& c) {
                        // t1 holds the A0 function number, and the address returned here is where
                        // the run continues. Returning ra makes any other A0 call go straight back
                        // to its caller.
                        switch (c.gpr[T1]) {
                        case 0xA7: return HANDLER;
                        case 0xA8: return CB_ERROR;
                        case 0xA9: return CB_TIMEOUT;
                        case 0xAA: return CB_NEW_CARD;
                        default: return c.gpr[RA];
                        }
                    },
                    false});
        for (uint32_t a : {DELIVER_EVENT, UNDELIVER_EVENT, CHAIN_LINK, CHAIN_UNLINK, SET_AUTO_ACK, DRIVER_PRINT, FILL})
            stub(a, {{}, {}, {}, false});
        // Word 0x108 leads to the process block and that to the TCB. Registers are saved from
        // offset 8, so ra is at 8 + 4 x 31 = 0x84, followed by the resume address at 0x88.
        poke(0x108, PROCESS_BLOCK);
        poke(PROCESS_BLOCK, TCB);
        poke(TCB + 0x84, TCB_RA_MARK);
        poke(TCB + 0x88, STOP);
        poke(CARD_SERVICE, 1);
        // The waits leave the run; the test carries the request out and resumes.
        stub(WAIT_CODED, {{}, {}, {}, true});
        stub(WAIT_PASS, {{}, {}, {}, true});
        std::string tmpl = (std::filesystem::temp_directory_path() / "card_sio_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        const MemcardSlotConfig configs[2] = {{nullptr, 1}, {nullptr, 0}};
        memcard_init_slots(dir.c_str(), configs);
        Card c = formatted_card();
        // KEEP occupies the first entry and its block, so the file created by the test lands in
        // entry 1, whose directory frame is sector 2.
        set_entry(c, 0, {0x51, 8192, -1, "KEEP"});
        ASSERT_EQ(memcard_import_raw(0, c.data()), 0);
        lay_out(0, {{0, {0x51, 8192, -1, "KEEP"}}});
        for (uint32_t k = 0; k < 20; ++k)
            poke(reloc(0) + 4 * k, 0xFFFFFFFF);
        fcb(0);
    }
    void TearDown() override
    {
        memcard_init_slots(nullptr, nullptr);
        // dir is still empty if SetUp stopped at mkdtemp.
        if (!dir.empty())
            std::filesystem::remove_all(dir);
        DeviceRig::TearDown();
    }

    void vblank()
    {
        // With SR at 0 the raised line is not taken as an exception during the run; the verifier
        // and the handler are called by hand instead.
        ctx.cop0[COP0_SR] = 0;
        i_mask |= 1;
        psx_irq_raise(0, 0);
        ASSERT_EQ(call(VBLANK_VERIFIER), Outcome::RETURNED);
        ASSERT_EQ(call(VBLANK_HANDLER), Outcome::RETURNED);
    }
    void sio_exception()
    {
        // A data phase that declines returns through ra to STOP; one that takes the interrupt
        // leaves with the TCB's mark in ra. Only after a decline do the verifier and, if it
        // answers nonzero, the card handler get their turn.
        ctx.gpr[RA] = STOP;
        ASSERT_EQ(call(DATA_PHASE), Outcome::RETURNED);
        if (ctx.gpr[RA] == TCB_RA_MARK)
            return;
        ASSERT_EQ(call(CARD_VERIFIER), Outcome::RETURNED);
        if (ctx.gpr[V0] != 0) {
            ASSERT_EQ(call(CARD_HANDLER), Outcome::RETURNED);
        }
    }
    // The request of port 0 carried out: started at a vertical blank, run until it reports.
    void carry_out()
    {
        poke(W_PORT, 1);
        i_mask |= 0x80;
        // Bit 0 of the status byte means the request has finished. If it is already set nothing
        // runs, and after four blanks the loop gives up and leaves the flags as they are.
        for (int blanks = 0; blanks < 4 && (peek_byte(REQ_STATUS) & 1) == 0; ++blanks) {
            vblank();
            for (int guard = 0; guard < 2000 && (peek_byte(REQ_STATUS) & 1) == 0; ++guard) {
                // Time moves in steps of 64 until the SIO line is pending, up to 64,000 in all.
                // Without an interrupt by then, the transfer has gone quiet and the next blank
                // gets its chance.
                for (int t = 0; t < 1000 && (i_stat & i_mask & 0x80) == 0; ++t)
                    sio_advance(64);
                if ((i_stat & i_mask & 0x80) == 0)
                    break;
                sio_exception();
            }
        }
    }
    // Runs a card device function to its return, carrying out every wait on the way.
    uint32_t device(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        settle();
        Outcome o = run(entry, args);
        for (int waits = 0; o == Outcome::ESCAPED && waits < 400; ++waits) {
            // The last recorded call is the wait that ended the run. The mask drops the segment
            // bits, so the same routine matches through any of its mirrored addresses.
            const bool coded = (calls.back().address & 0x1FFFFFFF) == (WAIT_CODED & 0x1FFFFFFF);
            std::array<uint32_t, 32> saved;
            // The driver runs on the same CPU state, so the waiting function's registers are kept
            // aside and put back before it resumes.
            std::copy(ctx.gpr, ctx.gpr + 32, saved.begin());
            carry_out();
            // The position in this list is the coded wait's result. An error alone gives 1 from
            // the coded wait and 0 from the plain one, which gives 1 only for done; with no flag
            // set the code is 5.
            const uint32_t order[] = {FLAG_DONE, FLAG_ERROR, FLAG_TIMEOUT, FLAG_NEW_CARD, FLAG_FOURTH};
            uint32_t code = 0;
            while (code < 5 && peek(order[code]) == 0)
                ++code;
            // Clearing the flags keeps this outcome from being read again by the next wait.
            for (uint32_t f : order)
                poke(f, 0);
            std::copy(saved.begin(), saved.end(), ctx.gpr);
            // This must follow the register restore, which would otherwise overwrite the result in
            // v0.
            ctx.gpr[V0] = coded ? code : code == 0;
            o = resume(ctx.gpr[RA]);
        }
        EXPECT_EQ(o, Outcome::RETURNED);
        return v0();
    }
    std::vector<uint8_t> sector(uint32_t n)
    {
        std::vector<uint8_t> s(128);
        EXPECT_EQ(memcard_read_sector(0, n, s.data()), 0);
        return s;
    }
};

TEST_F(CardSioTest, FileLifeThroughTheDriverAndTheCardFile)
{
    poke_string(NAME, "SAVE");
    poke(FCB, 0x200 | 1 << 16);
    ASSERT_EQ(device(OPEN, {FCB, NAME, 0x200 | 1 << 16}), 0u) << peek(FCB + 24);
    EXPECT_EQ(peek(FCB + 36), 1u);
    EXPECT_EQ(get32(sector(2).data()), 0x51u);  // entry 1 on the card
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sector(2).data()) + 10), "SAVE");

    // Since 5 is odd, all 256 byte values are distinct, so swapped or repeated sectors cannot
    // pass: the first sector starts with 3 and the second with 0x83.
    for (uint32_t k = 0; k < 256; ++k)
        poke_byte(DATA + k, uint8_t(k * 5 + 3));
    poke(FCB, 0);
    EXPECT_EQ(device(WRITE, {FCB, DATA, 256}), 256u);
    EXPECT_EQ(sector(128), ram(DATA, 128));  // block 2: card offset 2 x 8,192
    EXPECT_EQ(sector(129), ram(DATA + 128, 128));

    // The position goes back to the start of the file, and the read uses another buffer so that
    // the source stays intact for the comparison.
    poke(FCB + 16, 0);
    EXPECT_EQ(device(READ, {FCB, DATA + 0x1000, 256}), 256u);
    EXPECT_EQ(ram(DATA + 0x1000, 256), ram(DATA, 256));

    poke_string(NAME2, "S*");
    // The pattern S* passes over KEEP and finds SAVE; its record gives 128, the sector where the
    // data began.
    EXPECT_EQ(device(FIRST_FILE, {FCB, NAME2, RECORD}), RECORD);
    EXPECT_EQ(peek_string(RECORD, 21), "SAVE");
    EXPECT_EQ(peek(RECORD + 32), 128u);

    poke_string(NAME2, "GAME");
    EXPECT_EQ(device(RENAME, {FCB, NAME, FCB2, NAME2}), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sector(2).data()) + 10), "GAME");

    EXPECT_EQ(device(DELETE, {FCB, NAME2}), 0u);
    // Deleting changes the entry's state from 0x51 to 0xA1 on the card, while KEEP in sector 1
    // stays in use.
    EXPECT_EQ(get32(sector(2).data()), 0xA1u);
    EXPECT_EQ(get32(sector(1).data()), 0x51u);
    EXPECT_EQ(sector(129), ram(DATA + 128, 128));  // the data stays
}

} // namespace
} // namespace cardfs_test
