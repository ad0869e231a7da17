// The synthetic game's script tour in the real program (tools/game_scripts.py, make_game_disc.py
// --scripts tour): side 0's character runs every case of the script interpreter's case table in
// the prepared match, and the fields each handler writes are read back through the debug server.
#include "system/game_support.h"

#include <cstring>

namespace {

using namespace system_test;

constexpr uint32_t kObjects = 0x80089030, kObjectSize = 0xFC, kPoolSize = 96;
constexpr uint32_t kSideRecord0 = 0x8007C8B8;
constexpr uint32_t kSideEntry0 = 0x80091270;
constexpr uint32_t kFrameTables = 0x80088CE0, kScriptLists = 0x8007CF58;
constexpr uint32_t kReplayFrame = 0x8007BDB8;
constexpr uint32_t kLiveHead = 0x8007BE54, kLiveNext = 0x8008F5F8;
constexpr int kSeconds = 300;

// Values the tour's operands give (tools/game_scripts.py).
constexpr uint32_t kTourScript = 3, kEffectType = 111, kHelperType = 220, kTouring = 11, kOther = 10;
constexpr uint32_t kAttachKept = 0x01, kAttachFreedByMask = 0x40;
constexpr uint32_t kHelperResults = 0x800B02AC;
// The helper's call count and the byte it waits on at the end of its call kHoldCalls.
constexpr uint32_t kHelperCalls = kHelperResults + 276, kHelperHold = kHelperResults + 280, kHoldCalls = 60;
constexpr uint32_t kKeyedTable = 0x80091070, kReleasedKey = 0x7F;
constexpr uint32_t kSpawnSingleFlag = 0x8007BE98;
// The created objects' script: the yield of its every-frame loop (instruction 18).
constexpr uint32_t kEffectLoopYield = 8 + 4 * 18;

// One object's bytes, read once.
struct Object {
    std::vector<uint8_t> b;
    uint32_t u8(uint32_t off) const { return b.at(off); }
    uint32_t u16(uint32_t off) const { return b.at(off) | b.at(off + 1) << 8; }
    uint32_t u32(uint32_t off) const { return u16(off) | u16(off + 2) << 16; }
};

class SystemScripts : public SystemTest {
protected:
    std::vector<uint8_t> bytes(uint32_t address, uint32_t count) { return program.bytes(address, count); }

    Object object(uint32_t index) { return {bytes(kObjects + kObjectSize * index, kObjectSize)}; }

    bool live(uint32_t index)
    {
        uint32_t i = program.word(kLiveHead & ~3u) >> (8 * (kLiveHead & 3)) & 0xFF;
        for (uint32_t n = 0; n < kPoolSize && i != 0xFF; ++n) {
            if (i == index) return true;
            i = program.word((kLiveNext + i) & ~3u) >> (8 * ((kLiveNext + i) & 3)) & 0xFF;
        }
        return false;
    }

    // The pool indices of the tour's created objects with this key and attach word.
    std::vector<uint32_t> created(uint32_t key, uint32_t attach)
    {
        std::vector<uint32_t> out;
        for (uint32_t i = 2; i < kPoolSize; ++i) {
            const Object o = object(i);
            if (o.u16(0x5C) == kEffectType && o.u16(0x5A) == key && o.u32(0x00) == attach) out.push_back(i);
        }
        return out;
    }

