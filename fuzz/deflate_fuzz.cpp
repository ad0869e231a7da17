// The DEFLATE decoder: the first two bytes give the expected output size.
#include "mods/mods.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const size_t expected = (size_t(data[0]) | size_t(data[1]) << 8) * 4;
    std::vector<unsigned char> out;
    CorvantisV4::inflate_deflate(data + 2, size - 2, expected, out);
    return 0;
}
