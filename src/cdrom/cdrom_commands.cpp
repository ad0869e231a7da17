// CD-ROM controller command set: the first responses and effects of every
// opcode and the second (completion) responses.
#include "cdrom/cdrom_internal.h"

#include "devices/devices.h"
#include "core/records.h"

#include <algorithm>
#include <cstring>

namespace cdrom {

namespace {

// Executes a controller command in two stages. exec_command drops a completion still waiting,
// copies the parameters, empties the response buffer and calls the handler that kHandlers holds
// for the opcode; the handler changes g_cd and posts the first response. Commands that take time
// also arm g_cd.pending with a due cycle, and process_pending later turns that entry into the
// second response. There is one pending entry, so a new command cancels the previous one's
// completion. Handlers share the status bits, the Setloc target and the audio streams, so several
// of them stop the streams before they rewrite stat_reg.
constexpr int32_t kEventCommandDetail = 17;

// Second-byte codes of error responses.
constexpr uint8_t kErrBadTrack = 0x10;
constexpr uint8_t kErrMotorOn = 0x20;
constexpr uint8_t kErrNoDisc = 0x80;
constexpr uint8_t kTestVersion = 0x20;
constexpr uint8_t kTestVersionBytes[4] = {0x94, 0x09, 0x19, 0xC0};
constexpr uint8_t kTrackLeadOutA = 0xAA;
constexpr uint8_t kIndexOne = 0x01;
// GetID: a licensed data disc, then the region's licence string.
constexpr uint8_t kGetIdFlags[3] = {0x00, 0x20, 0x00};
constexpr char kLicence[4] = {'S', 'C', 'E', 'A'};
// The masks say which stat_reg bits survive. 0x1D drops bits 1, 5, 6 and 7; start_playing then
// sets the motor and playing bits itself.
constexpr uint8_t kStatKeepForPlay = 0x1D; // motor, seek/ID errors, shell
constexpr uint8_t kStatKeepForStop = 0x1F;
constexpr uint8_t kStatKeepForPause = 0x5F;
// Differs from kStatKeepForStop by bit 1, which is dropped when the stop completes.
constexpr uint8_t kStatKeepAfterStop = 0x1D;

// Parameters of the command being executed.
struct Params {
    // Points at exec_command's zero-filled local copy, so it is valid only until the handler
    // returns.
    const uint8_t* bytes;
    int count;
};

void post_bytes(std::initializer_list<uint8_t> bytes, uint8_t irq)
{
    post_response(bytes.begin(), int(bytes.size()), irq);
}

// stat_bits go into this response but are not stored in stat_reg, so they do not carry over to
// later responses.
void post_error2(uint8_t stat_bits, uint8_t code)
{
    post_bytes({uint8_t(g_cd.stat_reg | stat_bits), code}, INT5_ERROR);
}

// The delay is counted when armed, so the statistics include it even if a new command cancels the
// completion.
void arm_probe(Probe probe, uint8_t cmd, uint32_t delay)
{
    probe_add(probe, delay);
    arm_second_response(cmd, delay);
}

// Stops reading, CD-DA and XA and empties the CD-audio ring.
void stop_audio_and_reading()
{
    stop_data_read();
    cdda_stop();
    xa_reset_stream();
    spu_cd_audio_reset();
}

int track_count()
{
    return std::max(1, iso_track_count(g_disc));
}

// ---- handlers ----

void cmd_getstat(const Params&)
{
    g_cd.stat_reg |= lid_closed_with_disc() ? STAT_MOTOR : STAT_SHELL_OPEN;
    post_status(INT3_ACKNOWLEDGE);
    // With the lid closed again, the latch is handled after the status was posted. The shell-open
    // bit is therefore cleared for later commands and not for this answer.
    if (!g_cd.lid.open && g_cd.lid.shell_latch) {
        g_cd.lid.shell_latch = 0;
        g_cd.stat_reg &= uint8_t(~STAT_SHELL_OPEN);
    }
}

void cmd_setloc(const Params& p)
{
    if (p.count >= 3) {
        // Taken before setloc_lba is overwritten: the distance is measured from the last sector,
        // or from the old target if there was none.
        const int32_t previous = g_cd.last_sector_lba >= 0 ? g_cd.last_sector_lba : g_cd.setloc_lba;
        g_cd.seek_min = uint8_t(from_bcd(p.bytes[0]));
        g_cd.seek_sec = uint8_t(from_bcd(p.bytes[1]));
        g_cd.seek_sect = uint8_t(from_bcd(p.bytes[2]));
        g_cd.setloc_lba = msf_to_lba(g_cd.seek_min, g_cd.seek_sec, g_cd.seek_sect);
        g_cd.setloc_pending = 1;
        // The 64-bit subtraction cannot overflow for far-apart positions. A distance of exactly
        // kSeekFarSectors in either direction still counts as near.
        const int64_t distance = int64_t(g_cd.setloc_lba) - previous;
        g_cd.setloc_seek_far = (distance > kSeekFarSectors || distance < -int64_t(kSeekFarSectors)) ? 1 : 0;
        warm_route_match(g_cd.setloc_lba);
    }
    post_status(INT3_ACKNOWLEDGE);
}

void start_playing(int track, uint32_t lba)
{
    stop_data_read();
    spu_cd_audio_reset();
    cdda_start(track, lba);
    g_cd.stat_reg = uint8_t((g_cd.stat_reg & kStatKeepForPlay) | STAT_PLAYING | STAT_MOTOR);
}

void cmd_play(const Params& p)
{
    if (!lid_closed_with_disc())
        return post_error(STAT_ERROR);
    // The track number is BCD, so 0x12 means track 12; no parameter or 0 plays from the Setloc
    // target.
    const int track = p.count >= 1 ? from_bcd(p.bytes[0]) : 0;
    const int count = iso_track_count(g_disc);
    if (track != 0) {
        if (track > count || !iso_track_is_audio(g_disc, track))
            return post_error2(STAT_ERROR, kErrBadTrack);
        start_playing(track, iso_track_start_lba(g_disc, track));
        return post_status(INT3_ACKNOWLEDGE);
    }
    const int32_t target = g_cd.setloc_lba >= 0 ? g_cd.setloc_lba
                                                : msf_to_lba(g_cd.seek_min, g_cd.seek_sec, g_cd.seek_sect);
    const uint32_t start = uint32_t(std::max(target, 0));
    int found = 0;
    // Keeps the last track whose pregap starts at or before the target. With pregaps at 0, 1000
    // and 5000, a target of 1200 gives track 2.
    for (int t = 1; t <= count; ++t)
        if (iso_track_pregap_lba(g_disc, t) <= start)
            found = t;
    if (found == 0 || !iso_track_is_audio(g_disc, found)) {
        stop_data_read();
        g_cd.stat_reg = uint8_t((g_cd.stat_reg & kStatKeepForPlay) | STAT_PLAYING | STAT_MOTOR);
    } else {
        start_playing(found, start);
    }
    post_status(INT3_ACKNOWLEDGE);
}

void cmd_read(uint8_t opcode)
{
    if (!lid_closed_with_disc())
        return post_error(STAT_ERROR);
    if (read_continues_current_stream())
        return;
    start_read_stream(opcode);
    post_status(INT3_ACKNOWLEDGE);
}

void cmd_readn(const Params&)
{
    cmd_read(CMD_READN);
}

void cmd_reads(const Params&)
{
    cmd_read(CMD_READS);
}

void cmd_standby(const Params&)
{
    if (g_cd.stat_reg & STAT_MOTOR)
        return post_error2(STAT_ERROR, kErrMotorOn);
    post_status(INT3_ACKNOWLEDGE);
    arm_probe(PROBE_MOTOR, CMD_STANDBY, motor_delay());
}

void cmd_stop(const Params&)
{
    g_cd.stat_reg &= uint8_t(~STAT_PLAYING);
    stop_audio_and_reading();
    g_cd.stat_reg &= kStatKeepForStop;
    post_status(INT3_ACKNOWLEDGE);
    arm_probe(PROBE_STOP, CMD_STOP, motor_delay());
}

uint32_t pause_delay_from(int32_t lba)
{
    // The delay grows with the distance from the start of the disc. 64-bit arithmetic lets it
    // multiply before dividing, and the cap comes after the single-speed doubling so that it
    // bounds the final value.
    uint64_t d = kPauseBaseDelay + uint64_t(std::max(lba, 0)) * kPausePerSectorNum / kPausePerSectorDen;
    if (!(g_cd.mode_reg & MODE_DOUBLE_SPEED))
        d *= 2;
    return uint32_t(std::min<uint64_t>(d, kMaxDistance));
}

void cmd_pause(const Params&)
{
    // The delay must be worked out before stop_data_read and the status masks change the state it
    // depends on.
    uint32_t delay = kIdleDelay;
    if (g_cd.reading)
        delay = pause_delay_from(read_position_lba());
    else if (g_cd.stat_reg & (STAT_READING | STAT_PLAYING))
        delay = pause_delay_from(g_cd.last_sector_lba);
    stop_data_read();
    cdda_stop();
    g_cd.stat_reg &= uint8_t(~STAT_PLAYING);
    xa_reset_stream();
    spu_cd_audio_reset();
    g_cd.stat_reg &= kStatKeepForPause;
    post_status(INT3_ACKNOWLEDGE);
    arm_probe(PROBE_PAUSE, CMD_PAUSE, delay);
}

void cmd_init(const Params&)
{
    g_cd.stat_reg &= uint8_t(~STAT_PLAYING);
    stop_audio_and_reading();
    // The status is rebuilt from nothing, so earlier error and activity bits are gone; the motor
    // or the shell-open bit remains.
    g_cd.stat_reg = lid_closed_with_disc() ? STAT_MOTOR : STAT_SHELL_OPEN;
    post_status(INT3_ACKNOWLEDGE);
    arm_second_response(CMD_INIT, kInitDelay);
}

void cmd_mute(const Params&)
{
    // play_one_sector tests this flag per sector; the disc position and the reports keep advancing
    // while muted.
    g_cd.cd_muted = 1;
    post_status(INT3_ACKNOWLEDGE);
}

void cmd_demute(const Params&)
{
    g_cd.cd_muted = 0;
    post_status(INT3_ACKNOWLEDGE);
}

void cmd_setfilter(const Params& p)
{
    if (p.count >= 2) {
        g_cd.filter_file = p.bytes[0];
        g_cd.filter_channel = p.bytes[1];
        xa_reset_stream();
    }
    post_status(INT3_ACKNOWLEDGE);
}

void cmd_setmode(const Params& p)
{
    if (p.count >= 1) {
        // CD-DA playback tests the report and auto-pause bits for each sector, so a change takes
        // effect in the middle of a track.
        g_cd.mode_reg = p.bytes[0];
        if (!(g_cd.mode_reg & MODE_XA_ADPCM)) {
            xa_reset_stream();
            spu_cd_audio_reset();
        }
    }
    post_status(INT3_ACKNOWLEDGE);
}

void cmd_getparam(const Params&)
{
    post_bytes({g_cd.stat_reg, g_cd.mode_reg, 0x00, g_cd.filter_file, g_cd.filter_channel}, INT3_ACKNOWLEDGE);
}

void lba_to_bcd_msf(int32_t lba, uint8_t out[3])
{
    // Callers add the lead-in for absolute positions and leave it out for relative ones. At 75
    // frames per second, 4650 becomes 01:02:00: 4650 / 4500 is 1, 62 % 60 is 2 and no frames are
    // left.
    const int32_t a = std::max(lba, 0);
    out[0] = to_bcd(a / (kFramesPerSecond * kSecondsPerMinute));
    out[1] = to_bcd(a / kFramesPerSecond % kSecondsPerMinute);
    out[2] = to_bcd(a % kFramesPerSecond);
}

void cmd_getlocl(const Params&)
{
    uint8_t msf[3];
    // A negative last_sector_lba means there is no last sector, so the read position stands in for
    // its address.
    if (g_cd.last_sector_lba >= 0) {
        lba_to_bcd_msf(g_cd.last_sector_lba + kLeadInSectors, msf);
    } else {
        msf[0] = to_bcd(g_cd.read_min);
        msf[1] = to_bcd(g_cd.read_sec);
        msf[2] = to_bcd(g_cd.read_sect);
    }
    const uint8_t mode = g_cd.last_sector_raw_mode ? g_cd.last_sector_raw_mode : HEADER_MODE2;
    post_bytes({msf[0], msf[1], msf[2], mode, g_cd.last_sector_xa_file, g_cd.last_sector_xa_channel,
                g_cd.last_sector_xa_submode, g_cd.last_sector_xa_coding},
               INT3_ACKNOWLEDGE);
}

void cmd_getlocp(const Params&)
{
    int track = 1;
    int32_t lba, relative;
    if (g_cd.cdda_playing) {
        track = g_cd.cdda_track;
        lba = int32_t(g_cd.cdda_lba);
        relative = std::max<int32_t>(lba - int32_t(iso_track_start_lba(g_disc, track)), 0);
    } else {
        if (g_cd.reading)
            lba = read_position_lba();
        else
            lba = g_cd.last_sector_lba >= 0 ? g_cd.last_sector_lba : g_cd.setloc_lba;
        // Data is treated as track 1 starting at sector 0. With a 150-sector lead-in, sector 300
        // reads 00:04:00 relative and 00:06:00 absolute.
        relative = std::max(lba, 0);
    }
    uint8_t rel[3], abs[3];
    lba_to_bcd_msf(relative, rel);
    lba_to_bcd_msf(lba + kLeadInSectors, abs);
    post_bytes({to_bcd(track), kIndexOne, rel[0], rel[1], rel[2], abs[0], abs[1], abs[2]}, INT3_ACKNOWLEDGE);
}

void cmd_gettn(const Params&)
{
    const uint8_t last = g_disc ? to_bcd(track_count()) : 0x01;
    post_bytes({g_cd.stat_reg, 0x01, last}, INT3_ACKNOWLEDGE);
}

void cmd_gettd(const Params& p)
{
    if (!lid_closed_with_disc())
        return post_error2(STAT_ERROR, kErrNoDisc);
    uint32_t lba;
    // 0xAA is tested as a raw byte, before BCD conversion; like 0 or no parameter it asks for the
    // end of the disc.
    if (p.count < 1 || p.bytes[0] == 0x00 || p.bytes[0] == kTrackLeadOutA)
        lba = iso_sector_count(g_disc);
    else
        lba = iso_track_start_lba(g_disc, from_bcd(p.bytes[0]));
    uint8_t msf[3];
    // The cap leaves room for the lead-in, so the sum cannot pass the largest int32_t. The frame
    // part is computed but not sent.
    lba_to_bcd_msf(int32_t(std::min<uint32_t>(lba, 0x7FFFFFFF - kLeadInSectors)) + kLeadInSectors, msf);
    post_bytes({g_cd.stat_reg, msf[0], msf[1]}, INT3_ACKNOWLEDGE);
}

void cmd_seek(uint8_t opcode)
{
    if (!lid_closed_with_disc())
        return post_error(STAT_ERROR | STAT_SEEK_ERROR);
    // The drive moves away from what it read: the next ReadN or ReadS starts at the target.
    stop_audio_and_reading();
    g_cd.stat_reg = uint8_t((g_cd.stat_reg & ~STAT_PLAYING) | STAT_SEEKING);
    post_status(INT3_ACKNOWLEDGE);
    // cmd_setloc chose near or far. complete_seek clears the flag, so another seek without a new
    // Setloc takes the near delay.
    arm_probe(PROBE_SEEK, opcode, scaled_delay(g_cd.setloc_seek_far ? kSeekFarDelay : kSeekNearDelay));
}

void cmd_seekl(const Params&)
{
    cmd_seek(CMD_SEEKL);
}

void cmd_seekp(const Params&)
{
    cmd_seek(CMD_SEEKP);
}

void cmd_test(const Params& p)
{
    if (p.count >= 1 && p.bytes[0] == kTestVersion)
        return post_response(kTestVersionBytes, 4, INT3_ACKNOWLEDGE);
    post_status(INT3_ACKNOWLEDGE);
}

void cmd_getid(const Params&)
{
    // The disc is not checked here but when the second response is built, so opening the lid in
    // between yields the error.
    post_status(INT3_ACKNOWLEDGE);
    arm_second_response(CMD_GETID, kGetIdDelay);
}

void cmd_readtoc(const Params&)
{
    post_status(INT3_ACKNOWLEDGE);
    arm_second_response(CMD_READTOC, kReadTocDelay);
}

using Handler = void (*)(const Params&);

// Opcodes 0x00-0x1E; null entries answer with the error response.
constexpr Handler kHandlers[] = {
    nullptr,       cmd_getstat,  cmd_setloc,    cmd_play,    nullptr,      nullptr,     cmd_readn,
    cmd_standby,   cmd_stop,     cmd_pause,     cmd_init,    cmd_mute,     cmd_demute,  cmd_setfilter,
    cmd_setmode,   cmd_getparam, cmd_getlocl,   cmd_getlocp, nullptr,      cmd_gettn,   cmd_gettd,
    cmd_seekl,     cmd_seekp,    nullptr,       nullptr,     cmd_test,     cmd_getid,   cmd_reads,
    nullptr,       nullptr,      cmd_readtoc,
};
// The position in the table is the opcode. The assertion catches a missing or extra entry, not two
// swapped ones.
static_assert(std::size(kHandlers) == 0x1F);

// ---- second responses ----

void complete_seek()
{
    g_cd.setloc_seek_far = 0;
    g_cd.setloc_pending = 0;
    g_cd.stat_reg = uint8_t((g_cd.stat_reg & ~STAT_SEEKING) | STAT_READING);
    post_status(INT2_COMPLETE);
}

void complete_getid()
{
    if (!lid_closed_with_disc())
        return post_error2(STAT_ID_ERROR, kErrNoDisc);
    const uint8_t bytes[8] = {g_cd.stat_reg, kGetIdFlags[0], kGetIdFlags[1], kGetIdFlags[2],
                              uint8_t(kLicence[0]), uint8_t(kLicence[1]), uint8_t(kLicence[2]),
                              uint8_t(kLicence[3])};
    post_response(bytes, 8, INT2_COMPLETE);
}

// Only a restored snapshot can hold a read as the pending command.
void complete_read()
{
    if (!g_cd.reading)
        return;
    const int into_ring = read_sector_at(g_cd.read_min, g_cd.read_sec, g_cd.read_sect);
    advance_read_position();
    if (into_ring) {
        g_cd.ring_read = g_cd.ring_write;
        post_status(INT1_DATA_READY);
    }
}

} // namespace

void arm_second_response(uint8_t cmd, uint32_t delay)
{
    g_cd.pending.cmd = cmd;
    g_cd.pending.armed = 1;
    g_cd.pending.stage = 1;
    g_cd.pending.due = now() + delay;
}

void exec_command(uint8_t opcode)
{
    trace(TRACE_COMMAND, 0, opcode, 0);
    event_ring_record_aux(EV_ENQ, kEventCommandDetail, opcode);
    // Cancelled before the handler runs, because the handler may arm its own completion in the
    // same entry.
    if (g_cd.pending.armed) {
        g_cd.pending.armed = 0;
        trace(TRACE_CANCELLED, 0, g_cd.pending.cmd, 0);
    }
    uint8_t params[kFifoSize] = {};
    const int count = std::clamp(g_cd.param_count, 0, kFifoSize);
    std::memcpy(params, g_cd.param_fifo, size_t(count));
    g_cd.response_count = 0;
    g_cd.response_read = 0;

    const Handler handler = opcode < std::size(kHandlers) ? kHandlers[opcode] : nullptr;
    if (handler)
        handler(Params{params, count});
    else
        post_error(STAT_ERROR);

    g_cd.param_count = 0;
    fire_cdrom_irq();
    // Logged after the handler, so it records the state the command left behind. The local copy is
    // used because param_count is already zero.
    history_command(TRACE_COMMAND, opcode, params, count);
    bisect_log("ISSUE", opcode, params, count);
}

void process_pending()
{
    const uint8_t cmd = g_cd.pending.cmd;
    g_cd.pending.armed = 0;
    g_cd.pending.due = 0;
    // Bytes of the first response that were not read yet are discarded here.
    g_cd.response_count = 0;
    g_cd.response_read = 0;
    switch (cmd) {
    case CMD_STANDBY:
        g_cd.stat_reg |= STAT_MOTOR;
        post_status(INT2_COMPLETE);
        break;
    case CMD_STOP:
        g_cd.stat_reg &= kStatKeepAfterStop;
        post_status(INT2_COMPLETE);
        break;
    case CMD_PAUSE:
        g_cd.stat_reg &= uint8_t(~STAT_READING);
        post_status(INT2_COMPLETE);
        break;
    case CMD_INIT:
    case CMD_READTOC:
        post_status(INT2_COMPLETE);
        break;
    case CMD_SEEKL:
    case CMD_SEEKP:
        complete_seek();
        break;
    case CMD_GETID:
        complete_getid();
        break;
    case CMD_READN:
    case CMD_READS:
        complete_read();
        break;
    default:
        return;
    }
    bisect_log("DONE", cmd, nullptr, 0);
}

} // namespace cdrom
