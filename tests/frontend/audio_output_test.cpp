// End to end: a 1 kHz tone fed through the SPU's CD-audio input, pumped on a fake
// cycle clock into the resampling buffer and drained by SDL's disk audio driver
// at 48 kHz; the raw output is analysed with sox.
#include "frontend/frontend.h"
#include "frontend/audio_internal.h"
#include "frontend/host_internal.h"

#include "core/core.h"
#include "devices/devices.h"
#include "platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr uint32_t kSpuMainVolL = 0x1F801D80, kSpuMainVolR = 0x1F801D82;
constexpr uint32_t kSpuCdVolL = 0x1F801DB0, kSpuCdVolR = 0x1F801DB2;
constexpr uint32_t kSpuControl = 0x1F801DAA;
constexpr uint32_t kSpuOnCdAudio = 0xC001;  // enable, unmute, CD audio in
constexpr int kToneHz = 1000;
constexpr int kToneAmplitude = 12000;
constexpr int kRunMs = 2000;
// One vblank's share of audio at 60 Hz: 44100 / 60 = 735 frames.
constexpr int kVblankFrames = 735;

// Runs sox's stat effect over part of a raw 48 kHz stereo file and returns its text report. The
// null output discards the audio, and remix 1 keeps the left channel alone, so the figures
// describe a single signal.
std::string run_sox_stat(const std::string& raw, double skip_s, double length_s) {
    ProcessSpec spec;
    spec.argv = {"sox", "-t", "raw", "-r", "48000", "-e", "signed", "-b", "16", "-c", "2", raw,
                 "-n", "trim", std::to_string(skip_s), std::to_string(length_s), "remix", "1", "stat"};
    Process proc;
    std::string out;
    if (!process_start(spec, proc, &out)) return out;
    // The output is drained before waiting; a child blocked on a full pipe would never exit.
    process_read_output(proc, out);
    process_wait(proc, -1);
    process_close(proc);
    return out;
}

// Finds the key, then reads the number after the next colon. The key must match sox's own spacing
// exactly. A missing key gives NAN, which fails every EXPECT_NEAR, so a sox that did not run
// cannot pass as a good result.
double stat_value(const std::string& stat, const std::string& key) {
    const size_t at = stat.find(key);
    if (at == std::string::npos) return NAN;
    return std::atof(stat.c_str() + stat.find(':', at) + 1);
}

