/*
 * Checks that setting the decode limit returns the old limit and stores twice the count, so 0x100
 * gives 0x200, while 0, 1 and 0xFFFFFFFF (-1 if signed) store the no-limit value.
 */
#include "cd_rig.h"
#include "generated/game/sdk_cd/movie_library.h"

namespace {

using namespace cd_rig;

class DecoderLimitTest : public CdLibraryTest {};

TEST_F(DecoderLimitTest, WordsBecomeHalfwordsAndSmallCountsMeanNoLimit)
{
    struct Case {
        uint32_t n, limit;
    } cases[] = {{2, 4}, {1, DECODE_NO_LIMIT}, {0, DECODE_NO_LIMIT}, {0xFFFFFFFF, DECODE_NO_LIMIT}, {0x100, 0x200}};
    for (const Case& c : cases) {
        poke(DECODE_LIMIT, 0xABCD);
        EXPECT_EQ(run(SET_DECODE_LIMIT, {c.n}), 0xABCDu) << c.n;
        EXPECT_EQ(peek(DECODE_LIMIT), c.limit) << c.n;
    }
}

} // namespace
