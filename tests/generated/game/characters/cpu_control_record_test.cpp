/*
 * Tests the routine that checks a computer player's control record and ends, shortens or replaces
 * its current command. Each table row gives the record before the call, the surrounding state the
 * routine consults and the record expected afterwards. plant() and read() move the record between
 * emulated RAM and a Fields value, so a whole row is compared at once. A first test pins three
 * routines that return fixed addresses.
 */
#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t RECORD = 0x80095DD0;
constexpr uint32_t MATCH_WORD = 0x80036790;

// Rows fill this by position, so the order matters: it differs from the order in RAM, where the
// command at +0xA follows direction and buttons and step_code lies far behind at +0x1B.
struct Fields {
    uint8_t busy, wait, script, step_code;
    uint16_t command, direction, buttons;
};

class CpuControlRecordTest : public CharactersTest {
protected:
    static void plant(const Fields& f, uint16_t previous, uint8_t latch)
    {
        poke_byte(RECORD + 1, f.busy);
        poke_byte(RECORD + 2, f.wait);
        poke_byte(RECORD + 3, f.script);
        poke_half(RECORD + 6, f.direction);
        poke_half(RECORD + 8, f.buttons);
        poke_half(RECORD + 0xA, f.command);
        poke_half(RECORD + 0xC, previous);
        poke_byte(RECORD + 0x1B, f.step_code);
        poke_byte(RECORD + 0x20, latch);
    }
    static Fields read()
    {
        return {static_cast<uint8_t>(peek_byte(RECORD + 1)), static_cast<uint8_t>(peek_byte(RECORD + 2)),
                static_cast<uint8_t>(peek_byte(RECORD + 3)), static_cast<uint8_t>(peek_byte(RECORD + 0x1B)),
                static_cast<uint16_t>(peek_half(RECORD + 0xA)), static_cast<uint16_t>(peek_half(RECORD + 6)),
                static_cast<uint16_t>(peek_half(RECORD + 8))};
    }
};

bool operator==(const Fields& a, const Fields& b)
{
    return a.busy == b.busy && a.wait == b.wait && a.script == b.script && a.step_code == b.step_code &&
           a.command == b.command && a.direction == b.direction && a.buttons == b.buttons;
}

TEST_F(CpuControlRecordTest, AddressGetters)
{
    snapshot_ram();
    EXPECT_EQ(run(0x80048AEC), 0x80095B90u);
    EXPECT_EQ(run(0x80048AF8), 0x80095D90u);
    EXPECT_EQ(run(0x80048B04), RECORD);
    expect_only_changed({});
}

TEST_F(CpuControlRecordTest, RecordCheckByCommand)
{
    // mode, edge, distance and seen are bytes of the side's record; latch and previous belong to
    // the control record. match_word is what the stubbed MATCH_WORD routine returns.
    struct Case {
        const char* what;
        Fields before;
        uint16_t previous;
        uint8_t latch, mode, edge, distance, seen;
        int32_t match_word;
        Fields after;
    };
    const Fields busy7 = {1, 3, 1, 4, 7, 0x1000, 0x20};
    // A reset clears busy, wait and script and sets step_code to 10, leaving command and pad words
    // alone. For command 3 the word is compared as signed: 15 and -1 clear the wait, 16 does not.
    // Command 4 at the edge turns into command 1 with busy 1 and a wait of 25.
    const std::vector<Case> cases = {
        {"previous 0x1C resets", busy7, 0x1C, 0, 0, 0, 1, 1, 0, {0, 0, 0, 10, 7, 0x1000, 0x20}},
        {"previous 0x1B resets", busy7, 0x1B, 1, 0, 0, 1, 1, 0, {0, 0, 0, 10, 7, 0x1000, 0x20}},
        {"0x1B, latch clear", {1, 3, 1, 4, 0x1B, 0, 0}, 5, 0, 0, 0, 1, 1, 0, {0, 0, 0, 10, 0x1B, 0, 0}},
        {"0x1C, latch set", {1, 3, 1, 4, 0x1C, 0, 0}, 5, 1, 0, 0, 1, 1, 0, {1, 3, 1, 4, 0x1C, 0, 0}},
        {"1, not waiting", {1, 0, 1, 4, 1, 0, 0}, 5, 0, 0, 0, 1, 1, 0, {0, 0, 1, 4, 1, 0, 0}},
        {"1, waiting, same class", {1, 2, 1, 4, 1, 0, 0}, 5, 0, 0, 0, 2, 2, 0, {1, 2, 1, 4, 1, 0, 0}},
        {"1, waiting, class changed", {1, 2, 1, 4, 1, 0, 0}, 5, 0, 0, 0, 2, 4, 0, {0, 2, 1, 4, 1, 0, 0}},
        {"3, word 15", {1, 2, 0, 4, 3, 0, 0}, 5, 0, 0, 0, 1, 1, 15, {1, 0, 0, 4, 3, 0, 0}},
        {"3, word 16", {1, 2, 0, 4, 3, 0, 0}, 5, 0, 0, 0, 1, 1, 16, {1, 2, 0, 4, 3, 0, 0}},
        {"3, word -1", {1, 2, 0, 4, 3, 0, 0}, 5, 0, 0, 0, 1, 1, -1, {1, 0, 0, 4, 3, 0, 0}},
        {"4 at the edge", {0, 0, 1, 4, 4, 0x2000, 0x10}, 5, 0, 0, 1, 1, 1, 0, {1, 25, 1, 4, 1, 0, 0}},
        {"4 off the edge", {0, 0, 1, 4, 4, 0x2000, 0x10}, 5, 0, 0, 0, 1, 1, 0, {0, 0, 1, 4, 4, 0x2000, 0x10}},
        {"0xF9, mode 2", {1, 5, 1, 3, 0xF9, 0, 0}, 5, 0, 2, 0, 1, 1, 0, {0, 0, 0, 10, 0xF9, 0, 0}},
        {"0xF9, mode 1", {1, 5, 1, 3, 0xF9, 0, 0}, 5, 0, 1, 0, 1, 1, 0, {1, 5, 1, 3, 0xF9, 0, 0}},
        {"0xFFFF untouched", {1, 5, 1, 3, 0xFFFF, 0, 0}, 5, 0, 2, 1, 1, 2, 0, {1, 5, 1, 3, 0xFFFF, 0, 0}},
    };
    const uint32_t sr = side_record(1);
    for (const Case& c : cases) {
        plant(c.before, c.previous, c.latch);
        poke_byte(sr + 0x2C1, c.mode);
        poke_byte(sr + 0x126, c.edge);
        poke_byte(sr + 0x2B6, c.distance);
        poke_byte(sr + 0x2B7, c.seen);
        stub_result(MATCH_WORD, static_cast<uint32_t>(c.match_word));
        // Without this the count below would include calls made for earlier rows.
        calls.clear();
        // run() does not set v0, so the 0 expected back has to come from the routine itself.
        ctx.gpr[psx::V0] = 0x77;
        EXPECT_EQ(run(CHECK_CPU_RECORD, 1, RECORD), 0u) << c.what;
        EXPECT_TRUE(read() == c.after) << c.what;
        // The match word is asked for only when the current command is 3.
        EXPECT_EQ(count(MATCH_WORD), c.before.command == 3 ? 1u : 0u) << c.what;
    }
}

} // namespace
