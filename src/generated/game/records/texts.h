// The text sprites: the text-sprite block's primitives per display buffer, the text entry of
// the ordering table, the timers and slots of the pop-up and typed texts.
#pragma once

#include "records.h"

namespace game_records {

// Display-buffer index word (0 or 1) and the text entry (ordering-table entry 22) of buffer b.
constexpr int16_t BUFFER_INDEX_GP = 0x4C;
constexpr uint32_t ORDERING_TABLES = 0x80081130, DISPLAY_BUFFER_SIZE = 0x3DE8, ORDERING_TABLE_1 = 0x80084F18;
constexpr uint32_t TEXT_ENTRY_OFFSET = 4 * 22;
constexpr uint32_t text_entry(uint32_t b) { return ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + TEXT_ENTRY_OFFSET; }

// Menu page word (gp-relative).
constexpr int16_t MENU_PAGE_GP = 0xB4;

// Pop-up and typed-text bookkeeping bytes (gp-relative, + slot).
constexpr int16_t TYPED_TIMER_GP = 0x4CA, TYPED_COUNTER_GP = 0x4CC, TYPED_LENGTH_GP = 0x4CE, POPUP_TIMER_GP = 0x4D0;
constexpr uint32_t TYPED_SLOTS = 0x80090850, POPUP_SLOTS = 0x80090AA0, TEXT_SLOT_SIZE = 9;

// Primitives of the text-sprite block (s slot, i glyph, b buffer).
constexpr uint32_t typed_mode(uint32_t s, uint32_t b) { return 0x800905A0 + 24 * s + 12 * b; }
constexpr uint32_t typed_glyph(uint32_t s, uint32_t i, uint32_t b) { return 0x800905D0 + 320 * s + 40 * i + 20 * b; }
constexpr uint32_t popup_mode(uint32_t s, uint32_t b) { return 0x80090870 + 24 * s + 12 * b; }
constexpr uint32_t popup_glyph(uint32_t s, uint32_t i, uint32_t b) { return 0x800908A0 + 256 * s + 32 * i + 16 * b; }
constexpr uint32_t five_word_mode(uint32_t b) { return 0x80090AC0 + 12 * b; }
constexpr uint32_t five_word_glyph(uint32_t b, uint32_t i) { return 0x80090AE0 + 96 * b + 16 * i; }
constexpr uint32_t four_word_glyph(uint32_t b, uint32_t i) { return 0x80090FD8 + 64 * b + 16 * i; }
constexpr uint32_t four_word_mode(uint32_t b) { return 0x80091058 + 12 * b; }

// Glyph fields.
constexpr int16_t GLYPH_X = 8, GLYPH_Y = 0xA, GLYPH_U = 0xC, GLYPH_V = 0xD, GLYPH_CLUT = 0xE, GLYPH_W = 0x10,
                  GLYPH_H = 0x12;
constexpr uint32_t SMALL_FONT_V = 0xF6, LARGE_FONT_V = 0xE0;
// Glyph rule: texture u of a character byte.
constexpr uint32_t glyph_u(uint32_t c) { return ((c & 0xFF) - 0x41) * 8 & 0xFF; }

// Neighbours.
constexpr uint32_t LINK_PRIMITIVE = 0x8006BD9C;
constexpr uint32_t CLEAR_ORDERING_TABLE = 0x800694CC;
constexpr uint32_t FIXED_TO_INT = 0x800259C4;
constexpr uint32_t TEXT_LENGTH = 0x8006C0CC;
constexpr uint32_t VIEW_X = 0x8007D058, VIEW_HI = 0x80080000;

// Estimates: an address scaled by the buffer index (and slot and glyph index) and its base.
constexpr uint32_t ENTRY_ADDRESS_PLAIN = 5;
constexpr uint32_t PRIMITIVE_ADDRESS_PLAIN = 5;

} // namespace game_records
