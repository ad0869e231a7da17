/*
 * Checks the creation of an object from start to finish: allocation, fields copied from the
 * arguments and the owner, optional side registration, script start and hit boxes. The fixture
 * replaces the outside routines with stubs and hands out objects 0 and 1, so the first creation in
 * a test yields object 2. The order matters, since the script start chooses the frame whose boxes
 * are then built.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

constexpr uint32_t RECORD = 9;
constexpr uint32_t FRAMES = 0x80100000;
constexpr uint32_t LIST = 0x80100100;
constexpr uint32_t NEW = 0x80089228;  // object 2

// The defaults describe a plain creation owned by object 1. A test changes just the arguments it
// is about.
struct Args {
    uint32_t type = 1800, key = 0x0042, mode = 0, variant = 3, script = 4, owner = 1, flags = 0,
             side_reg = 0;
    int32_t x = 0x6400, y = 0x3200, depth = 6;
};

class CreationTest : public ObjectsTest {
protected:
    // The frame the stubbed script start stores; it must be 2 to reach the list planted in the
    // fixture.
    uint32_t script_frame = 2;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        stub(FLAG_BIT_0, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
        stub_result(SIDE_REGISTER, 11);
        stub_result(RECORD_INDEX, RECORD);
        stub_result(RECORD_VALUE, 0xFFFF8123);
        // The stub does the part of the script start that creation depends on: it stores the
        // number and variant, clears the state and sets the frame.
        stub(SCRIPT_START, {[this](CPUState& c) {
                                const uint32_t o = c.gpr[psx::A0];
                                poke_half(o + OBJ_SCRIPT_NUMBER, c.gpr[psx::A2]);
                                poke_half(o + OBJ_SCRIPT_VARIANT, c.gpr[psx::A1]);
                                poke_byte(o + OBJ_SCRIPT_STATE, 0);
                                poke_half(o + OBJ_FRAME, script_frame);
                            },
                            {},
                            {},
                            false});
        poke(BOX_LISTS + 4 * RECORD, FRAMES);
        poke(FRAMES + 4 * 2, LIST);
        // Halves are little-endian: 0xFFF60005 holds 5 in its low half and 0xFFF6, or -10, in its
        // high half. In 0x00021E14 the bytes 0x14 and 0x1E are 20 and 30.
        poke_words(LIST, {1, 0xFFF60005, 0x00021E14});  // x 5, y -10, w 20, h 30, kind 2
        run(POOL_RESET);
        run(ALLOCATE);
        run(ALLOCATE);
        // Object 1 gets recognisable values, so a field inherited from the owner can be told from
        // one set elsewhere.
        poke_half(object_address(1) + OBJ_FACING, 0x8000);
        poke_half(object_address(1) + OBJ_PALETTE, 0x0777);
        poke_half(VIEW_ZOOM_HALF, 0xFF);
        // The reset and both allocations must not appear in the log, as the tests check call
        // positions and counts.
        calls.clear();
    }

    Outcome create(const Args& a)
    {
        ctx.gpr[psx::A0] = a.type;
        ctx.gpr[psx::A1] = a.key;
        ctx.gpr[psx::A2] = a.mode;
        ctx.gpr[psx::A3] = a.variant;
        const uint32_t sp = STACK - 48;
        ctx.gpr[psx::SP] = sp;
        // Seven more arguments follow the four in registers. They fill sp+16 to sp+43, which fits
        // the 48 bytes taken from the stack.
        poke_words(sp + 16, {a.script, a.owner, a.flags, a.side_reg, static_cast<uint32_t>(a.x),
                             static_cast<uint32_t>(a.y), static_cast<uint32_t>(a.depth)});
        return call(CREATE);
    }
};

TEST_F(CreationTest, GivesTheNewObjectItsFieldsInOrder)
{
    // Distinct values in s0 to s7 reveal a register that is not restored, or is restored from the
    // wrong slot.
    const uint32_t saved[8] = {0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57};
    for (uint32_t k = 0; k < 8; ++k)
        ctx.gpr[psx::S0 + k] = saved[k];
    // These two fields are given marker values because creation must leave them alone.
    poke(NEW + OBJ_ATTACH_X, 0xCAFE);  // not the creation's field
    poke_byte(NEW + OBJ_SCRIPT_WAIT, 0x33);
    Args a;
    a.flags = 0x10000;  // only the low half counts
    ASSERT_EQ(create(a), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], NEW);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK - 48);
    for (uint32_t k = 0; k < 8; ++k)
        EXPECT_EQ(ctx.gpr[psx::S0 + k], saved[k]);
    EXPECT_EQ(peek(STACK - 48 - 64 + 56), STOP);  // ra at sp+56 of the 64-byte frame
    EXPECT_EQ(peek(STACK - 48 - 64 + 24), 0x50u);

    EXPECT_EQ(peek(NEW + OBJ_ATTACH_MODE), 0u);
    EXPECT_EQ(peek_byte(NEW + OBJ_OWNER), 1u);
    EXPECT_EQ(peek_byte(NEW + OBJ_OWNER_2), 1u);
    // The facing is that of owner object 1.
    EXPECT_EQ(peek_half(NEW + OBJ_FACING), 0x8000u);
    EXPECT_EQ(peek_half(NEW + OBJ_FLAGS), 0u);
    // The stub returned 0xFFFF8123, and the field keeps its low half.
    EXPECT_EQ(peek_half(NEW + OBJ_PALETTE), 0x8123u);
    EXPECT_EQ(peek(NEW + OBJ_X), 0x6400u);
    EXPECT_EQ(peek(NEW + OBJ_Y), 0x3200u);
    EXPECT_EQ(peek(NEW + OBJ_DEPTH), 6u);
    EXPECT_EQ(peek_half(NEW + OBJ_ZOOM), 0xFFu);
    // Without side registration the slot is -1, which the release of an object takes to mean that
    // there is nothing to unregister.
    EXPECT_EQ(peek_half(NEW + OBJ_SIDE_SLOT), 0xFFFFu);
    EXPECT_EQ(peek_half(NEW + OBJ_KEY), 0x42u);
    EXPECT_EQ(peek_half(NEW + OBJ_TYPE), 1800u);
    EXPECT_EQ(peek_byte(NEW + OBJ_RED), 0x7Fu);
    EXPECT_EQ(peek_byte(NEW + OBJ_BLUE), 0x7Fu);
    EXPECT_EQ(peek_byte(NEW + OBJ_DRAW_MODE), 0xFFu);
    EXPECT_EQ(peek_byte(NEW + OBJ_SCRIPT_6A), 0xFFu);
    EXPECT_EQ(peek(NEW + OBJ_RECORD_INDEX), RECORD);
    EXPECT_EQ(peek_byte(NEW + OBJ_EFFECT_CHECK), 0u);
    EXPECT_EQ(peek_byte(NEW + OBJ_EFFECT_FLAG), 1u);
    EXPECT_EQ(peek_byte(NEW + OBJ_SCRIPT_STATE), 0u);  // 1, then the script start's 0
    EXPECT_EQ(peek(NEW + OBJ_ATTACH_X), 0xCAFEu);
    EXPECT_EQ(peek_byte(NEW + OBJ_SCRIPT_WAIT), 0x33u);
    EXPECT_EQ(tail(), 2u);
    EXPECT_EQ(prev(2), 1u);

    // calls: index look-up, palette, script start (the boxes are built natively)
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].address, RECORD_INDEX);
    EXPECT_EQ(calls[0].a[1], 1u);
    EXPECT_EQ(calls[1].address, RECORD_VALUE);
    EXPECT_EQ(calls[2].address, SCRIPT_START);
    EXPECT_EQ(calls[2].a[0], NEW);
    EXPECT_EQ(calls[2].a[1], 3u);
    EXPECT_EQ(calls[2].a[2], 4u);
    // The single box asks for the mirror bit once, after the script start, which shows that the
    // boxes are built last.
    EXPECT_EQ(calls[3].address, FLAG_BIT_0);
    // boxes of the frame the script chose
    EXPECT_EQ(peek(NEW + OBJ_BOX_COUNT), 1u);
    // The edges are 100 + 5 = 105 and 50 - 10 = 40.
    EXPECT_EQ(peek_half(NEW + OBJ_BOXES), 105u);
    EXPECT_EQ(peek_half(NEW + OBJ_BOXES + 2), 40u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(CreationTest, SideRegistrationIsTheSignedLowHalfOne)
{
    struct Case {
        uint32_t side_reg;
        bool registered;
    };
    // The low half must equal 1: 0x30001 qualifies, while 0x10000 reduces to 0 and 0xFFFF to -1.
    const Case cases[] = {{0, false}, {1, true}, {0x10000, false}, {0x30001, true}, {0xFFFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side_reg);
        calls.clear();
        Args a;
        a.side_reg = c.side_reg;
        a.owner = 0x100;  // owner 0
        ASSERT_EQ(create(a), Outcome::RETURNED);
        // The pool is not reset between cases, so each creation gets another object and its
        // address must be taken from v0.
        const uint32_t o = ctx.gpr[psx::V0];
        EXPECT_EQ(count(SIDE_REGISTER), c.registered ? 1u : 0u);
        EXPECT_EQ(peek_half(o + OBJ_SIDE_SLOT), c.registered ? 11u : 0xFFFFu);
        if (c.registered) {
            EXPECT_EQ(calls_to(SIDE_REGISTER)[0].a[0], 0u);
            EXPECT_EQ(calls_to(SIDE_REGISTER)[0].a[1], o);
        }
    }
}

TEST_F(CreationTest, OnlyTheOwnersLowByteCounts)
{
    // Object 3 was not handed out; its record is read all the same, because the owner is used as a
    // plain index.
    poke_half(object_address(3) + OBJ_FACING, 0x2000);
    Args a;
    a.owner = 0x103;
    ASSERT_EQ(create(a), Outcome::RETURNED);
    EXPECT_EQ(peek_byte(NEW + OBJ_OWNER), 3u);
    EXPECT_EQ(peek_half(NEW + OBJ_FACING), 0x2000u);  // from an owner that is not live
    EXPECT_EQ(calls_to(RECORD_INDEX)[0].a[1], 3u);
}

TEST_F(CreationTest, PaletteFromTheOwnerWithAttachModeBit4)
{
    Args a;
    // Bit 4 takes the palette from the owner and skips the look-up. Mode 0x0F sets the four lower
    // bits but not this one, so the look-up is made.
    a.mode = 0x10;
    ASSERT_EQ(create(a), Outcome::RETURNED);
    EXPECT_EQ(peek_half(NEW + OBJ_PALETTE), 0x0777u);
    EXPECT_EQ(count(RECORD_VALUE), 0u);
    a.mode = 0x0F;
    ASSERT_EQ(create(a), Outcome::RETURNED);
    EXPECT_EQ(peek_half(ctx.gpr[psx::V0] + OBJ_PALETTE), 0x8123u);
    // The log still covers both creations, so a count of 1 belongs to the second.
    EXPECT_EQ(count(RECORD_VALUE), 1u);
}

TEST_F(CreationTest, KeySignExtendedForTheIndexZeroExtendedForThePalette)
{
    Args a;
    // The low half 0x8005 has its top bit set, so the two extensions differ: 0xFFFF8005 for the
    // index and 0x8005 for the palette.
    a.key = 0xABC98005;
    ASSERT_EQ(create(a), Outcome::RETURNED);
    EXPECT_EQ(calls_to(RECORD_INDEX)[0].a[0], 0xFFFF8005u);
    EXPECT_EQ(calls_to(RECORD_VALUE)[0].a[0], 0x8005u);
    EXPECT_EQ(peek_half(NEW + OBJ_KEY), 0x8005u);
}

TEST_F(CreationTest, TheRecordIndexIsSignExtendedFromItsLowHalf)
{
    // The low half of 0x1FFFF is 0xFFFF, which extends to -1; the upper bits are dropped.
    stub_result(RECORD_INDEX, 0x1FFFF);
    poke(BOX_LISTS - 4, FRAMES);  // index -1 reads the word before the table
    Args a;
    ASSERT_EQ(create(a), Outcome::RETURNED);
    EXPECT_EQ(peek(NEW + OBJ_RECORD_INDEX), 0xFFFFFFFFu);
}

} // namespace