TEST(AudioOutput, DiskDriverPlaysResampledTone) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corv_audio_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string raw = (dir / "out.raw").string();
    // SDL picks its driver and output file from the environment when audio is opened, so both
    // variables must be set before the startup below.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    sdl_audio_reset_for_tests();
    audio_trace_init();
    spu_init();
    spu_write(kSpuMainVolL, 0x3FFF);
    spu_write(kSpuMainVolR, 0x3FFF);
    spu_write(kSpuCdVolL, 0x7FFF);
    spu_write(kSpuCdVolR, 0x7FFF);
    spu_write(kSpuControl, kSpuOnCdAudio);
    // 44100 * 3000 / 1000 = 132300 frames, a second more than the run needs, so the tone does not
    // end while output is still being measured.
    const int total = 44100 * (kRunMs + 1000) / 1000;
    std::vector<int16_t> tone(static_cast<size_t>(total) * 2);
    for (int i = 0; i < total; ++i)
        tone[i * 2] = tone[i * 2 + 1] =
            static_cast<int16_t>(std::lround(kToneAmplitude * std::sin(2 * M_PI * kToneHz * i / 44100.0)));
    spu_cd_audio_push(tone.data(), total);

    g_audio_freq = 48000;
    // The CPU clock of 33.8688 MHz divided by 44100 Hz gives 768 cycles per SPU frame. Time in
    // these tests passes only when this counter is advanced.
    psx_cycle_count = 768;
    sdl_audio_startup();
    ASSERT_NE(sdl_audio_device, 0u) << SDL_GetError();
    // A ready resampling buffer shows that startup did not choose queue mode, which the later
    // tests cover.
    ASSERT_TRUE(s_drc_ready);
    EXPECT_EQ(g_audio_host_rate, 48000);

    // The disk driver drains at about the device rate; vblanks are pumped whenever the
    // buffer falls below its target, as a guest running in real time keeps it there.
    const uint64_t wanted = 48000ull * kRunMs / 1000;
    while (s_drc.frames_pulled < wanted) {  // read without the lock, as statistics are
        // The audio thread pulls from the buffer while this loop runs, so the fill level is
        // computed under the device lock.
        psx_sdl_audio_lock(sdl_audio_device);
        const double fill_now = rab_fill_ms(&s_drc);
        psx_sdl_audio_unlock(sdl_audio_device);
        // One vblank adds about 735 / 44.1 = 16.7 ms, so pumping below 185 ms keeps the buffer
        // near its 180 ms target with a peak of roughly 202 ms.
        if (fill_now < 185.0) {
            psx_cycle_count += 768 * kVblankFrames;
            ++s_frame_count;
            sdl_audio_update(false, false);
        } else {
            // The sleep happens with the lock released, which lets the audio thread drain the
            // buffer.
            SDL_Delay(1);
        }
    }
    double fill = 0, target = 0, adj = 0;
    uint64_t under = 0, over = 0;
    // The queue flag starts at the opposite of the expected value, so the check fails if the call
    // leaves it unwritten.
    int queue = 1, rate = 0;
    EXPECT_EQ(psx_audio_out_stats(&fill, &target, &under, &over, &adj, &queue, &rate), 1);
    EXPECT_EQ(queue, 0);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(target, 180.0);
    EXPECT_EQ(over, 0u);
    // The statistics are taken before this point because shutdown tears down the buffer. Closing
    // the device also finishes the raw file, which is read back below.
    sdl_audio_shutdown();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(sdl_audio_device, 0u);
    EXPECT_FALSE(s_drc_ready);

    // Skip the primed silence and the ramp; then the tone must be continuous.
    std::vector<int16_t> samples;
    {
        std::ifstream f(raw, std::ios::binary);
        f.seekg(0, std::ios::end);
        const auto bytes = static_cast<size_t>(f.tellg());
        f.seekg(0);
        samples.resize(bytes / 2);
        f.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    const size_t frames_out = samples.size() / 2;
    ASSERT_GT(frames_out, 48000u);
    // Counts the leading frames whose left sample is zero. If the whole file were silent, this
    // would reach frames_out and the assertion on settled would stop the test.
    size_t first = 0;
    while (first < frames_out && samples[first * 2] == 0) ++first;
    const size_t settled = first + 48000 / 10;  // past the ramp
    // Leaves at least half a second of settled tone to analyse.
    ASSERT_LT(settled + 24000, frames_out);
    int max_step = 0;
    // Looks for the largest jump between neighbouring left samples. A dropped or repeated block
    // breaks the phase of the sine and can show up as a step too large for the tone, even when
    // frequency and RMS still look right.
    for (size_t i = settled + 1; i < frames_out - 2400; ++i)
        max_step = std::max(max_step, std::abs(samples[i * 2] - samples[(i - 1) * 2]));
    EXPECT_EQ(under, 0u);

    const size_t end = frames_out - 2400;  // the device may starve after the last vblank
    const std::string stat =
        run_sox_stat(raw, static_cast<double>(settled) / 48000.0, static_cast<double>(end - settled) / 48000.0);
    const double freq = stat_value(stat, "Rough   frequency");
    const double rms = stat_value(stat, "RMS     amplitude");
    // sox reports amplitudes relative to full scale, so the peak is 12000 / 32768 = 0.366 and the
    // RMS of the sine 0.366 / 1.414 = 0.259, with a tolerance of about 0.018. The volume registers
    // set above must add up to nearly unity gain for this to hold.
    const double level = kToneAmplitude / 32768.0;
    EXPECT_NEAR(freq, kToneHz, 15) << stat;
    EXPECT_NEAR(rms, level / std::sqrt(2.0), level * 0.05) << stat;
    // A 1 kHz sine at 48 kHz moves at most 2 pi / 48 of its amplitude per sample.
    EXPECT_LT(max_step, static_cast<int>(kToneAmplitude * 2 * M_PI / 48 * 1.1));
    std::filesystem::remove_all(dir);
}

