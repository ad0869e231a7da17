// The volume descriptor check and the root-directory name search.
#include "shell_rig.h"

namespace {

using namespace shell_test;

constexpr uint32_t INT2 = 0x80030FD0, VOLUME_CHECK = 0x80031094, NAME_SEARCH = 0x80031260;
constexpr uint32_t COMPLETE_TABLE = 0x800435C8, NAME_9 = 0x800434E8, NAME_12 = 0x800434F4;
constexpr uint32_t CD_STATE = 0x80043D8C, BUFFER = 0x80043D90, CD_DELAY = 0x80044594, BUFFER_END = 0x80044590;

// Drives the two completion handlers that read the sector buffer. Tests write a sector into the
// buffer, set the state and enter through the type 2 handler, which dispatches through the planted
// table.
class ShellDiscCheck : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The slot is state - 1, so the volume check runs in state 9 and the name search in state
        // 13.
        plant(COMPLETE_TABLE + 4 * 8, VOLUME_CHECK);
        plant(COMPLETE_TABLE + 4 * 12, NAME_SEARCH);
        // Neither name has a terminator; the comparison goes by length, 9 and 12 bytes.
        plant_bytes(NAME_9, {'B', 'O', 'O', 'T', '.', 'B', 'I', 'N', ';'});
        plant_bytes(NAME_12, {'S', 'L', 'P', 'S', '_', '0', '0', '0', '.', '0', '1', ';'});
        // A0:18 answers 0 when the first a2 bytes are equal.
        fake_bios(0xA0, 0x18, {[this](CPUState& c) {
                                  // Counting the calls shows which identifiers got past the length
                                  // check, something the final state alone cannot show.
                                  ++compares;
                                  const uint32_t n = c.gpr[6];
                                  for (uint32_t k = 0; k < n; ++k)
                                      if (peek_byte(c.gpr[4] + k) != peek_byte(c.gpr[5] + k)) {
                                          c.gpr[2] = 1;
                                          return;
                                      }
                                  c.gpr[2] = 0;
                              },
                              {}, {}, false});
        seam_values(0x1F801801, {0});
        // Clears the 2048 bytes of the buffer. A zero length byte ends the directory walk, so a
        // test only has to write the records it needs.
        for (uint32_t a = BUFFER; a < BUFFER_END; a += 4)
            poke(a, 0);
    }
    bool run_in_frame(uint32_t entry)
    {
        const uint32_t sp = STACK - 56;
        // Only the return address slot is filled, because this helper checks the stack pointer and
        // not the restored registers.
        poke(sp + 52, STOP);
        ctx.gpr[29] = sp;
        ctx.gpr[16] = ctx.gpr[18] = 0x80040000;
        ctx.gpr[17] = 0x1F800000;
        ctx.gpr[31] = 0;
        io.clear();
        return resume(entry) == Outcome::RETURNED && ctx.gpr[29] == STACK;
    }
    // A directory record of the given identifier at p; returns the next record's address.
    uint32_t record(uint32_t p, const std::string& id, uint32_t length = 0)
    {
        // A record has 33 bytes before the identifier and an even total length: 9 characters give
        // (33 + 9 + 1) & ~1 = 42, and 10 give 44. A nonzero length argument overrides this, even
        // to a value that leaves the sector.
        const uint32_t len = length ? length : (33 + uint32_t(id.size()) + 1) & ~1u;
        poke_byte(p, len);
        // Only the length, the identifier length and the identifier are written; the other fields
        // keep what the buffer held.
        poke_byte(p + 32, uint32_t(id.size()));
        for (size_t k = 0; k < id.size(); ++k)
            poke_byte(p + 33 + uint32_t(k), uint8_t(id[k]));
        return p + len;
    }
    // The parameters sent to the drive in the last run, in order: minute, second, frame.
    std::vector<uint32_t> setloc() const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && (a.address & 0x1FFFFFFF) == 0x1F801802)
                out.push_back(a.value);
        return out;
    }
    int compares = 0;
};

