// Internal: the card writer thread that takes card file rewrites off the emulation thread.
#pragma once

#include <cstdint>

namespace memcard_writer {

// Hands a copy of a slot's image to the writer; an image still waiting for the same
// slot is replaced (only the newest one needs to reach the file). gen names the image
// state; false when the writer has been shut down and nothing was queued.
bool queue(int slot, const char* path, const uint8_t* image, uint64_t gen);
// Waits until every queued image has been written or has failed.
void drain();
// The newest image state of the slot that reached its file (0: none yet).
uint64_t written_gen(int slot);
// Drains, then stops and joins the thread; later queues are refused.
void shutdown();

// Tests only: while held, the writer takes no new image.
void hold_for_tests(bool hold);

}  // namespace memcard_writer
