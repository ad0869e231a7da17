// Audio trace: tap statistics, the event ring and counters, WAV dumps checked by sox.
#include "spu_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

using namespace spu_test;

namespace {

// Feeds known samples into the audio trace and compares its totals, event records and WAV files
// with values worked out by hand. The fixture gives a test its own temporary directory; sample
// values mostly encode the frame number, so a dumped file shows which frames were chosen. Files
// are checked both as raw bytes and through a sox child process. The death test at the end stands
// apart from the fixture because its body runs in a child process.
class AudioTrace : public SpuTest {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        SpuTest::SetUp();
        // mkdtemp replaces the X's in place, so the template has to be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/corv_audio_trace_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Left holds first + i and right its negative, so a sample's value names its frame. The count
    // is in frames; the buffer holds twice as many interleaved samples.
    void push_ramp(int tap, int count, int first = 0)
    {
        std::vector<int16_t> pcm(2 * static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            pcm[2 * i] = static_cast<int16_t>(first + i);
            pcm[2 * i + 1] = static_cast<int16_t>(-(first + i));
        }
        audio_trace_pcm(tap, pcm.data(), count);
    }

    // A file that cannot be opened gives an empty vector, so callers assert the size before
    // indexing.
    static std::vector<uint8_t> read_file(const std::filesystem::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    // Runs sox's info mode on the file; returns its exit code and output.
    static int sox_info(const std::string& flag, const std::filesystem::path& p, std::string& out)
    {
        out.clear();
        platform::ProcessSpec spec;
        spec.argv = {"sox", "--i", flag, p.string()};
        platform::Process proc;
        std::string err;
        // A failed start returns -1 with the launcher's message in out, which the callers'
        // assertions then print.
        if (!platform::process_start(spec, proc, &err)) {
            out = err;
            return -1;
        }
        // Output is drained before the wait, since a child blocked on a full pipe would never
        // exit.
        platform::process_read_output(proc, out);
        platform::process_wait(proc, -1);
        platform::process_close(proc);
        return proc.exit_code;
    }
};

TEST_F(AudioTrace, WavDumpIsAcceptedBySox)
{
    audio_trace_set_tap_rate(2, 48000);
    push_ramp(2, 1000);
    const auto path = dir / "host.wav";
    EXPECT_EQ(audio_trace_dump_wav(2, path.c_str(), -1, 0), 1000);

    std::string out;
    ASSERT_EQ(sox_info("-s", path, out), 0) << out;  // samples per channel
    EXPECT_EQ(std::stol(out), 1000);
    ASSERT_EQ(sox_info("-r", path, out), 0) << out;
    EXPECT_EQ(std::stol(out), 48000);
    ASSERT_EQ(sox_info("-c", path, out), 0) << out;
    EXPECT_EQ(std::stol(out), 2);
    ASSERT_EQ(sox_info("-b", path, out), 0) << out;
    EXPECT_EQ(std::stol(out), 16);

    const auto bytes = read_file(path);
    // 1000 frames of two 16-bit channels make 4000 bytes after the 44-byte header.
    ASSERT_EQ(bytes.size(), 44u + 4000u);
    EXPECT_EQ(bytes[44 + 4 * 7], 7);     // frame 7 left, little-endian
    // -7 is 0xFFF9 and the low byte comes first, so 0xF9 sits two bytes after the left sample.
    EXPECT_EQ(bytes[44 + 4 * 7 + 2], 0xF9);  // right = -7
}

TEST_F(AudioTrace, SpuOutputReachesTapZero)
{
    wr(SPUCNT, CNT_ENABLE);
    render(300);
    EXPECT_EQ(audio_trace_tap_total(0), 300u);
    EXPECT_EQ(audio_trace_tap_total(3), 300u);  // dry sum (silence)
    const auto path = dir / "spu.wav";
    EXPECT_EQ(audio_trace_dump_wav(0, path.c_str(), -1, 0), 300);
    std::string out;
    ASSERT_EQ(sox_info("-s", path, out), 0) << out;
    EXPECT_EQ(std::stol(out), 300);

    // Clearing the enable bit stops tap 3 at 300, but the ten rendered frames still count in tap
    // 0.
    wr(SPUCNT, 0);
    render(10);
    EXPECT_EQ(audio_trace_tap_total(0), 310u);
    EXPECT_EQ(audio_trace_tap_total(3), 300u);  // nothing while the SPU is disabled
}

TEST_F(AudioTrace, DumpFrameSelection)
{
    EXPECT_EQ(audio_trace_dump_wav(1, (dir / "empty.wav").c_str(), -1, 0), -1);
    push_ramp(1, 100);
    const struct {
        int64_t start;
        uint64_t max;
        int64_t frames;
        // A start of -1 means the oldest frame and a max of 0 means no limit: {40, 0} gives 100 -
        // 40 = 60 frames. A max above what is held is clipped, and a start just past the last
        // frame fails.
        int first;  // value of the first frame written
    } cases[] = {
        {-1, 0, 100, 0}, {-1, 10, 10, 0}, {-1, 500, 100, 0}, {40, 0, 60, 40},
        {40, 5, 5, 40},  {99, 0, 1, 99},  {100, 0, -1, 0},
    };
    for (const auto& c : cases) {
        const auto path = dir / "sel.wav";
        EXPECT_EQ(audio_trace_dump_wav(1, path.c_str(), c.start, c.max), c.frames) << c.start << "/" << c.max;
        // The rows share one path, so after a refused dump the file could still hold the previous
        // row's frames.
        if (c.frames > 0) {
            const auto bytes = read_file(path);
            ASSERT_EQ(bytes.size(), 44u + 4u * static_cast<size_t>(c.frames));
            EXPECT_EQ(bytes[44], c.first);
        }
    }
    EXPECT_EQ(audio_trace_dump_wav(4, (dir / "x.wav").c_str(), -1, 0), -1);
    EXPECT_EQ(audio_trace_dump_wav(1, "", -1, 0), -1);
    EXPECT_EQ(audio_trace_dump_wav(1, (dir / "no" / "such" / "x.wav").c_str(), -1, 0), -1);
}

TEST_F(AudioTrace, RingKeepsTheNewestFramesAfterWrapping)
{
    const int n = static_cast<int>(AUDIO_TRACE_TAP_FRAMES) + 1000;
    std::vector<int16_t> pcm(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pcm[2 * i] = static_cast<int16_t>(i & 0x7FFF);
    audio_trace_pcm(3, pcm.data(), 1000);
    // The second push is a full ring's worth in one call, offset by 2000 samples (1000 frames). It
    // displaces frames 0 to 999.
    audio_trace_pcm(3, pcm.data() + 2000, n - 1000);
    EXPECT_EQ(audio_trace_tap_total(3), static_cast<uint64_t>(n));
    const auto path = dir / "wrap.wav";
    // Starting at 0, the dump begins at the oldest retained frame (number 1000).
    EXPECT_EQ(audio_trace_dump_wav(3, path.c_str(), 0, 3), 3);
    const auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(bytes[44] | (bytes[45] << 8), 1000);
    EXPECT_EQ(bytes[48] | (bytes[49] << 8), 1001);
}

TEST_F(AudioTrace, StatisticsEventsAndCounters)
{
    // Three frames have a nonzero channel. The loud count of 2 fits -300 and -32768, leaving 200
    // out. The peak is a magnitude, 32768, which int16_t could not hold.
    const int16_t frames[4][2] = {{0, 0}, {0, -300}, {200, 5}, {-32768, 0}};
    audio_trace_pcm(1, frames, 4);
    audio_trace_pcm(9, frames, 4);
    // The null buffer must add nothing: tap 1's total stays at 4.
    audio_trace_pcm(1, nullptr, 4);
    AudioTraceStats st;
    audio_trace_get_stats(&st);
    EXPECT_EQ(st.taps[1].total, 4u);
    EXPECT_EQ(st.taps[1].nonzero, 3u);
    EXPECT_EQ(st.taps[1].loud, 2u);
    EXPECT_EQ(st.taps[1].peak, 32768);
    // Before the first pump the low mark reads 0, yet it must later become 1000, so that 0 cannot
    // take part in the minimum.
    EXPECT_EQ(st.queue_low_water, 0u);

    audio_trace_note_frame(77);
    audio_trace_event(AUDIO_EV_PUMP, 512, 4000);
    audio_trace_event(AUDIO_EV_PUMP, 512, 1000);
    audio_trace_event(AUDIO_EV_SKIP, 0, 0);
    audio_trace_event(AUDIO_EV_UNDERRUN, 0, 0);
    audio_trace_event(AUDIO_EV_MUTE, 1764, 0);
    audio_trace_event(AUDIO_EV_UNMUTE, 0, 0);
    audio_trace_event(9, 1, 2);  // stored only
    audio_trace_get_stats(&st);
    EXPECT_EQ(st.pump_calls, 2u);
    EXPECT_EQ(st.queue_high_water, 4000u);
    EXPECT_EQ(st.queue_low_water, 1000u);
    EXPECT_EQ(st.pump_skips, 1u);
    EXPECT_EQ(st.underruns, 1u);
    EXPECT_EQ(st.mutes, 1u);
    EXPECT_EQ(st.unmutes, 1u);
    EXPECT_EQ(st.events_total, 7u);

    AudioTraceEvent ev[20];
    ASSERT_EQ(audio_trace_events_get(ev, 20), 7u);
    EXPECT_EQ(ev[0].type, AUDIO_EV_PUMP);
    EXPECT_EQ(ev[0].frame, 77u);
    EXPECT_EQ(ev[6].type, 9);
    // A short buffer receives the newest events, oldest of them first: here sequence numbers 5 and
    // 6.
    ASSERT_EQ(audio_trace_events_get(ev, 2), 2u);
    EXPECT_EQ(ev[1].seq, 6u);

    // Register writes and CD pushes are noted too.
    wr(CD_VOL_L, 0x1234);
    const int16_t cd[2] = {1, 2};
    spu_cd_audio_push(cd, 1);
    ASSERT_EQ(audio_trace_events_get(ev, 2), 2u);
    EXPECT_EQ(ev[0].type, AUDIO_EV_REG);
    EXPECT_EQ(static_cast<uint32_t>(ev[0].value), CD_VOL_L);
    EXPECT_EQ(ev[0].extra, 0x1234u);
    EXPECT_EQ(ev[1].type, AUDIO_EV_CD_PUSH);
    EXPECT_EQ(ev[1].extra, 1u);
    // The pushed CD frame also passes through tap 1, taking it from 4 to 5.
    EXPECT_EQ(audio_trace_tap_total(1), 5u);

    // A rate of 0 and a rate for tap 7 are both ignored; the two reads still give 44100.
    audio_trace_set_tap_rate(0, 0);
    audio_trace_set_tap_rate(7, 22050);
    EXPECT_EQ(audio_trace_tap_rate(0), 44100u);
    EXPECT_EQ(audio_trace_tap_rate(7), 44100u);
    audio_trace_init();
    audio_trace_get_stats(&st);
    EXPECT_EQ(st.events_total, 0u);
    EXPECT_EQ(st.taps[1].total, 0u);
}

}  // namespace

namespace {

TEST(AudioTraceDeathTest, EventsFromAnotherThreadStopDebugBuilds)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the thread check is a debug-build assertion";
#endif
    // The threadsafe style runs the test binary afresh for the child instead of continuing from a
    // bare fork, which suits a statement that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            audio_trace_init();
            std::thread other([] { audio_trace_event(AUDIO_EV_PUMP, 0, 0); });
            other.join();
        },
        "emulation thread");
}

}  // namespace
