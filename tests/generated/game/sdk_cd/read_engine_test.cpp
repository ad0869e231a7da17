/*
 * Drives a multi-sector read from its start, through ready calls and status polls, to completion,
 * restart, failure or stop. Starting saves the caller's callbacks and installs the engine's own
 * ready routine; each ready call then takes a sector, and the end of the run puts the callbacks
 * back and calls the hook. The fixture records issued commands and feeds sector bytes from a
 * queue, so no real controller is involved. Tests deliver a sector before the ready call that
 * consumes it, and read progress from the engine's own words in memory.
 */
#include "cd_rig.h"

#include <deque>

namespace {

using namespace cd_rig;

constexpr uint32_t DEST = 0x80110000, HOOK = 0x80032000, OLD_COMPLETION = 0x80033000, OLD_READY = 0x80033100;

class ReadEngineTest : public CdLibraryTest {
protected:
    // The routine is kept beside the command because pauses go out by different routes: a busy
    // drive is paused through ISSUE_AND_COMPLETE, a stop through ISSUE_NO_WAIT.
    std::vector<std::pair<uint32_t, uint32_t>> issued;  // (routine, command)
    std::deque<std::vector<uint8_t>> delivered;          // whole sectors the controller holds
    // Byte position in the front sector, carried from the header transfer to the data transfer
    // that follows it.
    size_t offset = 0;

    void SetUp() override
    {
        CdLibraryTest::SetUp();
        // Tests call SetUp again inside their loops, so leftovers of the previous case have to go
        // here.
        issued.clear();
        delivered.clear();
        offset = 0;
        for (uint32_t routine : {ISSUE, ISSUE_NO_WAIT, ISSUE_AND_COMPLETE})
            stub(routine, {[this, routine](CPUState& c) { issued.emplace_back(routine, c.gpr[psx::A0]); }, {1}, {}, false});
        stub(READ_SECTOR_DATA, {[this](CPUState& c) {
                                    // A1 counts 32-bit words, so a three-word header request
                                    // copies 12 bytes.
                                    const uint32_t bytes = c.gpr[psx::A1] * 4;
                                    for (uint32_t i = 0; i < bytes; ++i)
                                        poke_byte(c.gpr[psx::A0] + i, delivered.empty() ? 0 : delivered.front()[offset + i]);
                                    offset += bytes;
                                    // After the 12-byte header the offset is exactly 12 and the
                                    // sector stays in front. A 2048-byte data read then brings it
                                    // to 2060, which drops the sector and rewinds the offset for
                                    // the next one.
                                    if (offset > 12) {
                                        delivered.pop_front();
                                        offset = 0;
                                    }
                                },
                                {1}, {}, false});
        stub_result(HOOK, 0);
        poke(READ_END_HOOK, HOOK);
        poke(READ_TRANSFER_MODE, 0);
        poke(COMPLETION_CALLBACK, OLD_COMPLETION);
        poke(READY_CALLBACK, OLD_READY);
        poke_words(LAST_POSITION, {0x00000200});  // 00:02:00, sector 0
        poke(LAST_STATUS, 0x02);
        vblank_step = 0;
    }

    // A whole sector as delivered with the header of sector n and data bytes n + i.
    void deliver(int32_t n)
    {
        // Twelve header bytes come before the data. For n = 5, t is 155, which is two seconds and
        // five frames, so the sector opens with 00 02 05 02.
        std::vector<uint8_t> s(2340, 0);
        const int32_t t = n + 150;
        auto bcd = [](int32_t x) { return static_cast<uint8_t>(((x / 10) << 4) | (x % 10)); };
        s[0] = bcd(t / 75 / 60);
        s[1] = bcd(t / 75 % 60);
        s[2] = bcd(t % 75);
        s[3] = 2;
        // The cast keeps the low byte, so the pattern wraps every 256 bytes while still differing
        // between neighbouring sectors.
        for (int i = 0; i < 2048; ++i)
            s[12 + i] = static_cast<uint8_t>(n + i);
        delivered.push_back(s);
    }

    std::vector<uint32_t> commands() const
    {
        std::vector<uint32_t> out;
        for (const auto& [routine, command] : issued)
            out.push_back(command);
        return out;
    }
};

TEST_F(ReadEngineTest, StartRecordsTheRequestAndSendsTheRead)
{
    // The length has to be chosen from the mode as passed, before 0x20 is added: 0x80 and 0xA0 are
    // both stored as 0xA0, yet the first takes the data length and the second the whole length.
    // With 0x10 set the length is raw, whether or not 0x20 is set too.
    struct Case {
        uint32_t mode, length;
    } cases[] = {{0x80, LENGTH_DATA}, {0x90, LENGTH_RAW}, {0xB0, LENGTH_RAW}, {0xA0, LENGTH_WHOLE}};
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(run(READ_START, {3, DEST, c.mode}), 1u);
        EXPECT_EQ(peek(R_MODE), c.mode | 0x20);
        EXPECT_EQ(peek(R_LENGTH), c.length);
        EXPECT_EQ(peek(R_SAVED_COMPLETION), OLD_COMPLETION);
        EXPECT_EQ(peek(R_SAVED_READY), OLD_READY);
        // No completion callback runs during the read; the caller's is only parked in the saved
        // word.
        EXPECT_EQ(peek(COMPLETION_CALLBACK), 0u);
        EXPECT_EQ(peek(READY_CALLBACK), READ_DATA_READY);
        EXPECT_EQ(peek(R_LEFT), 3u);
        EXPECT_EQ(peek(R_DEST), DEST);
        EXPECT_EQ(commands(), (std::vector<uint32_t>{CMD_SET_MODE, CMD_READ}));
    }
}

