// The voice attribute writer: for every voice its mask names, the attributes the attribute
// mask selects (0: all) written into the voice's SPU registers: raw pitch, base note, pitch
// from a note, volumes with their sweep modes (cases through the game's jump tables), start
// and repeat addresses, raw ADSR words and the envelope fields over them; then a short wait.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// Carries out one game sound routine on the registers and memory held in ctx, as a chain of small
// blocks that each state their address and instruction count. attribute_writer builds the stack
// frame and loads the registers the voice loop lives on; attribute_writer_body then walks voices 0
// to 23, runs a short delay, takes down that same frame and returns to the caller. The two halves
// therefore share one frame layout and the meaning of s0-s5, and neither can be changed alone.
// Within a voice the attribute groups run in a fixed order that matters: the base note is stored
// before the note conversion reads it, and the raw envelope words go in before single fields are
// merged over them.
void attribute_writer_body(CPUState* ctx, uint32_t entry);

// Entry: a0 = record. s0 = record, s1 = attribute mask, s2 = all-attributes flag, s3 = 8v,
// s4 = v, s5 = the voice's base-note entry. Frame: s0-s5 at sp+24..44, ra at sp+48, the wait's
// words at sp+16/20. The voice loop runs in the shared body.
//@psx routine sdk_sound::attribute_writer 0x8005CE7C:0x5F8
//@psx game 0x8005CE7C sdk_sound::attribute_writer
void attribute_writer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VOICE_ATTRIBUTE_WRITER)
    PSX_BLOCK(ctx, 0x8005CE7C, 14) {
        // The 56 bytes taken here are given back by the last block of the body, not by this
        // function, so a new frame size has to be set in both places.
        op(ctx, SP, reg(ctx, SP) - 56);
        // The slot runs 24, 28, 32, 36, 40, 44 for the six registers, which leaves sp+48 for ra.
        // The body reloads them from the same offsets.
        int16_t slot = 24;
        for (uint32_t r : {S0, S1, S2, S3, S4, S5}) {
            SND_TRY(sw(ctx, here(), r, SP, slot));
            slot = static_cast<int16_t>(slot + 4);
        }
        // The body makes calls, and a call replaces ra, so the return address has to be in the
        // frame before the body starts.
        SND_TRY(sw(ctx, here(), RA, SP, 48));
        // a0 is needed later for call arguments, so the record pointer moves to s0, which stays
        // untouched until the frame is taken down.
        op(ctx, S0, reg(ctx, A0));
        // The attribute mask is read once and serves all voices, while the voice mask at record+0
        // is read again on each pass of the loop.
        SND_TRY(lw(ctx, here(), S1, A0, 4));
        // A mask of 0 gives s2 = 1, which makes each group below skip its own bit test. Any other
        // mask gives 0, and the single bits decide.
        op(ctx, S2, reg(ctx, S1) == 0 ? 1 : 0);
        op(ctx, S4, 0);
        // The address is formed in two instructions, high part first; the next line leaves the
        // full address in s5. It then moves on 2 bytes per voice, in step with s4.
        op(ctx, S5, hi_part(VOICE_BASE_NOTES));
        op(ctx, S5, VOICE_BASE_NOTES);
        rk::block_end(ctx, 0x8005CEB4);
        // pc is set before the check, so when the body is not called, control leaves with pc at
        // the loop's first block, an address the body also lists as a resume point.
        ctx->pc = 0x8005CEB4;
        if (psx_game_text_native_ok(0x8005CEB4))
            attribute_writer_body(ctx, 0);
        PSX_LEAVE();
    }
    PSX_ROUTINE_END(ctx)
}

