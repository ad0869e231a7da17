#include "play_rig.h"

namespace {

using namespace play_rig;

class SetUpTest : public PlayTest {};

TEST_F(SetUpTest, Runs)
{
    run(SET_UP_PLAY, {GAME_RECORD});
}

} // namespace
