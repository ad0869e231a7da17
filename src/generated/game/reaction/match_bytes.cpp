// Accessors of the sixteen match bytes at the end of the match state area: setters (low 8
// bits of a0), getters (zero-extended), tests for exactly 1, the round-number clear, increment
// and comparison with the round limit. Leaves; no argument is checked.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

// lui v0; jr ra; sb a0, offset(v0): v0 stays 0x80090000.
void byte_setter(CPUState* ctx, uint32_t entry, int16_t offset)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 3) {
        op(ctx, mask(V0), V0, MATCH_HIGH);
        step(ctx, mask(RA));
        sb_at(ctx, A0, V0, offset);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// lui v0; jr ra; sb zero, offset(v0).
void byte_clear(CPUState* ctx, uint32_t entry, int16_t offset)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 3) {
        op(ctx, mask(V0), V0, MATCH_HIGH);
        step(ctx, mask(RA));
        sb_at(ctx, ZERO, V0, offset);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// lui v0; lbu v0, offset(v0); jr ra; nop.
void byte_getter(CPUState* ctx, uint32_t entry, int16_t offset)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 4) {
        op(ctx, mask(V0), V0, MATCH_HIGH);
        lb(ctx, V0, V0, offset, false);
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// lui v0; lbu v0, offset(v0); nop; xori v0, 1; jr ra; sltiu v0, v0, 1.
void byte_is_one(CPUState* ctx, uint32_t entry, int16_t offset)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 6) {
        op(ctx, mask(V0), V0, MATCH_HIGH);
        lb(ctx, V0, V0, offset, false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) ^ 1);
        step(ctx, mask(RA));
        op(ctx, mask(V0), V0, reg(ctx, V0) < 1 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// lui v1; addiu v1 (MatchState); lbu v0; nop; addiu v0, 1; jr ra; sb v0: v0 keeps the
// unreduced sum.
void byte_increment(CPUState* ctx, uint32_t entry, int16_t offset)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 7) {
        op(ctx, mask(V1), V1, MATCH_HIGH);
        op(ctx, mask(V1), V1, MATCH_STATE);
        lb(ctx, V0, V1, from_base(offset), false);
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) + 1);
        step(ctx, mask(RA));
        sb_at(ctx, V0, V1, from_base(offset));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// lui v1; addiu v1 (MatchState); lbu v0, round; lbu v1, limit; nop; xor; jr ra; sltiu.