TEST_F(ReadEngineTest, ABusyDriveIsPausedFirstAndAnOpenLidFailsTheStart)
{
    // 0x22 adds bit 0x20 to the idle status 0x02, and that bit brings on the pause ahead of the
    // mode and read commands.
    poke(LAST_STATUS, 0x22);
    EXPECT_EQ(run(READ_START, {1, DEST, 0x80}), 1u);
    EXPECT_EQ(issued.front(), std::make_pair(ISSUE_AND_COMPLETE, CMD_PAUSE));
    SetUp();
    poke(LAST_STATUS, 0x10);
    vblank = 64 * 100;
    EXPECT_EQ(run(READ_START, {1, DEST, 0x80}), 0u);
    // All ones in the sectors-left word marks a failed run, as opposed to zero for a finished one.
    EXPECT_EQ(peek(R_LEFT), 0xFFFFFFFFu);
    EXPECT_EQ(commands(), std::vector<uint32_t>{CMD_GET_STATUS});
    EXPECT_EQ(calls_to(BIOS_PRINT_TEXT)[0].a[0], LID_TEXT);
}

TEST_F(ReadEngineTest, SectorsAreCheckedCopiedAndTheRunEndsWithTheHook)
{
    ASSERT_EQ(run(READ_START, {2, DEST, 0x80}), 1u);
    // Drops the commands sent by the start, so the final check sees just the closing pause.
    issued.clear();
    for (int32_t n : {0, 1}) {
        deliver(n);
        run(READ_DATA_READY, {KIND_DATA_READY, READY_RESPONSE});
    }
    EXPECT_EQ(peek_byte(DEST), 0u);
    // The second sector lands 2048 bytes on, and its byte 5 holds 1 + 5 = 6.
    EXPECT_EQ(peek_byte(DEST + 2048 + 5), 6u);
    EXPECT_EQ(peek(R_LEFT), 0u);
    EXPECT_EQ(peek(R_EXPECTED), 2u);
    // The hook runs once for the whole run, not per sector, and receives the response pointer of
    // the last ready call.
    ASSERT_EQ(count(HOOK), 1u);
    EXPECT_EQ(calls_to(HOOK)[0].a[0], KIND_COMPLETE);
    EXPECT_EQ(calls_to(HOOK)[0].a[1], READY_RESPONSE);
    EXPECT_EQ(peek(COMPLETION_CALLBACK), OLD_COMPLETION);
    EXPECT_EQ(peek(READY_CALLBACK), OLD_READY);
    EXPECT_EQ(commands(), std::vector<uint32_t>{CMD_PAUSE});
    EXPECT_EQ(run(READ_STATUS, {0, 0}), 0u);
}

TEST_F(ReadEngineTest, AWrongHeaderIsCopiedThenTheRunRestartsFromItsStart)
{
    // 0xA0 is already the value that 0x80 with 0x20 added would set, yet the restart below still
    // sends the set-mode command.
    poke(LAST_MODE, 0xA0);
    ASSERT_EQ(run(READ_START, {2, DEST, 0x80}), 1u);
    issued.clear();
    // The run expects sector 0 but gets the header of sector 5, so data byte 1 is 6 where the
    // right sector would have 1.
    deliver(5);
    run(READ_DATA_READY, {KIND_DATA_READY, READY_RESPONSE});
    EXPECT_EQ(calls_to(BIOS_PRINT_TEXT)[0].a[0], HEADER_TEXT);
    EXPECT_EQ(peek_byte(DEST + 1), 6u);  // the wrong sector's data still written
    EXPECT_EQ(calls_to(BIOS_PRINT_TEXT)[1].a[0], RESTART_TEXT);
    // A restart puts a pause and a set-position ahead of the two commands of a fresh start,
    // because the drive has to go back to the first sector.
    EXPECT_EQ(commands(), (std::vector<uint32_t>{CMD_PAUSE, CMD_SET_POSITION, CMD_SET_MODE, CMD_READ}));
    EXPECT_EQ(peek(R_DEST), DEST);
    EXPECT_EQ(peek(R_LEFT), 2u);
    EXPECT_EQ(peek(R_EXPECTED), 0u);
}

