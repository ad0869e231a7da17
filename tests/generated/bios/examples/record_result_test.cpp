#include "record_result.h"

#include "routine_fixture.h"

namespace {

using namespace routine_test;
using example::NEIGHBOUR;
using example::RECORD;

// The routine's code in the kernel image, as the interpreter runs it when RAM no longer
// matches the ROM.
constexpr uint32_t ADDIU_V0_1 = 0x24420001;
const std::initializer_list<uint32_t> CODE = {
    0x27BDFFE8, 0xAFBF0010, 0xAFA40014, 0x0C000C40, 0x24840004, 0x8FA40014,
    0x8FBF0010, 0xAC820000, ADDIU_V0_1, 0x03E00008, 0x27BD0018,
};
constexpr uint32_t DATA = 0x80100000;

class RecordResultTest : public BiosRoutineTest {
protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        rom.kernel_words(RECORD, CODE);
        boot_kernel();
        install_vectors();
        fake_table_dispatchers();
        call_table(psx::VECTOR_A0, example::A0_NUMBER, RECORD);
        Stub neighbour;
        neighbour.effect = [](CPUState& c) { poke(c.gpr[psx::A0], 0xAAAA); };
        neighbour.results = {7, 9};
        stub(NEIGHBOUR, neighbour);
        ctx.gpr[psx::A0] = DATA;
    }
};

TEST_F(RecordResultTest, RunsThroughTheA0VectorAndItsContinuation)
{
    snapshot_ram();
    ASSERT_EQ(call_vector(psx::VECTOR_A0, example::A0_NUMBER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 8u);
    EXPECT_EQ(peek(DATA), 7u);
    EXPECT_EQ(peek(DATA + 4), 0xAAAAu);
    ASSERT_EQ(calls.size(), 2u);  // the A0 dispatcher, then the neighbour
    EXPECT_EQ(calls[1].address, NEIGHBOUR);
    EXPECT_EQ(calls[1].a[0], DATA + 4);
    EXPECT_EQ(calls[1].t0, psx::VECTOR_A0);
    EXPECT_EQ(calls[1].t1, example::A0_NUMBER);
    EXPECT_EQ(calls[1].ra, example::RECORD_RETURN);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    expect_only_changed({{DATA, 8}, {STACK - 24, 24}});
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(RecordResultTest, ResumesAtTheContinuationFromGuestStateAlone)
{
    stub(NEIGHBOUR, {{}, {}, {}, true});
    ASSERT_EQ(call(RECORD), Outcome::ESCAPED);
    ctx.gpr[psx::V0] = 3;
    ASSERT_EQ(resume(example::RECORD_RETURN), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 4u);
    EXPECT_EQ(peek(DATA), 3u);
    EXPECT_EQ(g_psx_last_fn_entry, 0x3000u);  // the continuation notes its parent
}

TEST_F(RecordResultTest, AChangedBodyRunsInTheInterpreter)
{
    // addiu v0, v0, 2 in RAM only: the kernel copy no longer matches the ROM.
    psx_write_word(RECORD + 0x20, ADDIU_V0_1 + 1);
    ASSERT_EQ(call(RECORD), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 9u);
    EXPECT_EQ(peek(DATA), 7u);
}

} // namespace
