// The card device under the file layer: a file created, written, read back, listed, renamed and
// deleted by path, with the stand-in card driver serving the frames from an in-memory card and
// the start-up's jump buffer pair behind the write-back guard.
#include "../card_fs/device_rig.h"

namespace cardfs_test {
namespace {

constexpr uint32_t FIO_OPEN = 0xBFC046C0, FIO_READ = 0xBFC04840, FIO_WRITE = 0xBFC04974,
                   FIO_FIRST = 0xBFC03F00, FIO_NEXT = 0xBFC03FB0, FIO_RENAME = 0xBFC04FA4,
                   FIO_DELETE = 0xBFC050DC;
constexpr uint32_t DEVICE_TABLE = 0x5F18, DEVICE_NAME = 0x80120000, PATH = 0x80120100, PATH2 = 0x80120200;
constexpr uint32_t FIO_LAST_ERROR = 0x4BF0;

class CardFilesTest : public DeviceRig {
protected:
    void SetUp() override
    {
        DeviceRig::SetUp();
        unstub(JUMP_SAVE);
        unstub(JUMP_RESTORE);
        lay_out(0, {});
        for (uint32_t k = 0; k < 20; ++k)
            poke(reloc(0) + 4 * k, 0xFFFFFFFF);
        stub(0xA0, {[](CPUState& c) {
                        if (c.gpr[T1] == 0x17)
                            c.gpr[V0] = peek_string(c.gpr[A0]) == peek_string(c.gpr[A1]) ? 0 : 1;
                        else
                            ADD_FAILURE() << "A0 function 0x" << std::hex << c.gpr[T1];
                    },
                    {}, {}, false});
        // The card device's table entry as the registration leaves it: name, direct
        // transfers, and its functions in their slots (the rest the unsupported trap).
        for (uint32_t k = 0; k < 10 * 80; k += 4)
            poke(DEVICE_TABLE + k, 0);
        poke_string(DEVICE_NAME, "bu");
        poke(DEVICE_TABLE, DEVICE_NAME);
        poke(DEVICE_TABLE + 4, 0x14);
        poke(DEVICE_TABLE + 8, 128);
        for (uint32_t w = 4; w < 20; ++w)
            poke(DEVICE_TABLE + 4 * w, THIRD_TRAP);
        poke(DEVICE_TABLE + 0x14, OPEN);
        poke(DEVICE_TABLE + 0x24, READ);
        poke(DEVICE_TABLE + 0x28, WRITE);
        poke(DEVICE_TABLE + 0x2C, DELETE);
        poke(DEVICE_TABLE + 0x34, FIRST_FILE);
        poke(DEVICE_TABLE + 0x38, NEXT_FILE);
        poke(DEVICE_TABLE + 0x44, RENAME);
        for (uint32_t i = 0; i < 16; ++i) {
            for (uint32_t k = 0; k < 44; k += 4)
                poke(0x6238 + 44 * i + k, 0);
            poke(0x6238 + 44 * i + 40, i);
        }
        poke(0x4BF4, 0);
    }
    uint32_t fio(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        settle();
        EXPECT_EQ(run(entry, args), Outcome::RETURNED);
        return v0();
    }
    uint32_t path(const std::string& p, uint32_t at = PATH)
    {
        poke_string(at, p);
        return at;
    }
};

TEST_F(CardFilesTest, FileLifeByPath)
{
    // Entries 0 and 1 taken by another file: the new one goes to entries 2 and 3.
    cache_entry(0, 0, {0x51, 16384, 1, "OTHER"});
    cache_entry(0, 1, {0x53, 0, -1, ""});
    set_entry(cards[0], 0, {0x51, 16384, 1, "OTHER"});
    set_entry(cards[0], 1, {0x53, 0, -1, ""});

    const uint32_t fd = fio(FIO_OPEN, {path("bu00:SAVE1"), 0x200 | 2 << 16});
    ASSERT_LT(fd, 16u);
    const uint32_t fcb = 0x6238 + 44 * fd;
    EXPECT_EQ(peek(fcb + 36), 2u);
    EXPECT_EQ(peek(fcb + 32), 16384u);
    EXPECT_EQ(get32(frame_of(cards[0], 3)), 0x51u);  // the directory on the card
    EXPECT_EQ(get32(frame_of(cards[0], 4)), 0x53u);

    for (uint32_t k = 0; k < 8192 + 256; ++k)
        poke_byte(DATA + k, uint8_t(k * 13 + 1));
    EXPECT_EQ(fio(FIO_WRITE, {fd, DATA, 8192 + 256}), 8192u + 256u);
    // Block i + 1 of entry i: card byte offset (i + 1) x 8,192.
    const Card& c = cards[0];
    EXPECT_TRUE(std::equal(c.begin() + 3 * 8192, c.begin() + 4 * 8192, ram(DATA, 8192).begin()));
    EXPECT_TRUE(std::equal(c.begin() + 4 * 8192, c.begin() + 4 * 8192 + 256, ram(DATA + 8192, 256).begin()));

    const uint32_t again = fio(FIO_OPEN, {path("bu00:SAVE1"), 1});
    ASSERT_LT(again, 16u);
    for (uint32_t k = 0; k < 8192 + 256; ++k)
        poke_byte(DATA + 0x4000 + k, 0);
    EXPECT_EQ(fio(FIO_READ, {again, DATA + 0x4000, 8192 + 256}), 8192u + 256u);
    EXPECT_EQ(ram(DATA + 0x4000, 8192 + 256), ram(DATA, 8192 + 256));

    EXPECT_EQ(fio(FIO_FIRST, {path("bu00:S*"), RECORD}), RECORD);
    EXPECT_EQ(peek_string(RECORD, 21), "SAVE1");
    EXPECT_EQ(peek(RECORD + 32), 192u);
    EXPECT_EQ(peek(RECORD + 24), 16384u);
    EXPECT_EQ(fio(FIO_NEXT, {RECORD}), 0u);

    EXPECT_EQ(fio(FIO_RENAME, {path("bu00:SAVE1"), path("bu00:SAVE2", PATH2)}), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame_of(cards[0], 3)) + 10), "SAVE2");
    EXPECT_EQ(fio(FIO_OPEN, {path("bu00:SAVE1"), 1}), 0xFFFFFFFFu);
    EXPECT_EQ(peek(FIO_LAST_ERROR), 2u);

