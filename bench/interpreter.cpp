// Interpreted guest instructions per second of process CPU time: workload programs (checksum,
// copy and sort; a branch-heavy one; a load/store-heavy one) built with the mipsel cross
// compiler and run in RAM through the RAM-code run loop, on decoded blocks and on the plain
// path, with a check that both paths leave the same registers, memory and cycle count.
#include "core/core.h"
#include "core/interpreter_internal.h"
#include "core/interpreter_workloads.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace interp_workloads;

// Compiles small guest programs on the host, loads them into emulated RAM and measures interpreted
// instructions per second of CPU time. For each case the image is built or taken from the cache,
// run once on either path to compare the results, then loaded afresh and timed. RAM, the clock,
// the instruction counter and the decoded-block switch are global, so reset_machine must come
// before a measurement that is to start from a known state. The mask folds a guest address into
// the 2 MB of RAM: 0x80100000 becomes 0x100000.
constexpr uint32_t RAM_FOLD = 0x1FFFFF;

bool run_tool(const std::vector<std::string>& argv)
{
    platform::ProcessSpec spec;
    spec.argv = argv;
    platform::Process proc;
    if (!platform::process_start(spec, proc))
        return false;
    std::string log;
    // Output is read before the wait, so a tool with much to say cannot stall on a full pipe while
    // this side waits for it to exit.
    platform::process_read_output(proc, log);
    platform::process_wait(proc, -1);
    platform::process_close(proc);
    if (proc.exit_code != 0)
        std::fprintf(stderr, "%s", log.c_str());
    return proc.exit_code == 0;
}