TEST_F(ReadEngineTest, ADataEndRestartsAtOnce)
{
    ASSERT_EQ(run(READ_START, {2, DEST, 0x80}), 1u);
    issued.clear();
    // No sector is queued: a data end leads straight to the restart sequence, with the count back
    // at the full two sectors.
    run(READ_DATA_READY, {KIND_DATA_END, READY_RESPONSE});
    EXPECT_EQ(commands(), (std::vector<uint32_t>{CMD_PAUSE, CMD_SET_POSITION, CMD_SET_MODE, CMD_READ}));
    EXPECT_EQ(peek(R_LEFT), 2u);
    EXPECT_EQ(count(HOOK), 0u);
}

TEST_F(ReadEngineTest, StatusRestartsAfterSixtyIdleVblanksAndGivesUpAfterTwelveHundred)
{
    ASSERT_EQ(run(READ_START, {4, DEST, 0x80}), 1u);
    // Both limits are strict: 60 idle vblanks are tolerated and 61 restart the run, while 1200
    // since the start are tolerated and 1201 return all ones with no command sent.
    struct Case {
        uint32_t since_progress, since_start, result;
        bool restarted;
    } cases[] = {{60, 60, 4, false}, {61, 61, 4, true}, {0, 1200, 4, false}, {0, 1201, 0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        issued.clear();
        // The count and both time marks are written again for each case, since a restart in one
        // case would otherwise leak into the next.
        poke(R_LEFT, 4);
        poke(R_PROGRESS, vblank - c.since_progress);
        poke(R_START, vblank - c.since_start);
        EXPECT_EQ(run(READ_STATUS, {1, 0}), c.result) << c.since_progress << " " << c.since_start;
        EXPECT_EQ(!issued.empty(), c.restarted) << c.since_progress;
    }
}

TEST_F(ReadEngineTest, WaitingStatusRestartsAFailedRunUntilItsSectorsArrive)
{
    ASSERT_EQ(run(READ_START, {1, DEST, 0x80}), 1u);
    poke(R_LEFT, 0xFFFFFFFF);
    vblank_step = 1;
    // Reports the sector as arrived only after the count has gone from all ones back to 1, so the
    // wait can end with zero only if the status call restarted the run itself.
    on_frame_sync = [this](CPUState&) {
        if (peek(R_LEFT) == 1 && vblank > 5010)
            poke(R_LEFT, 0);
    };
    EXPECT_EQ(run(READ_STATUS, {0, 0}), 0u);
}

TEST_F(ReadEngineTest, ZeroSectorsEndTheRunAtTheFirstReadyCall)
{
    // The start returns 0 here, as it does for an open lid, but the engine's ready callback is
    // installed all the same.
    EXPECT_EQ(run(READ_START, {0, DEST, 0x80}), 0u);
    EXPECT_EQ(peek(READY_CALLBACK), READ_DATA_READY);
    // With nothing left to read, the ready call goes directly to the end of the run and takes no
    // data from the controller.
    run(READ_DATA_READY, {KIND_DATA_READY, READY_RESPONSE});
    ASSERT_EQ(count(HOOK), 1u);
    EXPECT_EQ(calls_to(HOOK)[0].a[0], KIND_COMPLETE);
    EXPECT_EQ(count(READ_SECTOR_DATA), 0u);
}

TEST_F(ReadEngineTest, StopEndsTheRunWithoutTheHook)
{
    ASSERT_EQ(run(READ_START, {3, DEST, 0x80}), 1u);
    issued.clear();
    EXPECT_EQ(run(READ_STOP), 1u);
    EXPECT_EQ(peek(R_LEFT), 0u);
    EXPECT_EQ(peek(READY_CALLBACK), OLD_READY);
    EXPECT_EQ(issued, (std::vector<std::pair<uint32_t, uint32_t>>{{ISSUE_NO_WAIT, CMD_PAUSE}}));
    EXPECT_EQ(count(HOOK), 0u);
}

TEST_F(ReadEngineTest, CompletionModeBooksSectorsInTheDmaCallback)
{
    poke(READ_TRANSFER_MODE, 1);
    // The stub answers with the DMA callback that was installed before. The engine must save it at
    // the start and hand it back at the end of the run.
    stub(SET_DMA_CALLBACK, {{}, {0x80034000}, {}, false});
    stub_result(START_SECTOR_DATA, 1);
    stub_result(WAIT_SECTOR_DATA, 0);
    ASSERT_EQ(run(READ_START, {1, DEST, 0xA0}), 1u);
    EXPECT_EQ(peek(R_SAVED_DMA), 0x80034000u);
    run(READ_DATA_READY, {KIND_DATA_READY, READY_RESPONSE});
    // The ready call has only started the transfer, so the sector still counts as outstanding
    // until the DMA callback runs.
    EXPECT_EQ(peek(R_LEFT), 1u);
    EXPECT_EQ(calls_to(START_SECTOR_DATA)[0].a[1], LENGTH_WHOLE);
    run(READ_DMA_DONE);
    EXPECT_EQ(peek(R_LEFT), 0u);
    // The length is in words, hence the factor of four for the byte address.
    EXPECT_EQ(peek(R_DEST), DEST + 4 * LENGTH_WHOLE);
    ASSERT_EQ(count(HOOK), 1u);
    EXPECT_EQ(calls_to(SET_DMA_CALLBACK).back().a[1], 0x80034000u);
}

} // namespace
