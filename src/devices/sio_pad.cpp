// Controller protocol (digital and analog pads with rumble and configuration commands)
// and the host side of the pads.
#include "devices/devices.h"
#include "devices/sio_internal.h"

#include <cstring>
#include <initializer_list>

namespace sio {

// Plays the pad's end of the serial exchange, one byte at a time. pad_process_byte dispatches on
// g_pad.state: a select byte latches the slot, the command byte builds the complete reply in
// g_pad.response, and on_reply then hands that out byte by byte while taking in the guest's
// parameters. Answers leave through g_port.rx_data and the status bits, where STAT_ACK tells the
// port that the pad expects another byte. The host functions at the end read and write the same
// g_pad directly, so new buttons or sticks show from the next command byte on, not in a reply
// already built.
PadState g_pad;

namespace {

constexpr uint8_t ID_DIGITAL = 0x41;
constexpr uint8_t ID_ANALOG = 0x73;
constexpr uint8_t ID_CONFIG = 0xF3;
constexpr uint8_t REPLY_MARK = 0x5A;
constexpr uint8_t STICK_CENTRE = 0x80;
constexpr uint16_t BUTTONS_RELEASED = 0xFFFF;
constexpr int8_t TYPE_NONE = -1;
constexpr uint8_t RUMBLE_UNMAPPED = 0xFF;
constexpr uint8_t RUMBLE_SMALL = 0;
constexpr uint8_t RUMBLE_LARGE = 1;
constexpr uint8_t MODE_LOCK = 3;
constexpr uint8_t MODE_UNLOCK = 2;
constexpr int DIGITAL_REPLY_LEN = 4;
constexpr int FULL_REPLY_LEN = 8;
// Reply indices of the parameter bytes a command uses.
constexpr int PARAM_FIRST = 2;
constexpr int PARAM_LAST = 7;
constexpr int PARAM_MODE_LOCK = 3;

enum PadProtocolState : int32_t { PAD_IDLE = 0, PAD_COMMAND = 1, PAD_REPLY = 2 };

enum PadCommand : uint8_t {
    CMD_READ = 0x42,
    CMD_CONFIG = 0x43,
    CMD_SET_MODE = 0x44,
    CMD_STATUS = 0x45,
    CMD_RUMBLE_MAP = 0x4D,
    CMD_4F = 0x4F,
};

// Configuration-mode replies that depend on nothing: bytes 2-7 after F3 5A.
struct FixedReply {
    uint8_t cmd;
    uint8_t tail[6];
};
constexpr FixedReply kFixedReplies[] = {
    {0x46, {0x00, 0x00, 0x01, 0x02, 0x00, 0x0A}},
    {0x47, {0x00, 0x00, 0x02, 0x00, 0x01, 0x00}},
    {0x4C, {0x00, 0x00, 0x00, 0x04, 0x00, 0x00}},
};

bool valid_slot(int slot) { return slot == 0 || slot == 1; }

// The slot check comes first because active_logical can be -1, which must not reach the shift. The
// shift binds tighter than the mask, so this tests bit 0 or bit 1 of the connection mask.
bool connected(int slot) { return valid_slot(slot) && (g_pad.connected >> slot & 1); }

void acknowledge() { g_port.stat |= STAT_ACK; }

// Completes the exchange with a byte for the guest. It does not acknowledge; callers add
// acknowledge() only when another byte is to follow.
void reply(uint8_t v)
{
    g_port.rx_data = v;
    g_port.stat |= STAT_BYTE_DONE;
}

void stop_motors(int slot)
{
    g_pad.rumble_small[slot] = 0;
    g_pad.rumble_large[slot] = 0;
}

uint8_t pad_id(int slot)
{
    if (g_pad.in_config[slot])
        return ID_CONFIG;
    return g_pad.analog[slot] ? ID_ANALOG : ID_DIGITAL;
}

// Writes head, then tail_len bytes from tail, or that many zeros when tail is null. The bytes are
// copied, so later changes to the source do not alter the reply. Nothing here limits the length:
// head and tail together must fit g_pad.response, and the longest reply built in this file has 8
// bytes.
void set_reply(std::initializer_list<uint8_t> head, const uint8_t* tail, int tail_len)
{
    int n = 0;
    for (uint8_t b : head)
        g_pad.response[n++] = b;
    for (int i = 0; i < tail_len; ++i)
        g_pad.response[n++] = tail ? tail[i] : 0;
    g_pad.response_len = static_cast<uint8_t>(n);
}

void set_config_reply(const uint8_t* tail) { set_reply({ID_CONFIG, REPLY_MARK}, tail, 6); }

void set_read_reply(int slot)
{
    uint8_t lo = static_cast<uint8_t>(g_pad.buttons[slot]);
    uint8_t hi = static_cast<uint8_t>(g_pad.buttons[slot] >> 8);
    // Configuration mode forces the 8-byte form even on a digital pad, under the configuration id.
    // A digital pad outside it with button word 0xFFFE answers 41 5A FE FF.
    if (!g_pad.analog[slot] && !g_pad.in_config[slot]) {
        set_reply({ID_DIGITAL, REPLY_MARK, lo, hi}, nullptr, 0);
        return;
    }
    const uint8_t* st = g_pad.stick[slot];
    // Right stick first.
    set_reply({pad_id(slot), REPLY_MARK, lo, hi, st[2], st[3], st[0], st[1]}, nullptr, 0);
}

// Builds the reply to a command; false when the pad does not answer it.
bool build_reply(int slot, uint8_t cmd)
{
    if (cmd == CMD_READ) {
        set_read_reply(slot);
        return true;
    }
    // A pad without configuration support answers the read command and nothing else.
    if (!g_pad.supports_config[slot])
        return false;
    bool legacy = g_pad_legacy_cfg != 0;
    bool config = g_pad.in_config[slot] != 0;
    if (cmd == CMD_CONFIG) {
        // The reply reflects the mode before this command: in_config changes only when the
        // parameter byte arrives in apply_param. The command that enters configuration mode is
        // therefore answered like a plain read.
        if (legacy || config)
            set_config_reply(nullptr);
        else
            set_read_reply(slot);
        return true;
    }
    // From here on, commands need configuration mode, or the legacy setting, which never enters
    // that mode but still answers some of them.
    if (!config && !legacy)
        return false;
    if (cmd == CMD_STATUS) {
        const uint8_t tail[6] = {0x03, uint8_t(g_pad.analog[slot] ? 1 : 0), 0x01, 0x02, 0x01, 0x00};
        set_config_reply(tail);
        return true;
    }
    for (const FixedReply& r : kFixedReplies) {
        if (r.cmd == cmd) {
            set_config_reply(r.tail);
            return true;
        }
    }
    if (cmd == CMD_RUMBLE_MAP) {
        // The old map is copied into the reply now and overwritten by apply_param as the new bytes
        // arrive, so the guest reads back the previous mapping while sending the next.
        set_config_reply(legacy ? nullptr : g_pad.rumble_map[slot]);
        return true;
    }
    if ((cmd == CMD_SET_MODE || cmd == CMD_4F) && !legacy) {
        set_config_reply(nullptr);
        return true;
    }
    return false;
}

// Applies the host's pending mode changes. It runs only on a byte received while idle, so the id
// and length cannot change in the middle of a reply. A request stays pending while the pad is in
// configuration mode or its mode is locked.
void apply_type_requests()
{
    for (int slot = 0; slot < 2; ++slot) {
        if (g_pad.type_req[slot] == TYPE_NONE || g_pad.in_config[slot] || g_pad.mode_locked[slot])
            continue;
        g_pad.analog[slot] = static_cast<uint8_t>(g_pad.type_req[slot]);
        g_pad.type_req[slot] = TYPE_NONE;
    }
}

void on_idle(uint8_t b)
{
    apply_type_requests();
    int slot = g_port.selected_slot;
    if (b == PAD_SELECT && connected(slot)) {
        // Later bytes use this latched slot, whatever happens to the port's selection during the
        // exchange.
        g_pad.active_logical = slot;
        g_pad.state = PAD_COMMAND;
        reply(NO_ANSWER);
        acknowledge();
        return;
    }
    reply(NO_ANSWER);
}

void on_command(uint8_t b)
{
    g_pad.current_cmd = b;
    // Byte 0 of the reply goes out with this exchange, so on_reply starts at 1.
    g_pad.response_idx = 1;
    int slot = g_pad.active_logical;
    // The connection is tested again because the host can unplug the pad between the select and
    // command bytes. An unanswered command ends the exchange without an acknowledge.
    if (!connected(slot) || !build_reply(slot, b)) {
        pad_protocol_reset();
        reply(NO_ANSWER);
        return;
    }
    reply(g_pad.response[0]);
    acknowledge();
    g_pad.state = PAD_REPLY;
}

// Routes a parameter byte through the slot's map; i must lie in 2-7. With the map 00 01 FF FF FF
// FF, the byte at reply index 2 sets the small motor and the one at index 3 the large. Other map
// values drop the byte. A digital reply ends at index 3, so it reaches only the first two map
// entries.
void apply_rumble_param(int slot, int i, uint8_t b)
{
    uint8_t motor = g_pad.rumble_map[slot][i - PARAM_FIRST];
    if (motor == RUMBLE_SMALL)
        g_pad.rumble_small[slot] = b;
    else if (motor == RUMBLE_LARGE)
        g_pad.rumble_large[slot] = b;
}

// The guest's parameter byte at reply index i, applied before the pad answers.
void apply_param(int slot, int i, uint8_t b)
{
    bool in_params = i >= PARAM_FIRST && i <= PARAM_LAST;
    bool legacy = g_pad_legacy_cfg != 0;
    int logical = g_pad.active_logical;
    switch (g_pad.current_cmd) {
    case CMD_READ:
        if (in_params)
            apply_rumble_param(slot, i, b);
        break;
    case CMD_RUMBLE_MAP:
        if (in_params)
            g_pad.rumble_map[slot][i - PARAM_FIRST] = b;
        break;
    case CMD_CONFIG:
        // The value 1 enters configuration mode and any other leaves it. The running reply is
        // already built, so the change shows from the next command.
        if (i == PARAM_FIRST && !legacy && valid_slot(logical))
            g_pad.in_config[logical] = b == 1;
        break;
    case CMD_SET_MODE:
        if (legacy || !valid_slot(logical))
            break;
        if (i == PARAM_FIRST) {
            g_pad.analog[logical] = b == 1;
            // Drops a waiting host request, which would otherwise override the guest's choice at
            // the next idle byte.
            g_pad.type_req[logical] = TYPE_NONE;
        } else if (i == PARAM_MODE_LOCK && (b == MODE_LOCK || b == MODE_UNLOCK)) {
            // The lock holds back only queued host requests; this command and sio_set_pad_analog
            // still change the mode. Parameter values other than lock and unlock leave it as it
            // was.
            g_pad.mode_locked[logical] = b == MODE_LOCK;
        }
        break;
    default:
        break;
    }
}

void on_reply(uint8_t b)
{
    int slot = valid_slot(g_pad.active_logical) ? g_pad.active_logical : g_port.selected_slot;
    int i = g_pad.response_idx;
    if (valid_slot(slot))
        apply_param(slot, i, b);
    // A restored snapshot can bring an index that has no reply byte behind it, so both bounds are
    // tested before the array is read.
    if (i >= g_pad.response_len || i >= PAD_REPLY_MAX) {
        pad_protocol_reset();
        reply(NO_ANSWER);
        return;
    }
    reply(g_pad.response[i]);
    g_pad.response_idx = static_cast<uint8_t>(i + 1);
    // The last byte goes out without an acknowledge, which tells the guest that the reply is over.
    // For a 4-byte reply, indices 0 to 2 are acknowledged and index 3 is not.
    if (i + 1 < g_pad.response_len)
        acknowledge();
    else
        g_pad.state = PAD_IDLE;
}

// Resets one slot but leaves its connection bit to the caller. Button bits are 1 when released,
// hence the all-ones word.
void pad_defaults(int slot)
{
    g_pad.buttons[slot] = BUTTONS_RELEASED;
    std::memset(g_pad.stick[slot], STICK_CENTRE, 4);
    g_pad.analog[slot] = 0;
    g_pad.type_req[slot] = TYPE_NONE;
    g_pad.supports_config[slot] = 1;
    g_pad.in_config[slot] = 0;
    g_pad.mode_locked[slot] = 0;
    std::memset(g_pad.rumble_map[slot], RUMBLE_UNMAPPED, 6);
    stop_motors(slot);
}

}  // namespace

// Abandons the exchange only. The latched slot, configuration mode and motor levels survive, and
// old response bytes stay in the array, unreachable while the length is 0.
void pad_protocol_reset()
{
    g_pad.state = PAD_IDLE;
    g_pad.response_len = 0;
    g_pad.response_idx = 0;
    g_pad.current_cmd = 0;
}

void pad_reset_all()
{
    g_pad = PadState{};
    for (int slot = 0; slot < 2; ++slot)
        pad_defaults(slot);
    // Zero would name a real slot, so -1 marks that none has been addressed yet.
    g_pad.active_logical = -1;
}

void pad_process_byte(uint8_t b)
{
    switch (g_pad.state) {
    case PAD_IDLE:
        on_idle(b);
        break;
    case PAD_COMMAND:
        on_command(b);
        break;
    case PAD_REPLY:
        on_reply(b);
        break;
    // The state can come from a snapshot as a plain integer, so an unknown value falls back to
    // idle instead of stalling the protocol.
    default:
        pad_protocol_reset();
        reply(NO_ANSWER);
        break;
    }
}

}  // namespace sio