TEST(AudioOutput, QueueModeSkipsWhenOverfull) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corv_queue_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
    // This variable selects queue mode, where frames go to SDL's own queue instead of the
    // resampling buffer. It is set before the reset and startup so that the choice sees it.
    setenv("CORVANTIS_AUDIO_LEGACY", "1", 1);
    sdl_audio_reset_for_tests();
    audio_trace_init();
    spu_init();
    g_audio_freq = 44100;
    psx_cycle_count = 768;
    sdl_audio_startup();
    ASSERT_NE(sdl_audio_device, 0u) << SDL_GetError();
    EXPECT_TRUE(audio_legacy_mode());
    EXPECT_FALSE(s_drc_ready);
    // Ten bursts of 2,048 frames (80 KiB) reach far past the 200 ms limit at once.
    for (int i = 0; i < 10; ++i) {
        // Each burst lasts 2048 / 44.1 = 46.4 ms, so five of them already make 232 ms. No tone is
        // loaded, since the test measures how much is queued and not what it sounds like.
        psx_cycle_count += 768 * AUDIO_PUMP_MAX_FRAMES;
        sdl_audio_pump(false);
    }
    AudioTraceStats st{};
    audio_trace_get_stats(&st);
    EXPECT_GT(st.pump_skips, 0u);
    // Target, adjustment and counters start at 1 so that a zero checked below must have been
    // written by the call.
    double fill = 0, target = 1, adj = 1;
    uint64_t under = 1, over = 1;
    int queue = 0, rate = 0;
    EXPECT_EQ(psx_audio_out_stats(&fill, &target, &under, &over, &adj, &queue, &rate), 1);
    EXPECT_EQ(queue, 1);
    EXPECT_EQ(rate, 44100);
    EXPECT_GT(fill, 0.0);
    // A burst is queued whole, so the fill may pass 200 ms by up to one burst: 200 + 46.4 = 246.4
    // ms, just under this bound.
    EXPECT_LE(fill, 250.0);  // queueing stopped at the limit
    EXPECT_EQ(target, 0.0);
    EXPECT_EQ(over, 0u);
    sdl_audio_shutdown();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("CORVANTIS_AUDIO_LEGACY");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    sdl_audio_reset_for_tests();
    std::filesystem::remove_all(dir);
}

// The frames of a trace tap from absolute frame first on, as interleaved samples.
std::vector<int16_t> tap_samples(int tap, uint64_t first, uint64_t frames, const std::filesystem::path& dir) {
    // The tap number in the name keeps the SPU and host dumps apart when both are taken for the
    // same frames.
    const std::string wav = (dir / ("tap" + std::to_string(tap) + ".wav")).string();
    // EXPECT is used because a fatal assertion can return only from a void function.
    EXPECT_EQ(audio_trace_dump_wav(tap, wav.c_str(), static_cast<int64_t>(first), frames),
              static_cast<int64_t>(frames));
    std::ifstream f(wav, std::ios::binary);
    f.seekg(44);  // the canonical WAV header
    std::vector<int16_t> out(frames * 2);
    f.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * 2));
    return out;
}