//@psx alias sdk_sound::attribute_writer_body 0x8005CEB4:0x5C0
//@psx game-resume 0x8005CEB4 sdk_sound::attribute_writer_body
//@psx game-resume 0x8005CF40 sdk_sound::attribute_writer_body
//@psx game 0x8005CFB8 sdk_sound::attribute_writer_body
//@psx game 0x8005CFC0 sdk_sound::attribute_writer_body
//@psx game 0x8005CFC8 sdk_sound::attribute_writer_body
//@psx game 0x8005CFD0 sdk_sound::attribute_writer_body
//@psx game 0x8005CFD8 sdk_sound::attribute_writer_body
//@psx game 0x8005CFE0 sdk_sound::attribute_writer_body
//@psx game 0x8005CFE8 sdk_sound::attribute_writer_body
//@psx game 0x8005D098 sdk_sound::attribute_writer_body
//@psx game 0x8005D0A0 sdk_sound::attribute_writer_body
//@psx game 0x8005D0A8 sdk_sound::attribute_writer_body
//@psx game 0x8005D0B0 sdk_sound::attribute_writer_body
//@psx game 0x8005D0B8 sdk_sound::attribute_writer_body
//@psx game 0x8005D0C0 sdk_sound::attribute_writer_body
//@psx game 0x8005D0C8 sdk_sound::attribute_writer_body
//@psx game-resume 0x8005D130 sdk_sound::attribute_writer_body
//@psx game-resume 0x8005D150 sdk_sound::attribute_writer_body
void attribute_writer_body(CPUState* ctx, uint32_t entry)
{
    // attribute_writer comes in with entry 0 and pc at the first block. The PSX_ALIAS_ENTRY
    // addresses further down are the volume mode cases, reached by a jump through a table in game
    // memory. Whatever the way in, s0-s5 and the frame must already be set up.
    PSX_ALIAS_BODY(ctx, entry)
    PSX_RESUME(0x8005CEB4)
    PSX_BLOCK(ctx, 0x8005CEB4, 6) {
        // Bit v of the word at record+0 selects voice v. With a mask of 0x5 only voices 0 and 2
        // are written; the others go straight to the loop step at 0x8005D3B4.
        SND_TRY(lw(ctx, here(), V0, S0, 0));
        // 8v is the voice's first register counted in halfwords, since a voice owns eight 16-bit
        // registers. The groups below double it for a byte offset: voice 3 gives 24, then 48.
        op(ctx, S3, reg(ctx, S4) << 3);
        // A MIPS variable shift uses only the low five bits of its count, hence the & 31. With v
        // at most 23 it changes nothing here.
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, S4) & 31));
        op(ctx, V0, reg(ctx, V0) & 1);
        // The steps calls make up the instructions that have no operation of their own. Here four
        // operations and two steps give the six declared, which is the 24 bytes from 0x8005CEB4 to
        // 0x8005CECC.
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D3B4, 0x8005CECC);
    }
    PSX_RESUME(0x8005CECC)
    PSX_BLOCK(ctx, 0x8005CECC, 2) {
        steps(ctx, 1);
        // This sits in the branch's delay slot, so it runs whichever way the branch goes. The bit
        // lands in v0 for the next block to test, and is simply unused when s2 sends control past
        // that test.
        op(ctx, V0, reg(ctx, S1) & 0x10);
        // The same two-step choice opens each group: a set s2 goes directly to the write,
        // otherwise the following block skips the group if its mask bit is clear.
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005CEDC, 0x8005CED4);
    }
    PSX_RESUME(0x8005CED4)
    PSX_BLOCK(ctx, 0x8005CED4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005CEF4, 0x8005CEDC);
    }
    PSX_RESUME(0x8005CEDC)
    PSX_BLOCK(ctx, 0x8005CEDC, 6) {
        SND_TRY(lh(ctx, here(), T1, S0, 20, false));
        SND_TRY(spu_base(ctx, V1));
        // Doubling 8v gives the byte offset 16v of the voice's registers. For voice 2 that is 32,
        // so the pitch register at +4 is written at SPU base + 36.
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(sh(ctx, here(), T1, V1, 4));
        PSX_GOTO(ctx, 0x8005CEF4);
    }
    PSX_RESUME(0x8005CEF4)
    PSX_BLOCK(ctx, 0x8005CEF4, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1) & 0x40);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005CF04, 0x8005CEFC);
    }
    PSX_RESUME(0x8005CEFC)
    PSX_BLOCK(ctx, 0x8005CEFC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005CF0C, 0x8005CF04);
    }
    PSX_RESUME(0x8005CF04)
    PSX_BLOCK(ctx, 0x8005CF04, 2) {
        // The base note goes into the driver's own table, not to the SPU. It stays there for later
        // calls that select only the note (0x20) and rely on the value stored earlier.
        SND_TRY(lh(ctx, here(), V0, S0, 24, false));
        SND_TRY(sh(ctx, here(), V0, S5, 0));
        PSX_GOTO(ctx, 0x8005CF0C);
    }
    PSX_RESUME(0x8005CF0C)
    PSX_BLOCK(ctx, 0x8005CF0C, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1) & 0x20);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005CF1C, 0x8005CF14);
    }
    PSX_RESUME(0x8005CF14)
    PSX_BLOCK(ctx, 0x8005CF14, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005CF54, 0x8005CF1C);
    }
    PSX_RESUME(0x8005CF1C)
    PSX_BLOCK(ctx, 0x8005CF1C, 9) {
        // This reads the table rather than the record, so it sees the base note just stored above
        // or, if 0x40 was not selected, the one an earlier call left.
        SND_TRY(lh(ctx, here(), V0, S5, 0, false));
        steps(ctx, 1);
        // Both notes are packed as two bytes, and each is split into a high and a low argument:
        // 0x3C40 becomes 0x3C and 0x40. The base note fills a0 and a1, the note wanted fills a2
        // and a3.
        op(ctx, A0, reg(ctx, V0) >> 8);
        op(ctx, A1, reg(ctx, V0) & 0xFF);
        SND_TRY(lh(ctx, here(), V1, S0, 22, false));
        op(ctx, A2, reg(ctx, V1) >> 8);
        steps(ctx, 2);
        op(ctx, A3, reg(ctx, V1) & 0xFF);
        PSX_CALL(ctx, NOTE_TO_PITCH, 0x8005CF40);
    }
    PSX_RESUME(0x8005CF40)
    PSX_BLOCK(ctx, 0x8005CF40, 5) {
        // The result arrives in v0 and goes to the same pitch register as the raw pitch, so it
        // replaces that one when both are selected, as they are with a mask of 0. v1 and t0 are
        // worked out afresh because a call need not preserve them.
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(sh(ctx, here(), V0, V1, 4));
        steps(ctx, 0);
        PSX_GOTO(ctx, 0x8005CF54);
    }
    PSX_RESUME(0x8005CF54)
    PSX_BLOCK(ctx, 0x8005CF54, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1) & 0x1);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005CF64, 0x8005CF5C);
    }
    PSX_RESUME(0x8005CF5C)
    PSX_BLOCK(ctx, 0x8005CF5C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D030, 0x8005CF64);
    }
    PSX_RESUME(0x8005CF64)
    PSX_BLOCK(ctx, 0x8005CF64, 5) {
        SND_TRY(lh(ctx, here(), T1, S0, 8, false));
        // Clearing bit 15 keeps the value a fixed volume, as the SPU takes a set bit 15 to mean a
        // sweep.
        op(ctx, T1, reg(ctx, T1) & 0x7FFF);
        // t2 holds the sweep mode bits and also serves as a flag: 0 means no sweep, and the seven
        // case values are all nonzero.
        op(ctx, T2, 0);
        steps(ctx, 1);
        // The mode bit is looked at only after the left volume itself was selected, so a mask
        // holding 0x4 without 0x1 writes nothing to this register.
        op(ctx, V0, reg(ctx, S1) & 0x4);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005CF80, 0x8005CF78);
    }
    PSX_RESUME(0x8005CF78)
    PSX_BLOCK(ctx, 0x8005CF78, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005CFEC, 0x8005CF80);
    }
    PSX_RESUME(0x8005CF80)
    PSX_BLOCK(ctx, 0x8005CF80, 7) {
        SND_TRY(lh(ctx, here(), V0, S0, 12, false));
        // Modes 1 to 7 become indexes 0 to 6. The two shifts that follow sign-extend the halfword,
        // so mode 0 turns into 0xFFFFFFFF.
        op(ctx, V0, reg(ctx, V0) - 1);
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        // One unsigned compare rejects both ends: mode 0 is now a huge number and mode 8 gives 7.
        // Either leaves t2 at 0 and the volume fixed.
        op(ctx, V1, reg(ctx, V0) < 7 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) << 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005CFEC, 0x8005CF9C);
    }
    PSX_RESUME(0x8005CF9C)
    PSX_BLOCK(ctx, 0x8005CF9C, 6) {
        // The table address is split: AT takes the high part plus the index times 4, and the load
        // adds the low part. Mode 3 reads the word at offset 8.
        op(ctx, AT, hi_part(LEFT_VOLUME_TABLE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SND_TRY(lw(ctx, here(), V0, AT, lo_part(LEFT_VOLUME_TABLE)));
        steps(ctx, 3);
        // The target comes out of game memory, so which mode reaches which case is decided by the
        // table's contents and not by the order of the blocks below.
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x8005CFB8)
    PSX_BLOCK(ctx, 0x8005CFB8, 2) {
        steps(ctx, 1);
        // The case values climb from 0x8000 to 0xe000 in steps of 0x1000: bit 15 turns the sweep
        // on and bits 12 to 14 choose its form. The low 12 bits stay free for the value merged in
        // later.
        op(ctx, T2, 0x8000);
        PSX_GOTO(ctx, 0x8005CFEC);
    }
    PSX_ALIAS_ENTRY(0x8005CFC0)
    PSX_BLOCK(ctx, 0x8005CFC0, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0x9000);
        PSX_GOTO(ctx, 0x8005CFEC);
    }
    PSX_ALIAS_ENTRY(0x8005CFC8)
    PSX_BLOCK(ctx, 0x8005CFC8, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xa000);
        PSX_GOTO(ctx, 0x8005CFEC);
    }
    PSX_ALIAS_ENTRY(0x8005CFD0)
    PSX_BLOCK(ctx, 0x8005CFD0, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xb000);
        PSX_GOTO(ctx, 0x8005CFEC);
    }
    PSX_ALIAS_ENTRY(0x8005CFD8)
    PSX_BLOCK(ctx, 0x8005CFD8, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xc000);
        PSX_GOTO(ctx, 0x8005CFEC);
    }
    PSX_ALIAS_ENTRY(0x8005CFE0)
    PSX_BLOCK(ctx, 0x8005CFE0, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xd000);
        PSX_GOTO(ctx, 0x8005CFEC);
    }
    PSX_ALIAS_ENTRY(0x8005CFE8)
    PSX_BLOCK(ctx, 0x8005CFE8, 1) {
        // The last case needs no jump, as the join at 0x8005CFEC is the next address. That is why
        // it counts one instruction where the others count two.
        op(ctx, T2, 0xe000);
        PSX_GOTO(ctx, 0x8005CFEC);
    }
    PSX_RESUME(0x8005CFEC)
    PSX_BLOCK(ctx, 0x8005CFEC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x8005D018, 0x8005CFF4);
    }
    PSX_RESUME(0x8005CFF4)
    PSX_BLOCK(ctx, 0x8005CFF4, 4) {
        // For a sweep the volume is read again, this time with its sign, and clamped to 0..127:
        // 200 becomes 127 and -5 becomes 0. Without the clamp a large or negative value would
        // spill into the mode bits.
        SND_TRY(lh(ctx, here(), V0, S0, 8, true));
        op(ctx, V1, s32(reg(ctx, V0)) < 128 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005D00C, 0x8005D004);
    }
    PSX_RESUME(0x8005D004)
    PSX_BLOCK(ctx, 0x8005D004, 2) {
        steps(ctx, 1);
        op(ctx, T1, 127);
        PSX_GOTO(ctx, 0x8005D018);
    }
    PSX_RESUME(0x8005D00C)
    PSX_BLOCK(ctx, 0x8005D00C, 2) {
        steps(ctx, 1);
        // The delay slot copies the value before the sign decides. A negative one then falls into
        // the next block, which overwrites t1 with 0.
        op(ctx, T1, reg(ctx, V0));
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) >= 0, 0x8005D018, 0x8005D014);
    }
    PSX_RESUME(0x8005D014)
    PSX_BLOCK(ctx, 0x8005D014, 1) {
        op(ctx, T1, 0);
        PSX_GOTO(ctx, 0x8005D018);
    }
    PSX_RESUME(0x8005D018)
    PSX_BLOCK(ctx, 0x8005D018, 6) {
        // With a fixed volume t2 is 0 and the 15-bit value passes unchanged. A sweep of 0x9000
        // with the value clamped to 127 gives 0x907F.
        op(ctx, T1, reg(ctx, T1) | reg(ctx, T2));
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(sh(ctx, here(), T1, V1, 0));
        PSX_GOTO(ctx, 0x8005D030);
    }
    PSX_RESUME(0x8005D030)
    PSX_BLOCK(ctx, 0x8005D030, 2) {
        steps(ctx, 1);
        // From here to 0x8005D110 the right volume repeats the left one's steps with its own mask
        // bits (0x2 and 0x8), record fields (+10 and +14) and register (+2). A change to the clamp
        // or the mode handling of one side belongs in both.
        op(ctx, V0, reg(ctx, S1) & 0x2);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D040, 0x8005D038);
    }
    PSX_RESUME(0x8005D038)
    PSX_BLOCK(ctx, 0x8005D038, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D110, 0x8005D040);
    }
    PSX_RESUME(0x8005D040)
    PSX_BLOCK(ctx, 0x8005D040, 5) {
        SND_TRY(lh(ctx, here(), T1, S0, 10, false));
        op(ctx, T1, reg(ctx, T1) & 0x7FFF);
        op(ctx, T2, 0);
        steps(ctx, 1);
        // As on the left, the mode counts only if the volume bit, here 0x2, was selected too.
        op(ctx, V0, reg(ctx, S1) & 0x8);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D05C, 0x8005D054);
    }
    PSX_RESUME(0x8005D054)
    PSX_BLOCK(ctx, 0x8005D054, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D0CC, 0x8005D05C);
    }
    PSX_RESUME(0x8005D05C)
    PSX_BLOCK(ctx, 0x8005D05C, 7) {
        SND_TRY(lh(ctx, here(), V0, S0, 14, false));
        op(ctx, V0, reg(ctx, V0) - 1);
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        // Again a mode outside 1 to 7 fails this unsigned test and keeps the 15-bit fixed volume.
        op(ctx, V1, reg(ctx, V0) < 7 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) << 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005D0CC, 0x8005D078);
    }
    PSX_RESUME(0x8005D078)
    PSX_BLOCK(ctx, 0x8005D078, 6) {
        // The right side needs a table of its own because its cases are separate blocks that join
        // at 0x8005D0CC. Sharing the left table would send control back into the left half.
        op(ctx, AT, hi_part(RIGHT_VOLUME_TABLE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SND_TRY(lw(ctx, here(), V0, AT, lo_part(RIGHT_VOLUME_TABLE)));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x8005D098)
    PSX_BLOCK(ctx, 0x8005D098, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0x8000);
        PSX_GOTO(ctx, 0x8005D0CC);
    }
    PSX_ALIAS_ENTRY(0x8005D0A0)
    PSX_BLOCK(ctx, 0x8005D0A0, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0x9000);
        PSX_GOTO(ctx, 0x8005D0CC);
    }
    PSX_ALIAS_ENTRY(0x8005D0A8)
    PSX_BLOCK(ctx, 0x8005D0A8, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xa000);
        PSX_GOTO(ctx, 0x8005D0CC);
    }
    PSX_ALIAS_ENTRY(0x8005D0B0)
    PSX_BLOCK(ctx, 0x8005D0B0, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xb000);
        PSX_GOTO(ctx, 0x8005D0CC);
    }
    PSX_ALIAS_ENTRY(0x8005D0B8)
    PSX_BLOCK(ctx, 0x8005D0B8, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xc000);
        PSX_GOTO(ctx, 0x8005D0CC);
    }
    PSX_ALIAS_ENTRY(0x8005D0C0)
    PSX_BLOCK(ctx, 0x8005D0C0, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xd000);
        PSX_GOTO(ctx, 0x8005D0CC);
    }
    PSX_ALIAS_ENTRY(0x8005D0C8)
    PSX_BLOCK(ctx, 0x8005D0C8, 1) {
        op(ctx, T2, 0xe000);
        PSX_GOTO(ctx, 0x8005D0CC);
    }
    PSX_RESUME(0x8005D0CC)
    PSX_BLOCK(ctx, 0x8005D0CC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x8005D0F8, 0x8005D0D4);
    }
    PSX_RESUME(0x8005D0D4)
    PSX_BLOCK(ctx, 0x8005D0D4, 4) {
        // The signed reload and the 0..127 clamp apply only to a sweep. A fixed volume keeps the
        // 15 bits masked earlier.
        SND_TRY(lh(ctx, here(), V0, S0, 10, true));
        op(ctx, V1, s32(reg(ctx, V0)) < 128 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005D0EC, 0x8005D0E4);
    }
    PSX_RESUME(0x8005D0E4)
    PSX_BLOCK(ctx, 0x8005D0E4, 2) {
        steps(ctx, 1);
        op(ctx, T1, 127);
        PSX_GOTO(ctx, 0x8005D0F8);
    }
    PSX_RESUME(0x8005D0EC)
    PSX_BLOCK(ctx, 0x8005D0EC, 2) {
        steps(ctx, 1);
        op(ctx, T1, reg(ctx, V0));
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) >= 0, 0x8005D0F8, 0x8005D0F4);
    }
    PSX_RESUME(0x8005D0F4)
    PSX_BLOCK(ctx, 0x8005D0F4, 1) {
        op(ctx, T1, 0);
        PSX_GOTO(ctx, 0x8005D0F8);
    }
    PSX_RESUME(0x8005D0F8)
    PSX_BLOCK(ctx, 0x8005D0F8, 6) {
        op(ctx, T1, reg(ctx, T1) | reg(ctx, T2));
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(sh(ctx, here(), T1, V1, 2));
        PSX_GOTO(ctx, 0x8005D110);
    }
    PSX_RESUME(0x8005D110)
    PSX_BLOCK(ctx, 0x8005D110, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1) & 0x80);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D120, 0x8005D118);
    }
    PSX_RESUME(0x8005D118)
    PSX_BLOCK(ctx, 0x8005D118, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D130, 0x8005D120);
    }
    PSX_RESUME(0x8005D120)
    PSX_BLOCK(ctx, 0x8005D120, 4) {
        // The register is passed as a halfword index, not an address: 8v + 3 for voice 1 is 11, or
        // byte offset 22, which is that voice's start address register. The address word from the
        // record is handed over unconverted.
        op(ctx, A0, reg(ctx, S3) + 3);
        SND_TRY(lw(ctx, here(), A1, S0, 28));
        steps(ctx, 2);
        PSX_CALL(ctx, WRITE_ADDRESS_REGISTER, 0x8005D130);
    }
    PSX_RESUME(0x8005D130)
    PSX_BLOCK(ctx, 0x8005D130, 2) {
        steps(ctx, 1);
        // Mask bits from 0x10000 up do not fit the 16-bit immediate of a MIPS and, so the constant
        // is loaded first and the test itself waits for the next block.
        op(ctx, V0, 0x10000);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D144, 0x8005D138);
    }
    PSX_RESUME(0x8005D138)
    PSX_BLOCK(ctx, 0x8005D138, 3) {
        op(ctx, V0, reg(ctx, S1) & reg(ctx, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D150, 0x8005D144);
    }
    PSX_RESUME(0x8005D144)
    PSX_BLOCK(ctx, 0x8005D144, 3) {
        SND_TRY(lw(ctx, here(), A1, S0, 32));
        steps(ctx, 1);
        // Index 8v + 7 is the voice's last halfword, the repeat address; for voice 1 it is 15, or
        // byte offset 30.
        op(ctx, A0, reg(ctx, S3) + 7);
        PSX_CALL(ctx, WRITE_ADDRESS_REGISTER, 0x8005D150);
    }
    PSX_RESUME(0x8005D150)
    PSX_BLOCK(ctx, 0x8005D150, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0x20000);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D164, 0x8005D158);
    }
    PSX_RESUME(0x8005D158)
    PSX_BLOCK(ctx, 0x8005D158, 3) {
        op(ctx, V0, reg(ctx, S1) & reg(ctx, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D17C, 0x8005D164);
    }
    PSX_RESUME(0x8005D164)
    PSX_BLOCK(ctx, 0x8005D164, 6) {
        // This replaces the whole first envelope word. It has to come before the field groups,
        // which read the register back and change only their own bits; in the other order it would
        // wipe them out.
        SND_TRY(lh(ctx, here(), T1, S0, 58, false));
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(sh(ctx, here(), T1, V1, 8));
        PSX_GOTO(ctx, 0x8005D17C);
    }
    PSX_RESUME(0x8005D17C)
    PSX_BLOCK(ctx, 0x8005D17C, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0x40000);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D190, 0x8005D184);
    }
    PSX_RESUME(0x8005D184)
    PSX_BLOCK(ctx, 0x8005D184, 3) {
        op(ctx, V0, reg(ctx, S1) & reg(ctx, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D1A8, 0x8005D190);
    }
    PSX_RESUME(0x8005D190)
    PSX_BLOCK(ctx, 0x8005D190, 6) {
        // The second envelope word, at +10, likewise forms the base for the sustain rate and
        // release fields below.
        SND_TRY(lh(ctx, here(), T1, S0, 60, false));
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(sh(ctx, here(), T1, V1, 10));
        PSX_GOTO(ctx, 0x8005D1A8);
    }
    PSX_RESUME(0x8005D1A8)
    PSX_BLOCK(ctx, 0x8005D1A8, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1) & 0x800);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D1B8, 0x8005D1B0);
    }
    PSX_RESUME(0x8005D1B0)
    PSX_BLOCK(ctx, 0x8005D1B0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D21C, 0x8005D1B8);
    }
    PSX_RESUME(0x8005D1B8)
    PSX_BLOCK(ctx, 0x8005D1B8, 4) {
        // The field is loaded without sign, so only an upper limit is needed: a stored 0xFFFF
        // counts as 65535 and is cut to 127.
        SND_TRY(lh(ctx, here(), V0, S0, 48, false));
        op(ctx, V1, reg(ctx, V0) < 128 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005D1CC, 0x8005D1C8);
    }
    PSX_RESUME(0x8005D1C8)
    PSX_BLOCK(ctx, 0x8005D1C8, 1) {
        op(ctx, V0, 127);
        PSX_GOTO(ctx, 0x8005D1CC);
    }
    PSX_RESUME(0x8005D1CC)
    PSX_BLOCK(ctx, 0x8005D1CC, 3) {
        op(ctx, T1, 0);
        steps(ctx, 1);
        // The attack mode (0x100) is examined only inside the attack rate group (0x800). If the
        // rate is selected without the mode, t1 stays 0 and the register's mode bit is cleared.
        op(ctx, V1, reg(ctx, S1) & 0x100);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D1E0, 0x8005D1D8);
    }
    PSX_RESUME(0x8005D1D8)
    PSX_BLOCK(ctx, 0x8005D1D8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005D1F4, 0x8005D1E0);
    }
    PSX_RESUME(0x8005D1E0)
    PSX_BLOCK(ctx, 0x8005D1E0, 4) {
        SND_TRY(lw(ctx, here(), V1, S0, 36));
        // The branch compares with the literal 5; t3 is loaded only to keep the register's
        // contents in step, and is overwritten before its next use.
        op(ctx, T3, 5);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 5, 0x8005D1F4, 0x8005D1F0);
    }
    PSX_RESUME(0x8005D1F0)
    PSX_BLOCK(ctx, 0x8005D1F0, 1) {
        op(ctx, T1, 0x80);
        PSX_GOTO(ctx, 0x8005D1F4);
    }
    PSX_RESUME(0x8005D1F4)
    PSX_BLOCK(ctx, 0x8005D1F4, 10) {
        // Rate and mode share the high byte. Rate 10 with mode 5 gives 0x0A | 0x80 = 0x8A, shifted
        // to 0x8A00; any mode other than 5 leaves bit 15 clear.
        op(ctx, V0, reg(ctx, V0) | reg(ctx, T1));
        op(ctx, V0, reg(ctx, V0) << 8);
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        // The current register value is read so that its low byte, holding decay rate and sustain
        // level, survives. This is what lets a caller change the attack alone.
        SND_TRY(lh(ctx, here(), T3, V1, 8, false));
        op(ctx, T3, reg(ctx, T3) & 0xff);
        op(ctx, T3, reg(ctx, T3) | reg(ctx, V0));
        SND_TRY(sh(ctx, here(), T3, V1, 8));
        PSX_GOTO(ctx, 0x8005D21C);
    }
    PSX_RESUME(0x8005D21C)
    PSX_BLOCK(ctx, 0x8005D21C, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1) & 0x1000);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D22C, 0x8005D224);
    }
    PSX_RESUME(0x8005D224)
    PSX_BLOCK(ctx, 0x8005D224, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D264, 0x8005D22C);
    }
    PSX_RESUME(0x8005D22C)
    PSX_BLOCK(ctx, 0x8005D22C, 4) {
        SND_TRY(lh(ctx, here(), V0, S0, 50, false));
        op(ctx, V1, reg(ctx, V0) < 16 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005D240, 0x8005D23C);
    }
    PSX_RESUME(0x8005D23C)
    PSX_BLOCK(ctx, 0x8005D23C, 1) {
        op(ctx, V0, 15);
        PSX_GOTO(ctx, 0x8005D240);
    }
    PSX_RESUME(0x8005D240)
    PSX_BLOCK(ctx, 0x8005D240, 9) {
        // The decay rate is at most 15 after the clamp, so the shift puts it exactly in bits 4 to
        // 7: 9 becomes 0x90. The 0xff0f mask below clears just those bits first.
        op(ctx, V0, reg(ctx, V0) << 4);
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(lh(ctx, here(), T3, V1, 8, false));
        op(ctx, T3, reg(ctx, T3) & 0xff0f);
        op(ctx, T3, reg(ctx, T3) | reg(ctx, V0));
        SND_TRY(sh(ctx, here(), T3, V1, 8));
        PSX_GOTO(ctx, 0x8005D264);
    }
    PSX_RESUME(0x8005D264)
    PSX_BLOCK(ctx, 0x8005D264, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1) & 0x2000);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D274, 0x8005D26C);
    }
    PSX_RESUME(0x8005D26C)
    PSX_BLOCK(ctx, 0x8005D26C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D300, 0x8005D274);
    }
    PSX_RESUME(0x8005D274)
    PSX_BLOCK(ctx, 0x8005D274, 4) {
        SND_TRY(lh(ctx, here(), V0, S0, 52, false));
        op(ctx, V1, reg(ctx, V0) < 128 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005D288, 0x8005D284);
    }
    PSX_RESUME(0x8005D284)
    PSX_BLOCK(ctx, 0x8005D284, 1) {
        op(ctx, V0, 127);
        PSX_GOTO(ctx, 0x8005D288);
    }
    PSX_RESUME(0x8005D288)
    PSX_BLOCK(ctx, 0x8005D288, 3) {
        // The sustain mode starts at 0x100, and that stands when the mode is not selected or is
        // something other than 1, 5 or 7. Mode 1 gives 0, 5 gives 0x200 and 7 gives 0x300.
        op(ctx, T1, 0x100);
        steps(ctx, 1);
        // The sustain mode bit has an effect only together with the sustain rate bit 0x2000, as
        // this test lies inside that group.
        op(ctx, V1, reg(ctx, S1) & 0x200);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D29C, 0x8005D294);
    }
    PSX_RESUME(0x8005D294)
    PSX_BLOCK(ctx, 0x8005D294, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005D2D8, 0x8005D29C);
    }
    PSX_RESUME(0x8005D29C)
    PSX_BLOCK(ctx, 0x8005D29C, 4) {
        SND_TRY(lw(ctx, here(), V1, S0, 40));
        op(ctx, T3, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 1, 0x8005D2B4, 0x8005D2AC);
    }
    PSX_RESUME(0x8005D2AC)
    PSX_BLOCK(ctx, 0x8005D2AC, 2) {
        steps(ctx, 1);
        op(ctx, T1, 0);
        PSX_GOTO(ctx, 0x8005D2D8);
    }
    PSX_RESUME(0x8005D2B4)
    PSX_BLOCK(ctx, 0x8005D2B4, 3) {
        op(ctx, T3, 5);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 5, 0x8005D2C8, 0x8005D2C0);
    }
    PSX_RESUME(0x8005D2C0)
    PSX_BLOCK(ctx, 0x8005D2C0, 2) {
        steps(ctx, 1);
        op(ctx, T1, 0x200);
        PSX_GOTO(ctx, 0x8005D2D8);
    }
    PSX_RESUME(0x8005D2C8)
    PSX_BLOCK(ctx, 0x8005D2C8, 3) {
        op(ctx, T3, 7);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 7, 0x8005D2D8, 0x8005D2D4);
    }
    PSX_RESUME(0x8005D2D4)
    PSX_BLOCK(ctx, 0x8005D2D4, 1) {
        op(ctx, T1, 0x300);
        PSX_GOTO(ctx, 0x8005D2D8);
    }
    PSX_RESUME(0x8005D2D8)
    PSX_BLOCK(ctx, 0x8005D2D8, 10) {
        // The mode bits sit above the 7-bit rate, and one shift places both. Rate 20 with mode 5
        // is 0x14 | 0x200 = 0x214, which becomes 0x8500.
        op(ctx, V0, reg(ctx, V0) | reg(ctx, T1));
        op(ctx, V0, reg(ctx, V0) << 6);
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(lh(ctx, here(), T3, V1, 10, false));
        // Only the low six bits, the release rate and its mode, are kept from the register.
        op(ctx, T3, reg(ctx, T3) & 0x3f);
        op(ctx, T3, reg(ctx, T3) | reg(ctx, V0));
        SND_TRY(sh(ctx, here(), T3, V1, 10));
        PSX_GOTO(ctx, 0x8005D300);
    }
    PSX_RESUME(0x8005D300)
    PSX_BLOCK(ctx, 0x8005D300, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1) & 0x4000);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D310, 0x8005D308);
    }
    PSX_RESUME(0x8005D308)
    PSX_BLOCK(ctx, 0x8005D308, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D370, 0x8005D310);
    }
    PSX_RESUME(0x8005D310)
    PSX_BLOCK(ctx, 0x8005D310, 4) {
        // The release rate has five bits, so larger values become 31; bit 5 is left for the mode.
        SND_TRY(lh(ctx, here(), V0, S0, 54, false));
        op(ctx, V1, reg(ctx, V0) < 32 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005D324, 0x8005D320);
    }
    PSX_RESUME(0x8005D320)
    PSX_BLOCK(ctx, 0x8005D320, 1) {
        op(ctx, V0, 31);
        PSX_GOTO(ctx, 0x8005D324);
    }
    PSX_RESUME(0x8005D324)
    PSX_BLOCK(ctx, 0x8005D324, 3) {
        op(ctx, T1, 0);
        steps(ctx, 1);
        op(ctx, V1, reg(ctx, S1) & 0x400);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D338, 0x8005D330);
    }
    PSX_RESUME(0x8005D330)
    PSX_BLOCK(ctx, 0x8005D330, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005D34C, 0x8005D338);
    }
    PSX_RESUME(0x8005D338)
    PSX_BLOCK(ctx, 0x8005D338, 4) {
        // Only mode 7 sets the release mode bit; other values leave it clear. A rate of 40 with
        // mode 7 ends as 31 | 0x20 = 0x3F.
        SND_TRY(lw(ctx, here(), V1, S0, 44));
        op(ctx, T3, 7);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 7, 0x8005D34C, 0x8005D348);
    }
    PSX_RESUME(0x8005D348)
    PSX_BLOCK(ctx, 0x8005D348, 1) {
        op(ctx, T1, 0x20);
        PSX_GOTO(ctx, 0x8005D34C);
    }
    PSX_RESUME(0x8005D34C)
    PSX_BLOCK(ctx, 0x8005D34C, 9) {
        op(ctx, V0, reg(ctx, V0) | reg(ctx, T1));
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(lh(ctx, here(), T3, V1, 10, false));
        // Release fills bits 0 to 5 without a shift, so the mask keeps the sustain bits written by
        // the group before.
        op(ctx, T3, reg(ctx, T3) & 0xffc0);
        op(ctx, T3, reg(ctx, T3) | reg(ctx, V0));
        SND_TRY(sh(ctx, here(), T3, V1, 10));
        PSX_GOTO(ctx, 0x8005D370);
    }
    PSX_RESUME(0x8005D370)
    PSX_BLOCK(ctx, 0x8005D370, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S1) & 0x8000);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8005D380, 0x8005D378);
    }
    PSX_RESUME(0x8005D378)
    PSX_BLOCK(ctx, 0x8005D378, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D3B4, 0x8005D380);
    }
    PSX_RESUME(0x8005D380)
    PSX_BLOCK(ctx, 0x8005D380, 4) {
        SND_TRY(lh(ctx, here(), V0, S0, 56, false));
        op(ctx, V1, reg(ctx, V0) < 16 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005D394, 0x8005D390);
    }
    PSX_RESUME(0x8005D390)
    PSX_BLOCK(ctx, 0x8005D390, 1) {
        op(ctx, V0, 15);
        PSX_GOTO(ctx, 0x8005D394);
    }
    PSX_RESUME(0x8005D394)
    PSX_BLOCK(ctx, 0x8005D394, 8) {
        SND_TRY(spu_base(ctx, V1));
        op(ctx, T0, reg(ctx, S3) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SND_TRY(lh(ctx, here(), T3, V1, 8, false));
        // The sustain level takes the low four bits of the first envelope word. The attack, decay
        // and level masks clear separate bits, so these three field groups do not disturb each
        // other.
        op(ctx, T3, reg(ctx, T3) & 0xfff0);
        op(ctx, T3, reg(ctx, T3) | reg(ctx, V0));
        SND_TRY(sh(ctx, here(), T3, V1, 8));
        PSX_GOTO(ctx, 0x8005D3B4);
    }
    PSX_RESUME(0x8005D3B4)
    PSX_BLOCK(ctx, 0x8005D3B4, 5) {
        // Skipped voices come through here as well, so the voice number and its 2-byte table entry
        // advance together. Moving either step into a group would pair voices with the wrong base
        // notes.
        op(ctx, S4, reg(ctx, S4) + 1);
        op(ctx, S5, reg(ctx, S5) + 2);
        // The SPU has 24 voices, so the loop ends after voice 23 and mask bits 24 to 31 are not
        // looked at.
        op(ctx, V0, s32(reg(ctx, S4)) < 24 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005CEB4, 0x8005D3C8);
    }
    PSX_RESUME(0x8005D3C8)
    PSX_BLOCK(ctx, 0x8005D3C8, 3) {
        // The delay starts with the value 1 at sp+20 and the pass counter 0 at sp+16. Both live in
        // the frame, below the saved registers.
        op(ctx, V0, 1);
        SND_TRY(sw(ctx, here(), V0, SP, 20));
        SND_TRY(sw(ctx, here(), ZERO, SP, 16));
        PSX_GOTO(ctx, 0x8005D3D4);
    }
    PSX_RESUME(0x8005D3D4)
    PSX_BLOCK(ctx, 0x8005D3D4, 5) {
        SND_TRY(lw(ctx, here(), V0, SP, 16));
        steps(ctx, 1);
        // The counter is reloaded from the stack on each pass and the loop runs while it is below
        // 2, so exactly two passes are made.
        op(ctx, V0, s32(reg(ctx, V0)) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D41C, 0x8005D3E8);
    }
    PSX_RESUME(0x8005D3E8)
    PSX_BLOCK(ctx, 0x8005D3E8, 13) {
        SND_TRY(lw(ctx, here(), V0, SP, 20));
        steps(ctx, 1);
        // The shifts and adds multiply by 13: 3x, then 12x, then 13x. The value goes 1, 13, 169
        // and is not used afterwards; the passes only take up time.
        op(ctx, V1, reg(ctx, V0) << 1);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        op(ctx, V1, reg(ctx, V1) << 2);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        SND_TRY(sw(ctx, here(), V1, SP, 20));
        SND_TRY(lw(ctx, here(), V0, SP, 16));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) + 1);
        SND_TRY(sw(ctx, here(), V0, SP, 16));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005D3D4);
    }
    PSX_RESUME(0x8005D41C)
    PSX_BLOCK(ctx, 0x8005D41C, 9) {
        // The frame undone here was built by attribute_writer. The registers come back in reverse,
        // s5 from sp+44 down to s0 from sp+24, and the loads must be done before sp moves.
        SND_TRY(lw(ctx, here(), RA, SP, 48));
        { int16_t slot = 44; for (uint32_t r : {S5, S4, S3, S2, S1, S0}) { SND_TRY(lw(ctx, here(), r, SP, slot)); slot = static_cast<int16_t>(slot - 4); } }
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 56);
        // The ra reloaded above is the one saved on entry to attribute_writer, so this returns to
        // that routine's caller.
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace sdk_sound