using namespace sio;

int g_pad_legacy_cfg = 0;
static int s_multitap_analog = 0;

namespace {
bool host_slot(int slot) { return slot == 0 || slot == 1; }
}

void sio_connect_pad(int slot)
{
    if (host_slot(slot))
        g_pad.connected |= static_cast<uint8_t>(1u << slot);
}

void sio_set_pad_connected(int slot, int on)
{
    if (!host_slot(slot))
        return;
    if (on) {
        g_pad.connected |= static_cast<uint8_t>(1u << slot);
    } else {
        g_pad.connected &= static_cast<uint8_t>(~(1u << slot));
        // No guest command can reach an unplugged pad to stop its motors, so a later reconnect
        // would otherwise report the old levels.
        g_pad.rumble_small[slot] = 0;
        g_pad.rumble_large[slot] = 0;
    }
}

void sio_set_pad_config_capable(int slot, int on)
{
    if (!host_slot(slot))
        return;
    g_pad.supports_config[slot] = on ? 1 : 0;
    if (!on) {
        // Such a pad ignores the command that leaves configuration mode, so a flag left set would
        // keep it answering with the configuration id.
        g_pad.in_config[slot] = 0;
        g_pad.rumble_small[slot] = 0;
        g_pad.rumble_large[slot] = 0;
    }
}

