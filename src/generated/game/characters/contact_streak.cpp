// The contact streak (contacts at most 60 frames apart; the fifth flashes the screen white and
// pushes both sides back), its 16-frame timer, and the side tint and after-image settings.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr int16_t STREAK_TIMER_GP = 0x210, STREAK_COUNT_GP = 0x214, STREAK_FRAME_GP = 0x218;
constexpr uint32_t CONTACT_FRAMES = 16, STREAK_GAP = 60, STREAK_FIRES = 5;
constexpr uint32_t SCREEN_TINT = 0x80023958, SET_MOTION = 0x80030BB4;
constexpr uint32_t FLASH_FRAMES = 5, FLASH_PERIOD = 5, WHITE = 0xFF;
constexpr uint32_t FACING_0 = 0x80089038, FACING_1 = 0x80089134;
constexpr uint32_t PUSH_BACK = 1;
constexpr uint32_t OBJECT_POOL = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr int16_t OBJECT_X = 0x10;

// Tint block of the side record.
constexpr int16_t AFTER_IMAGE_START = 0x88, RING5_X = 0x8C, RING5_Y = 0xA0, RING7_X = 0xB4, RING7_Y = 0xD0,
                  TINT_FLAGS = 0xEC, AFTER_IMAGE_FLAGS = 0xED, RED = 0xEE, GREEN = 0xF2, BLUE = 0xF6,
                  RING5_INDEX = 0xFA, RING7_INDEX = 0xFB;
constexpr uint32_t BOTH_AFTER_IMAGES = 3;

constexpr int16_t low_half(uint32_t a) { return static_cast<int16_t>(a & 0xFFFF); }
constexpr uint32_t high_half(uint32_t a) { return a - static_cast<uint32_t>(static_cast<int32_t>(low_half(a))); }

// estimate: a side record's or object's address from the side (shifts, adds, base).
constexpr uint32_t RECORD_ADDRESS = 7, START_ADDRESSES = 10;
// estimate: the tint start's jr ra, its slot and spare argument moves.
constexpr uint32_t TINT_START_SPARE = 11;

// v0 := the side record of a0 (RECORD_ADDRESS instructions).
void side_record_of_a0(CPUState* ctx)
{
    steps(ctx, RECORD_ADDRESS);
    set(ctx, V0, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, A0));
}

// A colour-entry setter: entry k := (a1, a2, a3) low bytes.
bool set_colour(CPUState* ctx, int16_t k)
{
    side_record_of_a0(ctx);
    sb_at(ctx, A1, V0, static_cast<int16_t>(RED + k));
    sb_at(ctx, A2, V0, static_cast<int16_t>(GREEN + k));
    steps(ctx, 1);  // jr ra
    sb_at(ctx, A3, V0, static_cast<int16_t>(BLUE + k));
    return true;
}

// lui at; lhu a1, facing(at) (2 instructions).
bool load_facing(CPUState* ctx, uint32_t facing)
{
    li(ctx, AT, high_half(facing));
    return lhu_at(ctx, A1, AT, low_half(facing));
}

} // namespace

// A contact: timer 16, the frame noted, count + 1; v0 = 16.
//@psx routine game_characters::report_contact 0x800475DC:0x28
//@psx game 0x800475DC game_characters::report_contact
void report_contact(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REPORT_CONTACT)
    PSX_BLOCK(ctx, 0x800475DC, 10) {
        li(ctx, V0, CONTACT_FRAMES);
        CHARS_TRY(sw_at(ctx, V0, GP, STREAK_TIMER_GP));
        CHARS_TRY(lw_at(ctx, V1, GP, FRAME_COUNT_GP));
        lbu_at(ctx, V0, GP, STREAK_COUNT_GP);
        CHARS_TRY(sw_at(ctx, V1, GP, STREAK_FRAME_GP));
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, GP, STREAK_COUNT_GP);
        steps(ctx, 2);  // nop; jr ra
        li(ctx, V0, CONTACT_FRAMES);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 while the streak timer is above 0.
