/*
 * Runs the guest routines that store, load, test and step single bytes of the match state, and
 * checks the value left in v0, the byte in guest RAM and, where a snapshot was taken, that no
 * other RAM changed. A test pokes its starting bytes, takes the snapshot, runs one routine and
 * then compares, so the snapshot has to follow the last poke. match_byte turns a signed offset
 * into the guest address that the tests peek and poke.
 */
#include "reaction_rig.h"

namespace {

using namespace reaction_rig;

class MatchBytesTest : public ReactionTest {};

TEST_F(MatchBytesTest, SettersStoreTheLowByteAndLeaveTheHighHalfInV0)
{
    const std::pair<uint32_t, int16_t> setters[] = {
        {SET_ROUND_LIMIT, ROUND_LIMIT},     {SET_SPECIAL_FINISH, SPECIAL_FINISH},
        {SET_PERFECT_ROUND, PERFECT_ROUND}, {SET_ROUND_WINNER, ROUND_WINNER},
        {SET_MATCH_WINNER, MATCH_WINNER},   {SET_DRAW_COUNT, DRAW_COUNT},
        {SET_ROUND_DECIDED, ROUND_DECIDED}, {SET_KO_HANDLED, KO_HANDLED},
        {SET_TIMEOUT_STATE, TIMEOUT_STATE}, {SET_SETUP_FLAG, SETUP_FLAG},
        {SET_WINS_NEEDED, WINS_NEEDED},     {SET_HUD_VISIBLE, HUD_VISIBLE},
        {SET_FIGHT_ACTIVE, FIGHT_ACTIVE},   {SET_BONUS_GATE, BONUS_GATE},
    };
    for (const auto& [entry, byte] : setters) {
        // Only the low byte may be stored: 0x1FF leaves 0xFF and 0x1234502 leaves 0x02. Zero
        // proves that a clear really writes, because the fill below is non-zero.
        for (uint32_t a0 : {0x1FFu, 0x1234502u, 0u}) {
            poke(0x80091FCC, 0x5A5A5A5A);
            poke(0x80091FD0, 0x5A5A5A5A);
            poke(0x80091FD4, 0x5A5A5A5A);
            poke(0x80091FD8, 0x5A5A5A5A);
            snapshot_ram();
            // A marker in v1: the setter has to return with it unchanged, although v0 is
            // overwritten.
            ctx.gpr[psx::V1] = 0x77;
            EXPECT_EQ(run(entry, {a0}), MATCH_HIGH) << std::hex << entry;
            EXPECT_EQ(ctx.gpr[psx::V1], 0x77u);
            EXPECT_EQ(peek_byte(match_byte(byte)), a0 & 0xFF) << std::hex << entry;
            expect_only_changed({{match_byte(byte), 1}});
        }
    }
}

TEST_F(MatchBytesTest, GettersReturnTheByteZeroExtended)
{
    const std::pair<uint32_t, int16_t> getters[] = {
        {GET_ROUND_LIMIT, ROUND_LIMIT},   {GET_ROUND_NUMBER, ROUND_NUMBER},
        {GET_ROUND_WINNER, ROUND_WINNER}, {GET_MATCH_WINNER, MATCH_WINNER},
        {GET_DRAW_COUNT, DRAW_COUNT},     {GET_KO_HANDLED, KO_HANDLED},
        {GET_WINS_NEEDED, WINS_NEEDED},   {GET_HUD_VISIBLE, HUD_VISIBLE},
        {GET_FIGHT_ACTIVE, FIGHT_ACTIVE}, {GET_BONUS_GATE, BONUS_GATE},
        {GET_TIMEOUT_COUNTED, TIMEOUT_COUNTED},
    };
    for (const auto& [entry, byte] : getters) {
        for (uint32_t value : {0xFFu, 0x02u, 0x80u}) {
            // The neighbours hold 0x11, which is none of the expected values, so a load from a
            // wrong offset shows. A sign-extending load would turn 0x80 into 0xFFFFFF80.
            for (uint32_t a = 0x80091FCC; a <= 0x80091FDB; ++a)
                poke_byte(a, 0x11);
            poke_byte(match_byte(byte), value);
            snapshot_ram();
            EXPECT_EQ(run(entry, {0xFFFFFFFF}), value) << std::hex << entry;
            expect_only_changed({});
        }
    }
}

TEST_F(MatchBytesTest, TestsAnswerOneOnlyForExactlyOne)
{
    for (const auto& [entry, byte] : {std::pair{IS_SPECIAL_FINISH, SPECIAL_FINISH}, std::pair{IS_PERFECT_ROUND, PERFECT_ROUND}}) {
        // 0x81 and 0xFF have bit 0 set and 2 is non-zero, so neither a bit test nor a non-zero
        // test would pass; the byte must equal 1.
        for (const auto& [value, v0] : {std::pair{1u, 1u}, {0u, 0u}, {2u, 0u}, {0x81u, 0u}, {0xFFu, 0u}}) {
            poke_byte(match_byte(byte), value);
            EXPECT_EQ(run(entry), v0) << std::hex << entry << " " << value;
        }
    }
}

TEST_F(MatchBytesTest, RoundNumberClearIncrementAndLimit)
{
    poke_byte(match_byte(ROUND_NUMBER), 0x37);
    snapshot_ram();
    EXPECT_EQ(run(CLEAR_ROUND_NUMBER, {9}), MATCH_HIGH);
    EXPECT_EQ(peek_byte(match_byte(ROUND_NUMBER)), 0u);
    expect_only_changed({{match_byte(ROUND_NUMBER), 1}});

    // The increment wraps the byte and returns the unreduced sum.
    for (const auto& [before, v0, after] : {std::tuple{0u, 1u, 1u}, {3u, 4u, 4u}, {255u, 256u, 0u}}) {
        poke_byte(match_byte(ROUND_NUMBER), before);
        snapshot_ram();
        EXPECT_EQ(run(NEXT_ROUND_NUMBER), v0);
        EXPECT_EQ(ctx.gpr[psx::V1], MATCH_STATE);
        EXPECT_EQ(peek_byte(match_byte(ROUND_NUMBER)), after);
        expect_only_changed({{match_byte(ROUND_NUMBER), 1}});
    }

    // Match start (round 0, limit 4) and three or four round starts.
    run(CLEAR_ROUND_NUMBER);
    run(SET_ROUND_LIMIT, {4});
    // The check is for equality with the limit of 4, so round 5 answers 0 again.
    for (uint32_t round = 1; round <= 5; ++round) {
        run(NEXT_ROUND_NUMBER);
        EXPECT_EQ(run(IS_LAST_ROUND), round == 4 ? 1u : 0u) << round;
        EXPECT_EQ(ctx.gpr[psx::V1], 4u);
        EXPECT_EQ(run(GET_ROUND_NUMBER), round);
    }
}

} // namespace
