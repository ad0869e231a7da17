// Text translation: public interface.
#pragma once

#include <cstdint>

struct CPUState;

// ---- translation_tables.cpp ----

// Sets the language (PSX_LANG first) and the "translations" folder under root,
// reads PSX_XLATE_CAPTURE, and loads the tables.
void text_xlate_init(const char* root, const char* language);
// Switches language (PSX_LANG first); reloads only when the code changes.
void text_xlate_set_language(const char* language);

// ---- string_replacement.cpp ----

// Per-dispatch hook: replaces translated strings passed in a0-a3, records
// captured strings and drives the fixed-address patches.
void text_xlate_on_dispatch(CPUState& cpu, uint32_t pc);

// ---- fixed_patches.cpp ----

// Applies the translation VRAM patches matching a CPU-to-VRAM upload rectangle.
void text_xlate_vram_upload(int x, int y, int w, int h);

// ---- debug_query.cpp ----

// Writes the JSON answer to a debug query ("stats", "reload", "vpatch",
// "glyph", "todo", anything else: the capture inventory). Returns the summed
// lengths the formatted writes reported.
int32_t text_xlate_debug_json(const char* query, char* buf, int32_t size);

// ---- hooks into the layers below (hooks.cpp) ----

// Fills the entries of translation in the layers below (start-up).
void xlate_register_hooks();