TEST_F(ShellDiscCheck, VolumeDescriptorSeeksTheRootDirectory)
{
    struct Case {
        uint8_t type;
        const char* id;
        uint8_t version;
        uint32_t location;
        uint32_t state;
    };
    const Case cases[] = {
        {1, "CD001", 1, 22, 10},
        {0xFF, "CD001", 1, 22, 10},            // the type is not checked
        {1, "CD001", 1, 0x00012345, 10},
        {1, "CD001", 2, 22, 1},
        {1, "CD002", 1, 22, 1},
        {1, "BEA01", 1, 22, 1},
    };
    for (const Case& c : cases) {
        poke_byte(BUFFER, c.type);
        for (int k = 0; k < 5; ++k)
            poke_byte(BUFFER + 1 + k, uint8_t(c.id[k]));
        poke_byte(BUFFER + 6, c.version);
        // Written as two halves, low half first, because offset 158 is not a multiple of four.
        poke_half(BUFFER + 158, c.location & 0xFFFF);
        poke_half(BUFFER + 160, c.location >> 16);
        // Each case sets the state and delay again, since the one before has moved the state to 10
        // or 1 and may have started the delay.
        poke(CD_STATE, 9);
        poke(CD_DELAY, 0);
        ASSERT_TRUE(run_in_frame(INT2));
        EXPECT_EQ(peek(CD_STATE), c.state) << c.id << " " << int(c.version);
        if (c.state == 10) {
            // 150 frames of lead-in are added, at 75 frames a second and 4500 a minute. 0x12345 is
            // 74565, plus 150 is 74715, which is 16:36:15 and is sent as BCD 0x16, 0x36, 0x15.
            const uint32_t n = c.location + 150;
            const uint32_t m = n / 4500, s = n % 4500 / 75, f = n % 75;
            EXPECT_EQ(setloc(), (std::vector<uint32_t>{(m / 10) << 4 | m % 10, (s / 10) << 4 | s % 10,
                                                      (f / 10) << 4 | f % 10}));
            if (c.location == 22) {
                // A literal result for one case, so that a slip in the formula above cannot go
                // unnoticed: 22 + 150 = 2 * 75 + 22.
                EXPECT_EQ(setloc(), (std::vector<uint32_t>{0x00, 0x02, 0x22}));
            }
        } else {
            // A refused descriptor falls back to state 1 with the retry delay started, and no
            // position is sent.
            EXPECT_EQ(peek(CD_DELAY), 1u);
            EXPECT_TRUE(setloc().empty());
        }
    }
}

TEST_F(ShellDiscCheck, NameSearch)
{
    // A 9-character identifier matching the 9-byte name, after a 10-character one.
    uint32_t p = record(BUFFER, std::string("\0", 1));
    // Shares its first nine characters with the planted name, but its length of 10 must keep it
    // from being compared.
    p = record(p, "BOOT.BIN;1");
    p = record(p, "BOOT.BIN;");
    record(p, "OTHER.DAT;1");
    poke(CD_STATE, 13);
    ASSERT_TRUE(run_in_frame(INT2));
    EXPECT_EQ(peek(CD_STATE), 14u);
    EXPECT_EQ(compares, 1) << "found ends the walk at the next loop head";

    // The 12-character name.
    for (uint32_t a = BUFFER; a < BUFFER_END; a += 4)
        poke(a, 0);
    // Twelve characters with the semicolon, so this record is held against the second name.
    record(BUFFER, "SLPS_000.01;");
    poke(CD_STATE, 13);
    ASSERT_TRUE(run_in_frame(INT2));
    EXPECT_EQ(peek(CD_STATE), 14u);

    // Nothing matches: restart with a retry pending.
    for (uint32_t a = BUFFER; a < BUFFER_END; a += 4)
        poke(a, 0);
    p = record(BUFFER, "BOOT.BIN;1");
    // The right length for the second name but a different digit, so it accounts for the one
    // comparison, which fails.
    record(p, "SLPS_000.02;");
    poke(CD_STATE, 13);
    poke(CD_DELAY, 0);
    compares = 0;
    ASSERT_TRUE(run_in_frame(INT2));
    EXPECT_EQ(peek(CD_STATE), 1u);
    EXPECT_EQ(peek(CD_DELAY), 1u);
    EXPECT_EQ(compares, 1) << "the 10-character identifier is never compared";
}

TEST_F(ShellDiscCheck, RecordsWithoutAZeroLengthStopAtTheEndBound)
{
    // 2048 / 64 records filling the sector; the last one matches and crosses nothing.
    uint32_t p = BUFFER;
    // 31 records of 64 bytes fill 1984 bytes, and the last one ends exactly at 2048.
    // Five-character identifiers match neither name's length, so only the last record is compared.
    for (int k = 0; k < 31; ++k)
        p = record(p, "X.X;1", 64);
    record(p, "BOOT.BIN;", 64);
    poke(CD_STATE, 13);
    ASSERT_TRUE(run_in_frame(INT2));
    EXPECT_EQ(peek(CD_STATE), 14u) << "decided on the last comparison";
    EXPECT_EQ(compares, 1);

    // A record starting below the bound is compared even when it runs past it.
    p = BUFFER;
    for (int k = 0; k < 31; ++k)
        p = record(p, "X.X;1", 64);
    // Starts at offset 1984 and claims 240 bytes, so it ends at 2224, beyond the 2048-byte sector.
    record(p, "X.X;1", 0xF0);
    // Raises the stored identifier length from 5 to 9, so that the record reaches the comparison,
    // where its first byte already differs.
    poke_byte(p + 32, 9);
    poke(CD_STATE, 13);
    compares = 0;
    ASSERT_TRUE(run_in_frame(INT2));
    EXPECT_EQ(compares, 1);
    EXPECT_EQ(peek(CD_STATE), 1u);
}

} // namespace

