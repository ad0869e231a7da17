// Disc file names by file kind: the common part (P P [piece] P code P code), the kind's pieces
// through the game's kind table, and the closing piece, each appended with the BIOS string
// append. s0 = side, s1 = index, s2 = kind, s3 = buffer, s4 = the local P, s5 = the game-state
// record, s6 = the code entry. Frame 64 bytes: local P +0x10, digit +0x18, s0-s6 and ra +0x20.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t GP_VALUE = 0x8007B9AC;
constexpr uint32_t FRAME = 64;
constexpr int16_t LOCAL_P = 0x10, DIGIT = 0x18, SAVES = 0x20;
constexpr uint32_t P_FIRST = 0x8007BB60;
constexpr uint32_t CODE_TABLE = 0x80072E2C, CODE_SIZE = 3;
constexpr uint32_t KIND_TABLE = 0x8001173C, KINDS = 18;
constexpr int16_t SIDE_DIGIT_BYTE = 0x1F, SIDE_BLOCK_SIZE = 0x34;
constexpr uint32_t DIGIT_ZERO = 0x30;

// Pieces.
constexpr uint32_t PIECE_COMMON = 0x8007BB64, PIECE_CLOSE = 0x8007BBB8, PIECE_MODULE = 0x8007BBA8;

// A gp-relative piece: its gp offset.
constexpr int16_t gp_offset(uint32_t address) { return static_cast<int16_t>(address - GP_VALUE); }

// estimate: the code-entry address (index x 3, table base: 5) and the side digit's record
// address (side x 0x34, add: 4).
constexpr uint32_t CODE_ENTRY_ADDRESS = 5, SIDE_DIGIT_ADDRESS = 4;

// A piece in reach of gp.
constexpr bool gp_piece(uint32_t piece) { return piece >= GP_VALUE - 0x8000 && piece < GP_VALUE + 0x8000; }

// move a0, s3; a1 := piece (addiu from gp, or lui/addiu).
void piece_args(CPUState* ctx, uint32_t piece)
{
    li(ctx, A0, reg(ctx, S3));
    if (gp_piece(piece)) {
        li(ctx, A1, piece);
    } else {
        li(ctx, A1, piece & 0xFFFF0000u);
        li(ctx, A1, piece);
    }
}

// Buffer[0], buffer[1] := the two bytes of P (lb, lb, sb, sb).
void put_p(CPUState* ctx)
{
    lb_at(ctx, V0, GP, gp_offset(P_FIRST));
    lb_at(ctx, V1, GP, gp_offset(P_FIRST + 1));
    sb_at(ctx, V0, S3, 0);
    sb_at(ctx, V1, S3, 1);
}

// A one-piece target: its piece's arguments, then j to the shared append (4 instructions).
void one_piece(CPUState* ctx, uint32_t piece)
{
    piece_args(ctx, piece);
    steps(ctx, gp_piece(piece) ? 2 : 1);  // j; nop
}

} // namespace

