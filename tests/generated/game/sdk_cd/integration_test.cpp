// The CD library over the CD-ROM controller and DMA channel 3 with an ISO9660 image made by
// xorriso: start-up, a nested path searched and the file read through the read engine. The CD
// interrupt routine runs at every frame sync (as the interrupt service would between blocks);
// the vblank count follows the clock.
#include "cd_rig.h"
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"
#include "core/core.h"
#include "devices/devices.h"

#include <string>

namespace {

using namespace cd_rig;

// Return address given to the CD interrupt routine, so that the rig regains control when the
// routine ends.
constexpr uint32_t TRAMPOLINE = 0x8000FF00;
// The 33.8688 MHz processor clock divided by 60.
constexpr uint64_t CYCLES_PER_VBLANK = 564480;

class CdIntegrationTest : public CdLibraryTest {
protected:
    fixtures::TempDir dir;
    fixtures::Bytes blob = fixtures::pattern(10000, 7);
    // Set from the entry into the interrupt routine until the trampoline, so that a frame sync
    // made inside the routine does not enter it again.
    bool in_interrupt = false;
    // Holds the return address of the interrupted frame sync while RA points at the trampoline.
    uint32_t resume_ra = 0;

    static uint32_t now() { return static_cast<uint32_t>(psx_get_cycle_count() / CYCLES_PER_VBLANK); }