//@psx routine game_characters::contact_timer_running 0x80047604:0xC
//@psx game 0x80047604 game_characters::contact_timer_running
void contact_timer_running(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CONTACT_TIMER_RUNNING)
    PSX_BLOCK(ctx, 0x80047604, 3) {
        CHARS_TRY(lw_at(ctx, V0, GP, STREAK_TIMER_GP));
        steps(ctx, 1);  // jr ra
        li(ctx, V0, sreg(ctx, V0) > 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the frame counter, v1 = the streak frame; runs on into the streak check.
//@psx routine game_characters::streak_check_start 0x80047610:0xC
//@psx game 0x80047610 game_characters::streak_check_start
void streak_check_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAK_CHECK_START)
    PSX_BLOCK(ctx, 0x80047610, 3) {
        CHARS_TRY(lw_at(ctx, V0, GP, FRAME_COUNT_GP));
        CHARS_TRY(lw_at(ctx, V1, GP, STREAK_FRAME_GP));
        steps(ctx, 1);  // nop
        PSX_RUN_ON_NATIVE(ctx, STREAK_CHECK, streak_check);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = frame counter, v1 = streak frame. Frame 32 bytes: s0 +24, ra +28.
//@psx routine game_characters::streak_check 0x8004761C:0x9C
//@psx game 0x8004761C game_characters::streak_check
//@psx game-resume 0x80047634 game_characters::streak_check
//@psx game-resume 0x80047638 game_characters::streak_check
//@psx game-resume 0x8004764C game_characters::streak_check
//@psx game-resume 0x80047668 game_characters::streak_check
//@psx game-resume 0x80047680 game_characters::streak_check
//@psx game-resume 0x80047690 game_characters::streak_check
//@psx game-resume 0x800476A0 game_characters::streak_check
//@psx game-resume 0x800476A4 game_characters::streak_check
void streak_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAK_CHECK)
    PSX_BLOCK(ctx, 0x8004761C, 7) {
        open_frame(ctx, 32);
        CHARS_TRY(sw_at(ctx, RA, SP, 28));
        CHARS_TRY(sw_at(ctx, S0, SP, 24));
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(STREAK_GAP + 1) ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80047638, 0x80047634);
    }
    // More than 60 frames since the last contact: the streak breaks.
    PSX_RESUME(0x80047634)
    PSX_BLOCK(ctx, 0x80047634, 1) {
        sb_at(ctx, ZERO, GP, STREAK_COUNT_GP);
        PSX_GOTO(ctx, 0x80047638);
    }
    PSX_RESUME(0x80047638)
    PSX_BLOCK(ctx, 0x80047638, 5) {
        lbu_at(ctx, V0, GP, STREAK_COUNT_GP);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) < STREAK_FIRES ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80047690, 0x8004764C);
    }
    // Five: flash white, push both sides back.
    PSX_RESUME(0x8004764C)
    PSX_BLOCK(ctx, 0x8004764C, 9) {
        sb_at(ctx, ZERO, GP, STREAK_COUNT_GP);
        li(ctx, V0, WHITE);
        CHARS_TRY(sw_at(ctx, V0, SP, 16));
        li(ctx, A0, FLASH_FRAMES);
        li(ctx, A1, FLASH_PERIOD);
        li(ctx, A2, WHITE);
        li(ctx, A3, WHITE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SCREEN_TINT, 0x80047668);
    }
    PSX_RESUME(0x80047668)
    PSX_BLOCK(ctx, 0x80047668, 5) {
        CHARS_TRY(load_facing(ctx, FACING_0));
        li(ctx, A0, 0);
        steps(ctx, 1);  // jal
        li(ctx, A2, PUSH_BACK);
        PSX_CALL(ctx, SET_MOTION, 0x80047680);
    }
    PSX_RESUME(0x80047680)
    PSX_BLOCK(ctx, 0x80047680, 5) {
        CHARS_TRY(load_facing(ctx, FACING_1));
        li(ctx, A0, 1);
        steps(ctx, 1);  // jal
        li(ctx, A2, PUSH_BACK);
        PSX_CALL(ctx, SET_MOTION, 0x80047690);
    }
    // The timer counts down while above 0.
    PSX_RESUME(0x80047690)
    PSX_BLOCK(ctx, 0x80047690, 4) {
        CHARS_TRY(lw_at(ctx, V0, GP, STREAK_TIMER_GP));
        steps(ctx, 2);  // nop; blez v0
        const bool idle = sreg(ctx, V0) <= 0;
        li(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, idle, 0x800476A4, 0x800476A0);
    }
    PSX_RESUME(0x800476A0)
    PSX_BLOCK(ctx, 0x800476A0, 1) {
        CHARS_TRY(sw_at(ctx, V0, GP, STREAK_TIMER_GP));
        PSX_GOTO(ctx, 0x800476A4);
    }
    PSX_RESUME(0x800476A4)
    PSX_BLOCK(ctx, 0x800476A4, 5) {
        CHARS_TRY(lw_at(ctx, RA, SP, 28));
        CHARS_TRY(lw_at(ctx, S0, SP, 24));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Streak timer := 0.
//@psx routine game_characters::clear_contact_timer 0x800476B8:0xC
//@psx game 0x800476B8 game_characters::clear_contact_timer
void clear_contact_timer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_CONTACT_TIMER)
    PSX_BLOCK(ctx, 0x800476B8, 3) {
        CHARS_TRY(sw_at(ctx, ZERO, GP, STREAK_TIMER_GP));
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = tint flags, a2, a3, sp+0x10 = entry 0, sp+0x14..0x1C = entry 2: after-images
// on with both rings restarted at the side object's position.
//@psx routine game_characters::start_tint 0x800476C4:0xB0
//@psx game 0x800476C4 game_characters::start_tint
void start_tint(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_TINT)
    PSX_BLOCK(ctx, 0x800476C4, 44) {
        steps(ctx, START_ADDRESSES);
        set(ctx, V0, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, A0));
        set(ctx, V1, OBJECT_POOL + OBJECT_SIZE * reg(ctx, A0));
        CHARS_TRY(lw_at(ctx, T0, SP, 0x10));
        CHARS_TRY(lw_at(ctx, T1, SP, 0x14));
        CHARS_TRY(lw_at(ctx, T2, SP, 0x18));
        CHARS_TRY(lw_at(ctx, T3, SP, 0x1C));
        li(ctx, T4, BOTH_AFTER_IMAGES);
        sb_at(ctx, T4, V0, AFTER_IMAGE_FLAGS);
        sb_at(ctx, A1, V0, TINT_FLAGS);
        sb_at(ctx, A2, V0, RED);
        sb_at(ctx, A3, V0, GREEN);
        sb_at(ctx, T0, V0, BLUE);
        sb_at(ctx, T1, V0, RED + 2);
        sb_at(ctx, T2, V0, GREEN + 2);
        sb_at(ctx, T3, V0, BLUE + 2);
        sb_at(ctx, ZERO, V0, RING5_INDEX);
        sb_at(ctx, ZERO, V0, RING7_INDEX);
        CHARS_TRY(lw_at(ctx, T4, GP, FRAME_COUNT_GP));
        CHARS_TRY(sw_at(ctx, T4, V0, AFTER_IMAGE_START));
        CHARS_TRY(lw_at(ctx, T4, V1, OBJECT_X));
        CHARS_TRY(sw_at(ctx, T4, V0, RING5_X));
        CHARS_TRY(sw_at(ctx, T4, V0, RING7_X));
        CHARS_TRY(lw_at(ctx, T4, V1, OBJECT_Y));
        CHARS_TRY(sw_at(ctx, T4, V0, RING5_Y));
        CHARS_TRY(sw_at(ctx, T4, V0, RING7_Y));
        steps(ctx, TINT_START_SPARE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = tint flags; v0 = the side record.
//@psx routine game_characters::set_tint_flags 0x80047774:0x28
//@psx game 0x80047774 game_characters::set_tint_flags
void set_tint_flags(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TINT_FLAGS)
    PSX_BLOCK(ctx, 0x80047774, 10) {
        side_record_of_a0(ctx);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, A1, V0, TINT_FLAGS);
        steps(ctx, 1);  // spare: estimate
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1, a2, a3 = red, green, blue of colour entry 0.
//@psx routine game_characters::set_colour_0 0x8004779C:0x30
//@psx game 0x8004779C game_characters::set_colour_0
void set_colour_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8004779C)
    PSX_BLOCK(ctx, 0x8004779C, 12) {
        set_colour(ctx, 0);
        steps(ctx, 1);  // spare: estimate
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Colour entry 1.
//@psx routine game_characters::set_colour_1 0x800477CC:0x30
//@psx game 0x800477CC game_characters::set_colour_1
void set_colour_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800477CC)
    PSX_BLOCK(ctx, 0x800477CC, 12) {
        set_colour(ctx, 1);
        steps(ctx, 1);  // spare: estimate
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Colour entry 2.
//@psx routine game_characters::set_colour_2 0x800477FC:0x30
//@psx game 0x800477FC game_characters::set_colour_2
void set_colour_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800477FC)
    PSX_BLOCK(ctx, 0x800477FC, 12) {
        set_colour(ctx, 2);
        steps(ctx, 1);  // spare: estimate
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Colour entry 3.
//@psx routine game_characters::set_colour_3 0x8004782C:0x30
//@psx game 0x8004782C game_characters::set_colour_3
void set_colour_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8004782C)
    PSX_BLOCK(ctx, 0x8004782C, 12) {
        set_colour(ctx, 3);
        steps(ctx, 1);  // spare: estimate
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
