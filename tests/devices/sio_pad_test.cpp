// Controller protocol: scripted exchanges for digital and analog pads, configuration
// commands, rumble, type requests, and the host interface.
#include "sio_fixture.h"

using namespace siotest;

namespace {

// Sets up pads through the host calls, then plays the guest's side of the wire byte by byte and
// compares what comes back. Each byte sent also reads one, so index 0 of a reply is the 0xFF read
// while 0x01 goes out, and index 1 tells the pad's mode: 0x41 digital, 0x73 analog, 0xF3
// configuration. Most tests select the slot once and send several commands in a row, so a command
// must be sent to its full reply length before the next 0x01. Modes, locks, rumble maps and
// pending requests carry over from one command to the next within a test.
class SioPadTest : public SioTest {};

constexpr uint16_t BUTTONS = 0xB7E4;
// The low half of the button word goes out first: 0xB7E4 is sent as 0xE4, then 0xB7.
constexpr uint8_t LO = 0xE4;
constexpr uint8_t HI = 0xB7;

TEST_F(SioPadTest, DigitalReadAndTrailingByte)
{
    connect_pad(0);
    sio_set_pad_state_slot(0, BUTTONS);
    select(0);
    run_script({
        {0x01, 0xFF, true},
        {0x42, 0x41, true},
        {0x00, 0x5A, true},
        {0x00, LO, true},
        {0x00, HI, false},
        {0x00, 0xFF, false},  // past the reply: nobody answers
    });
}

TEST_F(SioPadTest, AnalogReadSendsRightStickFirst)
{
    connect_pad(1, true);  // LX 10, LY 20, RX 30, RY 40
    sio_set_pad_state_slot(1, BUTTONS);
    select(1);
    // The analog reply is nine bytes long, so the high button byte is acknowledged here and the
    // missing acknowledge moves to the last stick byte.
    run_script({
        {0x01, 0xFF, true}, {0x42, 0x73, true}, {0x00, 0x5A, true}, {0x00, LO, true},
        {0x00, HI, true},   {0x00, 0x30, true}, {0x00, 0x40, true}, {0x00, 0x10, true},
        {0x00, 0x20, false},
    });
}

TEST_F(SioPadTest, NobodyAnswersInTheseCases)
{
    struct Case {
        const char* name;
        bool connected;
        std::vector<Step> script;
    };
    // A pad that drops out at the command byte has still acknowledged 0x01. In the unknown-command
    // case it also stays silent for the byte after.
    const Case cases[] = {
        {"disconnected pad", false, {{0x01, 0xFF, false}, {0x42, 0xFF, false}}},
        {"unknown command", true, {{0x01, 0xFF, true}, {0x99, 0xFF, false}, {0x00, 0xFF, false}}},
        {"config command outside config mode", true, {{0x01, 0xFF, true}, {0x45, 0xFF, false}}},
        {"first byte not 0x01", true, {{0x42, 0xFF, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with a fresh port, so that no pad or half-finished transfer from the
        // case before can answer.
        sio_init();
        if (c.connected)
            connect_pad(0);
        select(0);
        run_script(c.script);
        deselect();
    }
}

// 01 43 00 <on> 00 00 00 00 00: enter or leave configuration mode.
std::vector<uint8_t> config_cmd(uint8_t on) { return {0x01, 0x43, 0x00, on, 0, 0, 0, 0, 0}; }

TEST_F(SioPadTest, ConfigurationModeCommands)
{
    connect_pad(0);
    select(0);
    // Entering: a digital pad answers 0x43 like a read.
    EXPECT_EQ(exchange_all({0x01, 0x43, 0x00, 0x01, 0x00}),
              (std::vector<uint8_t>{0xFF, 0x41, 0x5A, 0xFF, 0xFF}));
    struct Case {
        uint8_t cmd;
        std::vector<uint8_t> reply;
    };
    // In configuration mode even a digital pad sends the nine-byte form, so the 0x42 row carries
    // stick bytes. In the 0x45 row the 0x00 at index 4 is the digital/analog state.
    const Case cases[] = {
        {0x45, {0xFF, 0xF3, 0x5A, 0x03, 0x00, 0x01, 0x02, 0x01, 0x00}},
        {0x46, {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0A}},
        {0x47, {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00}},
        {0x4C, {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00}},
        {0x4D, {0xFF, 0xF3, 0x5A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x42, {0xFF, 0xF3, 0x5A, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80}},
    };
    // connect_pad left the sticks at 10 20 30 40; the 0x42 row expects them centred.
    sio_set_pad_sticks(0, 0x80, 0x80, 0x80, 0x80);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command 0x" << std::hex << int(c.cmd));
        std::vector<uint8_t> tx(9, 0xFF);  // parameter bytes FF: no motor, map unchanged
        tx[0] = 0x01;
        tx[1] = c.cmd;
        EXPECT_EQ(exchange_all(tx), c.reply);
    }
    // Leaving configuration mode.
    EXPECT_EQ(exchange_all(config_cmd(0)),
              (std::vector<uint8_t>{0xFF, 0xF3, 0x5A, 0, 0, 0, 0, 0, 0}));
    // The command that leaves the mode is itself still answered with 0xF3. Only this read, with
    // 0x41, shows that the mode has ended.
    EXPECT_EQ(exchange_all({0x01, 0x42, 0x00, 0x00, 0x00}),
              (std::vector<uint8_t>{0xFF, 0x41, 0x5A, 0xFF, 0xFF}));
}

TEST_F(SioPadTest, SetModeLocksAnalogAndTypeRequestWaits)
{
    connect_pad(0);
    select(0);
    // Set mode is answered only in configuration mode, so each 0x44 below stands between an enter
    // and a leave command.
    exchange_all(config_cmd(1));
    // 44: analog, lock.
    exchange_all({0x01, 0x44, 0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(sio_get_pad_analog(0), 1);
    exchange_all(config_cmd(0));
    sio_request_pad_type(0, 0);
    // Locked: the request waits.
    EXPECT_EQ(exchange_all({0x01, 0x42, 0x00, 0x00, 0x00, 0, 0, 0, 0})[1], 0x73);
    // The second read shows that the request is held back by the lock and is not merely one
    // command late.
    EXPECT_EQ(exchange_all({0x01, 0x42, 0x00, 0x00, 0x00, 0, 0, 0, 0})[1], 0x73);
    // Unlocking (the set-mode command also drops the request); a new request applies.
    exchange_all(config_cmd(1));
    // The 0x01 keeps the pad analog; 0x02 in place of the earlier 0x03 releases the lock.
    exchange_all({0x01, 0x44, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00});
    exchange_all(config_cmd(0));
    sio_request_pad_type(0, 0);
    EXPECT_EQ(exchange_all({0x01, 0x42, 0x00, 0x00, 0x00})[1], 0x41);
    EXPECT_EQ(sio_get_pad_analog(0), 0);
}

TEST_F(SioPadTest, TypeRequestWaitsForConfigurationModeToEnd)
{
    connect_pad(0);
    select(0);
    exchange_all(config_cmd(1));
    sio_request_pad_type(0, 1);
    EXPECT_EQ(exchange_all({0x01, 0x45, 0, 0, 0, 0, 0, 0, 0})[4], 0x00);  // still digital
    exchange_all(config_cmd(0));  // the request is looked at before this leaves
    EXPECT_EQ(sio_get_pad_analog(0), 0);
    // The first command that starts outside configuration mode applies the request, so this read
    // already has the analog length of nine bytes.
    EXPECT_EQ(exchange_all({0x01, 0x42, 0, 0, 0, 0, 0, 0, 0})[1], 0x73);
}

TEST_F(SioPadTest, RumbleMapDrivesMotors)
{
    connect_pad(0);
    select(0);
    // Starts at 1 so that the zeros checked below must have been written by the getter.
    uint8_t small = 1, large = 1;
    // Default map (FF): a read's parameter bytes move no motor.
    exchange_all({0x01, 0x42, 0x00, 0x77, 0x88});
    EXPECT_EQ(sio_get_pad_rumble(0, &small, &large), 0);
    EXPECT_EQ(small, 0);
    exchange_all(config_cmd(1));
    // Maps the first parameter byte of a read to the small motor (00) and the second to the large
    // one (01). The later read with 0x77 and 0x88 therefore gives small 0x77 and large 0x88.
    exchange_all({0x01, 0x4D, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF});
    // The map is reported back.
    EXPECT_EQ(exchange_all({0x01, 0x4D, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}),
              (std::vector<uint8_t>{0xFF, 0xF3, 0x5A, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
    exchange_all(config_cmd(0));
    exchange_all({0x01, 0x42, 0x00, 0x77, 0x88});
    EXPECT_EQ(sio_get_pad_rumble(0, &small, &large), 0x88);
    EXPECT_EQ(small, 0x77);
    EXPECT_EQ(large, 0x88);
    sio_set_pad_connected(0, 0);
    EXPECT_EQ(sio_get_pad_rumble(0, &small, &large), 0);
    EXPECT_EQ(small, 0);
    // Reconnecting without a new read separates motors that were really stopped from a getter that
    // merely reports 0 for an absent pad.
    sio_set_pad_connected(0, 1);
    EXPECT_EQ(sio_get_pad_rumble(0, nullptr, nullptr), 0);  // the disconnect stopped them
}

TEST_F(SioPadTest, LegacyConfigurationReplies)
{
    connect_pad(0);
    sio_set_legacy_cfg(1);
    select(0);
    // Without the legacy switch a digital pad answers this command with 0x41 and five bytes; here
    // it gets 0xF3 and all nine.
    EXPECT_EQ(exchange_all({0x01, 0x43, 0x00, 0x01, 0, 0, 0, 0, 0}),
              (std::vector<uint8_t>{0xFF, 0xF3, 0x5A, 0, 0, 0, 0, 0, 0}));
    // Not in configuration mode, yet the status command answers.
    EXPECT_EQ(exchange_all({0x01, 0x45, 0, 0, 0, 0, 0, 0, 0})[3], 0x03);
    // The 0x41 proves that the 0x43 above was answered without entering configuration mode.
    EXPECT_EQ(exchange_all({0x01, 0x42, 0, 0, 0})[1], 0x41);
    // Set mode is not a legacy command.
    EXPECT_EQ(exchange(0x01).ack, true);
    EXPECT_EQ(exchange(0x44).rx, 0xFF);
}

TEST_F(SioPadTest, HostWritesApplyAtTheNextCommand)
{
    connect_pad(0);
    sio_set_pad_state_slot(0, 0xFFFF);
    select(0);
    exchange(0x01);
    // The button word is fixed when the command byte is handled, so the rest of this reply keeps
    // 0xFFFF whatever the host writes later.
    exchange(0x42);
    sio_set_pad_state_slot(0, 0x0000);  // mid-reply: not seen
    exchange(0x00);
    EXPECT_EQ(exchange(0x00).rx, 0xFF);
    EXPECT_EQ(exchange(0x00).rx, 0xFF);
    EXPECT_EQ(exchange_all({0x01, 0x42, 0x00, 0x00, 0x00}),
              (std::vector<uint8_t>{0xFF, 0x41, 0x5A, 0x00, 0x00}));
}

TEST_F(SioPadTest, NonConfigurablePadAnswersOnlyReads)
{
    connect_pad(0);
    sio_set_pad_config_capable(0, 0);
    select(0);
    EXPECT_EQ(exchange_all({0x01, 0x43})[1], 0xFF);
    // The refused 0x43 ended the transfer, so a new 0x01 is accepted without a deselect.
    EXPECT_EQ(exchange_all({0x01, 0x42})[1], 0x41);
}

TEST_F(SioPadTest, HostGettersAndCanonicalState)
{
    uint8_t sticks[4];
    // Slots past the two ports are harmless to ask about: centred sticks, -1 for buttons, 0 for
    // connected.
    sio_get_pad_sticks(2, sticks);
    EXPECT_EQ(sticks[0], 0x80);
    EXPECT_EQ(sio_get_pad_buttons_slot(2), -1);
    EXPECT_EQ(sio_get_pad_connected(5), 0);
    sio_set_pad_connected(7, 1);  // ignored
    sio_set_pad_analog(0, 1, 1, 2, 3, 4);
    sio_get_pad_sticks(0, sticks);
    EXPECT_EQ(sticks[3], 4);
    sio_request_pad_type(0, 1);  // already analog: no request
    sio_set_multitap_analog(5);
    // The 5 comes back as 1, so the setting is kept as a flag.
    EXPECT_EQ(sio_get_multitap_analog(), 1);
    EXPECT_EQ(sio_pad_on_multitap(0), 0);

    // Pad 0 is now analog with odd sticks and pad 1 is untouched; both must come out connected,
    // digital, centred and with 0xFFFF for buttons.
    sio_netplay_canonicalize_session_pads(2);
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(sio_get_pad_connected(slot), 1);
        EXPECT_EQ(sio_get_pad_analog(slot), 0);
        EXPECT_EQ(sio_get_pad_buttons_slot(slot), 0xFFFF);
        sio_get_pad_sticks(slot, sticks);
        EXPECT_EQ(sticks[0], 0x80);
    }
    // This test never connected slot 1 itself, so an answer on the wire shows that the call
    // reaches the protocol and not just the getters.
    select(1);
    EXPECT_EQ(exchange_all({0x01, 0x42, 0, 0, 0}),
              (std::vector<uint8_t>{0xFF, 0x41, 0x5A, 0xFF, 0xFF}));
}

}  // namespace
