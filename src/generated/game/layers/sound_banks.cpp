// Sound banks: the header file read into the load area and opened as a bank (up to four
// loaded banks recorded), the sample file sent to the SPU in 2048-byte pieces through a
// buffer on the stack, the file size of a CD file slot and the sound shut-down.
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr uint32_t LOADED_HEADERS = 0x8008F4F0;
constexpr uint32_t LOADED_IDS = 0x8007BDF8;
constexpr int16_t GP_LOADED_COUNT = 0x454;  // 0x8007BE00
constexpr uint32_t MSG_TOO_MANY_BANKS = 0x80010480;

constexpr uint32_t HEADER_FRAME = 40;
constexpr uint32_t UPLOAD_FRAME = 2088;
constexpr int16_t BUFFER_SLOT = 16, UPLOAD_SAVES = 2064;
constexpr uint32_t PIECE = 2048;

} // namespace

// Closes sequence 0 and sound bank 0, stops the sequencer tick and shuts the SPU library down.
//@psx routine game_layers::sound_shutdown 0x80022410:0x38
//@psx game 0x80022410 game_layers::sound_shutdown
//@psx game-resume 0x80022420 game_layers::sound_shutdown
//@psx game-resume 0x80022428 game_layers::sound_shutdown
//@psx game-resume 0x80022430 game_layers::sound_shutdown
//@psx game-resume 0x80022438 game_layers::sound_shutdown
void sound_shutdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SOUND_SHUTDOWN)
    PSX_BLOCK(ctx, 0x80022410, 4) {
        open_frame(ctx, 24);
        LAYERS_TRY(sw_at(ctx, RA, SP, 16));
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, CLOSE_SEQUENCE, 0x80022420);
    }
    PSX_RESUME(0x80022420)
    PSX_BLOCK(ctx, 0x80022420, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, CLOSE_SOUND_BANK, 0x80022428);
    }
    PSX_RESUME(0x80022428)
    PSX_BLOCK(ctx, 0x80022428, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, STOP_SEQUENCER, 0x80022430);
    }
    PSX_RESUME(0x80022430)
    PSX_BLOCK(ctx, 0x80022430, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SPU_SHUTDOWN, 0x80022438);
    }
    PSX_RESUME(0x80022438)
    PSX_BLOCK(ctx, 0x80022438, 4) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the byte size of the file in CD file slot a0.
