// Every command against vectors computed by an independent model (tools/gte_model.py).
#include "gte/gte.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct Vector {
    const char* name;
    uint32_t command;
    // Pairs of register number and word; registers not listed start at zero.
    std::vector<std::pair<unsigned, uint32_t>> data;
    std::vector<std::pair<unsigned, uint32_t>> ctrl;
    std::vector<uint32_t> expected_data;
    uint32_t expected_flag;
};

const std::vector<Vector>& vectors()
{
    // A local static is built on the first call, so the table exists when INSTANTIATE_TEST_SUITE_P
    // asks for its size during static initialisation.
    static const std::vector<Vector> table = {
#include "command_vectors.inc"
    };
    return table;
}

class CommandVectors : public testing::TestWithParam<size_t> {};

TEST_P(CommandVectors, MatchesModel)
{
    const Vector& v = vectors()[GetParam()];
    CPUState cpu{};
    // Words go straight into the register arrays without any write-side conversion, so a vector
    // must give them in stored form.
    for (auto [n, w] : v.data)
        cpu.gte_data[n] = w;
    for (auto [n, w] : v.ctrl)
        cpu.gte_ctrl[n] = w;
    const CPUState before = cpu;
    gte_execute(&cpu, v.command);
    // Stops here on a short vector, because the loop indexes all 32 entries.
    ASSERT_EQ(v.expected_data.size(), 32u);
    for (unsigned n = 0; n < 32; ++n)
        EXPECT_EQ(cpu.gte_data[n], v.expected_data[n]) << v.name << " data register " << n;
    EXPECT_EQ(cpu.gte_ctrl[31], v.expected_flag) << v.name << " FLAG";
    for (unsigned n = 0; n < 31; ++n)
        EXPECT_EQ(cpu.gte_ctrl[n], before.gte_ctrl[n]) << v.name << " control register " << n;
    // The error bit summarises the error sources; bits 0-11 stay clear.
    EXPECT_EQ((cpu.gte_ctrl[31] >> 31) != 0, (cpu.gte_ctrl[31] & 0x7F87E000u) != 0);
    EXPECT_EQ(cpu.gte_ctrl[31] & 0xFFFu, 0u);
}

// Vector names become test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Gte, CommandVectors, testing::Range<size_t>(0, vectors().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return std::string(vectors()[info.param].name); });

} // namespace
