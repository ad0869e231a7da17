// Text translation: public interface.
#pragma once

// ---- VRAM patches ----

// Applies the translation VRAM patches matching a CPU-to-VRAM upload rectangle.
void text_xlate_vram_upload(int x, int y, int w, int h);