void round_is_limit(CPUState* ctx, uint32_t entry, int16_t)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 8) {
        op(ctx, mask(V1), V1, MATCH_HIGH);
        op(ctx, mask(V1), V1, MATCH_STATE);
        lb(ctx, V0, V1, from_base(ROUND_NUMBER), false);
        lb(ctx, V1, V1, from_base(ROUND_LIMIT), false);
        steps(ctx, 1);
        op(ctx, mask(V0, V1), V0, reg(ctx, V0) ^ reg(ctx, V1));
        step(ctx, mask(RA));
        op(ctx, mask(V0), V0, reg(ctx, V0) < 1 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace

//@psx routine game_reaction::set_round_limit 0x800369E0:0xC
//@psx game 0x800369E0 game_reaction::set_round_limit
void set_round_limit(CPUState* ctx) { byte_setter(ctx, SET_ROUND_LIMIT, ROUND_LIMIT); }

//@psx routine game_reaction::get_round_limit 0x800369EC:0x10
//@psx game 0x800369EC game_reaction::get_round_limit
void get_round_limit(CPUState* ctx) { byte_getter(ctx, GET_ROUND_LIMIT, ROUND_LIMIT); }

//@psx routine game_reaction::set_special_finish 0x800369FC:0xC
//@psx game 0x800369FC game_reaction::set_special_finish
void set_special_finish(CPUState* ctx) { byte_setter(ctx, SET_SPECIAL_FINISH, SPECIAL_FINISH); }

//@psx routine game_reaction::is_special_finish 0x80036A08:0x18
//@psx game 0x80036A08 game_reaction::is_special_finish
void is_special_finish(CPUState* ctx) { byte_is_one(ctx, IS_SPECIAL_FINISH, SPECIAL_FINISH); }

//@psx routine game_reaction::clear_round_number 0x80036A20:0xC
//@psx game 0x80036A20 game_reaction::clear_round_number
void clear_round_number(CPUState* ctx) { byte_clear(ctx, CLEAR_ROUND_NUMBER, ROUND_NUMBER); }

//@psx routine game_reaction::next_round_number 0x80036A2C:0x1C
//@psx game 0x80036A2C game_reaction::next_round_number
void next_round_number(CPUState* ctx) { byte_increment(ctx, NEXT_ROUND_NUMBER, ROUND_NUMBER); }

//@psx routine game_reaction::get_round_number 0x80036A48:0x10
//@psx game 0x80036A48 game_reaction::get_round_number
void get_round_number(CPUState* ctx) { byte_getter(ctx, GET_ROUND_NUMBER, ROUND_NUMBER); }

//@psx routine game_reaction::set_perfect_round 0x80036A58:0xC
//@psx game 0x80036A58 game_reaction::set_perfect_round
void set_perfect_round(CPUState* ctx) { byte_setter(ctx, SET_PERFECT_ROUND, PERFECT_ROUND); }

//@psx routine game_reaction::is_perfect_round 0x80036A64:0x18
//@psx game 0x80036A64 game_reaction::is_perfect_round
void is_perfect_round(CPUState* ctx) { byte_is_one(ctx, IS_PERFECT_ROUND, PERFECT_ROUND); }

//@psx routine game_reaction::set_round_winner 0x80036A7C:0xC
//@psx game 0x80036A7C game_reaction::set_round_winner
void set_round_winner(CPUState* ctx) { byte_setter(ctx, SET_ROUND_WINNER, ROUND_WINNER); }

//@psx routine game_reaction::get_round_winner 0x80036A88:0x10
//@psx game 0x80036A88 game_reaction::get_round_winner
void get_round_winner(CPUState* ctx) { byte_getter(ctx, GET_ROUND_WINNER, ROUND_WINNER); }

//@psx routine game_reaction::set_match_winner 0x80036A98:0xC
//@psx game 0x80036A98 game_reaction::set_match_winner
void set_match_winner(CPUState* ctx) { byte_setter(ctx, SET_MATCH_WINNER, MATCH_WINNER); }

//@psx routine game_reaction::get_match_winner 0x80036AA4:0x10
//@psx game 0x80036AA4 game_reaction::get_match_winner
void get_match_winner(CPUState* ctx) { byte_getter(ctx, GET_MATCH_WINNER, MATCH_WINNER); }

//@psx routine game_reaction::set_draw_count 0x80036AB4:0xC
//@psx game 0x80036AB4 game_reaction::set_draw_count
void set_draw_count(CPUState* ctx) { byte_setter(ctx, SET_DRAW_COUNT, DRAW_COUNT); }

//@psx routine game_reaction::get_draw_count 0x80036AC0:0x10
//@psx game 0x80036AC0 game_reaction::get_draw_count
void get_draw_count(CPUState* ctx) { byte_getter(ctx, GET_DRAW_COUNT, DRAW_COUNT); }

//@psx routine game_reaction::is_last_round 0x80036AD0:0x20
//@psx game 0x80036AD0 game_reaction::is_last_round
void is_last_round(CPUState* ctx) { round_is_limit(ctx, IS_LAST_ROUND, ROUND_NUMBER); }

//@psx routine game_reaction::set_round_decided 0x80036AF0:0xC
//@psx game 0x80036AF0 game_reaction::set_round_decided
void set_round_decided(CPUState* ctx) { byte_setter(ctx, SET_ROUND_DECIDED, ROUND_DECIDED); }

//@psx routine game_reaction::set_ko_handled 0x80036AFC:0xC
//@psx game 0x80036AFC game_reaction::set_ko_handled
void set_ko_handled(CPUState* ctx) { byte_setter(ctx, SET_KO_HANDLED, KO_HANDLED); }

//@psx routine game_reaction::get_ko_handled 0x80036B08:0x10
//@psx game 0x80036B08 game_reaction::get_ko_handled
void get_ko_handled(CPUState* ctx) { byte_getter(ctx, GET_KO_HANDLED, KO_HANDLED); }

//@psx routine game_reaction::set_timeout_state 0x80036B18:0xC
//@psx game 0x80036B18 game_reaction::set_timeout_state
void set_timeout_state(CPUState* ctx) { byte_setter(ctx, SET_TIMEOUT_STATE, TIMEOUT_STATE); }

//@psx routine game_reaction::set_setup_flag 0x80037334:0xC
//@psx game 0x80037334 game_reaction::set_setup_flag
void set_setup_flag(CPUState* ctx) { byte_setter(ctx, SET_SETUP_FLAG, SETUP_FLAG); }

//@psx routine game_reaction::set_wins_needed 0x80037340:0xC
//@psx game 0x80037340 game_reaction::set_wins_needed
void set_wins_needed(CPUState* ctx) { byte_setter(ctx, SET_WINS_NEEDED, WINS_NEEDED); }

//@psx routine game_reaction::get_wins_needed 0x8003734C:0x10
//@psx game 0x8003734C game_reaction::get_wins_needed
void get_wins_needed(CPUState* ctx) { byte_getter(ctx, GET_WINS_NEEDED, WINS_NEEDED); }

//@psx routine game_reaction::set_hud_visible 0x8003735C:0xC
//@psx game 0x8003735C game_reaction::set_hud_visible
void set_hud_visible(CPUState* ctx) { byte_setter(ctx, SET_HUD_VISIBLE, HUD_VISIBLE); }

//@psx routine game_reaction::get_hud_visible 0x80037368:0x10
//@psx game 0x80037368 game_reaction::get_hud_visible
void get_hud_visible(CPUState* ctx) { byte_getter(ctx, GET_HUD_VISIBLE, HUD_VISIBLE); }

//@psx routine game_reaction::get_fight_active 0x800373DC:0x10
//@psx game 0x800373DC game_reaction::get_fight_active
void get_fight_active(CPUState* ctx) { byte_getter(ctx, GET_FIGHT_ACTIVE, FIGHT_ACTIVE); }

//@psx routine game_reaction::set_fight_active 0x800373EC:0xC
//@psx game 0x800373EC game_reaction::set_fight_active
void set_fight_active(CPUState* ctx) { byte_setter(ctx, SET_FIGHT_ACTIVE, FIGHT_ACTIVE); }

//@psx routine game_reaction::set_bonus_gate 0x800373F8:0xC
//@psx game 0x800373F8 game_reaction::set_bonus_gate
void set_bonus_gate(CPUState* ctx) { byte_setter(ctx, SET_BONUS_GATE, BONUS_GATE); }

//@psx routine game_reaction::get_bonus_gate 0x80037404:0x10
//@psx game 0x80037404 game_reaction::get_bonus_gate
void get_bonus_gate(CPUState* ctx) { byte_getter(ctx, GET_BONUS_GATE, BONUS_GATE); }

//@psx routine game_reaction::get_timeout_counted 0x8003745C:0x10
//@psx game 0x8003745C game_reaction::get_timeout_counted
void get_timeout_counted(CPUState* ctx) { byte_getter(ctx, GET_TIMEOUT_COUNTED, TIMEOUT_COUNTED); }

} // namespace game_reaction
