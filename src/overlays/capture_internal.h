// Overlay capture: snapshots, the store and its writers; internal interface.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint32_t CAPTURE_RAM_BYTES = 0x200000;
constexpr uint32_t CAPTURE_BITMAP_WORDS = 16384;  // one bit per RAM word
constexpr uint32_t CAPTURE_PAGE_BYTES = 4096;
constexpr uint32_t CAPTURE_PAGES = CAPTURE_RAM_BYTES / CAPTURE_PAGE_BYTES;

// A copy of guest RAM and its execution evidence, taken on the emulation thread for a writer.
struct CaptureSnapshot {
    std::vector<uint8_t> ram;
    std::vector<uint32_t> dispatch_bitmap;
    std::vector<uint32_t> executed_bitmap;
    std::vector<uint32_t> page_bitmap;
    uint32_t page_bitmap_words = 0;
    uint64_t result = 0;
    uint64_t sequence = 0;
    uint64_t retry_frame = 0;
    uint32_t autocap_attempts = 0;
    CaptureSnapshot* next = nullptr;
    uint32_t preserve_attempts = 0;
};

// ---- capture_store.cpp ----

// The next snapshot sequence (from 1).
uint64_t capture_next_sequence();
const std::string& capture_store_path();
uint64_t write_and_commit_snapshot(uint32_t page_bitmap_words, const uint32_t* page_bitmap,
                                   const uint32_t* dispatch_bitmap, const uint32_t* executed_bitmap,
                                   const uint8_t* ram, const char* reason, uint64_t sequence);
int write_json_snapshot(const std::string& path, uint32_t page_bitmap_words, const uint32_t* page_bitmap,
                        const uint32_t* dispatch_bitmap, const uint32_t* executed_bitmap, const uint8_t* ram);
uint64_t capture_commit_temp(const std::string& temp, const char* reason, uint64_t sequence);
// 64-bit FNV-1a of the file's bytes; 0 when it cannot be read.
uint64_t capture_file_sig(const std::string& path);
// Writes all of a JSON text but its last character to f and keeps that character, which tells
// a writer on the text whether a comma is due.
void json_flush_but_last(std::string& text, FILE* f);
int capture_files_equal(const std::string& a, const std::string& b);
int capture_copy_file(const std::string& from, const std::string& to);
int copy_file_atomic(const std::string& from, const std::string& to);
// Tests only: replaces the signature function (null restores it), and forgets the store state.
void capture_set_sig_fn_for_tests(uint64_t (*fn)(const std::string& path));
void capture_store_reset_for_tests();

// ---- capture_hooks.cpp ----

// Allocates a snapshot of RAM and both bitmaps with the executed pages of [start, end) widened
// by one page; null when memory runs out.
CaptureSnapshot* capture_snapshot_create(uint32_t start, uint32_t end);
void capture_executed_pages(uint32_t* out, uint32_t out_elements, const uint32_t* executed_bitmap, uint32_t start,
                            uint32_t end, bool widen);
int preserve_writer_start();
// Appends to the preserve queue (dropping the oldest beyond the cap) and wakes the writer; false
// when the writer cannot take it.
bool preserve_enqueue(CaptureSnapshot* snap);
int preserve_queue_length();
int overlay_capture_active();
// Tests only: the capture's active flag and the retry sleep unit (100 ms).
void overlay_capture_set_active_for_tests(int on);
void preserve_set_retry_unit_ms_for_tests(uint32_t ms);

// ---- autocapture.cpp ----

// The autocapture job waiting for its retry, taken out of the autocapture (null when none).
CaptureSnapshot* autocapture_take_waiting_job();