    void SetUp() override
    {
        CdLibraryTest::SetUp();
        dma_init();
        fixtures::Tree tree = fixtures::game_tree();
        tree.push_back({"DATA/SUB/BLOB.BIN", blob});
        const auto iso = fixtures::build_iso(dir, tree, "SDKCD");
        ASSERT_FALSE(iso.empty()) << "xorriso did not make the test image";
        fixtures::write_file(dir / "disc.iso", iso);
        cdrom_init((dir / "disc.iso").string().c_str());
        ASSERT_EQ(cdrom_has_disc(), 1);
        // These registers must reach the emulated controller here, not the rig's scripted causes
        // and responses.
        unseam(CD_REG0);
        unseam(CD_REG1);
        unseam(CD_REG3);
        poke(SPU_BASE_WORD, 0x1F801C00);
        poke_words(CD_TIMING_WORD, {0x1F801018, 0x1F8010F0, 0x1F8010B0, 0x1F8010B4, 0x1F8010B8});
        // Command properties as the library's tables give them for the commands used here.
        poke(PARAMETER_COUNTS + 4 * CMD_SET_POSITION, 3);
        // The tables hold one word per command, hence the factor 4.
        poke(PARAMETER_COUNTS + 4 * CMD_SET_MODE, 1);
        // Commands flagged here answer twice, so their acknowledge counts as acknowledged and not
        // yet complete; the wait then goes on to the second response.
        for (uint32_t c : {0x07u, 0x08u, CMD_PAUSE, CMD_INITIALISE, 0x15u, 0x16u, 0x1Au})
            poke(SECOND_RESPONSE_FLAGS + 4 * c, 1);
        for (uint32_t c : {CMD_READ, CMD_READ_NO_RETRY, CMD_PLAY})
            poke(DATA_FLAGS + 4 * c, 1);
        poke_string(STANDARD_ID_TEXT, "CD001");
        poke_string(OWN_ENTRY_NAME, ".");
        poke_string(PARENT_ENTRY_NAME, "..");
        // Nothing needs to be registered, because the frame sync stub below enters the interrupt
        // routine by itself.
        for (uint32_t r : {INTERRUPT_SERVICE_PREPARE, REGISTER_INTERRUPT_ROUTINE, BIOS_DELIVER_EVENT, SET_DMA_CALLBACK})
            stub_result(r, 0);
        stub(BIOS_STRCMP, {[](CPUState& c) {
                               c.gpr[psx::V0] = peek_string(c.gpr[psx::A0]) == peek_string(c.gpr[psx::A1]) ? 0 : 1;
                           },
                           {}, {}, false});
        stub(BIOS_STRNCMP, {[](CPUState& c) {
                                const std::string a = peek_string(c.gpr[psx::A0]), b = peek_string(c.gpr[psx::A1]);
                                c.gpr[psx::V0] = a.substr(0, c.gpr[psx::A2]) == b.substr(0, c.gpr[psx::A2]) ? 0 : 1;
                            },
                            {}, {}, false});
        stub(BIOS_MEMCPY, {[](CPUState& c) {
                               for (uint32_t i = 0; i < c.gpr[psx::A2]; ++i)
                                   poke_byte(c.gpr[psx::A0] + i, peek_byte(c.gpr[psx::A1] + i));
                           },
                           {}, {}, false});
        // Frame sync: the CD interrupt routine first (once, not nested), then the count.
        Stub sync;
        // On an outer call, saves RA and points it at the trampoline, which makes jump_to go to
        // the interrupt routine. On a nested call RA is left alone and the count is returned at
        // once.
        sync.effect = [this](CPUState& c) {
            if (in_interrupt) {
                c.gpr[psx::V0] = now();
                return;
            }
            in_interrupt = true;
            resume_ra = c.gpr[psx::RA];
            c.gpr[psx::RA] = TRAMPOLINE;
        };
        // Must see RA as the effect left it: the trampoline address means enter the interrupt
        // routine, any other value is a plain return.
        sync.jump_to = [this](const CPUState& c) { return c.gpr[psx::RA] == TRAMPOLINE ? CD_INTERRUPT : c.gpr[psx::RA]; };
        stub(FRAME_SYNC, sync);
        // Runs when the interrupt routine returns: allows the next entry, puts the vblank count in
        // V0 as the frame sync result and restores the caller's RA.
        stub(TRAMPOLINE, {[this](CPUState& c) {
                              in_interrupt = false;
                              c.gpr[psx::V0] = now();
                              c.gpr[psx::RA] = resume_ra;
                          },
                          {}, {}, false});
        // Room for about 7086 vblanks, since waits now take emulated time.
        cycle_budget = 4000000000ull;
    }
    void TearDown() override
    {
        cdrom_init("");
        CdLibraryTest::TearDown();
    }
};

TEST_F(CdIntegrationTest, StartsSearchesANestedPathAndReadsTheFile)
{
    ASSERT_EQ(run(START_UP), 1u);
    EXPECT_EQ(peek(COMPLETION_CALLBACK), DELIVER_COMMAND_END);
    // The hook installer is stubbed only after start-up has run.
    stub_result(SET_READ_END_HOOK, 0);
    // Unequal lid counts make the search load the volume from the image.
    poke(LID_OPEN_COUNT, 1);
    poke(LOADED_LID_COUNT, 0);
    constexpr uint32_t RECORD = 0x80100800, PATH = 0x80100900, DATA = 0x80120000;
    poke_string(PATH, "\\DATA\\SUB\\BLOB.BIN;1");
    ASSERT_NE(run(FILE_SEARCH, {RECORD, PATH}), 0u);
    EXPECT_EQ(peek(RECORD + 4), blob.size());
    // Rounds up to whole sectors: (10000 + 2047) / 2048 = 5. That is 10240 bytes, so DATA needs
    // 240 more than the file, and only the file's own bytes are compared.
    const uint32_t sectors = (static_cast<uint32_t>(blob.size()) + 2047) / 2048;
    // The record found begins with the file's BCD position, so its address serves directly as the
    // command's parameter.
    ASSERT_EQ(run(ISSUE, {CMD_SET_POSITION, RECORD, 0}), 1u);
    ASSERT_EQ(run(READ_START, {sectors, DATA, READ_MODE_DATA}), 1u);
    ASSERT_EQ(run(READ_STATUS, {0, 0}), 0u);
    for (size_t i = 0; i < blob.size(); ++i)
        ASSERT_EQ(peek_byte(DATA + static_cast<uint32_t>(i)), blob[i]) << i;
}

} // namespace
