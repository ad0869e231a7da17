// Step 4 of a port's frame: the remaining data bytes in one call (first the multitap fan-out
// with the actuator enables of the four sub-records, then bytes interleaved with the other
// port's owed reply parses, then the rest), the last answer read from the final-byte register,
// and the finish routine with 0.
//
// Registers across calls: s0 = record, s1 = fan-out flag, s2 = k (fan-out sub-record), s3 = the
// other port's pending-parse count word, s4 = the other port's record, s5 = the sub-record
// parsed last. Frame 48.
#include "pad_library.h"

#include <initializer_list>

namespace sdk_pad {

using namespace rk;

namespace {

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

constexpr uint32_t FAN_OUT_SUB_RECORDS = 4;
constexpr uint32_t OWED_TWO_SUB_RECORDS = 3;
constexpr uint32_t OWED_FOUR_SUB_RECORDS = 4;

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

// v0 = the routine-table slot; a0 = arg (lui v0; lw v0, slot(v0); move a0, ...; jalr v0)
bool slot_call(CPUState* ctx, uint32_t slot, uint32_t a0)
{
    if (!load_global(ctx, V0, slot))
        return false;
    li(ctx, A0, a0, mask(A0));
    return true;
}

// count = count - 1, stored (lw v0, count(gp); addiu v0, -1; sw v0, count(gp))
bool count_down(CPUState* ctx)
{
    if (!lw(ctx, here(), V0, AT, at_word(ctx, DATA_COUNT)))
        return false;
    li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
    return sw(ctx, here(), V0, AT, at_word(ctx, DATA_COUNT));
}

} // namespace

//@psx routine sdk_pad::step_data 0x80070B20:0x37C
//@psx game 0x80070B20 sdk_pad::step_data
//@psx game-resume 0x80070B50 sdk_pad::step_data
//@psx game-resume 0x80070B64 sdk_pad::step_data
//@psx game-resume 0x80070B80 sdk_pad::step_data
//@psx game-resume 0x80070B8C sdk_pad::step_data
//@psx game-resume 0x80070B94 sdk_pad::step_data
//@psx game-resume 0x80070B9C sdk_pad::step_data
//@psx game-resume 0x80070BB8 sdk_pad::step_data
//@psx game-resume 0x80070BC0 sdk_pad::step_data
//@psx game-resume 0x80070BD8 sdk_pad::step_data
//@psx game-resume 0x80070BF0 sdk_pad::step_data
//@psx game-resume 0x80070BFC sdk_pad::step_data
//@psx game-resume 0x80070C04 sdk_pad::step_data
//@psx game-resume 0x80070C0C sdk_pad::step_data
//@psx game-resume 0x80070C14 sdk_pad::step_data
//@psx game-resume 0x80070C1C sdk_pad::step_data
//@psx game-resume 0x80070C28 sdk_pad::step_data
//@psx game-resume 0x80070C48 sdk_pad::step_data
//@psx game-resume 0x80070C68 sdk_pad::step_data
//@psx game-resume 0x80070C78 sdk_pad::step_data
//@psx game-resume 0x80070C80 sdk_pad::step_data
//@psx game-resume 0x80070CB4 sdk_pad::step_data
//@psx game-resume 0x80070CC4 sdk_pad::step_data
//@psx game-resume 0x80070CD0 sdk_pad::step_data
//@psx game-resume 0x80070CD8 sdk_pad::step_data
//@psx game-resume 0x80070CE0 sdk_pad::step_data
//@psx game-resume 0x80070CE8 sdk_pad::step_data
//@psx game-resume 0x80070CF4 sdk_pad::step_data
//@psx game-resume 0x80070CFC sdk_pad::step_data
//@psx game-resume 0x80070D10 sdk_pad::step_data
//@psx game-resume 0x80070D18 sdk_pad::step_data
//@psx game-resume 0x80070D3C sdk_pad::step_data
//@psx game-resume 0x80070D50 sdk_pad::step_data
//@psx game-resume 0x80070D54 sdk_pad::step_data
//@psx game-resume 0x80070D5C sdk_pad::step_data
//@psx game-resume 0x80070D70 sdk_pad::step_data
//@psx game-resume 0x80070D7C sdk_pad::step_data
//@psx game-resume 0x80070D84 sdk_pad::step_data
//@psx game-resume 0x80070D8C sdk_pad::step_data
//@psx game-resume 0x80070D94 sdk_pad::step_data
//@psx game-resume 0x80070D9C sdk_pad::step_data
//@psx game-resume 0x80070DA4 sdk_pad::step_data
//@psx game-resume 0x80070DC8 sdk_pad::step_data
//@psx game-resume 0x80070DD0 sdk_pad::step_data
//@psx game-resume 0x80070DE8 sdk_pad::step_data
//@psx game-resume 0x80070DF4 sdk_pad::step_data
//@psx game-resume 0x80070DFC sdk_pad::step_data
//@psx game-resume 0x80070E04 sdk_pad::step_data
//@psx game-resume 0x80070E0C sdk_pad::step_data
//@psx game-resume 0x80070E14 sdk_pad::step_data
//@psx game-resume 0x80070E30 sdk_pad::step_data
//@psx game-resume 0x80070E38 sdk_pad::step_data
//@psx game-resume 0x80070E74 sdk_pad::step_data
//@psx game-resume 0x80070E78 sdk_pad::step_data
void step_data(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_DATA)
    // frame; slot 3 (actuator send enables) with the record
    PSX_BLOCK(ctx, 0x80070B20, 12) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 48);
        for (uint32_t r : {S0, S1, S2, S3, S4, S5})
            if (!sw(ctx, here(), r, SP, static_cast<int16_t>(16 + 4 * (r - S0))))
                PSX_LEAVE();
        if (!sw(ctx, here(), RA, SP, 40))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        if (!slot_call(ctx, SLOT_SEND_ENABLES, reg(ctx, S0)))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x80070B50);
    }
    // fan = 0; multitap word 0 -> no fan-out
    PSX_RESUME(0x80070B50)
    PSX_BLOCK(ctx, 0x80070B50, 5) {
        li(ctx, S1, 0);
        if (!lw(ctx, here(), V0, AT, at_word(ctx, MULTITAP_REQUEST)))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80070B94, 0x80070B64);
    }
    // receive[0] >> 4 != 8 -> no fan-out
    PSX_RESUME(0x80070B64)
    PSX_BLOCK(ctx, 0x80070B64, 7) {
        if (!lw(ctx, here(), V1, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        lb(ctx, V1, V1, 0, false);
        li(ctx, V1, reg(ctx, V1) >> 4, mask(V1));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 8, 0x80070B94, 0x80070B80);
    }
    PSX_RESUME(0x80070B80)
    PSX_BLOCK(ctx, 0x80070B80, 3) {
        lb(ctx, V0, S0, REC_PENDING, false);
        fill(ctx);
        PSX_GOTO(ctx, 0x80070B8C);
    }
    // fan = (pending command == 0)
    PSX_RESUME(0x80070B8C)
    PSX_BLOCK(ctx, 0x80070B8C, 2) {
        li(ctx, S1, reg(ctx, V0) == 0, mask(S1, V0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80070B94);
    }
    PSX_RESUME(0x80070B94)
    PSX_BLOCK(ctx, 0x80070B94, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80070C78, 0x80070B9C);
    }
    // k = -1
    PSX_RESUME(0x80070B9C)
    PSX_BLOCK(ctx, 0x80070B9C, 7) {
        li(ctx, S2, 0xFFFFFFFF);
        fill(ctx);
        PSX_GOTO(ctx, 0x80070BB8);
    }
    // fan-out loop: count - 1
    PSX_RESUME(0x80070BB8)
    PSX_BLOCK(ctx, 0x80070BB8, 2) {
        if (!lw(ctx, here(), V0, AT, at_word(ctx, DATA_COUNT)))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
        PSX_GOTO(ctx, 0x80070BC0);
    }
    // stored; <= 0 -> leave the fan-out
    PSX_RESUME(0x80070BC0)
    PSX_BLOCK(ctx, 0x80070BC0, 6) {
        if (!sw(ctx, here(), V0, AT, at_word(ctx, DATA_COUNT)))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) <= 0, 0x80070C78, 0x80070BD8);
    }
    // k < 0 -> no enables; a0 = sub-record k; v0 = slot 3
    PSX_RESUME(0x80070BD8)
    PSX_BLOCK(ctx, 0x80070BD8, 6) {
        if (!lw(ctx, here(), A0, S0, REC_SUB_RECORDS) || !load_global(ctx, V0, SLOT_SEND_ENABLES))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, A0) + reg(ctx, S2) * PORT_RECORD_SIZE, mask(A0, S2));
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S2)) < 0, 0x80070BFC, 0x80070BF0);
    }
    PSX_RESUME(0x80070BF0)
    PSX_BLOCK(ctx, 0x80070BF0, 3) {
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070BFC);
    }
    PSX_RESUME(0x80070BFC)
    PSX_BLOCK(ctx, 0x80070BFC, 2) {
        if (!load_global(ctx, V0, SLOT_BYTE_TO_SEND))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80070C04);
    }
    // slot 2 (record, 1)
    PSX_RESUME(0x80070C04)
    PSX_BLOCK(ctx, 0x80070C04, 2) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        li(ctx, A1, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070C0C);
    }
    // exchange the byte with the acknowledge wait
    PSX_RESUME(0x80070C0C)
    PSX_BLOCK(ctx, 0x80070C0C, 2) {
        li(ctx, A1, reg(ctx, V0) & 0xFF, mask(A1, V0));
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, EXCHANGE_BYTE, 0x80070C14);
    }
    PSX_RESUME(0x80070C14)
    PSX_BLOCK(ctx, 0x80070C14, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < 0, 0x80070E78, 0x80070C1C);
    }
    PSX_RESUME(0x80070C1C)
    PSX_BLOCK(ctx, 0x80070C1C, 3) {
        li(ctx, A0, ACK_RELEASE_WAIT);
        fill(ctx);
        PSX_CALL(ctx, TIMEOUT_START, 0x80070C28);
    }
    PSX_RESUME(0x80070C28)
    PSX_BLOCK(ctx, 0x80070C28, 8) {
        fill(ctx);
        PSX_CALL(ctx, WAIT_ACK_RELEASE, 0x80070C48);
    }
    // k + 1; not released -> -3; k < 4 -> next byte
    PSX_RESUME(0x80070C48)
    PSX_BLOCK(ctx, 0x80070C48, 8) {
        li(ctx, S2, reg(ctx, S2) + 1, mask(S2));
        fill(ctx);
        if (reg(ctx, V0) == 0)
            PSX_GOTO(ctx, 0x80070C68);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S2)) < static_cast<int32_t>(FAN_OUT_SUB_RECORDS), 0x80070BB8,
                   0x80070C78);
    }
    PSX_RESUME(0x80070C68)
    PSX_BLOCK(ctx, 0x80070C68, 4) {
        li(ctx, V0, static_cast<uint32_t>(ERR_ACK_HELD));
        fill(ctx);
        PSX_GOTO(ctx, 0x80070E78);
    }
    // count < 2 -> the final loop
    PSX_RESUME(0x80070C78)
    PSX_BLOCK(ctx, 0x80070C78, 2) {
        if (!lw(ctx, here(), V0, AT, at_word(ctx, DATA_COUNT)))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < 2, 0x80070E14, 0x80070C80);
    }
    // the other port: s3 = its count word, s4 = its record
    PSX_RESUME(0x80070C80)
    PSX_BLOCK(ctx, 0x80070C80, 13) {
        if (!lw(ctx, here(), V1, AT, at_word(ctx, CURRENT_PORT)))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, V1) == 0, mask(V1));
        li(ctx, S3, PARSE_COUNTS + 4 * reg(ctx, V1), mask(S3, V1));
        if (!lw(ctx, here(), S4, AT, at_word(ctx, PORT_RECORDS_PTR)))
            PSX_LEAVE();
        li(ctx, S4, reg(ctx, S4) + reg(ctx, V1) * PORT_RECORD_SIZE, mask(S4, V1));
        fill(ctx);
        PSX_GOTO(ctx, 0x80070CB4);
    }
    // interleaved loop: c < 0 -> the final loop
    PSX_RESUME(0x80070CB4)
    PSX_BLOCK(ctx, 0x80070CB4, 4) {
        if (!lw(ctx, here(), V0, S3, 0))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < 0, 0x80070E14, 0x80070CC4);
    }
    // c == 0 -> the record itself
    PSX_RESUME(0x80070CC4)
    PSX_BLOCK(ctx, 0x80070CC4, 3) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80070D5C, 0x80070CD0);
    }
    // s5 = (other + 0xC) + (c - 1) * 0xF0
    PSX_RESUME(0x80070CD0)
    PSX_BLOCK(ctx, 0x80070CD0, 2) {
        if (!lw(ctx, here(), S5, S4, REC_SUB_RECORDS))
            PSX_LEAVE();
        li(ctx, S5, reg(ctx, S5) + (reg(ctx, V0) - 1) * PORT_RECORD_SIZE, mask(S5, V0));
        PSX_GOTO(ctx, 0x80070CE8);
    }
    // slot 8 with the sub-record
    PSX_RESUME(0x80070CE8)
    PSX_BLOCK(ctx, 0x80070CE8, 3) {
        if (!slot_call(ctx, SLOT_PARSE_REPLY, reg(ctx, S5)))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x80070CF4);
    }
    PSX_RESUME(0x80070CF4)
    PSX_BLOCK(ctx, 0x80070CF4, 2) {
        if (!lw(ctx, here(), V1, S3, 0))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x80070CFC);
    }
    // c != 3 -> other counts
    PSX_RESUME(0x80070CFC)
    PSX_BLOCK(ctx, 0x80070CFC, 5) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != OWED_TWO_SUB_RECORDS, 0x80070D3C, 0x80070D10);
    }
    // 3: slot 8 with the sub-record below
    PSX_RESUME(0x80070D10)
    PSX_BLOCK(ctx, 0x80070D10, 3) {
        if (!slot_call(ctx, SLOT_PARSE_REPLY, reg(ctx, S5) - PORT_RECORD_SIZE))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x80070D18);
    }
    // count = 1
    PSX_RESUME(0x80070D18)
    PSX_BLOCK(ctx, 0x80070D18, 9) {
        li(ctx, V0, 1);
        if (!sw(ctx, here(), V0, S3, 0))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x80070DA4);
    }
    // 4: count = 3; 1: the record; 2 and above 4: nothing more
    PSX_RESUME(0x80070D3C)
    PSX_BLOCK(ctx, 0x80070D3C, 5) {
        if (reg(ctx, V1) == OWED_FOUR_SUB_RECORDS) {
            li(ctx, V0, OWED_TWO_SUB_RECORDS);
            if (!sw(ctx, here(), V0, S3, 0))
                PSX_LEAVE();
            fill(ctx);
            PSX_GOTO(ctx, 0x80070DA4);
        }
        fill(ctx);
        PSX_GOTO(ctx, 0x80070D54);
    }
    // after the finish: return 0
    PSX_RESUME(0x80070D50)
    PSX_BLOCK(ctx, 0x80070D50, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80070E78);
    }
    PSX_RESUME(0x80070D54)
    PSX_BLOCK(ctx, 0x80070D54, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == 1, 0x80070D5C, 0x80070DA4);
    }
    // the record: slot 8, slot 9, count = -1
    PSX_RESUME(0x80070D5C)
    PSX_BLOCK(ctx, 0x80070D5C, 5) {
        if (!slot_call(ctx, SLOT_PARSE_REPLY, reg(ctx, S4)))
            PSX_LEAVE();
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070D70);
    }
    PSX_RESUME(0x80070D70)
    PSX_BLOCK(ctx, 0x80070D70, 3) {
        if (!slot_call(ctx, SLOT_POST_PARSE, reg(ctx, S4)))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x80070D7C);
    }
    PSX_RESUME(0x80070D7C)
    PSX_BLOCK(ctx, 0x80070D7C, 2) {
        li(ctx, V0, 0xFFFFFFFF);
        if (!sw(ctx, here(), V0, S3, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80070DA4);
    }
    // slot 2 (record, fan)
    PSX_RESUME(0x80070DA4)
    PSX_BLOCK(ctx, 0x80070DA4, 9) {
        if (!slot_call(ctx, SLOT_BYTE_TO_SEND, reg(ctx, S0)))
            PSX_LEAVE();
        li(ctx, A1, reg(ctx, S1), mask(A1, S1));
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070DC8);
    }
    // the plain data byte
    PSX_RESUME(0x80070DC8)
    PSX_BLOCK(ctx, 0x80070DC8, 2) {
        li(ctx, A1, reg(ctx, V0) & 0xFF, mask(A1, V0));
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, SEND_BYTE, 0x80070DD0);
    }
    PSX_RESUME(0x80070DD0)
    PSX_BLOCK(ctx, 0x80070DD0, 6) {
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < 0, 0x80070E78, 0x80070D84);
    }
    PSX_RESUME(0x80070D84)
    PSX_BLOCK(ctx, 0x80070D84, 2) {
        li(ctx, A0, ACK_RELEASE_WAIT);
        fill(ctx);
        PSX_CALL(ctx, TIMEOUT_START, 0x80070D8C);
    }
    PSX_RESUME(0x80070D8C)
    PSX_BLOCK(ctx, 0x80070D8C, 2) {
        fill(ctx);
        PSX_CALL(ctx, WAIT_ACK_RELEASE, 0x80070D94);
    }
    PSX_RESUME(0x80070D94)
    PSX_BLOCK(ctx, 0x80070D94, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80070DFC, 0x80070E04);
    }
    PSX_RESUME(0x80070DFC)
    PSX_BLOCK(ctx, 0x80070DFC, 2) {
        li(ctx, V0, static_cast<uint32_t>(ERR_ACK_HELD));
        fill(ctx);
        PSX_GOTO(ctx, 0x80070E78);
    }
    PSX_RESUME(0x80070E04)
    PSX_BLOCK(ctx, 0x80070E04, 2) {
        if (!lw(ctx, here(), V0, AT, at_word(ctx, DATA_COUNT)))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
        PSX_GOTO(ctx, 0x80070E0C);
    }
    // stored; >= 2 -> next interleaved byte
    PSX_RESUME(0x80070E0C)
    PSX_BLOCK(ctx, 0x80070E0C, 2) {
        if (!sw(ctx, here(), V0, AT, at_word(ctx, DATA_COUNT)))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) >= 2, 0x80070CB4, 0x80070E14);
    }
    // final loop: count - 1 <= 0 -> the last answer
    PSX_RESUME(0x80070E14)
    PSX_BLOCK(ctx, 0x80070E14, 7) {
        if (!count_down(ctx))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) <= 0, 0x80070E38, 0x80070D9C);
    }
    PSX_RESUME(0x80070D9C)
    PSX_BLOCK(ctx, 0x80070D9C, 3) {
        if (!slot_call(ctx, SLOT_BYTE_TO_SEND, reg(ctx, S0)))
            PSX_LEAVE();
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x80070DE8);
    }
    PSX_RESUME(0x80070DE8)
    PSX_BLOCK(ctx, 0x80070DE8, 3) {
        li(ctx, A1, reg(ctx, V0) & 0xFF, mask(A1, V0));
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        fill(ctx);
        PSX_CALL(ctx, SEND_BYTE, 0x80070DF4);
    }
    PSX_RESUME(0x80070DF4)
    PSX_BLOCK(ctx, 0x80070DF4, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < 0, 0x80070E78, 0x80070E30);
    }
    PSX_RESUME(0x80070E30)
    PSX_BLOCK(ctx, 0x80070E30, 2) {
        li(ctx, A0, ACK_RELEASE_WAIT);
        fill(ctx);
        PSX_CALL(ctx, TIMEOUT_START, 0x80070CD8);
    }
    PSX_RESUME(0x80070CD8)
    PSX_BLOCK(ctx, 0x80070CD8, 2) {
        fill(ctx);
        PSX_CALL(ctx, WAIT_ACK_RELEASE, 0x80070CE0);
    }
    PSX_RESUME(0x80070CE0)
    PSX_BLOCK(ctx, 0x80070CE0, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80070DFC, 0x80070E14);
    }
    // the last answer
    PSX_RESUME(0x80070E38)
    PSX_BLOCK(ctx, 0x80070E38, 15) {
        fill(ctx);
        PSX_CALL(ctx, WAIT_RECEIVED, 0x80070E74);
    }
    // i = index; index = i + 1; receive[i] = the byte at the final-byte register; finish (0)
    PSX_RESUME(0x80070E74)
    PSX_BLOCK(ctx, 0x80070E74, 12) {
        lb(ctx, V1, S0, REC_RX_INDEX, false);
        li(ctx, V0, (reg(ctx, V1) + 1) & 0xFF, mask(V0, V1));
        sb(ctx, here(), V0, S0, REC_RX_INDEX);
        if (!lw(ctx, here(), V0, S0, REC_RX_BUFFER) || !lw(ctx, here(), A1, AT, at_word(ctx, FINAL_BYTE_REG)))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, V0) + reg(ctx, V1), mask(V1, V0));
        lb(ctx, V0, A1, 0, false);
        sb(ctx, here(), V0, V1, 0);
        if (!slot_call(ctx, SLOT_FINISH, 0))
            PSX_LEAVE();
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070D50);
    }
    PSX_RESUME(0x80070E78)
    PSX_BLOCK(ctx, 0x80070E78, 9) {
        if (!lw(ctx, here(), RA, SP, 40))
            PSX_LEAVE();
        for (uint32_t r : {S5, S4, S3, S2, S1, S0})
            if (!lw(ctx, here(), r, SP, static_cast<int16_t>(16 + 4 * (r - S0))))
                PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
