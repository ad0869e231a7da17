// Synthetic scene files for the loader tests: a header sector (section sizes, records' frame
// counts and keys), then per record a script section, K CLUT blocks and its frame sections.
#pragma once

#include <cstdint>
#include <vector>

namespace scene_rig {

struct SceneFramePlan {
    uint32_t boxes = 0;
    // Four units of width take one 16-bit word per row, so the default 8 by 1 frame gets 2 * 1 * 2
    // = 4 pattern bytes.
    int16_t width = 8, height = 1;
    uint32_t flags = 0x40000000;
    uint16_t vram_x = 0, vram_y = 0;
    uint16_t anchor_x = 0, anchor_y = 0;
    std::vector<uint8_t> pixels;  // empty: width / 4 * height * 2 bytes of a pattern
};

struct SceneRecordPlan {
    uint16_t key = 0;
    // The default is one script with a single instruction of opcode 0.
    std::vector<std::vector<uint8_t>> scripts{{0x00}};  // opcodes of 4-byte instructions
    std::vector<SceneFramePlan> frames;
};

struct SceneFile {
    std::vector<uint8_t> bytes;
    // Section sizes in file order. Index 0 is the key section, followed by the sections of each
    // record in turn.
    std::vector<uint32_t> sizes;
    uint32_t data_start = 0;  // D
};

class SceneFileBuilder {
public:
    uint32_t clut_blocks = 1;
    std::vector<SceneRecordPlan> records;
    std::vector<uint32_t> extra_sizes;  // sections appended after the records' own (empty ones)

    // Collects the sections first, because the size table in front of them needs their number and
    // lengths. The order must stay keys, then script, CLUT blocks and frames per record, then the
    // extra sections.
    SceneFile build() const
    {
        std::vector<std::vector<uint8_t>> sections;
        std::vector<uint8_t> keys;
        put16(keys, static_cast<uint16_t>(records.size()));
        put16(keys, 0);
        for (const auto& r : records) {
            put16(keys, static_cast<uint16_t>(r.frames.size()));
            put16(keys, r.key);
        }
        sections.push_back(keys);
        // Advances with each script and frame, so that their contents differ and a mixed-up
        // section shows in a comparison.
        uint8_t fill = 1;
        for (const auto& r : records) {
            std::vector<uint8_t> script;
            for (const auto& s : r.scripts) {
                // Two header words come before the instructions. The mask keeps the low byte at
                // 0x7F or below, so a header can't be taken for the end of the list.
                put32(script, 0x5C5C5C00u | (fill++ & 0x7F));  // never the list end 0xFD
                put32(script, 0x5D5D5D5D);
                for (uint8_t op : s)
                    put32(script, 0xA0A0A000u | op);
                // 0xFF ends one script, and the 0xFD after the loop ends the record's whole list.
                put32(script, 0x000000FF);
            }
            put32(script, 0x000000FD);
            sections.push_back(script);
            for (uint32_t c = 0; c < clut_blocks; ++c) {
                std::vector<uint8_t> clut;
                // Entries name their block and index: block 0 holds 0x0100 to 0x010F, block 1
                // holds 0x0200 to 0x020F.
                for (uint32_t e = 0; e < 16; ++e)
                    put16(clut, static_cast<uint16_t>(0x0100 * (c + 1) + e));
                sections.push_back(clut);
            }
            for (const auto& f : r.frames) {
                std::vector<uint8_t> frame;
                put32(frame, f.boxes);
                // Each box takes two words, so the anchor starts 4 + 8 * boxes bytes into the
                // frame.
                for (uint32_t b = 0; b < f.boxes; ++b) {
                    put32(frame, 0xB0B00000u | b);
                    put32(frame, 0xB1B1B1B1);
                }
                put16(frame, f.anchor_x);
                put16(frame, f.anchor_y);
                put16(frame, static_cast<uint16_t>(f.width));
                put16(frame, static_cast<uint16_t>(f.height));
                put32(frame, f.flags);
                put16(frame, f.vram_x);
                put16(frame, f.vram_y);
                std::vector<uint8_t> pixels = f.pixels;
                if (pixels.empty())
                    for (uint32_t p = 0; p < static_cast<uint32_t>(f.width / 4 * f.height * 2); ++p)
                        pixels.push_back(static_cast<uint8_t>(0x40 + fill + p));
                ++fill;
                frame.insert(frame.end(), pixels.begin(), pixels.end());
                sections.push_back(frame);
            }
        }
        // A size of 0 still adds an entry to the size table but no data.
        for (uint32_t size : extra_sizes)
            sections.push_back(std::vector<uint8_t>(size, 0xEE));

        SceneFile file;
        const uint32_t n = static_cast<uint32_t>(sections.size());
        put32(file.bytes, n);
        for (const auto& s : sections) {
            put32(file.bytes, static_cast<uint32_t>(s.size()));
            file.sizes.push_back(static_cast<uint32_t>(s.size()));
        }
        for (const auto& s : sections)
            file.bytes.insert(file.bytes.end(), s.begin(), s.end());
        // Skips the section count, the n sizes and the key section, which is one word plus one per
        // record. One record with one CLUT block and one frame gives n = 4 and a start of 4 * (4 +
        // 2 + 1) = 28.
        file.data_start = 4 * (n + 2 + static_cast<uint32_t>(records.size()));
        return file;
    }

    // Writes the low byte first, whatever the host's byte order, and put32 builds on it.
    static void put16(std::vector<uint8_t>& out, uint16_t v)
    {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void put32(std::vector<uint8_t>& out, uint32_t v)
    {
        put16(out, static_cast<uint16_t>(v));
        put16(out, static_cast<uint16_t>(v >> 16));
    }
};

} // namespace scene_rig
