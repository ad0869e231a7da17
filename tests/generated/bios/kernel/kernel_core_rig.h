// The kernel-core tests' fixture: the BIOS routine fixture with a few helpers for stubs
// written as plain effects, the rows of the test table, and RAM checks.
#pragma once

#include "routine_fixture.h"

#include <functional>
#include <vector>

class KernelCoreRig : public routine_test::BiosRoutineTest {
public:
    using routine_test::RoutineTest::stub;

    // A stub running effect, then returning to ra.
    void stub(uint32_t address, std::function<void(CPUState&)> effect = {}) { stub(address, Stub{std::move(effect), {}, {}, false}); }
    // A stub that never returns: the run ends there (Outcome::ESCAPED).
    void stub_end(uint32_t address) { stub(address, Stub{{}, {}, {}, true}); }
    void stub_v0(uint32_t address, uint32_t v0) { stub_result(address, v0); }

    // The stubbed addresses called, in KSEG0 form.
    std::vector<uint32_t> called() const
    {
        std::vector<uint32_t> v;
        for (const Call& c : calls)
            v.push_back(psx::KSEG0 | (c.address & psx::PHYS_MASK));
        return v;
    }

    // The routine of a row of the test table (key: physical RAM address).
    static GuestRoutine routine_at(uint32_t key)
    {
        for (const BiosDispatchEntry* e = k_test_routine_tables.bios; e->routine; ++e)
            if (e->address == key)
                return e->routine;
        return nullptr;
    }

    void snapshot() { snapshot_ram(); }
    void expect_unchanged() const { expect_only_changed({}); }
    // Everything but the stack's top 1 KB.
    void expect_unchanged_outside_stack() const { expect_only_changed({{STACK - 0x400, 0x500}}); }
};
