// Card hand-off recorder and this game's memory-card workarounds around the SIO
// interrupt: the unstick recovery, the I_MASK bit 7 hold and the wait-for-card answers.
#include "devices/devices.h"
#include "devices/sio_internal.h"

#include "core/core.h"
#include "platform/platform.h"

namespace sio {
namespace {

// Words of the game's card code (loaded at run time): W1 signed, the game waits while
// W1 >= 0 and W3 == 0; W2 non-zero means an interrupt is still expected.
constexpr uint32_t GAME_CARD_W1 = 0x800A6C10;
constexpr uint32_t GAME_CARD_W2 = 0x800B4E30;
constexpr uint32_t GAME_CARD_W3 = 0x800B4E38;

// Least distance in cycles between two recovery pulses: after a pulse at cycle 100000, an attempt
// before cycle 117640 returns without doing anything.
constexpr uint64_t UNSTICK_COOL_DOWN = 17640;
constexpr uint32_t UNSTICK_MAX_PULSES = 128;
// Reload value of the hold countdown, not the number of holds. The reloading call answers 1 as
// well, so one run gives 32 holds, with s_hold_left going from 31 down to 0.
constexpr int32_t IMASK_HOLDS = 31;
// Ten frames, at the rate of two frames per 1128960 cycles used for CARD_THREAD_DEFER.
constexpr uint64_t PRESENT_HOLD_LIMIT = 5644800;
constexpr uint32_t IRQ_LINES_MASK = 0x7FF;
constexpr uint8_t PROBE_CMD = 0x52;
constexpr uint16_t PROBE_BYTES = 3;

int s_zub_unstick_env = -1;
int s_zub_unstick_pending = 0;
uint32_t s_zub_torn_pulses = 0;
uint64_t s_zub_unstick_cool_cyc = 0;

// -1 means no run of holds is under way, 0 means the run is used up, and a positive value is the
// number of holds still to give.
int32_t s_hold_left = -1;
int s_hold_armed = 0;
uint32_t s_hold_seq = 0;
uint64_t s_hold_progress_cyc = 0;
uint64_t s_card_ct_defer_until_cyc = 0;

int s_card_handoff_armed = 0;
CardHandoffRecord s_card_handoff[CARD_HANDOFF_CAP];
// Slot the next record goes into. Once the count has passed CARD_HANDOFF_CAP, this slot also holds
// the oldest record.
uint32_t s_card_handoff_index = 0;
uint64_t s_card_handoff_count = 0;

struct GameWords {
    int32_t w1;
    uint32_t w2;
    uint32_t w3;
};

GameWords read_game_words()
{
    return {int32_t(psx_read_word(GAME_CARD_W1)), psx_read_word(GAME_CARD_W2),
            psx_read_word(GAME_CARD_W3)};
}

bool game_waiting(const GameWords& w) { return w.w1 >= 0 && w.w3 == 0; }

bool switch_on()
{
    return platform::env_switch(s_zub_unstick_env, "PSX_ZUB_CARD_UNSTICK",
                                platform::SwitchRule::DefaultOn) != 0;
}

// Writes a record whether or not the recorder is armed; handoff_record is the gated way in. The
// game's words are read at this moment, so a record shows them as they were at the event.
void push(HandoffKind kind, uint8_t byte)
{
    GameWords w = read_game_words();
    CardHandoffRecord& r = s_card_handoff[s_card_handoff_index];
    r.kind = kind;
    r.byte = byte;
    r.imask = static_cast<uint16_t>(i_mask & IRQ_LINES_MASK);
    r.last_store_pc = g_debug_last_store_pc;
    r.func = g_debug_current_func_addr;
    r.w1 = uint32_t(w.w1);
    r.w2 = w.w2;
    r.w3 = w.w3;
    r.cycle = psx_get_cycle_count();
    s_card_handoff_index = (s_card_handoff_index + 1) % CARD_HANDOFF_CAP;
    ++s_card_handoff_count;
}

// A fresh SIO interrupt edge with the line unmasked.
void pulse_sio_irq()
{
    // Unmask first, then drop the latched request, then raise. A request still latched from before
    // would otherwise hide the new edge.
    i_mask |= SIO_IRQ_BIT;
    i_stat &= ~SIO_IRQ_BIT;
    psx_irq_raise(SIO_IRQ_LINE, IRQ_TAG_ACK);
}

void unstick_attempt()
{
    uint64_t now = psx_get_cycle_count();
    if (now < s_zub_unstick_cool_cyc)
        return;
    GameWords w = read_game_words();
    // The game has stopped waiting, so the recovery is over and the next one starts with a full
    // pulse allowance.
    if (w.w3 != 0 || w.w1 < 0) {
        s_zub_unstick_pending = 0;
        s_zub_torn_pulses = 0;
        return;
    }
    // No interrupt is expected at present. The pulse count is kept, so pulses already spent still
    // count when a later transaction close sets the pending flag again.
    if (w.w2 == 0) {
        s_zub_unstick_pending = 0;
        return;
    }
    pulse_sio_irq();
    s_zub_unstick_cool_cyc = now + UNSTICK_COOL_DOWN;
    handoff_record(HANDOFF_UNSTICK, static_cast<uint8_t>(w.w1));
    // Bounds the pulses of a recovery that doesn't help: the 128th drops the pending flag.
    if (++s_zub_torn_pulses >= UNSTICK_MAX_PULSES)
        s_zub_unstick_pending = 0;
}

void on_probe_abort()
{
    // Armed before anything else because the pulse record below goes through handoff_record, which
    // drops records while disarmed.
    s_card_handoff_armed = 1;
    s_zub_torn_pulses = 0;
    push(HANDOFF_PROBE_ABORT, PROBE_CMD);
    defer_thread_switch_from_now();
    GameWords w = read_game_words();
    if (switch_on() && game_waiting(w)) {
        // The same steps as pulse_sio_irq, with the record taken before the raise; its imask field
        // therefore already shows bit 7 set.
        i_mask |= SIO_IRQ_BIT;
        i_stat &= ~SIO_IRQ_BIT;
        handoff_record(HANDOFF_NEST_IRQ_PULSE, static_cast<uint8_t>(w.w1));
        psx_irq_raise(SIO_IRQ_LINE, IRQ_TAG_ACK);
    }
}

}  // namespace

void handoff_record(HandoffKind kind, uint8_t byte)
{
    if (s_card_handoff_armed)
        push(kind, byte);
}

// Selecting a card arms the recorder, and the bytes that follow are matched by value alone, so a
// sector data byte of 0x52 is recorded just like a read command.
void handoff_note_tx(uint8_t b, uint16_t ctrl)
{
    if (b == CARD_SELECT && (ctrl & CTRL_SELECT))
        s_card_handoff_armed = 1;
    if (b == CARD_SELECT || b == 0x52 || b == 0x53 || b == 0x57)
        handoff_record(HANDOFF_TX, b);
}

void defer_thread_switch_from_now()
{
    // The deadline only moves later here, so a second event can extend a running deferral but not
    // shorten it.
    uint64_t until = psx_get_cycle_count() + CARD_THREAD_DEFER;
    if (until > s_card_ct_defer_until_cyc)
        s_card_ct_defer_until_cyc = until;
}

void unstick_if_due()
{
    if (s_zub_unstick_pending && switch_on() && !txn_open())
        unstick_attempt();
}

void handoff_on_txn_close(TxnEnd reason, uint16_t byte_count, const uint8_t* tx)
{
    // The length is compared before the bytes, so tx is read only when three bytes were recorded.
    if (reason == TXN_ABORT_OTHER && byte_count == PROBE_BYTES && tx[0] == CARD_SELECT &&
        tx[1] == PROBE_CMD)
        on_probe_abort();
    // A successful close starts the recovery too; unstick_attempt decides from the game's words
    // whether a pulse is needed.
    if (switch_on()) {
        s_zub_unstick_pending = 1;
        unstick_if_due();
    }
}

void handoff_reset()
{
    s_zub_unstick_pending = 0;
    s_zub_torn_pulses = 0;
    s_zub_unstick_cool_cyc = 0;
    s_hold_left = -1;
    s_hold_armed = 0;
    s_hold_seq = 0;
    s_hold_progress_cyc = 0;
    s_card_ct_defer_until_cyc = 0;
}

void handoff_recorder_reset()
{
    s_card_handoff_armed = 0;
    s_card_handoff_index = 0;
    s_card_handoff_count = 0;
}

}  // namespace sio

