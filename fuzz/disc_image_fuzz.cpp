// Plain disc images of raw 2,352-byte sectors (.bin): form detection, sector reads
// and the file system on top.
#include "disc_exercise.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (4u << 20)) return 0;
    const std::string path = fuzz::write_file("image.bin", data, size);
    PS1::ISOReader reader;
    if (reader.Open(path)) fuzz::exercise_disc(reader);
    return 0;
}
