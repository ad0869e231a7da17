// The console end to end through the call vectors: the console reset installs a scripted
// console by A0 function 0x99 (the registration, then B0 function 0x47: device installation)
// and reopens descriptors 0 and 1 on it; the print front end's output then reaches the
// device's transfer one character at a time through B0 function 0x3D, the character output.
#include "fio_test.h"

using namespace fiot;

namespace {

constexpr uint32_t CONSOLE_RESET = 0xBFC04B84, PRINT = 0xBFC04F64, PUT_CHAR = 0xBFC04D1C,
                   INSTALL = 0xBFC045E0, REGISTER_A = 0xBFC07D94;
constexpr uint32_t DESCRIPTOR = 0xBFC0A3D0, DEVICE_NAME = 0xBFC0A460, DIGITS = 0xBFC0A470;
constexpr uint32_t TTY = 0x80070000; // device function word w is the stub TTY + 4 * w
constexpr uint32_t COPY = 0x80071000, FLUSH = 0x80071010, COMPARE = 0x80071020;
constexpr uint32_t CONVERSIONS = 0xBFC1E2B0, HANDLERS = 0xBFC1E244;
constexpr uint32_t FMT = DATA, TEXT = DATA + 0x100;

std::string guest_string(uint32_t a)
{
    std::string s;
    for (uint32_t c; (c = psx_read_byte(a)) != 0; ++a)
        s += char(c);
    return s;
}

class ConsoleIntegration : public FileLayerTest {
protected:
    std::string sent;
    std::vector<std::string> device_calls;

    void SetUp() override
    {
        FileLayerTest::SetUp();
        rom_string(0xBFC097A0, "tty:");
        rom_string(0xBFC097A8, "tty");
        rom_string(DEVICE_NAME, "tty");
        rom_word(DESCRIPTOR, DEVICE_NAME);
        for (uint32_t w = 4; w < 20; ++w)
            rom_word(DESCRIPTOR + 4 * w, TTY + 4 * w);
        for (uint32_t i = 0; i < 22; ++i)
            rom_word(CONVERSIONS + 24 * i, 0x7F);
        rom.words(CONVERSIONS, {'d', 10, DIGITS, 1, 0, 0});
        rom.words(CONVERSIONS + 24, {'s', 0, 0, 0, 0, 9});
        rom_word(HANDLERS, 0xBFC08C9C);
        rom_word(HANDLERS + 36, 0xBFC08FD4);
        rom_string(DIGITS, "0123456789");

        // The vectors and the table dispatchers, with our rows in the call tables.
        for (uint32_t v : {0xA0u, 0xB0u, 0xC0u})
            unstub(v);
        boot_kernel();
        install_vectors();
        fake_table_dispatchers();
        call_table(0xA0, 0x99, REGISTER_A);
        call_table(0xB0, 0x47, INSTALL);
        call_table(0xB0, 0x3D, PUT_CHAR);
        call_table(0xA0, 0x2A, COPY);
        call_table(0xA0, 0x44, FLUSH);
        call_table(0xA0, 0x17, COMPARE);
        stub(COPY, [](CPUState* c) {
            for (uint32_t i = 0; i < c->gpr[6]; ++i)
                psx_write_byte(c->gpr[4] + i, psx_read_byte(c->gpr[5] + i));
        });
        stub(FLUSH, Fake{});
        stub(COMPARE, [](CPUState* c) { c->gpr[2] = guest_string(c->gpr[4]) == guest_string(c->gpr[5]) ? 0 : 1; });
        stub(TTY + 4 * W_INIT, [this](CPUState*) { device_calls.push_back("init"); });
        stub(TTY + 4 * W_OPEN, [this](CPUState* c) {
            device_calls.push_back("open " + guest_string(c->gpr[5]) + " " + std::to_string(c->gpr[6]));
            c->gpr[2] = 0;
        });
        stub(TTY + 4 * W_TRANSFER, [this](CPUState* c) {
            const uint32_t b = c->gpr[4];
            EXPECT_EQ(c->gpr[5], 2u);
            EXPECT_EQ(peek(b + 12), 1u);
            sent += char(psx_read_byte(peek(b + 8)));
            c->gpr[2] = 1;
        });
    }
};

TEST_F(ConsoleIntegration, ResetInstallsTheConsoleAndPrintsReachIt)
{
    ctx.gpr[4] = 0;
    ASSERT_EQ(call(CONSOLE_RESET), Outcome::RETURNED);
    EXPECT_EQ(peek(slot(0)), DEVICE_NAME);
    EXPECT_EQ(device_calls, (std::vector<std::string>{"init", "open  1", "open  2"}));
    EXPECT_EQ(peek(block(0)), 1u);
    EXPECT_EQ(peek(block(1)), 2u);
    EXPECT_EQ(peek(block(1) + 28), slot(0));

    poke_string(FMT, "n=%d %s\n");
    poke_string(TEXT, "ok");
    ctx.gpr[4] = FMT;
    ctx.gpr[5] = 42;
    ctx.gpr[6] = TEXT;
    calls.clear();
    ASSERT_EQ(call(PRINT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 8u);
    EXPECT_EQ(sent, "n=42 ok\r");
    EXPECT_EQ(peek(COLUMN), 0u);
    // One call of B0 function 0x3D per character, through the B0 table dispatcher.
    ASSERT_EQ(count(DISPATCH_B0), 8u);
    for (const Call& c : calls_to(DISPATCH_B0))
        EXPECT_EQ(c.t1, 0x3Du);
}

} // namespace