void sio_set_pad_state(uint16_t word) { g_pad.buttons[0] = word; }

void sio_set_pad_state_slot(int slot, uint16_t word)
{
    if (host_slot(slot))
        g_pad.buttons[slot] = word;
}

// Switches the mode at once, regardless of the lock or configuration mode, and cancels any queued
// request. sio_request_pad_type is the variant that waits for an idle port.
void sio_set_pad_analog(int slot, int analog, uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry)
{
    if (!host_slot(slot))
        return;
    g_pad.analog[slot] = analog ? 1 : 0;
    sio_set_pad_sticks(slot, lx, ly, rx, ry);
    g_pad.type_req[slot] = -1;
}

void sio_set_pad_sticks(int slot, uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry)
{
    if (!host_slot(slot))
        return;
    uint8_t* st = g_pad.stick[slot];
    st[0] = lx;
    st[1] = ly;
    st[2] = rx;
    st[3] = ry;
}

void sio_request_pad_type(int slot, int analog)
{
    if (!host_slot(slot))
        return;
    int want = analog ? 1 : 0;
    // Asking for the current mode cancels an opposite request still waiting. On a digital pad, a
    // request for 1 queues 1, and a request for 0 before it is applied puts back -1.
    g_pad.type_req[slot] = static_cast<int8_t>(g_pad.analog[slot] == want ? -1 : want);
}

