// What the match update's real neighbours read, planted as play leaves it: the object pool with
// the side objects and two more taken, the script interpreter's tables, one script list for every
// keyed record whose every script yields at once, the effect objects' keyed records with a
// palette, and the BIOS's random-number generator (A0 0x2F) reached through the kernel's call
// vector and table, seeded.
#pragma once

#include "generated/game/objects/objects.h"
#include "generated/game/records/records.h"
#include "generated/game/scripts/scripts_rig.h"

namespace match_world {

constexpr uint32_t KEYED_INDEX = 4, SCRIPT_LIST = 0x80103000, SCRIPT_RECORD = 0x80104000, SCRIPT_NUMBERS = 0x200;
constexpr uint32_t TAKEN_OBJECTS = 4;
// The BIOS's generator and its seed word in the kernel's data.
constexpr uint32_t BIOS_RANDOM = 0xBFC060E4, RANDOM_SEED = 0x8548, FIRST_SEED = 12345;
// Keys of the effect objects the runs create (the spark cluster's).
constexpr uint32_t EFFECT_KEYS[] = {0x54};

// Base: a GameRoutineTest with run(entry, {args}) (match_test::MatchTest).
template <class Base>
class MatchWorld : public Base, public routine_test::BiosSide {
protected:
    void plant_world()
    {
        using game_objects::object_address;
        this->run(game_objects::POOL_RESET);
        for (uint32_t n = 0; n < TAKEN_OBJECTS; ++n)
            EXPECT_EQ(this->run(game_objects::ALLOCATE), object_address(n));
        call_table(psx::VECTOR_A0, 0x2F, BIOS_RANDOM);
        boot_kernel();
        install_vectors();
        this->poke(RANDOM_SEED, FIRST_SEED);
        scripts_rig::plant_script_tables(*this);
        this->run(game_records::KEYED_RESET);
        for (uint32_t key : EFFECT_KEYS) {
            this->run(game_records::KEYED_REGISTER, {key, 0});
            this->run(game_records::KEYED_SET_VALUE, {key, 0x7F00, 0});
        }
        for (uint32_t i = 0; i < game_records::KEYED_ENTRIES; ++i)
            this->poke(game_scripts::SCRIPT_LISTS + 4 * i, SCRIPT_LIST);
        for (uint32_t n = 0; n < SCRIPT_NUMBERS; ++n)
            this->poke(SCRIPT_LIST + 4 * n, SCRIPT_RECORD);
        scripts_rig::ScriptsTest::write_script(SCRIPT_RECORD + 8, {{scripts_rig::OP_YIELD}});
        for (uint32_t n = 0; n < TAKEN_OBJECTS; ++n) {
            this->poke_byte(object_address(n) + game_scripts::OBJ_POOL_INDEX, n);
            this->poke(object_address(n) + game_scripts::OBJ_KEYED_INDEX, KEYED_INDEX);
        }
    }
};

} // namespace match_world