//@psx routine game_layers::slot_file_size 0x80022448:0x20
//@psx game 0x80022448 game_layers::slot_file_size
//@psx game-resume 0x80022458 game_layers::slot_file_size
void slot_file_size(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SLOT_FILE_SIZE)
    PSX_BLOCK(ctx, 0x80022448, 4) {
        open_frame(ctx, 24);
        LAYERS_TRY(sw_at(ctx, RA, SP, 16));
        steps(ctx, 2);
        PSX_CALL(ctx, FILE_SLOT_SIZE, 0x80022458);
    }
    PSX_RESUME(0x80022458)
    PSX_BLOCK(ctx, 0x80022458, 4) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Reads the bank header file named at a0 into the load area as loaded bank v0 (the caller's
// count; 4 or more: fatal-error screen). The load pointer advances by the exact size; the read
// covers whole sectors, so up to 2047 bytes past it are written. Runs on into the open with
// a0 = the header. s0 = the name, then the header; s1 = the slot; s2 = the size; s3 = a1.
//@psx routine game_layers::load_bank_header 0x8002246C:0xA0
//@psx game 0x8002246C game_layers::load_bank_header
//@psx game-resume 0x80022498 game_layers::load_bank_header
//@psx game-resume 0x800224A8 game_layers::load_bank_header
//@psx game-resume 0x800224B0 game_layers::load_bank_header
//@psx game-resume 0x800224BC game_layers::load_bank_header
//@psx game-resume 0x800224C4 game_layers::load_bank_header
//@psx game-resume 0x800224D0 game_layers::load_bank_header
//@psx game-resume 0x800224F8 game_layers::load_bank_header
//@psx game-resume 0x80022508 game_layers::load_bank_header
void load_bank_header(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_BANK_HEADER)
    // addiu sp, -40; sw s0-s3, ra; move s0, a0; move s3, a1; slti v0, v0, 4; bne v0, zero, ok; nop
    PSX_BLOCK(ctx, 0x8002246C, 11) {
        open_frame(ctx, HEADER_FRAME);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S3, reg(ctx, A1));
        li(ctx, V0, sreg(ctx, V0) < 4 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800224A8, 0x80022498);
    }
    // lui a0; addiu a0 (message); jal fatal screen; move a1, zero
    PSX_RESUME(0x80022498)
    PSX_BLOCK(ctx, 0x80022498, 4) {
        la(ctx, A0, MSG_TOO_MANY_BANKS);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x800224A8);
    }
    // jal take slot; move a0, s0
    PSX_RESUME(0x800224A8)
    PSX_BLOCK(ctx, 0x800224A8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, TAKE_FILE_SLOT, 0x800224B0);
    }
    // move s1, v0; jal slot size (not used); move a0, v0
    PSX_RESUME(0x800224B0)
    PSX_BLOCK(ctx, 0x800224B0, 3) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, FILE_SLOT_SIZE, 0x800224BC);
    }
    // jal find size; move a0, s0
    PSX_RESUME(0x800224BC)
    PSX_BLOCK(ctx, 0x800224BC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, FIND_FILE_SIZE, 0x800224C4);
    }
    // move s2, v0; jal load pointer; nop
    PSX_RESUME(0x800224C4)
    PSX_BLOCK(ctx, 0x800224C4, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 2);
        PSX_CALL(ctx, DATA_POINTER, 0x800224D0);
    }
    // move s0, v0; lw v1, count; nop; sll v1, 2; lui at; addu at, v1; sw s0, headers(at);
    // move a0, s2; jal advance; nop
    PSX_RESUME(0x800224D0)
    PSX_BLOCK(ctx, 0x800224D0, 10) {
        li(ctx, S0, reg(ctx, V0));
        LAYERS_TRY(lw_at(ctx, V1, GP, GP_LOADED_COUNT));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, AT, hi_part(LOADED_HEADERS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        LAYERS_TRY(sw_at(ctx, S0, AT, lo_part(LOADED_HEADERS)));
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 2);
        PSX_CALL(ctx, ADVANCE_DATA, 0x800224F8);
    }
    // move a0, s1; move a1, s0; jal read sectors; move a2, s2
    PSX_RESUME(0x800224F8)
    PSX_BLOCK(ctx, 0x800224F8, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, READ_SECTORS, 0x80022508);
    }
    PSX_RESUME(0x80022508)
    PSX_BLOCK(ctx, 0x80022508, 1) {
        li(ctx, A0, reg(ctx, S0));
        PSX_RUN_ON_NATIVE_WITH(ctx, OPEN_LOADED_BANK, open_loaded_bank(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Opens the bank from the header at a0 with the first free id, records the id (-1 when the
// open fails) as loaded bank k, frees the slot s1, returns the id and counts the bank; the
// frame of the header load is removed.
//@psx routine game_layers::open_loaded_bank 0x8002250C:0x64
//@psx game 0x8002250C game_layers::open_loaded_bank
//@psx game-resume 0x80022514 game_layers::open_loaded_bank
//@psx game-resume 0x80022534 game_layers::open_loaded_bank
void open_loaded_bank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPEN_LOADED_BANK)
    // jal open bank; li a1, -1
    PSX_BLOCK(ctx, 0x8002250C, 2) {
        steps(ctx, 1);
        li(ctx, A1, 0xFFFFFFFFu);
        PSX_CALL(ctx, OPEN_SOUND_BANK, 0x80022514);
    }
    // lw v1, count; nop; sll v1, 1; lui at; addu at, v1; sh v0, ids(at); jal free slot; move a0, s1
    PSX_RESUME(0x80022514)
    PSX_BLOCK(ctx, 0x80022514, 8) {
        LAYERS_TRY(lw_at(ctx, V1, GP, GP_LOADED_COUNT));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) << 1);
        li(ctx, AT, hi_part(LOADED_IDS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        LAYERS_TRY(sh_at(ctx, V0, AT, lo_part(LOADED_IDS)));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, FREE_FILE_SLOT, 0x80022534);
    }
    // v0 = the id read back (signed half); count + 1; restore; return
    PSX_RESUME(0x80022534)
    PSX_BLOCK(ctx, 0x80022534, 15) {
        LAYERS_TRY(lw_at(ctx, V1, GP, GP_LOADED_COUNT));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) << 1);
        li(ctx, AT, hi_part(LOADED_IDS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        LAYERS_TRY(lh_at(ctx, V0, AT, lo_part(LOADED_IDS), true));
        li(ctx, V1, reg(ctx, V1) + 1);
        LAYERS_TRY(sw_at(ctx, V1, GP, GP_LOADED_COUNT));
        LAYERS_TRY(lw_at(ctx, RA, SP, 32) && lw_at(ctx, S3, SP, 28) && lw_at(ctx, S2, SP, 24) &&
                   lw_at(ctx, S1, SP, 20) && lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, HEADER_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sends the sample file named at a0 to bank a1 (low half, signed): builds the 2088-byte frame
// (buffer at sp+16), takes a slot and gets the size. s0 = bytes read, s1 = the size, s2 = the
// slot, s3 = 1 (the status awaited), s4 = the id << 16.
//@psx routine game_layers::upload_samples 0x80022570:0x4C
//@psx game 0x80022570 game_layers::upload_samples
//@psx game-resume 0x8002259C game_layers::upload_samples
//@psx game-resume 0x800225A8 game_layers::upload_samples
void upload_samples(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_SAMPLES)
    // addiu sp, -2088; sw s0-s4, ra; sll s4, a1, 16; move s0, zero; jal take slot; li s3, 1
    PSX_BLOCK(ctx, 0x80022570, 11) {
        open_frame(ctx, UPLOAD_FRAME);
        LAYERS_TRY(save_regs(ctx, here(), UPLOAD_SAVES, {S0, S1, S2, S3, S4, RA}));
        li(ctx, S4, reg(ctx, A1) << 16);
        li(ctx, S0, 0);
        steps(ctx, 1);
        li(ctx, S3, 1);
        PSX_CALL(ctx, TAKE_FILE_SLOT, 0x8002259C);
    }
    // move s2, v0; jal slot size; move a0, v0
    PSX_RESUME(0x8002259C)
    PSX_BLOCK(ctx, 0x8002259C, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, FILE_SLOT_SIZE, 0x800225A8);
    }
    // move s1, v0; slt v0, s0, s1; nop; beq s1, zero, end; nop
    PSX_RESUME(0x800225A8)
    PSX_BLOCK(ctx, 0x800225A8, 5) {
        li(ctx, S1, reg(ctx, V0));
        li(ctx, V0, sreg(ctx, S0) < sreg(ctx, S1) ? 1 : 0);
        steps(ctx, 3);
        if (reg(ctx, S1) == 0)
            PSX_RUN_ON_NATIVE_WITH(ctx, UPLOAD_END, upload_end(ctx));
        PSX_RUN_ON_NATIVE_WITH(ctx, UPLOAD_LOOP, upload_loop(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Loop top: v0 = 0 ends; else the next sector into the buffer and on into the piece.
//@psx routine game_layers::upload_loop 0x800225BC:0x1C
//@psx game 0x800225BC game_layers::upload_loop
//@psx game-resume 0x800225C4 game_layers::upload_loop
//@psx game-resume 0x800225D0 game_layers::upload_loop
void upload_loop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_SAMPLES)
    // beq v0, zero, end; move a0, s2
    PSX_BLOCK(ctx, 0x800225BC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        if (reg(ctx, V0) == 0)
            PSX_RUN_ON_NATIVE_WITH(ctx, UPLOAD_END, upload_end(ctx));
        PSX_GOTO(ctx, 0x800225C4);
    }
    // addiu a1, sp, 16; jal read sectors; li a2, 2048
    PSX_RESUME(0x800225C4)
    PSX_BLOCK(ctx, 0x800225C4, 3) {
        li(ctx, A1, addr(ctx, SP, BUFFER_SLOT));
        steps(ctx, 1);
        li(ctx, A2, PIECE);
        PSX_CALL(ctx, READ_SECTORS, 0x800225D0);
    }
    // addu s0, s0, v0; addiu a0, sp, 16
    PSX_RESUME(0x800225D0)
    PSX_BLOCK(ctx, 0x800225D0, 2) {
        li(ctx, S0, reg(ctx, S0) + reg(ctx, V0));
        li(ctx, A0, addr(ctx, SP, BUFFER_SLOT));
        PSX_RUN_ON_NATIVE_WITH(ctx, UPLOAD_PIECE, upload_piece(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Hands the buffer (a0) to the bank's sample upload, polls the transfer status until it is 1,
// then back to the loop top (v0 = read < size) unless read equals the size.
//@psx routine game_layers::upload_piece 0x800225D8:0x2C
//@psx game 0x800225D8 game_layers::upload_piece
//@psx game-resume 0x800225E4 game_layers::upload_piece
//@psx game-resume 0x800225EC game_layers::upload_piece
//@psx game-resume 0x800225FC game_layers::upload_piece
void upload_piece(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_SAMPLES)
    // li a1, 2048; jal send samples; sra a2, s4, 16
    PSX_BLOCK(ctx, 0x800225D8, 3) {
        li(ctx, A1, PIECE);
        steps(ctx, 1);
        li(ctx, A2, static_cast<uint32_t>(sreg(ctx, S4) >> 16));
        PSX_CALL(ctx, SEND_SAMPLES, 0x800225E4);
    }
    // jal transfer status; move a0, zero
    PSX_RESUME(0x800225E4)
    PSX_BLOCK(ctx, 0x800225E4, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, TRANSFER_STATUS, 0x800225EC);
    }
    // sll v0, 16; sra v0, 16; bne v0, s3, poll; nop
    PSX_RESUME(0x800225EC)
    PSX_BLOCK(ctx, 0x800225EC, 4) {
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S3), 0x800225E4, 0x800225FC);
    }
    // bne s0, s1, loop top; slt v0, s0, s1
    PSX_RESUME(0x800225FC)
    PSX_BLOCK(ctx, 0x800225FC, 2) {
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, S0) < sreg(ctx, S1) ? 1 : 0);
        if (reg(ctx, S0) != reg(ctx, S1))
            PSX_RUN_ON_NATIVE_WITH(ctx, UPLOAD_LOOP, upload_loop(ctx));
        PSX_RUN_ON_NATIVE_WITH(ctx, UPLOAD_END, upload_end(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Frees the slot; v0 = the bytes read; removes the frame of the upload.
//@psx routine game_layers::upload_end 0x80022604:0x30
//@psx game 0x80022604 game_layers::upload_end
//@psx game-resume 0x8002260C game_layers::upload_end
void upload_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_SAMPLES)
    PSX_BLOCK(ctx, 0x80022604, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, FREE_FILE_SLOT, 0x8002260C);
    }
    PSX_RESUME(0x8002260C)
    PSX_BLOCK(ctx, 0x8002260C, 10) {
        li(ctx, V0, reg(ctx, S0));
        LAYERS_TRY(lw_at(ctx, RA, SP, UPLOAD_SAVES + 20));
        LAYERS_TRY(load_regs(ctx, here(), UPLOAD_SAVES, {S0, S1, S2, S3, S4}));
        steps(ctx, 2);
        close_frame(ctx, UPLOAD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
