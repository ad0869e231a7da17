// Drives the CD-ROM controller from tests: the cycle clock stepped from event
// to event as the runtime's catch-up does, port sequences, and the sinks of
// the SPU's CD-audio input and the DMA engine's "transfer active" query,
// which the test program wraps at link time.
#pragma once

#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace harness {

using fixtures::Bytes;

// What reached the SPU's CD-audio input since the last reset_audio().
struct AudioSink {
    std::vector<int16_t> frames; // interleaved left, right
    std::vector<int> pushes;     // frame count of each push
    int resets = 0;
};
AudioSink& audio();
void reset_audio();
// The answer of dma_cdrom_transfer_active().
void set_dma_active(bool active);

// Cycle at which line 2 was raised last (0 none); cleared by take_raise().
uint64_t take_raise();

uint64_t now();
void set_now(uint64_t cycle);
// Steps the controller to `cycle` along its own events (at most 16,384 cycles
// a step, as the runtime's service points); returns the cycle of
// the first raise of line 2 on the way (0 none) and stops there when asked.
uint64_t run_to(uint64_t cycle, bool stop_at_raise = false);
// Runs until line 2 is raised (at most `limit` cycles); returns the cycle or 0.
uint64_t run_to_raise(uint64_t limit = 200000000);

// Resets the controller, the clock (to `start`) and I_STAT; mounts `disc`
// (empty: no disc).
void boot(const std::string& disc, uint64_t start = 1000);

void write(uint32_t address, uint8_t value);
uint8_t read(uint32_t address);
void command(uint8_t opcode, std::vector<uint8_t> params = {});
// Acknowledges every interrupt (index 1, 0x1F) and returns to index 0.
void ack();
uint8_t irq_flag();
std::vector<uint8_t> response();
void setloc(int lba);
// Sets the mode and acknowledges its INT3.
void setmode(uint8_t mode);

// ---- disc fixtures ----

// A raw Mode 2 Form 1 sector whose user bytes are a pattern of its LBA.
Bytes data_sector(uint32_t lba);
// `count` such sectors from LBA 0 as name.bin with a one-track cue; returns the cue.
std::string write_data_disc(const fixtures::TempDir& dir, const std::string& name, uint32_t count);

} // namespace harness
