// The host output of the synthetic game's sound (tools/make_game_disc.py) in a real X window:
// SDL's file-writing audio driver takes the device's stream, resampled from the SPU's 44,100 Hz
// to the 48,000 Hz that settings.toml asks for, and the file carries the match's effects at the
// frequency of the SPU output tap.
#include "system/audio_support.h"
#include "system/x_display.h"

namespace {

using namespace system_test;

constexpr int kDeviceRate = 48000;
constexpr int kHostTap = 2;
// The frames of one device buffer the program asks for.
constexpr size_t kDeviceBuffer = 1024;
// The stretch of the SPU output looked at after a key-on (past the envelope's attack) and the
// stretches of the file searched for the loudest: powers of two shorter than an effect.
constexpr size_t kSkip = 512, kWindow = 4096, kHostWindow = 4096, kHostStep = 1024;
// Audible frames the device must have taken before the file is read, and the frames after them
// that make sure SDL has written them.
constexpr uint64_t kHostAudible = 3 * kHostWindow, kHostMore = 4 * kHostWindow;
constexpr int kAudiblePeak = 2048;
constexpr int kSeconds = 300;

class SystemHostAudioWindow : public WindowSystemTest {
protected:
    template <typename Done>
    bool wait_until(Done done, const char* what)
    {
        return poll_until(program, done, kSeconds, what);
    }

    Program program;
};

// The output device opens at 48,000 Hz; the file SDL writes is non-silent, and its loudest
// stretch read at that rate has the main frequency of the SPU output after an effect's key-on.
TEST_F(SystemHostAudioWindow, DeviceFileCarriesTheEffectsAtTheDeviceRate)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "demo"}, &log))
        << log;
    // The program reads settings.toml beside itself: a link to it in the work folder.
    const fs::path linked = dir / "corvantis";
    std::error_code ec;
    fs::create_hard_link(CORV_PROGRAM, linked, ec);
    if (ec) fs::copy_file(CORV_PROGRAM, linked, ec);
    ASSERT_FALSE(ec) << ec.message();
    std::ofstream(dir / "settings.toml") << "[audio]\nfrequency = " << kDeviceRate << "\n";
    program.set_program(linked);

    const fs::path output = dir / "device.raw";
    std::vector<std::string> args = disc_args(dir / "game.iso");
    args.insert(args.end(), {"--renderer", "software"});
    ASSERT_TRUE(start_windowed(program, args, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output.string()}))
        << program.output() << display.log();
    const Json out = program.request("{\"cmd\":\"audio_stats\",\"id\":2}")["out"];
    EXPECT_EQ(out["active"].i64(), 1) << "no output device";
    EXPECT_EQ(out["host_rate"].i64(), kDeviceRate);
    EXPECT_EQ(tap_stats(program, kHostTap).rate, static_cast<uint32_t>(kDeviceRate));

    // An effect of the demonstration match in the SPU output.
    Effect effect;
    ASSERT_TRUE(match_effect(program, dir, kSkip + kWindow, kSeconds, &effect));
    ASSERT_GE(peak_of(effect.spu, kSkip), kAudiblePeak) << "the effect is not heard in the SPU output";
    const double spu_frequency = main_frequency(effect.spu, kSkip, kWindow);

    // The device has taken audible frames and a few buffers more; the program's end closes the
    // file.
    ASSERT_TRUE(wait_until([&] { return tap_stats(program, kHostTap).audible >= kHostAudible; },
                           "audible frames taken by the device"));
    const uint64_t host_frames = tap_stats(program, kHostTap).frames;
    ASSERT_TRUE(wait_until([&] { return tap_stats(program, kHostTap).frames >= host_frames + kHostMore; },
                           "more frames taken by the device"));
    EXPECT_EQ(program.quit(), 0) << program.output();

    const Pcm host = raw_pcm(file_bytes(output), 0, kDeviceRate);
    ASSERT_GE(host.frames(), host_frames) << "the file holds less than the device took";
    const size_t loudest = loudest_stretch(host, kHostWindow, kHostStep);
    EXPECT_GE(peak_of(host, loudest, kHostWindow), kAudiblePeak) << "the device's file is silent";
    // On a busy machine the device's stream jumps between buffers (frames dropped from a full
    // ring, a wait on an empty one) and a buffer ends in a fade of its last frame when the ring ran
    // dry: the tone's frequency is measured within the stretches it played from its stream.
    EXPECT_NEAR(crossing_frequency(host, loudest, kHostWindow, kDeviceBuffer), spu_frequency, spu_frequency * 0.01)
        << "frames " << loudest << " to " << loudest + kHostWindow << " of " << host.frames();
}

}  // namespace