    EXPECT_EQ(fio(FIO_DELETE, {path("bu00:SAVE2")}), 1u);
    EXPECT_EQ(get32(frame_of(cards[0], 3)), 0xA1u);
    EXPECT_EQ(get32(frame_of(cards[0], 4)), 0xA3u);
    EXPECT_EQ(get32(frame_of(cards[0], 1)), 0x51u);
    EXPECT_EQ(fio(FIO_FIRST, {path("bu00:*"), RECORD}), RECORD);
    EXPECT_EQ(peek_string(RECORD, 21), "OTHER");
    EXPECT_EQ(fio(FIO_NEXT, {RECORD}), 0u);
}

TEST_F(CardFilesTest, FailedWriteBackComesBackThroughTheJumpBuffer)
{
    settle();
    hold_after = 1;  // the card check's read is served, then the port stays busy
    ctx.gpr[A0] = path("bu00:SAVE1");
    ctx.gpr[A1] = 0x200 | 1 << 16;
    ctx.gpr[SP] = STACK;
    ASSERT_EQ(call(FIO_OPEN), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0xFFFFFFFFu);
    EXPECT_EQ(peek(FIO_LAST_ERROR), 16u);
    EXPECT_EQ(ctx.gpr[SP], STACK);
    EXPECT_EQ(cached(0, 0).state, 0xA0u);
    EXPECT_EQ(peek(0x6238), 0u);  // the block freed again
}

} // namespace
} // namespace cardfs_test