namespace {

using namespace shell_test;

constexpr uint32_t STEP = 0x80030DB0, CD_START = 0x80030D18, SECTOR_TRANSFER = 0x80030C84;
constexpr uint32_t IRQ_TABLE = 0x800435B4, ACK_TABLE = 0x800435FC;

// A whole disc check through the service step: each step polls one interrupt type.
TEST_F(ShellDiscCheck, StatesRunFromInitToChecked)
{
    // This test plants complete tables, replacing the two slots from SetUp with the same handlers
    // and filling the rest, since every state from 1 to 13 is now passed through.
    const uint32_t irq[5] = {0x80030F84, INT2, 0x800312A0, 0x800312D4, 0x80031388};
    for (uint32_t k = 0; k < 5; ++k)
        plant(IRQ_TABLE + 4 * k, irq[k]);
    const uint32_t complete[13] = {0x80031014, 0x80031038, 0x80031380, 0x80031058, 0x80031380, 0x80031380, 0x80031380,
                                   0x80031380, VOLUME_CHECK, 0x80031380, 0x80031380, 0x80031380, NAME_SEARCH};
    for (uint32_t k = 0; k < 13; ++k)
        plant(COMPLETE_TABLE + 4 * k, complete[k]);
    const uint32_t ack[10] = {0x800312D4, 0x800312D4, 0x800312EC, 0x800312D4, 0x80031310,
                              0x80031344, 0x800312D4, 0x800312D4, 0x800312D4, 0x80031368};
    for (uint32_t k = 0; k < 10; ++k)
        plant(ACK_TABLE + 4 * k, ack[k]);
    // The sector DMA: the test writes the sector the drive would deliver.
    int sector = 0;
    // Stands in for the DMA and fills the buffer at the moment the data interrupt asks for the
    // transfer. The counter selects the content: the volume descriptor on the first call, the
    // directory afterwards.
    stub(SECTOR_TRANSFER, {[this, &sector](CPUState&) {
                               for (uint32_t a = BUFFER; a < BUFFER_END; a += 4)
                                   poke(a, 0);
                               if (sector++ == 0) {
                                   // The literal is split because a hex escape takes in every hex
                                   // digit that follows, and the C, D and digits of the identifier
                                   // would be read as part of \x01.
                                   const char id[] = "\x01" "CD001\x01";
                                   for (int k = 0; k < 7; ++k)
                                       poke_byte(BUFFER + k, uint8_t(id[k]));
                                   // Root directory at sector 22; the upper half is already zero
                                   // from the clearing loop.
                                   poke_half(BUFFER + 158, 22);
                               } else {
                                   record(BUFFER, "BOOT.BIN;");
                               }
                           },
                           {}, {}, false});
    // Channel 3 always reads as idle, so states 8 and 12 move on at the next step.
    seam_values(0x1F8010B8, {0});

    ASSERT_EQ(call(CD_START), Outcome::RETURNED);
    // Interrupt types in order: INT2 (Init), INT2 (Init), INT3 (GetTN), INT2 (GetID), INT3
    // (Setmode), INT3 (Setloc), INT1 (data), a step for the DMA, INT2 (Pause), INT3 (Setloc),
    // INT1, a DMA step, INT2 (Pause).
    const uint32_t flags[] = {2, 2, 3, 2, 3, 3, 1, 0, 2, 3, 1, 0, 2};
    const uint32_t states[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (size_t k = 0; k < std::size(flags); ++k) {
        seam_values(0x1F801803, {flags[k]});
        ctx.gpr[29] = STACK;
        ASSERT_EQ(run(STEP, {60}), Outcome::RETURNED) << k;
        EXPECT_EQ(peek(CD_STATE), states[k]) << "step " << k;
    }
    // One descriptor and one directory sector were asked for, and the single directory record was
    // compared once.
    EXPECT_EQ(sector, 2);
    EXPECT_EQ(compares, 1);
}

} // namespace