using namespace sio;

void card_handoff_push(int kind, int byte)
{
    push(static_cast<HandoffKind>(kind), static_cast<uint8_t>(byte));
}

// Only changes of bit 7 count: 0x80 to 0x00 is recorded as a clear and tries the recovery at once,
// while 0x80 to 0x81 does nothing.
void sio_card_handoff_on_imask(uint32_t old_mask, uint32_t new_mask)
{
    if (!s_card_handoff_armed)
        return;
    bool was = (old_mask & SIO_IRQ_BIT) != 0;
    bool now = (new_mask & SIO_IRQ_BIT) != 0;
    if (was && !now) {
        push(HANDOFF_B7_CLEAR, 0);
        unstick_if_due();
    } else if (!was && now) {
        push(HANDOFF_B7_SET, 0);
    }
}

int sio_card_should_hold_imask_bit7()
{
    if (!switch_on()) {
        s_hold_left = -1;
        return 0;
    }
    GameWords w = read_game_words();
    // Losing any of these conditions ends the run, and the next wait gets a full set of holds
    // again.
    if (!((s_card_handoff_armed || s_zub_unstick_pending) && game_waiting(w))) {
        s_hold_left = -1;
        return 0;
    }
    // A used-up run stays at 0 while the game goes on waiting, so bit 7 can't be held for ever.
    if (s_hold_left == 0)
        return 0;
    s_hold_left = s_hold_left < 0 ? IMASK_HOLDS : s_hold_left - 1;
    handoff_record(HANDOFF_B7_HOLD, static_cast<uint8_t>(w.w1));
    return 1;
}

