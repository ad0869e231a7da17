/*
 * Tests reading and writing file data, both synchronous and asynchronous. file() prepares an FCB
 * for the file at entry 3, and the calls turn its position into card frames through the entry
 * chain and the relocation table. A synchronous transfer proceeds in chunks that end at a block
 * boundary; the position advances after a whole chunk, and a failure returns the negated
 * LAST_ERROR. An asynchronous one merely issues the first request and leaves its progress in the
 * XFER words. The tests compare the request log, the position, the error word and the busy mark.
 */
#include "device_rig.h"

namespace cardfs_test {
namespace {

class TransferTest : public DeviceRig {
protected:
    void SetUp() override
    {
        DeviceRig::SetUp();
        // Entry n owns the 64 frames from (n + 1) * 64: the first block is at frame 256 and the
        // second, through entry 7, at frame 512.
        lay_out(0, {{3, {0x51, 16384, 7, "DATA"}}, {7, {0x53, 0, -1, ""}}});
        for (uint32_t f = 64; f < FRAMES; ++f)
            for (uint32_t k = 0; k < FRAME; ++k)
                frame_of(cards[0], f)[k] = uint8_t(f * 7 + k);
        // 0xFFFFFFFF marks a slot without a replacement frame.
        for (uint32_t k = 0; k < 20; ++k)
            poke(reloc(0) + 4 * k, 0xFFFFFFFF);
        poke(LAST_ERROR, 0);
    }
    // Sets up an open file without calling open: entry index at +36, size at +32, position at +16.
    // The error word holds 0x5A from fcb(), so a call that leaves it alone can be recognized.
    void file(uint32_t size, uint32_t position, uint32_t mode = 0)
    {
        fcb(0, mode);
        poke(FCB + 36, 3);
        poke(FCB + 32, size);
        poke(FCB + 16, position);
    }
    // Expands runs of first frame and count into the expected log: {316, 4} becomes frames 316 to
    // 319.
    static std::vector<Served> frames(uint32_t routine, std::initializer_list<std::pair<uint32_t, uint32_t>> runs)
    {
        std::vector<Served> out;
        for (auto [first, n] : runs)
            for (uint32_t f = first; f < first + n; ++f)
                out.push_back({0, routine, f});
        return out;
    }
    // The coded wait answering from a list (the request is served from the card first).
    void codes(std::vector<uint32_t> list)
    {
        // The counter lives in the stub, so each new stub starts its list from the beginning. Once
        // the list is used up, the answers are 0.
        stub(WAIT_CODED, {[this, list, n = size_t(0)](CPUState& c) mutable {
                              const int i = pending();
                              if (i >= 0)
                                  serve(uint32_t(i));
                              c.gpr[V0] = n < list.size() ? list[n++] : 0;
                          },
                          {}, {}, false});
    }
};

TEST_F(TransferTest, SynchronousReads)
{
    // Position 7680 is frame 60 of the file, so the read takes 316-319 and then goes on at 512 for
    // the remaining 6 of its 10 frames. Of 200 bytes, one whole frame is read and the rest makes
    // the call fail.
    struct Case {
        const char* what;
        uint32_t size, position, length;
        int16_t link;
        std::vector<Served> frames;
        uint32_t result, end_position;
    } cases[] = {
        {"one block from 0", 8192, 0, 8192, -1, frames(DRIVER_READ, {{256, 64}}), 8192, 8192},
        {"across the block end", 16384, 7680, 1280, 7, frames(DRIVER_READ, {{316, 4}, {512, 6}}), 1280, 8960},
        {"not a whole frame", 8192, 0, 200, -1, frames(DRIVER_READ, {{256, 1}}), uint32_t(-3), 128},
        {"past the chain", 3 * 8192, 0, 3 * 8192, -1, frames(DRIVER_READ, {{256, 64}}), uint32_t(-3), 8192},
        {"position at the size", 8192, 8192, 128, -1, {}, uint32_t(-1), 8192},
        {"position not a frame", 8192, 100, 128, -1, {}, uint32_t(-1), 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        settle();
        poke_half(entry(0, 3) + 8, uint16_t(k.link));
        // A transfer that falls short without a card error sets no code of its own, so the 3
        // stored here comes back as -3.
        poke(LAST_ERROR, 3);
        file(k.size, k.position);
        ASSERT_EQ(run(READ, {FCB, DATA, k.length}), Outcome::RETURNED);
        EXPECT_EQ(v0(), k.result);
        EXPECT_EQ(served, k.frames);
        EXPECT_EQ(peek(FCB + 16), k.end_position);
        // Error 22 belongs to a position that is refused before the first request; a transfer that
        // has begun clears the error word.
        EXPECT_EQ(peek(FCB + 24), k.frames.empty() ? 22u : 0u);
        EXPECT_EQ(peek(BUSY), 0u);
        if (!k.frames.empty()) {
            EXPECT_EQ(ram(DATA, FRAME), card_frame(0, k.frames[0].frame));
            EXPECT_EQ(ram(DATA + FRAME * uint32_t(k.frames.size() - 1), FRAME),
                      card_frame(0, k.frames.back().frame));
        }
    }
}

TEST_F(TransferTest, BusyPortRefusesWithoutTouchingTheFcb)
{
    file(8192, 0);
    poke(BUSY, 1);
    for (uint32_t entry_point : {READ, WRITE}) {
        ASSERT_EQ(run(entry_point, {FCB, DATA, 128}), Outcome::RETURNED);
        EXPECT_EQ(v0(), 0xFFFFFFFFu);
        // In contrast to open, a busy port is reported by the result alone.
        EXPECT_EQ(peek(FCB + 24), 0x5Au);
        EXPECT_TRUE(served.empty());
    }
}

TEST_F(TransferTest, FailedFrameEndsTheReadAndCountsWholeChunksOnly)
{
    file(16384, 7680);
    script = [](const Served& s) { return s.frame == 514 ? Report::TIMEOUT : Report::DONE; };
    ASSERT_EQ(run(READ, {FCB, DATA, 1280}), Outcome::RETURNED);
    EXPECT_EQ(served, frames(DRIVER_READ, {{316, 4}, {512, 3}}));
    EXPECT_EQ(peek(LAST_ERROR), 2u);
    EXPECT_EQ(v0(), uint32_t(-2));
    // Frames 512 and 513 did arrive, but their chunk broke off at 514. The position moves by the
    // first chunk only, 4 * 128 = 512.
    EXPECT_EQ(peek(FCB + 16), 7680u + 512u);
    EXPECT_EQ(peek(FCB + 24), 0u);
}

TEST_F(TransferTest, ReplacementFramesAreUsed)
{
    // Slot 2 replaces frame 257, and the replacement for slot n is frame 36 + n, hence 38 in the
    // log.
    poke(reloc(0) + 4 * 2, 257);
    file(8192, 0);
    ASSERT_EQ(run(READ, {FCB, DATA, 384}), Outcome::RETURNED);
    EXPECT_EQ(served, (std::vector<Served>{{0, DRIVER_READ, 256}, {0, DRIVER_READ, 38}, {0, DRIVER_READ, 258}}));
    settle();
    file(8192, 0);
    ASSERT_EQ(run(WRITE, {FCB, DATA, 256}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 256u);
    EXPECT_EQ(served,
              (std::vector<Served>{{0, DRIVER_WRITE, 256}, {0, DRIVER_WRITE, 38}, {0, DRIVER_INFO, 0}}));
}

TEST_F(TransferTest, WritesCloseEachChunkWithAnInformationRequest)
{
    // Position 7936 is frame 62 of the file. Two frames finish the first block and two begin the
    // next, so the write is split into two chunks with one information request after each.
    file(16384, 7936);
    for (uint32_t k = 0; k < 512; ++k)
        poke_byte(DATA + k, uint8_t(k * 3));
    ASSERT_EQ(run(WRITE, {FCB, DATA, 512}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 512u);
    EXPECT_EQ(served, (std::vector<Served>{{0, DRIVER_WRITE, 318},
                                           {0, DRIVER_WRITE, 319},
                                           {0, DRIVER_INFO, 0},
                                           {0, DRIVER_WRITE, 512},
                                           {0, DRIVER_WRITE, 513},
                                           {0, DRIVER_INFO, 0}}));
    // The second and the fourth frame written come from offsets 128 and 384, so the buffer moves
    // on across the chunk boundary.
    EXPECT_EQ(card_frame(0, 319), ram(DATA + 128, 128));
    EXPECT_EQ(card_frame(0, 513), ram(DATA + 384, 128));
    EXPECT_EQ(peek(FCB + 16), 7936u + 512u);
    EXPECT_EQ(peek(BUSY), 0u);
}

TEST_F(TransferTest, DefectiveFramesReportedByCodeFour)
{
    // A code 4 refers to the frame written before: at the second wait it relocates frame 256, and
    // at the closing wait frame 258 with its data at DATA + 2 * 128. At the first wait the chunk
    // has no earlier frame, so the 4 is an ordinary failure. A failed relocation gives error 1.
    struct Case {
        const char* what;
        std::vector<uint32_t> codes;
        uint32_t relocation_result;
        std::vector<std::pair<uint32_t, uint32_t>> relocated;  // frame, buffer
        uint32_t result, last_error, end_position;
    } cases[] = {
        {"second frame's report and the chunk's closing report", {0, 4, 0, 4}, 1,
         {{256, DATA}, {258, DATA + 256}}, 384, 0, 384},
        {"report after the chunk's first frame", {4}, 1, {}, uint32_t(-4), 4, 0},
        {"relocation fails", {0, 4}, 0, {{256, DATA}}, uint32_t(-1), 1, 0},
        {"other code", {0, 0, 2}, 1, {}, uint32_t(-2), 2, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        settle();
        calls.clear();
        poke(LAST_ERROR, 0);
        file(8192, 0);
        codes(k.codes);
        // The stub only records the call and returns the chosen result, so the card itself holds
        // no relocated frame.
        stub(RELOCATE, {{}, {k.relocation_result}, {}, false});
        ASSERT_EQ(run(WRITE, {FCB, DATA, 384}), Outcome::RETURNED);
        EXPECT_EQ(v0(), k.result);
        EXPECT_EQ(peek(LAST_ERROR), k.last_error);
        EXPECT_EQ(peek(FCB + 16), k.end_position);
        auto r = calls_to(RELOCATE);
        ASSERT_EQ(r.size(), k.relocated.size());
        for (size_t n = 0; n < r.size(); ++n) {
            EXPECT_EQ(r[n].a[0], 0u);
            EXPECT_EQ(r[n].a[1], k.relocated[n].first);
            EXPECT_EQ(r[n].a[2], k.relocated[n].second);
        }
    }
}

TEST_F(TransferTest, AsynchronousStarts)
{
    // No whole frame: done at once.
    file(8192, 0, 0x8000);
    // 100 bytes contain no whole frame. With no request to wait for, the call itself raises the
    // done flag and the event.
    ASSERT_EQ(run(READ, {FCB, DATA, 100}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(peek(FLAG_DONE), 1u);
    EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 4}}));
    EXPECT_EQ(peek(BUSY), 0u);
    EXPECT_EQ(peek(FCB + 24), 0u);
    EXPECT_TRUE(served.empty());

    for (uint32_t entry_point : {READ, WRITE}) {
        settle();
        file(8192, 128, 0x8000);
        ASSERT_EQ(run(entry_point, {FCB, DATA, 256}), Outcome::RETURNED);
        EXPECT_EQ(v0(), 0u);
        // The busy word tells the operation: 2 for a read, 3 for a write.
        EXPECT_EQ(peek(BUSY), entry_point == READ ? 2u : 3u);
        // Position 128 is frame 1 of the file and thus card frame 257; 256 bytes leave 2 frames to
        // transfer.
        EXPECT_EQ(peek(XFER_FRAME), 1u);
        EXPECT_EQ(peek(XFER_LEFT), 2u);
        EXPECT_EQ(peek(XFER_BUFFER), DATA);
        EXPECT_EQ(peek(XFER_FCB), FCB);
        EXPECT_EQ(peek(XFER_CARD_FRAME), 257u);
        EXPECT_EQ(peek(REQ_FRAME), 257u);
        EXPECT_EQ(peek(REQ_ROUTINE), entry_point == READ ? DRIVER_READ : DRIVER_WRITE);
        EXPECT_EQ(peek(FCB + 24), 0u);
        // The request is not served in this test, so its status is reset by hand; otherwise the
        // write would be refused as a second request in flight.
        poke_byte(REQ_STATUS, 1);
    }
}

TEST_F(TransferTest, RefusedAsynchronousStartFreesThePort)
{
    // A request in flight refuses the frame request; a position past the chain maps to nothing.
    struct Case {
        const char* what;
        uint32_t status, position;
        uint32_t error;
    } cases[] = {
        {"frame request refused", 0, 0, 16},
        {"first frame past the chain", 1, 8192, 0x5A},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        settle();
        poke_byte(REQ_STATUS, k.status);
        // The size of two blocks keeps position 8192 within the file, so it passes the check that
        // gives error 22 and fails at the chain, which ends after entry 3.
        file(16384, k.position, 0x8000);
        poke_half(entry(0, 3) + 8, 0xFFFF);
        ASSERT_EQ(run(READ, {FCB, DATA, 256}), Outcome::RETURNED);
        EXPECT_EQ(v0(), 0xFFFFFFFFu);
        EXPECT_EQ(peek(FCB + 24), k.error);
        // The busy mark must be taken back on both paths, or the port would refuse later calls.
        EXPECT_EQ(peek(BUSY), 0u);
    }
}

} // namespace
} // namespace cardfs_test