// Runs queue mode with a loaded tone and compares two trace taps, the SPU's output and what goes
// to the host, sample by sample. Fades and volume can then be checked against the real input
// instead of a computed sine.
class QueueModeOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("corv_qfade_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
        setenv("CORVANTIS_AUDIO_LEGACY", "1", 1);
        sdl_audio_reset_for_tests();
        audio_trace_init();
        spu_init();
        spu_write(kSpuMainVolL, 0x3FFF);
        spu_write(kSpuMainVolR, 0x3FFF);
        spu_write(kSpuCdVolL, 0x7FFF);
        spu_write(kSpuCdVolR, 0x7FFF);
        spu_write(kSpuControl, kSpuOnCdAudio);
        const int total = 44100;
        std::vector<int16_t> tone(static_cast<size_t>(total) * 2);
        for (int i = 0; i < total; ++i)
            tone[i * 2] = tone[i * 2 + 1] =
                static_cast<int16_t>(std::lround(kToneAmplitude * std::sin(2 * M_PI * kToneHz * i / 44100.0)));
        spu_cd_audio_push(tone.data(), total);
        // The volume is shared by the whole process, so it is saved here and put back in TearDown.
        // At 100 the host samples equal the SPU's, which gives each test a known starting gain.
        saved_volume_ = host_volume_get();
        host_volume_set(100);
        g_audio_freq = 44100;
        psx_cycle_count = 768;
        sdl_audio_startup();
        ASSERT_NE(sdl_audio_device, 0u) << SDL_GetError();
        ASSERT_TRUE(audio_legacy_mode());
    }
    void TearDown() override {
        // The device is closed before its directory is removed, and the variables are cleared
        // before the final reset, so the next test does not start in queue mode.
        sdl_audio_shutdown();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        host_volume_set(saved_volume_);
        unsetenv("CORVANTIS_AUDIO_LEGACY");
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        sdl_audio_reset_for_tests();
        std::filesystem::remove_all(dir_);
    }
    // Pumps n due frames; returns the SPU's and the host's samples of them.
    void pump(int n, std::vector<int16_t>* spu, std::vector<int16_t>* host) {
        // The tap totals before the pump are the absolute positions of the first new frame, which
        // is where the dumps below must begin.
        const uint64_t s0 = audio_trace_tap_total(AUDIO_TAP_SPU_OUT);
        const uint64_t h0 = audio_trace_tap_total(AUDIO_TAP_HOST);
        // Exactly n frames fall due, and the assertions after the pump check that both taps
        // advanced by n, so index i in one vector matches index i in the other.
        psx_cycle_count += 768ull * static_cast<uint64_t>(n);
        sdl_audio_pump(false);
        ASSERT_EQ(audio_trace_tap_total(AUDIO_TAP_SPU_OUT) - s0, static_cast<uint64_t>(n));
        ASSERT_EQ(audio_trace_tap_total(AUDIO_TAP_HOST) - h0, static_cast<uint64_t>(n));
        *spu = tap_samples(AUDIO_TAP_SPU_OUT, s0, static_cast<uint64_t>(n), dir_);
        *host = tap_samples(AUDIO_TAP_HOST, h0, static_cast<uint64_t>(n), dir_);
    }
    std::filesystem::path dir_;
    int saved_volume_ = 100;
};

TEST_F(QueueModeOutput, FadeInRampsOverFortyMilliseconds) {
    // Setting the count of remaining frames starts the fade. It lasts 1764 frames, 40 ms at 44100
    // Hz, so one pump of 2048 completes it and leaves 284 frames at full gain.
    sdl_audio_fadein_left = AUDIO_FADE_FRAMES;
    std::vector<int16_t> spu, host;
    pump(AUDIO_PUMP_MAX_FRAMES, &spu, &host);
    EXPECT_EQ(sdl_audio_fadein_left, 0);
    int loud = 0;
    for (int i = 0; i < AUDIO_PUMP_MAX_FRAMES; ++i) {
        // The gain rises linearly from 0: frame 882 of 1764 is at 0.5, and from frame 1764 on the
        // samples must pass unchanged.
        const double gain = i < AUDIO_FADE_FRAMES ? static_cast<double>(i) / AUDIO_FADE_FRAMES : 1.0;
        for (int c = 0; c < 2; ++c) {
            const int in = spu[i * 2 + c];
            ASSERT_NEAR(host[i * 2 + c], std::trunc(in * gain), 1) << "frame " << i;
            if (i >= AUDIO_FADE_FRAMES) {
                ASSERT_EQ(host[i * 2 + c], in) << "frame " << i;
            }
            // Counts input samples well above silence, because a silent SPU would satisfy the gain
            // checks at any gain.
            loud += std::abs(in) > 1000;
        }
    }
    EXPECT_GT(loud, 1000);  // the tone is really there
    EXPECT_EQ(host[0], 0);
}

