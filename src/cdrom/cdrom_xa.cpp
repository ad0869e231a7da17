// XA-ADPCM sectors met during a data read: acceptance, 4-bit ADPCM decoding,
// resampling to 44,100 Hz, the volume matrix and delivery to the SPU's
// CD-audio input.
#include "cdrom/cdrom_internal.h"

#include "devices/devices.h"

#include <algorithm>
#include <cstring>

namespace cdrom {

namespace {

// Each 128-byte group is 16 header bytes plus 28 * 4 = 112 data bytes, which is 224 nibbles or 28
// for each of the 8 units. A sector therefore uses 18 * 128 = 2,304 bytes from the user-data
// offset on.
constexpr int kGroups = 18;
constexpr int kGroupBytes = 128;
constexpr int kGroupHeaderOffset = 4; // unit n's header at byte 4 + n
constexpr int kGroupDataOffset = 16;  // 28 words of 4 bytes
constexpr int kUnits = 8;
constexpr int kSamplesPerUnit = 28;
constexpr int kMonoSamples = kGroups * kUnits * kSamplesPerUnit;          // 4,032
constexpr int kOutputRate = 44100;
// The longest result comes from mono at 18,900 Hz: 4,032 * 44,100 / 18,900 = 9,408 frames. Stereo
// yields half as many input frames, so it stays below this.
constexpr int kMaxOutputFrames = 9408;
constexpr int kMaxShift = 12;

// Coding byte: bit 0 stereo, bits 2-3 sample rate, bits 4-5 sample width.
constexpr uint8_t CODING_STEREO = 0x01;
constexpr int CODING_RATE_SHIFT = 2;
constexpr int CODING_WIDTH_SHIFT = 4;
constexpr int kRates[2] = {37800, 18900};

// Prediction filters (the fifth entry is never selected by the two filter bits).
constexpr int32_t kK0[5] = {0, 60, 115, 98, 122};
constexpr int32_t kK1[5] = {0, 0, -52, -55, -60};

// Silence reports to the audio trace.
constexpr int kSilentRunMin = 64;
// The event's detail word holds the run length in bits 0-13, the start index in bits 14-27 and the
// output flag in bit 28. Start indices stay below 9,408, so 14 bits hold them without touching the
// flag.
constexpr uint32_t kSilentRunMax = 16383;
constexpr int kSilentRunIndexShift = 14;
constexpr uint32_t kSilentRunOutputBit = 1u << 28;
constexpr uint8_t kUnityVolume[4] = {0x80, 0x00, 0x00, 0x80};

int16_t clamp16(int32_t v)
{
    return int16_t(std::clamp(v, -32768, 32767));
}

// Decodes one unit of 28 nibbles of a sound group with its channel history.
void decode_unit(const uint8_t* group, int unit, int32_t hist[2], int16_t* out)
{
    const uint8_t h = group[kGroupHeaderOffset + unit];
    const int range = h & 0x0F;
    const int shift = range <= kMaxShift ? kMaxShift - range : 0;
    const int filter = (h >> 4) & 3;
    // Two units share a byte of each 4-byte word, the even one in the low nibble. Unit 5, for
    // example, takes the high nibble of byte 2 in all 28 words.
    const int byte = unit / 2;
    const bool high = unit & 1;
    for (int j = 0; j < kSamplesPerUnit; ++j) {
        const uint8_t b = group[kGroupDataOffset + j * 4 + byte];
        // Moving the nibble to the top of a signed byte and shifting back extends its sign: 0xE
        // becomes 0xE0, or -32, and then -2.
        const int32_t nibble = int32_t(int8_t(uint8_t((high ? b >> 4 : b & 0x0F) << 4)) >> 4);
        // The coefficients are in 64ths and the 32 rounds. With filter 2 and a history of 1000 and
        // 900: (115,000 - 46,800 + 32) >> 6 = 1066.
        const int32_t predicted = (hist[0] * kK0[filter] + hist[1] * kK1[filter] + 32) >> 6;
        const int16_t s = clamp16((nibble << shift) + predicted);
        // The history keeps the clamped sample, newest first, and lives on in the caller's array,
        // so units of one channel must be decoded in playing order.
        hist[1] = hist[0];
        hist[0] = s;
        out[j] = s;
    }
}

// Decodes a sector into interleaved stereo frames; returns the frame count.
int decode_sector(const uint8_t* raw, bool stereo, int16_t* out)
{
    int n = 0;
    int16_t left[kSamplesPerUnit], right[kSamplesPerUnit];
    for (int g = 0; g < kGroups; ++g) {
        const uint8_t* group = raw + kRawUserOffset + g * kGroupBytes;
        // Mono: units 0-7 in order, each sample on both channels. Stereo: even
        // units left, odd units right.
        for (int u = 0; u < kUnits; u += stereo ? 2 : 1) {
            decode_unit(group, u, g_cd.xa_hist_l, left);
            if (stereo)
                decode_unit(group, u + 1, g_cd.xa_hist_r, right);
            for (int j = 0; j < kSamplesPerUnit; ++j, ++n) {
                out[2 * n] = left[j];
                out[2 * n + 1] = stereo ? right[j] : left[j];
            }
        }
    }
    if (!stereo) {
        g_cd.xa_hist_r[0] = g_cd.xa_hist_l[0];
        g_cd.xa_hist_r[1] = g_cd.xa_hist_l[1];
    }
    return n;
}

// Linear interpolation to 44,100 Hz; the phase restarts with every sector.
int resample(const int16_t* in, int n, int rate, int16_t* out)
{
    // `phase` is the position between input frames j and j + 1 in 44,100ths. At 37,800 Hz the
    // second output lies at 37,800 and the third at 75,600 - 44,100 = 31,500 past frame 1. Rates
    // below 44,100 move j by at most one per output, so one subtraction is enough.
    int produced = 0, j = 0, phase = 0;
    while (j < n && produced < kMaxOutputFrames) {
        // The last input frame has no successor in this sector, so it is interpolated with itself,
        // which holds its value.
        const int k = j + 1 < n ? j + 1 : j;
        for (int c = 0; c < 2; ++c) {
            // A full-scale step times the phase needs more than 32 bits.
            const int64_t a = in[2 * j + c], b = in[2 * k + c];
            out[2 * produced + c] = int16_t(a + (b - a) * phase / kOutputRate);
        }
        ++produced;
        phase += rate;
        if (phase >= kOutputRate) {
            ++j;
            phase -= kOutputRate;
        }
    }
    return produced;
}

void report_silent_runs(const int16_t* frames, int count, int32_t lba, uint32_t flag)
{
    int run_start = -1;
    // The loop runs one step past the last frame: that step counts as not silent and so closes a
    // run that reaches the end of the buffer.
    for (int i = 0; i <= count; ++i) {
        const bool silent = i < count && frames[2 * i] == 0 && frames[2 * i + 1] == 0;
        if (silent && run_start < 0)
            run_start = i;
        if (silent || run_start < 0)
            continue;
        const int run = i - run_start;
        if (run >= kSilentRunMin)
            audio_trace_event(AUDIO_EV_XA_ZERO, lba,
                              std::min<uint32_t>(uint32_t(run), kSilentRunMax) |
                                  uint32_t(run_start) << kSilentRunIndexShift | flag);
        run_start = -1;
    }
}

bool accepts(const uint8_t header[8])
{
    return (g_cd.mode_reg & MODE_XA_ADPCM) && !g_cd.cd_muted && header[0] == HEADER_MODE2 &&
           (header[3] & SUBMODE_RT_AUDIO) == SUBMODE_RT_AUDIO;
}

} // namespace

void xa_reset_stream()
{
    g_cd.xa_stream_active = 0;
    g_cd.xa_stream_file = g_cd.xa_stream_channel = g_cd.xa_stream_coding = 0xFF;
    g_cd.xa_hist_l[0] = g_cd.xa_hist_l[1] = 0;
    g_cd.xa_hist_r[0] = g_cd.xa_hist_r[1] = 0;
}

void apply_volume(int16_t* frames, int count)
{
    // At 0x80 the shift by 7 undoes the product exactly and the cross terms are zero, so skipping
    // the loop gives the same samples.
    if (std::memcmp(g_decode_vol, kUnityVolume, sizeof kUnityVolume) == 0)
        return;
    // The first letter is the input channel, the second the output channel. A volume of 0x40
    // halves: (1000 * 64) >> 7 = 500.
    const int32_t ll = g_decode_vol[0], lr = g_decode_vol[1], rl = g_decode_vol[2], rr = g_decode_vol[3];
    for (int i = 0; i < count; ++i) {
        const int32_t l = frames[2 * i], r = frames[2 * i + 1];
        frames[2 * i] = clamp16(((l * ll) >> 7) + ((r * rl) >> 7));
        frames[2 * i + 1] = clamp16(((r * rr) >> 7) + ((l * lr) >> 7));
    }
}

int maybe_deliver_xa_audio(const uint8_t* raw, int32_t lba, const uint8_t header[8])
{
    if (!raw || !accepts(header))
        return 0;
    const uint8_t file = header[1], channel = header[2], coding = header[4];
    const uint32_t ident = uint32_t(file) << 16 | uint32_t(channel) << 8 | coding;
    if ((g_cd.mode_reg & MODE_XA_FILTER) && (file != g_cd.filter_file || channel != g_cd.filter_channel)) {
        trace(TRACE_FILTER_OR_CDDA, 0, ident, 0);
        return 0;
    }
    const int rate_code = (coding >> CODING_RATE_SHIFT) & 3;
    if (rate_code > 1 || ((coding >> CODING_WIDTH_SHIFT) & 3) != 0) {
        trace(TRACE_CANCELLED, 0, ident, 0);
        return 0;
    }
    // Prediction continues across sectors only while file, channel and coding all stay the same.
    // On a change the old history would distort the new stream's first samples, so it is cleared
    // before the new identity is stored.
    if (!(g_cd.xa_stream_active && file == g_cd.xa_stream_file && channel == g_cd.xa_stream_channel &&
          coding == g_cd.xa_stream_coding)) {
        xa_reset_stream();
        g_cd.xa_stream_active = 1;
        g_cd.xa_stream_file = file;
        g_cd.xa_stream_channel = channel;
        g_cd.xa_stream_coding = coding;
    }

    static int16_t decoded[2 * kMonoSamples]; // emulation thread only
    static int16_t output[2 * kMaxOutputFrames];
    const int n = decode_sector(raw, coding & CODING_STEREO, decoded);
    const int count = resample(decoded, n, kRates[rate_code], output);
    apply_volume(output, count);
    // This pass sees the samples before resampling and volume, the next one after both. Silence
    // caused by a zero volume matrix therefore shows up only in the events carrying the output
    // bit.
    report_silent_runs(decoded, n, lba, 0);
    report_silent_runs(output, count, lba, kSilentRunOutputBit);
    spu_cd_audio_push(output, count);
    trace(TRACE_AUDIO_DECODED, 0,
          uint32_t(file) << 24 | uint32_t(channel) << 16 | uint32_t(coding) << 8 | ((uint32_t(count) >> 5) & 0xFF), 0);
    return 1;
}

} // namespace cdrom

int cdrom_xa_stream_active()
{
    return cdrom::g_cd.xa_stream_active;
}