void sio_zub_card_unstick_pump() { unstick_if_due(); }

int sio_hold_present_for_card()
{
    if (!sio_card_protocol_active()) {
        s_hold_armed = 0;
        return 0;
    }
    uint64_t now = psx_get_cycle_count();
    uint32_t seq = sio_get_seq();
    // The limit runs from the last change of the sequence number, not from the start of the
    // transfer. A stalled card stops holding after the limit, and a new sequence number starts the
    // hold afresh.
    if (s_hold_armed && seq == s_hold_seq)
        return now - s_hold_progress_cyc < PRESENT_HOLD_LIMIT ? 1 : 0;
    s_hold_armed = 1;
    s_hold_seq = seq;
    s_hold_progress_cyc = now;
    return 1;
}

int sio_should_defer_thread_switch()
{
    return sio_card_protocol_active() || txn_open() ||
           psx_get_cycle_count() < s_card_ct_defer_until_cyc;
}

const CardHandoffRecord* sio_get_card_handoff(uint32_t* index, uint64_t* count)
{
    if (index)
        *index = s_card_handoff_index;
    if (count)
        *count = s_card_handoff_count;
    return s_card_handoff;
}

uint32_t sio_card_handoff_cap() { return CARD_HANDOFF_CAP; }

int sio_card_handoff_armed() { return s_card_handoff_armed; }

const char* sio_card_handoff_kind_name(int kind)
{
    // Indexed by HandoffKind, so the order must follow the enum values: b7_hold, the last name, is
    // entry 10.
    static const char* const kNames[] = {
        "?",          "probe_abort", "b7_set",           "b7_clear",
        "tx",         "card_ack",    "unstick",          "select_flush_ack",
        "ack_deferred_istat7", "nest_irq_pulse", "b7_hold",
    };
    if (kind < 0 || kind >= int(sizeof kNames / sizeof kNames[0]))
        return "?";
    return kNames[kind];
}