// Either output pointer may be null. A bad or unplugged slot yields zeros, and the return value is
// the large motor's level.
int sio_get_pad_rumble(int slot, uint8_t* small, uint8_t* large)
{
    uint8_t s = 0;
    uint8_t l = 0;
    if (host_slot(slot) && (g_pad.connected >> slot & 1)) {
        s = g_pad.rumble_small[slot];
        l = g_pad.rumble_large[slot];
    }
    if (small)
        *small = s;
    if (large)
        *large = l;
    return l;
}

int sio_get_pad_buttons() { return g_pad.buttons[0]; }

int sio_get_pad_buttons_slot(int slot) { return host_slot(slot) ? g_pad.buttons[slot] : -1; }

int sio_get_pad_connected(int slot) { return host_slot(slot) ? (g_pad.connected >> slot & 1) : 0; }

int sio_get_pad_analog(int slot) { return host_slot(slot) ? g_pad.analog[slot] : 0; }

void sio_get_pad_sticks(int slot, uint8_t out[4])
{
    if (!out)
        return;
    if (host_slot(slot))
        std::memcpy(out, g_pad.stick[slot], 4);
    else
        std::memset(out, 0x80, 4);
}

void sio_set_legacy_cfg(int on)
{
    g_pad_legacy_cfg = on ? 1 : 0;
    // In legacy mode the parameter that leaves configuration mode is ignored, so a pad still in it
    // could not get out.
    g_pad.in_config[0] = 0;
    g_pad.in_config[1] = 0;
}

int sio_get_legacy_cfg() { return g_pad_legacy_cfg; }

// Brings both pads to one fixed state, connected and at their defaults, whatever the argument. The
// response array is zeroed too because snapshots store all of it, including leftovers.
void sio_netplay_canonicalize_session_pads(int)
{
    pad_protocol_reset();
    g_port.selected_slot = 0;
    g_pad.active_logical = 0;
    std::memset(g_pad.response, 0, sizeof g_pad.response);
    if (g_port.active_device == DEVICE_PAD)
        g_port.active_device = DEVICE_NONE;
    for (int slot = 0; slot < 2; ++slot) {
        pad_defaults(slot);
        g_pad.connected |= static_cast<uint8_t>(1u << slot);
    }
}

void sio_set_multitap(int) {}
void sio_set_multitap_port(int) {}
int sio_get_multitap() { return 0; }
int sio_get_multitap_port() { return 0; }
int sio_pad_on_multitap(int) { return 0; }
void sio_set_multitap_analog(int on) { s_multitap_analog = on ? 1 : 0; }
int sio_get_multitap_analog() { return s_multitap_analog; }