//@psx routine game_characters::compose_file_name 0x80046BE4:0xF4
//@psx game 0x80046BE4 game_characters::compose_file_name
//@psx game-resume 0x80046C34 game_characters::compose_file_name
//@psx game-resume 0x80046C5C game_characters::compose_file_name
//@psx game-resume 0x80046C6C game_characters::compose_file_name
//@psx game-resume 0x80046C78 game_characters::compose_file_name
//@psx game-resume 0x80046C98 game_characters::compose_file_name
//@psx game-resume 0x80046CA4 game_characters::compose_file_name
//@psx game-resume 0x80046CB0 game_characters::compose_file_name
//@psx game-resume 0x80046CBC game_characters::compose_file_name
void compose_file_name(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COMPOSE_FILE_NAME)
    // Frame, saves, arguments kept, P copied to the local string, the game-state record fetched.
    PSX_BLOCK(ctx, 0x80046BE4, 20) {
        open_frame(ctx, FRAME);
        CHARS_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, S3, reg(ctx, A3));
        lb_at(ctx, V0, GP, gp_offset(P_FIRST));
        lb_at(ctx, V1, GP, gp_offset(P_FIRST + 1));
        sb_at(ctx, V0, SP, LOCAL_P);
        sb_at(ctx, V1, SP, LOCAL_P + 1);
        steps(ctx, 2);  // nop; jal
        li(ctx, S4, reg(ctx, SP) + LOCAL_P);
        PSX_CALL(ctx, GAME_STATE_RECORD, 0x80046C34);
    }
    PSX_RESUME(0x80046C34)
    PSX_BLOCK(ctx, 0x80046C34, 10) {
        li(ctx, S5, reg(ctx, V0));
        put_p(ctx);
        steps(ctx, 2);  // nop; nop
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S4));
        PSX_CALL(ctx, STRING_APPEND, 0x80046C5C);
    }
    PSX_RESUME(0x80046C5C)
    PSX_BLOCK(ctx, 0x80046C5C, 4) {
        piece_args(ctx, PIECE_COMMON);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046C6C);
    }
    PSX_RESUME(0x80046C6C)
    PSX_BLOCK(ctx, 0x80046C6C, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S4));
        PSX_CALL(ctx, STRING_APPEND, 0x80046C78);
    }
    PSX_RESUME(0x80046C78)
    PSX_BLOCK(ctx, 0x80046C78, 8) {
        steps(ctx, CODE_ENTRY_ADDRESS);
        set(ctx, S6, CODE_TABLE + reg(ctx, S1) * CODE_SIZE);
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, STRING_APPEND, 0x80046C98);
    }
    PSX_RESUME(0x80046C98)
    PSX_BLOCK(ctx, 0x80046C98, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S4));
        PSX_CALL(ctx, STRING_APPEND, 0x80046CA4);
    }
    PSX_RESUME(0x80046CA4)
    PSX_BLOCK(ctx, 0x80046CA4, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, STRING_APPEND, 0x80046CB0);
    }
    // Kinds of 18 and above (unsigned) go straight to the closing piece.
    PSX_RESUME(0x80046CB0)
    PSX_BLOCK(ctx, 0x80046CB0, 3) {
        li(ctx, V0, reg(ctx, S2) < KINDS ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, 0x80046FB8, 0x80046CBC);
    }
    PSX_RESUME(0x80046CBC)
    PSX_BLOCK(ctx, 0x80046CBC, 7) {
        li(ctx, V0, reg(ctx, S2) << 2);
        li(ctx, AT, KIND_TABLE & 0xFFFF0000u);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        CHARS_TRY(lw_at(ctx, V0, AT, static_cast<int16_t>(KIND_TABLE & 0xFFFF)));
        steps(ctx, 3);  // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The kind targets and the closing part. A target's last piece goes to the shared append at
// 0x80046FB0 (a1 set), which returns into the closing append at 0x80046FB8.
//@psx alias game_characters::file_name_body 0x80046CD8:0x31C
//@psx game 0x80046CD8 game_characters::file_name_body
//@psx game 0x80046CE8 game_characters::file_name_body
//@psx game 0x80046CF8 game_characters::file_name_body
//@psx game 0x80046D08 game_characters::file_name_body
//@psx game 0x80046D18 game_characters::file_name_body
//@psx game 0x80046D28 game_characters::file_name_body
//@psx game-resume 0x80046D38 game_characters::file_name_body
//@psx game-resume 0x80046D6C game_characters::file_name_body
//@psx game 0x80046D7C game_characters::file_name_body
//@psx game-resume 0x80046D8C game_characters::file_name_body
//@psx game-resume 0x80046DC0 game_characters::file_name_body
//@psx game 0x80046DD0 game_characters::file_name_body
//@psx game-resume 0x80046DD8 game_characters::file_name_body
//@psx game-resume 0x80046DE4 game_characters::file_name_body
//@psx game 0x80046DF0 game_characters::file_name_body
//@psx game-resume 0x80046DF8 game_characters::file_name_body
//@psx game-resume 0x80046E04 game_characters::file_name_body
//@psx game 0x80046E10 game_characters::file_name_body
//@psx game 0x80046E20 game_characters::file_name_body
//@psx game 0x80046E30 game_characters::file_name_body
//@psx game 0x80046E40 game_characters::file_name_body
//@psx game-resume 0x80046E64 game_characters::file_name_body
//@psx game-resume 0x80046E74 game_characters::file_name_body
//@psx game-resume 0x80046E8C game_characters::file_name_body
//@psx game 0x80046E9C game_characters::file_name_body
//@psx game-resume 0x80046EC4 game_characters::file_name_body
//@psx game 0x80046ED4 game_characters::file_name_body
//@psx game-resume 0x80046EFC game_characters::file_name_body
//@psx game 0x80046F0C game_characters::file_name_body
//@psx game-resume 0x80046F34 game_characters::file_name_body
//@psx game 0x80046F44 game_characters::file_name_body
//@psx game-resume 0x80046F6C game_characters::file_name_body
//@psx game 0x80046F7C game_characters::file_name_body
//@psx game-resume 0x80046FA4 game_characters::file_name_body
//@psx game-resume 0x80046FB0 game_characters::file_name_body
//@psx game-resume 0x80046FB8 game_characters::file_name_body
//@psx game-resume 0x80046FC8 game_characters::file_name_body
void file_name_body(CPUState* ctx, uint32_t entry)
{
// A one-piece target: a1 := the piece, then the shared append.
#define ONE_PIECE(at, piece)                                                                       \
    PSX_BLOCK(ctx, at, 4) {                                                                        \
        one_piece(ctx, piece);                                                                     \
        PSX_GOTO(ctx, 0x80046FB0);                                                                 \
    }

    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x80046CD8)
    ONE_PIECE(0x80046CD8, 0x8007BB6C)
    PSX_ALIAS_ENTRY(0x80046CE8)
    ONE_PIECE(0x80046CE8, 0x8001169C)
    PSX_ALIAS_ENTRY(0x80046CF8)
    ONE_PIECE(0x80046CF8, 0x800116A8)
    PSX_ALIAS_ENTRY(0x80046D08)
    ONE_PIECE(0x80046D08, 0x8007BB74)
    PSX_ALIAS_ENTRY(0x80046D18)
    ONE_PIECE(0x80046D18, 0x8007BB7C)

    // 0x8007BB84, the side's digit, 0x8007BB8C.
    PSX_ALIAS_ENTRY(0x80046D28)
    PSX_BLOCK(ctx, 0x80046D28, 4) {
        piece_args(ctx, 0x8007BB84);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046D38);
    }
    PSX_RESUME(0x80046D38)
    PSX_BLOCK(ctx, 0x80046D38, 13) {
        steps(ctx, SIDE_DIGIT_ADDRESS);
        set(ctx, V0, reg(ctx, S5) + reg(ctx, S0) * SIDE_BLOCK_SIZE);
        lbu_at(ctx, V0, V0, SIDE_DIGIT_BYTE);
        sb_at(ctx, ZERO, SP, DIGIT + 1);
        li(ctx, V0, (reg(ctx, V0) + DIGIT_ZERO) & 0xFF);
        sb_at(ctx, V0, SP, DIGIT);
        steps(ctx, 2);  // nop; nop
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, SP) + DIGIT);
        PSX_CALL(ctx, STRING_APPEND, 0x80046D6C);
    }
    PSX_RESUME(0x80046D6C)
    ONE_PIECE(0x80046D6C, 0x8007BB8C)

    // 0x8007BB90, the side's digit, 0x8007BB8C.
    PSX_ALIAS_ENTRY(0x80046D7C)
    PSX_BLOCK(ctx, 0x80046D7C, 4) {
        piece_args(ctx, 0x8007BB90);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046D8C);
    }
    PSX_RESUME(0x80046D8C)
    PSX_BLOCK(ctx, 0x80046D8C, 13) {
        steps(ctx, SIDE_DIGIT_ADDRESS);
        set(ctx, V0, reg(ctx, S5) + reg(ctx, S0) * SIDE_BLOCK_SIZE);
        lbu_at(ctx, V0, V0, SIDE_DIGIT_BYTE);
        sb_at(ctx, ZERO, SP, DIGIT + 1);
        li(ctx, V0, (reg(ctx, V0) + DIGIT_ZERO) & 0xFF);
        sb_at(ctx, V0, SP, DIGIT);
        steps(ctx, 2);  // nop; nop
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, SP) + DIGIT);
        PSX_CALL(ctx, STRING_APPEND, 0x80046DC0);
    }
    PSX_RESUME(0x80046DC0)
    ONE_PIECE(0x80046DC0, 0x8007BB8C)

    // Side 0 or any other side: one of two pieces.
    PSX_ALIAS_ENTRY(0x80046DD0)
    PSX_BLOCK(ctx, 0x80046DD0, 2) {
        steps(ctx, 1);  // bne s0, zero
        li(ctx, A1, 0x80010000);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80046DE4, 0x80046DD8);
    }
    PSX_RESUME(0x80046DD8)
    PSX_BLOCK(ctx, 0x80046DD8, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // j
        li(ctx, A1, 0x800116B4);
        PSX_GOTO(ctx, 0x80046FB0);
    }
    PSX_RESUME(0x80046DE4)
    PSX_BLOCK(ctx, 0x80046DE4, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // j
        li(ctx, A1, 0x800116C0);
        PSX_GOTO(ctx, 0x80046FB0);
    }
    PSX_ALIAS_ENTRY(0x80046DF0)
    PSX_BLOCK(ctx, 0x80046DF0, 2) {
        steps(ctx, 1);  // bne s0, zero
        li(ctx, A1, 0x80010000);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80046E04, 0x80046DF8);
    }
    PSX_RESUME(0x80046DF8)
    PSX_BLOCK(ctx, 0x80046DF8, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // j
        li(ctx, A1, 0x800116CC);
        PSX_GOTO(ctx, 0x80046FB0);
    }
    PSX_RESUME(0x80046E04)
    PSX_BLOCK(ctx, 0x80046E04, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // j
        li(ctx, A1, 0x800116D8);
        PSX_GOTO(ctx, 0x80046FB0);
    }

    PSX_ALIAS_ENTRY(0x80046E10)
    ONE_PIECE(0x80046E10, 0x8007BB98)
    PSX_ALIAS_ENTRY(0x80046E20)
    ONE_PIECE(0x80046E20, 0x800116E4)
    PSX_ALIAS_ENTRY(0x80046E30)
    ONE_PIECE(0x80046E30, 0x800116F0)

    // Restart: P P [0x800116FC] digit of a1 [0x8007BBA0]; the digit's character first, NUL last.
    PSX_ALIAS_ENTRY(0x80046E40)
    PSX_BLOCK(ctx, 0x80046E40, 9) {
        put_p(ctx);
        steps(ctx, 1);  // nop
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, reg(ctx, S4));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046E64);
    }
    PSX_RESUME(0x80046E64)
    PSX_BLOCK(ctx, 0x80046E64, 4) {
        piece_args(ctx, 0x800116FC);
        steps(ctx, 1);  // jal (lui/addiu pair counted)
        PSX_CALL(ctx, STRING_APPEND, 0x80046E74);
    }
    PSX_RESUME(0x80046E74)
    PSX_BLOCK(ctx, 0x80046E74, 6) {
        li(ctx, V0, (reg(ctx, S1) + DIGIT_ZERO) & 0xFF);
        sb_at(ctx, V0, SP, DIGIT);
        sb_at(ctx, ZERO, SP, DIGIT + 1);
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, SP) + DIGIT);
        PSX_CALL(ctx, STRING_APPEND, 0x80046E8C);
    }
    PSX_RESUME(0x80046E8C)
    ONE_PIECE(0x80046E8C, 0x8007BBA0)

    // Restart: P [0x8007BBA8] [last piece].
    PSX_ALIAS_ENTRY(0x80046E9C)
    PSX_BLOCK(ctx, 0x80046E9C, 10) {
        put_p(ctx);
        steps(ctx, 2);  // nop; nop
        piece_args(ctx, PIECE_MODULE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046EC4);
    }
    PSX_RESUME(0x80046EC4)
    ONE_PIECE(0x80046EC4, 0x80011708)
    PSX_ALIAS_ENTRY(0x80046ED4)
    PSX_BLOCK(ctx, 0x80046ED4, 10) {
        put_p(ctx);
        steps(ctx, 2);  // nop; nop
        piece_args(ctx, PIECE_MODULE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046EFC);
    }
    PSX_RESUME(0x80046EFC)
    ONE_PIECE(0x80046EFC, 0x80011714)
    PSX_ALIAS_ENTRY(0x80046F0C)
    PSX_BLOCK(ctx, 0x80046F0C, 10) {
        put_p(ctx);
        steps(ctx, 2);  // nop; nop
        piece_args(ctx, PIECE_MODULE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046F34);
    }
    PSX_RESUME(0x80046F34)
    ONE_PIECE(0x80046F34, 0x80011720)
    PSX_ALIAS_ENTRY(0x80046F44)
    PSX_BLOCK(ctx, 0x80046F44, 10) {
        put_p(ctx);
        steps(ctx, 2);  // nop; nop
        piece_args(ctx, PIECE_MODULE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046F6C);
    }
    PSX_RESUME(0x80046F6C)
    ONE_PIECE(0x80046F6C, 0x8001172C)
    PSX_ALIAS_ENTRY(0x80046F7C)
    PSX_BLOCK(ctx, 0x80046F7C, 10) {
        put_p(ctx);
        steps(ctx, 2);  // nop; nop
        piece_args(ctx, PIECE_MODULE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046FA4);
    }
    PSX_RESUME(0x80046FA4)
    PSX_BLOCK(ctx, 0x80046FA4, 3) {
        piece_args(ctx, 0x8007BBB0);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80046FB0);
    }
    // The shared append of a target's last piece (a0, a1 set).
    PSX_RESUME(0x80046FB0)
    PSX_BLOCK(ctx, 0x80046FB0, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, STRING_APPEND, 0x80046FB8);
    }
    // Closing piece.
    PSX_RESUME(0x80046FB8)
    PSX_BLOCK(ctx, 0x80046FB8, 4) {
        piece_args(ctx, PIECE_CLOSE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x80046FC8);
    }
    PSX_RESUME(0x80046FC8)
    PSX_BLOCK(ctx, 0x80046FC8, 11) {
        CHARS_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
#undef ONE_PIECE
}

} // namespace game_characters
