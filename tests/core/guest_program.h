// Small MIPS I guest programs built at test time with the Debian mipsel cross tools, linked at
// a fixed RAM address and turned into a raw image.
#pragma once

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace guest_program {

inline bool run_tool(const std::vector<std::string>& argv, std::string* log)
{
    platform::ProcessSpec spec;
    spec.argv = argv;
    platform::Process proc;
    std::string error;
    if (!platform::process_start(spec, proc, &error)) {
        *log = error;
        return false;
    }
    platform::process_read_output(proc, *log);
    platform::process_wait(proc, -1);
    platform::process_close(proc);
    return proc.exit_code == 0;
}

// Builds source (C, or assembly when the name ends in ".S") linked at text_address; returns
// the raw image of its text and data, empty with the tool output in log on failure.
inline std::vector<uint8_t> build(const std::string& name, const std::string& source, uint32_t text_address,
                                  std::string* log)
{
    std::string base = testing::TempDir() + "corv_guest_" + std::to_string(getpid()) + "_" + name;
    std::string src = base;
    {
        std::ofstream f(src);
        f << source;
    }
    char ttext[32];
    std::snprintf(ttext, sizeof ttext, "-Wl,-Ttext=0x%08X", text_address);
    std::vector<std::string> cc = {"mipsel-linux-gnu-gcc", "-march=r3000", "-msoft-float", "-G0",
                                   "-ffreestanding", "-nostdlib", "-fno-pic", "-mno-abicalls", "-static",
                                   "-no-pie", "-O2", "-mno-check-zero-division", "-fno-builtin", "-Wl,-N",
                                   "-Wl,--build-id=none", ttext, "-Wl,-e,_start", "-o", base + ".elf", src};
    if (!run_tool(cc, log))
        return {};
    std::vector<std::string> oc = {"mipsel-linux-gnu-objcopy", "-O", "binary", "-j", ".text", "-j", ".rodata",
                                   "-j", ".data", base + ".elf", base + ".bin"};
    if (!run_tool(oc, log))
        return {};
    std::ifstream in(base + ".bin", std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(src.c_str());
    std::remove((base + ".elf").c_str());
    std::remove((base + ".bin").c_str());
    return image;
}

} // namespace guest_program