    Program program;
};

TEST_F(SystemScripts, EveryCaseOfTheCaseTableRunsOnTheSideAndItsObjects)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "match",
                          "--scripts", "tour"},
                         &log))
        << log;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    // The tour runs in the first in-play frames and ends in its loop; the helper it creates
    // waits at the end of its call kHoldCalls, and what follows is read from the match frozen
    // there (every other object of that frame updated, the sides not yet), until the hold is
    // released for the conditions below. The pool's object types are gathered on the way: the
    // spawn patterns' objects live only a few frames, and a freed slot keeps its type only until
    // the pool hands it out again.
    std::set<uint32_t> types;
    ASSERT_TRUE(poll_until(
        program,
        [&] {
            const std::vector<uint8_t> pool = bytes(kObjects, kObjectSize * kPoolSize);
            if (pool.size() == kObjectSize * kPoolSize)
                for (uint32_t i = 2; i < kPoolSize; ++i)
                    types.insert(pool[kObjectSize * i + 0x5C] | pool[kObjectSize * i + 0x5D] << 8);
            // Side 0's script (object 0's +0x44) first, so that most polls take one request.
            if (pool.size() != kObjectSize * kPoolSize || (pool[0x44] | pool[0x45] << 8) != kTourScript) return false;
            const std::vector<uint32_t> hold = program.words(kHelperCalls, 2);
            return hold.size() == 2 && hold[0] == kHoldCalls && (hold[1] & 0xFF) != 0;
        },
        kSeconds, "the helper's hold after the tour", 10));
    const uint32_t frame = program.word(kReplayFrame);
    ASSERT_TRUE(frame >= 1 && frame < 100000) << frame;

    const Object side = object(0), partner = object(1);
    // The start script's end case started the tour inside its run, and the run loop then passed
    // over the instruction after the tour's first yield: its rotation never shows, nor does the
    // one in the second word of the 8-byte no-op.
    EXPECT_EQ(side.u16(0x1C), 0u);
    struct Field {
        const char* name;
        uint32_t offset, width, value;
    };
    const Field fields[] = {
        {"frame_no", 0x42, 2, 1},          {"color_r", 0x5E, 1, 0x11},   {"color_g", 0x5F, 1, 0x22},
        {"color_b", 0x60, 1, 0x33},        {"blend_rate", 0x61, 1, 2},   {"pending_value", 0x6A, 1, 0x33 - 50},
        {"script_flag", 0xF8, 1, 1},       {"script_flags", 0x66, 1, 0},  // the hold, cleared by the start
        {"pos_z", 0x18, 4, 10},            {"pos_y", 0x14, 4, (298 - 88) << 8},
        {"flip_flags", 0x0A, 2, 3},        {"attach_dx", 0x24, 4, 16 << 8}, {"attach_dz", 0x2C, 4, 7},
        {"slot0", 0xE8, 4, 0x00058001},    {"slot1", 0xEC, 4, 0x00060002}, {"slot2", 0xF0, 4, 0x00070003},
        {"slot3", 0xF4, 4, 0x00080004},
    };
    for (const Field& f : fields) {
        const uint32_t v = f.width == 1 ? side.u8(f.offset) : f.width == 2 ? side.u16(f.offset) : side.u32(f.offset);
        EXPECT_EQ(v, f.value) << f.name;
    }
    // Box 0x4 off, 0x2 on (0x1, on after the tour, is not checked: the match turns it off later).
    EXPECT_EQ(side.u32(0x6C) & 6u, 2u) << "box_flags";
    // The move's layer code put the partner behind.
    EXPECT_EQ(partner.u32(0x18), 18u);

    // The side's marks and its frame history: the loop's two frames are entries 1 and 2, the cut
    // back to entry 1 keeps the count at 3, and the run stops after the loop's yield.
    const std::vector<uint8_t> record = bytes(kSideRecord0, 0x160);
    EXPECT_EQ(record[0x12A], 1u);
    EXPECT_EQ(record[0x12B], 1u);
    EXPECT_EQ(record[0x14F], 3u);
    uint32_t entry[3];
    std::memcpy(entry, &record[0x150], sizeof entry);
    EXPECT_EQ(entry[2], entry[1] + 4);
    EXPECT_EQ(side.u32(0x38), entry[2] + 4) << "yield_ptr";
    EXPECT_EQ(side.u32(0x34), entry[2] + 8) << "script_ptr";

    // The side entry's parameters (element 3 from the created object's script, which writes its
    // owner's entry) and its registered objects: only the one left running.
    const std::vector<uint8_t> entry0 = bytes(kSideEntry0, 0xAC);
    int32_t params[5];
    std::memcpy(params, &entry0[4], sizeof params);
    EXPECT_EQ(std::vector<int32_t>(params, params + 5), (std::vector<int32_t>{-1, 0x1234, 0x42, 99, 0xAB}));
    const std::vector<uint32_t> kept = created(kTouring, kAttachKept);
    ASSERT_EQ(kept.size(), 1u);
    std::vector<uint32_t> registered;
    for (uint32_t k = 0; k < 20; ++k) {
        uint32_t w;
        std::memcpy(&w, &entry0[0x5C + 4 * k], 4);
        if (w) registered.push_back(w);
    }
    EXPECT_EQ(registered, (std::vector<uint32_t>{kObjects + kObjectSize * kept[0]}));

    // The object left running: its first run's handlers for an object that is not a side, then
    // its loop through the backward scan, showing frame 0 of the other character's record.
    const Object a = object(kept[0]);
    EXPECT_TRUE(live(kept[0]));
    EXPECT_EQ(a.u8(0x04), 0u) << "owner";
    EXPECT_EQ(a.u16(0x1C), 0x123u) << "rotation";
    EXPECT_EQ(a.u32(0x6C), 5u) << "box_flags";
    EXPECT_EQ(a.u32(0x18), 40u) << "pos_z";
    EXPECT_EQ(a.u8(0x66), 1u) << "script_flags";
    EXPECT_EQ(a.u32(0x24), 8u << 8);
    EXPECT_EQ(a.u32(0x28), static_cast<uint32_t>(-4 * 256));
    EXPECT_EQ(a.u32(0x2C), 3u);
    EXPECT_EQ(a.u16(0x0A), 1u) << "flip_flags against the owner's 3";
    EXPECT_EQ(a.u32(0x38), a.u32(0x3C) + kEffectLoopYield) << "yield_ptr";
    EXPECT_EQ(a.u16(0x42), 0u);
    const uint32_t table = program.word(kFrameTables + 4 * partner.u32(0xE4));
    EXPECT_EQ(a.u32(0x30), program.word(table)) << "frame_image";
    EXPECT_EQ(side.u32(0xE4), a.u32(0xE4));

    // The one under the other key was freed by key, the one with attach bit 0x40 by the bits;
    // freed right after its first run, the latter still holds what that run set.
    for (const uint32_t i : created(kOther, kAttachKept)) {
        EXPECT_FALSE(live(i)) << i;
        EXPECT_EQ(object(i).u8(0x4B), 0xFFu);
    }
    const std::vector<uint32_t> masked = created(kTouring, kAttachFreedByMask);
    ASSERT_FALSE(masked.empty());
    const Object c = object(masked[0]);
    EXPECT_FALSE(live(masked[0]));
    EXPECT_EQ(c.u16(0x1E), 0x180u) << "scale";
    EXPECT_EQ(c.u8(0x68), 3u);
    EXPECT_EQ(c.u8(0x69), 0xFEu);
    EXPECT_EQ(created(kOther, kAttachKept).size(), 1u);

    // The helper's update (code in side 0's code area) called the routines only such code
    // reaches: the end test on 0xFF, the flag tests, and last the plain start of script 4.
    uint32_t helper = 0;
    for (uint32_t i = 2; i < kPoolSize && !helper; ++i)
        if (object(i).u16(0x5C) == kHelperType) helper = i;
    ASSERT_NE(helper, 0u);
    {
        const Object h = object(helper);
        EXPECT_EQ(program.words(kHelperResults, 3), (std::vector<uint32_t>{1, 0x00010101u, 0x800}))
            << "done; the end test, bit 0x2000, the entry before bit 0x1000, bit 0x1000; bit 0x800";
        EXPECT_EQ(h.u16(0x44), 4u) << "script_no";
        EXPECT_EQ(h.u32(0x3C), program.word(program.word(kScriptLists + 4 * h.u32(0xE4)) + 4 * 4));
    }
    // Objects of the types the game's common handlers serve: the pending-byte keeper copies
    // +0x6A (0xFF from creation) into +0x4E; the sways count their angle words down; the second
    // emitter, with variant 0, emits nothing and leaves its count at 0.
    struct Common {
        uint32_t type;
        bool angle_50, angle_54;
    };
    for (const Common& t : {Common{1810, false, false}, Common{2000, true, false}, Common{2020, true, true},
                            Common{2030, true, true}, Common{2600, false, false}}) {
        bool found = false;
        for (uint32_t i = 2; i < kPoolSize && !found; ++i) {
            const Object o = object(i);
            if (o.u16(0x5C) != t.type || !live(i)) continue;
            found = true;
            EXPECT_EQ(static_cast<int32_t>(o.u32(0x50)) < 0, t.angle_50) << t.type;
            EXPECT_EQ(static_cast<int32_t>(o.u32(0x54)) < 0, t.angle_54) << t.type;
            if (t.type == 1810) {
                EXPECT_EQ(o.u8(0x4E), 0xFFu);
            }
        }
        EXPECT_TRUE(found) << t.type;
    }

    // The object routines only run-time code reaches, called by the helper: the conversion with
    // 4 fraction bits (-16 -> -1), the product (-0x180 x 0x200 -> -0x300), the three negations
    // (1 -> -1, 0x8000 -> -0x8000, 1 -> 0xFF), the byte mask of 0x1234; the release check and
    // its wrappers released nothing (the helper's script has not ended), and the helper, moved
    // to the live list's tail, is still live with its effect-state check on.
    const std::vector<uint32_t> calls = program.words(kHelperResults + 164, 7);
    EXPECT_EQ(calls, (std::vector<uint32_t>{0, 0xFFFFFFFFu, 0xFFFFFD00u, 0xFFFFFFFFu, 0xFFFF8000u, 0xFF, 0x34}));
    EXPECT_TRUE(live(helper));
    EXPECT_EQ(object(helper).u8(0xF9), 1u);
    // The layer and sound routines: the stereo weights of screen x 100 are 153 and 103, and the
    // helper's four sound-slot flag halves are cleared.
    EXPECT_EQ(program.word(kHelperResults + 204), 103u << 16 | 153u);
    {
        const Object h = object(helper);
        for (uint32_t off : {0xE8u, 0xECu, 0xF0u, 0xF4u}) EXPECT_EQ(h.u16(off), 0u) << off;
    }
    // The scene routines: the table load pointer advanced by 0 is the one read back, and bit 15
    // is cleared in all 16 entries of the CLUT planted as 0xFFFF.
    const std::vector<uint32_t> scene = program.words(kHelperResults + 212, 2);
    ASSERT_EQ(scene.size(), 2u);
    EXPECT_EQ(scene[0], scene[1]);
    EXPECT_EQ(program.words(kHelperResults + 224, 8), std::vector<uint32_t>(8, 0x7FFF7FFFu));
    // The 8 bytes copied between odd addresses: the bytes of the first pattern routines' address
    // words (0x8002F0E8, 0x8002F1B8, 0x8002F288) from the second on, behind a zero byte.
    EXPECT_EQ(program.words(kHelperResults + 256, 3), (std::vector<uint32_t>{0x8002F000, 0x8002F1B8, 0x88}));

    // Side 1's slide set running and read back, its hover started (flags 5 or 9 by its facing)
    // and ended by the airborne steps (results 0 and 2 seen); the released key is gone.
    // While running, the slide restarts at the base speed 3 scaled by 358.4 (1075 / 256 = 4).
    const std::vector<uint32_t> motion = program.words(kHelperResults + 140, 4);
    ASSERT_EQ(motion.size(), 4u);
    EXPECT_EQ(motion[3], 4u) << "the highest slide speed";
    EXPECT_EQ(motion[0], 1u);
    EXPECT_TRUE(motion[1] == 5 || motion[1] == 9) << motion[1];
    EXPECT_EQ(motion[2] & 0x5u, 0x5u) << motion[2];
    // The step back from the helper's instruction gave its length, 4; the twelve spawn patterns
    // created their objects (the multi-object variants unless the game's one-object flag is 1),
    // which their records' scripts freed again.
    EXPECT_EQ(program.word(kHelperResults + 156), 4u);
    const std::set<uint32_t> pattern_types = program.word(kSpawnSingleFlag) == 1
                                                 ? std::set<uint32_t>{0x4F, 0x50}
                                                 : std::set<uint32_t>{0x41, 0x42, 0x43, 0x48, 0x49, 0x4A, 0x4B};
    for (uint32_t i = 2; i < kPoolSize; ++i) types.insert(object(i).u16(0x5C));
    for (const uint32_t t : pattern_types) EXPECT_TRUE(types.count(t)) << "pattern object type " << t;

    const std::vector<uint32_t> keyed = program.words(kKeyedTable, 128);
    for (size_t i = 0; i < keyed.size(); i += 2) EXPECT_NE(keyed[i], kReleasedKey);

    // The match runs on from the hold.
    ASSERT_TRUE(program.write_byte(kHelperHold, 0)) << "the hold is not released";

    // The placing attachment entries follow the side every frame: each object stands at the
    // side's position with its offsets (x by the facing it has), at its absolute depth 3; the
    // first entry copies facing and flips, the second and fourth the facing, the third neither.
    // The objects are updated before the side in a frame, so the check holds in the frames in
    // which the side did not move; it is read in a few frames of the match run on from the hold.
    struct Attached {
        uint32_t attach, type;
        bool facing, flips;
    };
    const Attached attached[] = {{0x04, kHelperType, true, true}, {0x05, kEffectType, true, false},
                                 {0x11, kEffectType, false, false}, {0x14, kEffectType, true, false}};
    std::string placement;
    for (int attempt = 0; attempt < 10; ++attempt) {
        placement.clear();
        const std::vector<uint8_t> pool = bytes(kObjects, kObjectSize * 16);
        auto at = [&](uint32_t i) { return Object{{pool.begin() + kObjectSize * i, pool.begin() + kObjectSize * (i + 1)}}; };
        const Object owner = at(0);
        for (const Attached& t : attached) {
            bool found = false;
            for (uint32_t i = 2; i < 16; ++i) {
                const Object o = at(i);
                if (o.u16(0x5C) != t.type || o.u32(0x00) != t.attach || o.u8(0x4B) == 0xFF) continue;
                found = true;
                const uint32_t dx = o.u32(0x24);
                const uint32_t x = owner.u32(0x10) + (o.u16(0x08) == 0x8000 ? dx : 0 - dx);
                if (o.u32(0x10) != x || o.u32(0x14) != owner.u32(0x14) + o.u32(0x28) || o.u32(0x18) != 3 ||
                    (t.facing && o.u16(0x08) != owner.u16(0x08)) || (t.flips && o.u16(0x0A) != owner.u16(0x0A)))
                    placement += " attach " + std::to_string(t.attach) + " misplaced;";
            }
            if (!found) placement += " attach " + std::to_string(t.attach) + " missing;";
        }
        if (placement.empty() || !program.wait_frames(6)) break;
    }
    EXPECT_EQ(placement, "");

    // Once side 0's controls are on, the helper's questions go to the condition table: for the
    // idle side, "nothing held" (number 12) and "held bits 0" (45) hold, the two constant entries
    // (15, 16) hold, "up newly set" (13) does not; the fixed answers would give 0 for all five.
    std::vector<uint8_t> verdicts;
    ASSERT_TRUE(poll_until(
        program,
        [&] {
            verdicts = bytes(kHelperResults + 12, 64);
            return verdicts.size() == 64 && verdicts[15] == 1;
        },
        kSeconds, "side 0's controls on", 100));
    for (const auto& [number, verdict] : std::vector<std::pair<int, uint8_t>>{{12, 1}, {13, 0}, {15, 1}, {16, 1}, {45, 1}})
        EXPECT_EQ(verdicts[number], verdict) << "condition " << number;

    // Held directions on port 1 (side 0 faces right, so right is forward): up and forward
    // (number 0), forward alone (2), back alone (3) each make their condition hold.
    for (const auto& [word, number] : std::vector<std::pair<const char*, int>>{{"0xFFCF", 0}, {"0xFFDF", 2}, {"0xFF7F", 3}}) {
        program.request(std::string("{\"cmd\":\"set_input\",\"id\":20,\"buttons\":\"") + word + "\"}");
        EXPECT_TRUE(poll_until(
            program,
            [&] {
                verdicts = bytes(kHelperResults + 12, 64);
                return verdicts.size() == 64 && verdicts[number] == 1;
            },
            30, "the held condition", 50))
            << "condition " << number << " with the pad word " << word;
        program.request("{\"cmd\":\"clear_input\",\"id\":21}");
    }

    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