TEST_F(QueueModeOutput, VolumeScalesAndTruncates) {
    struct Case {
        int volume;
    };
    // At 100 the samples pass untouched; below that the product is cut toward zero, so -101 at
    // volume 50 becomes -50 and not -51. The value 99 checks the scaling right next to the
    // unscaled case.
    for (const Case c : {Case{100}, Case{50}, Case{0}, Case{99}}) {
        SCOPED_TRACE(c.volume);
        host_volume_set(c.volume);
        std::vector<int16_t> spu, host;
        pump(400, &spu, &host);
        for (size_t i = 0; i < spu.size(); ++i)
            ASSERT_EQ(host[i], c.volume > 99 ? spu[i] : static_cast<int16_t>(spu[i] * (c.volume / 100.0))) << i;
    }
}

TEST_F(QueueModeOutput, MuteFadesOutHoldsAndFadesBackIn) {
    // Half volume shows whether the mute fade begins at the current volume; at 100 a fade that
    // ignored it would look the same.
    host_volume_set(50);
    std::vector<int16_t> spu, host;
    pump(100, &spu, &host);
    const uint64_t s0 = audio_trace_tap_total(AUDIO_TAP_SPU_OUT);
    const uint64_t h0 = audio_trace_tap_total(AUDIO_TAP_HOST);
    // The cycle counter has not moved since the last pump, so no frames are due. The frames
    // counted below are produced by the mute itself to carry the fade.
    sdl_audio_update(true, false);
    // One burst of 1,764 frames, faded from the volume down to silence.
    ASSERT_EQ(audio_trace_tap_total(AUDIO_TAP_SPU_OUT) - s0, static_cast<uint64_t>(AUDIO_FADE_FRAMES));
    ASSERT_EQ(audio_trace_tap_total(AUDIO_TAP_HOST) - h0, static_cast<uint64_t>(AUDIO_FADE_FRAMES));
    spu = tap_samples(AUDIO_TAP_SPU_OUT, s0, AUDIO_FADE_FRAMES, dir_);
    host = tap_samples(AUDIO_TAP_HOST, h0, AUDIO_FADE_FRAMES, dir_);
    for (int i = 0; i < AUDIO_FADE_FRAMES; ++i) {
        // The fade starts at 0.5 and falls linearly: at frame 882 of 1764 the gain is 0.25.
        const double gain = 0.5 * (1.0 - static_cast<double>(i) / AUDIO_FADE_FRAMES);
        ASSERT_NEAR(host[i * 2], std::trunc(spu[i * 2] * gain), 1) << i;
    }
    EXPECT_EQ(s_audio_gate, 1);
    // Muted vblanks and the eight of the hangover output nothing.
    const uint64_t held = audio_trace_tap_total(AUDIO_TAP_HOST);
    // The first two updates are muted and the other eight are not, yet the gate stays closed
    // through all of them. The ninth unmuted update, after the loop, opens it.
    for (int i = 0; i < 10; ++i) {
        psx_cycle_count += 768 * 735;
        sdl_audio_update(i < 2, false);
    }
    EXPECT_EQ(audio_trace_tap_total(AUDIO_TAP_HOST), held);
    EXPECT_EQ(s_audio_gate, 1);
    psx_cycle_count += 768 * 735;
    sdl_audio_update(false, false);
    EXPECT_EQ(s_audio_gate, 0);
    // The first pump after the mute starts the 40 ms fade-in again.
    EXPECT_EQ(sdl_audio_fadein_left, 0);
    EXPECT_GT(audio_trace_tap_total(AUDIO_TAP_HOST), held);
}

TEST_F(QueueModeOutput, ResyncClearsTheQueue) {
    std::vector<int16_t> spu, host;
    pump(AUDIO_PUMP_MAX_FRAMES, &spu, &host);
    // The request is one-shot: the next pump clears both the flag and the queued audio. The 100
    // frames that fall due here must not be queued either, or the size below would not be 0.
    g_audio_cycle_resync = true;
    psx_cycle_count += 768 * 100;
    sdl_audio_pump(false);
    EXPECT_FALSE(g_audio_cycle_resync);
    EXPECT_EQ(SDL_GetQueuedAudioSize(sdl_audio_device), 0u);
}

}  // namespace
