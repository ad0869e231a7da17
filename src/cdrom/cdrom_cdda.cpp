// CD-DA playback: audio tracks streamed at single speed into the SPU's
// CD-audio input, with position reports and the data-end interrupt.
#include "cdrom/cdrom_internal.h"

#include "devices/devices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cdrom {

namespace {

// Advances CD audio by elapsed cycles: process_cdda_stream runs cdda_delay down, and once it
// reaches zero or below a sector is read, reported, muted if asked, volume-scaled and pushed to
// the SPU. cdda_start must set the track, position and first delay before the stream moves. After
// a sector the new position is compared with the track's end, which leads into the next audio
// track or to an INT4. That INT4 waits in cdda_data_end_pending while irq_flag is still set, and a
// later process_cdda_stream call delivers it.
constexpr int kFramesPerSector = 588;
constexpr int kMaxSectorsPerCall = 16;
constexpr int kReportEveryFrames = 10;
constexpr uint8_t kRelativeMarker = 0x80;
constexpr int32_t kPeakMax = 0x7FFF;

// Widening to 32 bits lets the absolute value of -32768 be 32768, which is then cut to 0x7FFF.
int32_t left_peak(const int16_t* samples)
{
    int32_t peak = 0;
    for (int i = 0; i < kFramesPerSector; ++i)
        peak = std::max(peak, std::abs(int32_t(samples[2 * i])));
    return std::min(peak, kPeakMax);
}

// The INT1 position report: absolute and relative positions alternate.
void post_report(const int16_t* samples)
{
    const int32_t absolute = std::max<int32_t>(int32_t(g_cd.cdda_lba) + kLeadInSectors, 0);
    const int frame = absolute % kFramesPerSecond;
    if (!(g_cd.mode_reg & MODE_CDDA_REPORT) || frame % kReportEveryFrames != 0 || g_cd.irq_flag != 0)
        return;
    const uint32_t start = iso_track_start_lba(g_disc, g_cd.cdda_track);
    uint8_t bytes[8];
    bytes[0] = g_cd.stat_reg;
    bytes[1] = to_bcd(g_cd.cdda_track);
    bytes[2] = g_cd.cdda_lba >= start ? 1 : 0;
    // Frames 0, 20, 40 and 60 report the absolute position, and 10, 30, 50 and 70 the relative
    // one.
    if ((frame / kReportEveryFrames) % 2 == 0) {
        bytes[3] = to_bcd(absolute / (kFramesPerSecond * kSecondsPerMinute));
        bytes[4] = to_bcd(absolute / kFramesPerSecond % kSecondsPerMinute);
        bytes[5] = to_bcd(frame);
    } else {
        // Ahead of the track start the distance counts down to it instead of going negative.
        const uint32_t rel = g_cd.cdda_lba >= start ? g_cd.cdda_lba - start : start - g_cd.cdda_lba;
        bytes[3] = to_bcd(int(rel / (kFramesPerSecond * kSecondsPerMinute) % 100));
        bytes[4] = uint8_t(to_bcd(int(rel / kFramesPerSecond % kSecondsPerMinute)) | kRelativeMarker);
        bytes[5] = to_bcd(int(rel % kFramesPerSecond));
    }
    const int32_t peak = left_peak(samples);
    bytes[6] = uint8_t(peak);
    bytes[7] = uint8_t(peak >> 8);
    post_response(bytes, 8, INT1_DATA_READY);
}

void end_of_disc_or_track()
{
    g_cd.cdda_playing = 0;
    g_cd.cdda_track = 0;
    g_cd.cdda_delay = 0;
    g_cd.stat_reg &= uint8_t(~STAT_PLAYING);
    if (g_cd.irq_flag == 0)
        post_status(INT4_DATA_END);
    else
        g_cd.cdda_data_end_pending = 1;
}

// At the end of a track: go on into the next audio track or stop.
void check_track_end()
{
    const int count = iso_track_count(g_disc);
    const int track = g_cd.cdda_track;
    // Track 2 ends where track 3's pregap begins: if that is sector 5000, sector 4999 still plays
    // and the check then sees 5000. The last track runs to the end of the disc.
    const uint32_t limit = (track > 0 && track < count) ? iso_track_pregap_lba(g_disc, track + 1)
                                                        : iso_sector_count(g_disc);
    if (g_cd.cdda_lba < limit)
        return;
    if ((g_cd.mode_reg & MODE_AUTO_PAUSE) || track + 1 > count || !iso_track_is_audio(g_disc, track + 1))
        end_of_disc_or_track();
    else
        g_cd.cdda_track = track + 1;
}

void play_one_sector()
{
    static int16_t samples[2 * kFramesPerSector]; // emulation thread only
    uint8_t* raw = reinterpret_cast<uint8_t*>(samples);
    // The buffer is static, so after a failed read it must be zeroed or the previous sector could
    // sound again.
    if (!g_disc || !iso_read_raw_sector(g_disc, int(g_cd.cdda_lba), raw, kRawBytes))
        std::memset(samples, 0, sizeof samples);
    // Raw audio sectors hold little-endian 16-bit left/right pairs.
    for (int i = 0; i < 2 * kFramesPerSector; ++i)
        samples[i] = int16_t(uint16_t(raw[2 * i] | raw[2 * i + 1] << 8));
    // The report comes before muting, so its peak shows the disc's level even when silence is
    // sent.
    post_report(samples);
    if (g_cd.cd_muted)
        std::memset(samples, 0, sizeof samples);
    apply_volume(samples, kFramesPerSector);
    spu_cd_audio_push(samples, kFramesPerSector);
    ++g_cd.cdda_sectors_played;
    trace(TRACE_FILTER_OR_CDDA, 0, g_cd.cdda_lba, uint8_t(g_cd.cdda_track));
    // Adding the period keeps the overshoot: a delay of -50 makes the next sector due 50 cycles
    // sooner.
    g_cd.cdda_delay += int32_t(kSingleSpeedPeriod);
    ++g_cd.cdda_lba;
    check_track_end();
}

} // namespace

void cdda_start(int track, uint32_t lba)
{
    g_cd.cdda_playing = 1;
    g_cd.cdda_track = track;
    g_cd.cdda_lba = lba;
    g_cd.cdda_delay = int32_t(kSingleSpeedPeriod);
    g_cd.cdda_data_end_pending = 0;
}

void cdda_stop()
{
    g_cd.cdda_playing = 0;
    g_cd.cdda_track = 0;
    g_cd.cdda_delay = 0;
}

void process_cdda_stream(uint32_t elapsed)
{
    if (g_cd.cdda_playing) {
        const int64_t left = int64_t(g_cd.cdda_delay) - int64_t(elapsed);
        g_cd.cdda_delay = int32_t(std::max<int64_t>(left, INT32_MIN));
        for (int n = 0; n < kMaxSectorsPerCall && g_cd.cdda_playing && g_cd.cdda_delay <= 0; ++n)
            play_one_sector();
        // A late call catches up by at most 16 sectors; the rest is dropped.
        if (g_cd.cdda_playing && g_cd.cdda_delay <= 0)
            g_cd.cdda_delay = int32_t(kSingleSpeedPeriod);
    }
    if (g_cd.cdda_data_end_pending && g_cd.irq_flag == 0) {
        g_cd.cdda_data_end_pending = 0;
        post_status(INT4_DATA_END);
    }
}

} // namespace cdrom
