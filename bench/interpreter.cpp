// Interpreted guest instructions per second: a workload program (checksum, memory copy, sort)
// built with the mipsel cross compiler, run in RAM through the RAM-code run loop.
#include "core/core.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t LOAD = 0x80100000;
constexpr uint32_t LOAD_OFFSET = 0x100000;
constexpr uint32_t STACK = 0x801FFF00;

const char* const WORKLOAD = R"(
typedef unsigned int u32;
#define WORDS 4096
#define SORTED 256
static u32 src[WORDS], dst[WORDS];
static int keys[SORTED];
void _start(void) {
    volatile u32* out = (u32*)0x80110000;
    u32 seed = 12345;
    for (int i = 0; i < WORDS; i++) { seed = seed * 1103515245u + 12345u; src[i] = seed; }
    for (int i = 0; i < WORDS; i++) dst[i] = src[i];
    u32 sum = 0;
    for (int i = 0; i < WORDS; i++) sum = (sum << 1 | sum >> 31) ^ dst[i];
    for (int i = 0; i < SORTED; i++) keys[i] = (int)(src[i] >> 8);
    for (int i = 1; i < SORTED; i++) {
        int k = keys[i], j = i - 1;
        while (j >= 0 && keys[j] > k) { keys[j + 1] = keys[j]; j--; }
        keys[j + 1] = k;
    }
    out[0] = sum;
    out[1] = (u32)keys[0];
}
)";

bool run_tool(const std::vector<std::string>& argv)
{
    platform::ProcessSpec spec;
    spec.argv = argv;
    platform::Process proc;
    if (!platform::process_start(spec, proc))
        return false;
    std::string log;
    platform::process_read_output(proc, log);
    platform::process_wait(proc, -1);
    platform::process_close(proc);
    if (proc.exit_code != 0)
        std::fprintf(stderr, "%s", log.c_str());
    return proc.exit_code == 0;
}

std::vector<uint8_t> build_workload()
{
    char dir[] = "/tmp/corv_bench_XXXXXX";
    if (!mkdtemp(dir))
        return {};
    std::string base = std::string(dir) + "/workload";
    std::ofstream(base + ".c") << WORKLOAD;
    std::vector<uint8_t> image;
    if (run_tool({"mipsel-linux-gnu-gcc", "-march=r3000", "-msoft-float", "-G0", "-ffreestanding", "-nostdlib",
                  "-fno-pic", "-mno-abicalls", "-static", "-no-pie", "-O2", "-fno-builtin", "-Wl,-N",
                  "-Wl,--build-id=none", "-Wl,-Ttext=0x80100000", "-Wl,-e,_start", "-o", base + ".elf",
                  base + ".c"}) &&
        run_tool({"mipsel-linux-gnu-objcopy", "-O", "binary", "-j", ".text", "-j", ".rodata", "-j", ".data",
                  base + ".elf", base + ".bin"})) {
        std::ifstream in(base + ".bin", std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const char* ext : {".c", ".elf", ".bin"})
        std::remove((base + ext).c_str());
    rmdir(dir);
    return image;
}

void BM_InterpretedWorkload(benchmark::State& state)
{
    static const std::vector<uint8_t> image = build_workload();
    if (image.empty()) {
        state.SkipWithError("the mipsel cross compiler could not build the workload");
        return;
    }
    psx_cycles_reset_for_boot();
    interrupts_init();
    timers_init();
    dirty_ram_reset_for_boot();
    std::memcpy(g_psx_ram + LOAD_OFFSET, image.data(), image.size());
    CPUState ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctx.ld_pending_reg = LD_NO_REG;
    ctx.ld_last_reg = LD_NO_REG;
    ctx.read_word = psx_read_word;
    ctx.write_word = psx_write_word;
    ctx.read_half = psx_read_half;
    ctx.write_half = psx_write_half;
    ctx.read_byte = psx_read_byte;
    ctx.write_byte = psx_write_byte;
    uint64_t first = g_dirty_ram_insns_run;
    for (auto _ : state) {
        ctx.gpr[29] = STACK;
        ctx.gpr[31] = 0;
        uint32_t pc = LOAD;
        while (pc != 0) {
            if (!dirty_ram_dispatch(&ctx, pc, 0))
                break;
            pc = ctx.pc;
        }
    }
    state.counters["guest_insns_per_s"] =
        benchmark::Counter(double(g_dirty_ram_insns_run - first), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_InterpretedWorkload)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