// Returns the raw program bytes, or an empty vector if the folder, the compiler or objcopy fails.
std::vector<uint8_t> build_workload(const char* source)
{
    // mkdtemp rewrites the X characters in place, so this must be a writable array.
    char dir[] = "/tmp/corv_bench_XXXXXX";
    if (!mkdtemp(dir))
        return {};
    std::string base = std::string(dir) + "/workload";
    // The temporary stream closes at the end of this statement, so the source is fully on disk
    // before the compiler opens it.
    std::ofstream(base + ".c") << source;
    std::vector<uint8_t> image;
    // The raw image has no relocation or entry address, so the link address must equal
    // WORKLOAD_LOAD, where reset_machine copies it and execution begins. -G0 avoids addressing
    // through gp, which reset_machine leaves at zero.
    if (run_tool({"mipsel-linux-gnu-gcc", "-march=r3000", "-msoft-float", "-G0", "-ffreestanding", "-nostdlib",
                  "-fno-pic", "-mno-abicalls", "-static", "-no-pie", "-O2", "-fno-builtin", "-Wl,-N",
                  "-Wl,--build-id=none", "-Wl,-Ttext=0x80100000", "-Wl,-e,_start", "-o", base + ".elf",
                  base + ".c"}) &&
        run_tool({"mipsel-linux-gnu-objcopy", "-O", "binary", "-j", ".text", "-j", ".rodata", "-j", ".data",
                  base + ".elf", base + ".bin"})) {
        std::ifstream in(base + ".bin", std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Runs after a failed build too. Files that were not made are ignored, and rmdir needs the
    // folder empty.
    for (const char* ext : {".c", ".elf", ".bin"})
        std::remove((base + ext).c_str());
    rmdir(dir);
    return image;
}

const std::vector<uint8_t>& workload_image(int index)
{
    static std::vector<uint8_t> images[std::size(ALL)];
    static bool built[std::size(ALL)] = {};
    if (!built[index]) {
        images[index] = build_workload(ALL[index].source);
        // Set even when the build failed, so the empty result is cached and a missing compiler is
        // not tried again for the second path.
        built[index] = true;
    }
    return images[index];
}

// CPU time of the whole process, so time spent waiting for a processor is not counted.
double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void reset_machine(CPUState* ctx, const std::vector<uint8_t>& image)
{
    psx_cycles_reset_for_boot();
    interrupts_init();
    timers_init();
    psx_icache_reset();
    dirty_ram_ld_delay_discard();
    dirty_ram_run_reset_for_tests();
    dirty_ram_reset_for_boot();
    // Clearing comes before the copy. It also gives .bss its zeros, since that section is not in
    // the image.
    std::memset(g_psx_ram, 0, RAM_FOLD + 1);
    std::memcpy(g_psx_ram + (WORKLOAD_LOAD & RAM_FOLD), image.data(), image.size());
    std::memset(ctx, 0, sizeof *ctx);
    // Must follow the memset, which would otherwise wipe these markers and the accessors below.
    ctx->ld_pending_reg = LD_NO_REG;
    ctx->ld_last_reg = LD_NO_REG;
    ctx->read_word = psx_read_word;
    ctx->write_word = psx_write_word;
    ctx->read_half = psx_read_half;
    ctx->write_half = psx_write_half;
    ctx->read_byte = psx_read_byte;
    ctx->write_byte = psx_write_byte;
}

void run_workload(CPUState* ctx)
{
    ctx->gpr[29] = WORKLOAD_STACK;
    // The program's final return jumps to address 0, which ends the loop below. Setting the stack
    // and return address here lets the same loaded image be run repeatedly.
    ctx->gpr[31] = 0;
    uint32_t pc = WORKLOAD_LOAD;
    while (pc != 0) {
        if (!dirty_ram_dispatch(ctx, pc, 0))
            break;
        pc = ctx->pc;
    }
}

// What a whole run leaves behind, for comparing the two paths.
struct Outcome {
    std::vector<uint8_t> ram;
    CPUState ctx;
    uint64_t cycles;
    uint64_t insns;
};

Outcome run_once(const std::vector<uint8_t>& image, bool decoded)
{
    Outcome o;
    reset_machine(&o.ctx, image);
    interp_blocks_enable(decoded);
    uint64_t insns = g_dirty_ram_insns_run;
    run_workload(&o.ctx);
    // Taken as a difference, so counts from earlier runs do not matter.
    o.insns = g_dirty_ram_insns_run - insns;
    o.cycles = psx_get_cycle_count();
    o.ram.assign(g_psx_ram, g_psx_ram + RAM_FOLD + 1);
    return o;
}

// Leaves the machine as the decoded run ended, with blocks enabled; the caller has to reset it
// before timing.
bool paths_agree(const std::vector<uint8_t>& image)
{
    Outcome plain = run_once(image, false), decoded = run_once(image, true);
    // CPUState is compared only over its first CPU_STATE_ARCH_BYTES bytes; the rest may differ.
    return plain.ram == decoded.ram && plain.cycles == decoded.cycles && plain.insns == decoded.insns &&
           std::memcmp(&plain.ctx, &decoded.ctx, CPU_STATE_ARCH_BYTES) == 0;
}

// Arguments: workload index, 1 for decoded blocks or 0 for the plain path.
void BM_InterpretedWorkload(benchmark::State& state)
{
    const int index = int(state.range(0));
    const bool decoded = state.range(1) != 0;
    const std::vector<uint8_t>& image = workload_image(index);
    if (image.empty()) {
        state.SkipWithError("the mipsel cross compiler could not build the workload");
        return;
    }
    state.SetLabel(std::string(ALL[index].name) + (decoded ? " decoded" : " plain"));
    const bool agree = paths_agree(image);
    CPUState ctx;
    reset_machine(&ctx, image);
    interp_blocks_enable(decoded);
    uint64_t insns = 0;
    double cpu = 0;
    // There is no reset between iterations: each run starts at the entry point with the RAM the
    // previous one left.
    for (auto _ : state) {
        uint64_t first = g_dirty_ram_insns_run;
        double t0 = cpu_seconds();
        run_workload(&ctx);
        cpu += cpu_seconds() - t0;
        insns += g_dirty_ram_insns_run - first;
    }
    interp_blocks_enable(true);
    // Already a rate, so no rate flag is given; the test covers a measured time of zero.
    state.counters["insns_per_cpu_s"] = benchmark::Counter(cpu > 0 ? double(insns) / cpu : 0.0);
    state.counters["paths_agree"] = benchmark::Counter(agree ? 1 : 0);
}

} // namespace

BENCHMARK(BM_InterpretedWorkload)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
