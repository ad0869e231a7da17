#include "controller_harness.h"

#include "core/core.h"

#include <algorithm>

namespace {

harness::AudioSink s_audio;
bool s_dma_active = false;
uint64_t s_last_raise = 0;

constexpr uint32_t kLine2 = 1u << 2;
// The runtime services the devices at least this often.
constexpr uint32_t kMaxStep = 0x4000;

// Notes a raise of line 2 at the current cycle and clears it again.
void note_raise()
{
    if (i_stat & kLine2) {
        // A raise not yet taken keeps its cycle, so later ones leave no trace. Zero means none,
        // which is why the clock should not start at 0.
        if (!s_last_raise)
            s_last_raise = psx_cycle_count;
        i_stat &= ~kLine2;
    }
}

} // namespace

// The controller's calls out, seen by the tests: the program links with
// --wrap for these functions, by their C++ symbol names.
extern "C" {
void __real__Z17spu_cd_audio_pushPKsi(const int16_t* frames, int count);
void __real__Z18spu_cd_audio_resetv();

void __wrap__Z17spu_cd_audio_pushPKsi(const int16_t* frames, int count)
{
    if (frames && count > 0) {
        // A frame is a left and a right sample, so a count of 3 appends 6 values.
        s_audio.frames.insert(s_audio.frames.end(), frames, frames + 2 * count);
        s_audio.pushes.push_back(count);
    }
    __real__Z17spu_cd_audio_pushPKsi(frames, count);
}

void __wrap__Z18spu_cd_audio_resetv()
{
    ++s_audio.resets;
    __real__Z18spu_cd_audio_resetv();
}

int __wrap__Z25dma_cdrom_transfer_activev()
{
    return s_dma_active ? 1 : 0;
}
}

namespace harness {

AudioSink& audio()
{
    return s_audio;
}

void reset_audio()
{
    s_audio = AudioSink{};
}

void set_dma_active(bool active)
{
    s_dma_active = active;
}

uint64_t take_raise()
{
    const uint64_t r = s_last_raise;
    s_last_raise = 0;
    return r;
}

uint64_t now()
{
    return psx_cycle_count;
}

void set_now(uint64_t cycle)
{
    psx_cycle_count = cycle;
}

uint64_t run_to(uint64_t cycle, bool stop_at_raise)
{
    note_raise();
    // A raise noted before the call counts as the first one, so with stop_at_raise the loop then
    // ends without a step.
    uint64_t first = s_last_raise;
    while (psx_cycle_count < cycle) {
        if (stop_at_raise && first)
            break;
        const uint64_t left = cycle - psx_cycle_count;
        // The lower bound of 1 keeps the loop moving when an event is due now.
        const uint32_t ev = std::clamp<uint32_t>(cdrom_cycles_to_irq(0xFFFFFFFFu), 1, kMaxStep);
        const uint32_t step = uint32_t(std::min<uint64_t>(ev, left));
        psx_cycle_count += step;
        cdrom_advance(step);
        note_raise();
        if (!first)
            first = s_last_raise;
    }
    return first;
}

uint64_t run_to_raise(uint64_t limit)
{
    // Drops a raise left by an earlier command, which would otherwise end the run at once.
    take_raise();
    run_to(psx_cycle_count + limit, true);
    return take_raise();
}

void boot(const std::string& disc, uint64_t start)
{
    psx_cycle_count = start;
    g_psx_cyc_batch = 0;
    i_stat = 0;
    s_last_raise = 0;
    s_dma_active = false;
    cdrom_init(disc.c_str()); // an empty path mounts nothing
    // Comes after cdrom_init so that resets or pushes made there do not show up in the test's
    // sink.
    reset_audio();
}

void write(uint32_t address, uint8_t value)
{
    cdrom_write(address, value);
    note_raise();
}

uint8_t read(uint32_t address)
{
    return uint8_t(cdrom_read(address));
}

void command(uint8_t opcode, std::vector<uint8_t> params)
{
    write(0x1F801800, 0);
    for (uint8_t p : params)
        write(0x1F801802, p);
    write(0x1F801801, opcode);
}

void ack()
{
    write(0x1F801800, 1);
    write(0x1F801803, 0x1F);
    write(0x1F801800, 0);
}

uint8_t irq_flag()
{
    write(0x1F801800, 1);
    const uint8_t f = read(0x1F801803) & 0x1F;
    write(0x1F801800, 0);
    return f;
}

std::vector<uint8_t> response()
{
    std::vector<uint8_t> r;
    while (read(0x1F801800) & 0x20)
        r.push_back(read(0x1F801801));
    return r;
}

static uint8_t bcd(int v)
{
    return uint8_t((v / 10) << 4 | (v % 10));
}

void setloc(int lba)
{
    // LBA 0 lies at 00:02:00, 150 sectors in: LBA 10 gives 160, sent as 00, 02, 10.
    const int a = lba + 150;
    command(0x02, {bcd(a / 4500), bcd(a / 75 % 60), bcd(a % 75)});
    run_to_raise();
    ack();
}

void setmode(uint8_t mode)
{
    command(0x0E, {mode});
    run_to_raise();
    ack();
}

Bytes data_sector(uint32_t lba)
{
    Bytes user(2048);
    // 13 * 256 is 0 in a byte, so without i >> 8 the pattern would repeat every 256 bytes.
    for (size_t i = 0; i < user.size(); ++i)
        user[i] = uint8_t(lba * 7 + i * 13 + (i >> 8));
    return fixtures::raw_sector(lba, 2, user.data());
}

std::string write_data_disc(const fixtures::TempDir& dir, const std::string& name, uint32_t count)
{
    Bytes bin;
    for (uint32_t lba = 0; lba < count; ++lba) {
        const Bytes s = data_sector(lba);
        bin.insert(bin.end(), s.begin(), s.end());
    }
    fixtures::write_file(dir / (name + ".bin"), bin);
    fixtures::write_text(dir / (name + ".cue"),
                         "FILE \"" + name + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    return (dir / (name + ".cue")).string();
}

} // namespace harness
