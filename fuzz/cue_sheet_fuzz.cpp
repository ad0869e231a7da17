// Cue sheets: the sheet parser, then a mount of the sheet over two small image files
// ("a.bin", "b.bin") and reads across its tracks.
#include "cdrom/cdrom.h"
#include "disc_exercise.h"
#include "fuzz_support.h"

#include <vector>

namespace {

void make_images()
{
    static bool made = false;
    if (made) return;
    made = true;
    std::vector<uint8_t> sectors(2352 * 40);
    for (size_t i = 0; i < sectors.size(); ++i) sectors[i] = static_cast<uint8_t>(i * 7);
    fuzz::write_file("a.bin", sectors.data(), sectors.size());
    fuzz::write_file("b.bin", sectors.data(), 2352 * 9 + 100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    make_images();
    const std::string cue = fuzz::write_file("sheet.cue", data, size);
    CorvantisV4::CueSheet sheet = CorvantisV4::parse_cue_sheet(cue);
    (void)sheet.usable();
    (void)sheet.has_non_binary_file();
    if (sheet.usable()) (void)sheet.data_file_index();

    PS1::ISOReader reader;
    if (reader.Open(cue)) fuzz::exercise_disc(reader);
    return 0;
}
