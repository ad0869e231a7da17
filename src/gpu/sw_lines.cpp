// Software rasteriser: flat and shaded lines (Bresenham, both end points drawn).
#include "gpu/sw_internal.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Plots one line point natively and as an s x s block at high resolution.
struct LinePlotter {
    RasterTarget native;
    RasterTarget hr;
    bool has_hr;
    RasterTarget wide;
    bool has_wide;
    // Added to the native x before scaling, so it counts native pixels, not wide-surface ones.
    int wide_shift;
    PixelOps ops;

    static bool inside(const RasterTarget& t, int x, int y)
    {
        return x >= t.clip_x1 && x <= t.clip_x2 && y >= t.clip_y1 && y <= t.clip_y2 && x >= 0 && y >= 0 &&
               x < t.width && y < t.height;
    }

    static void put(const RasterTarget& t, int x, int y, uint16_t colour, const PixelOps& ops)
    {
        // The only bounds check ahead of the pointer arithmetic below; clip edges are inclusive,
        // and the surface size is tested as well as the clip.
        if (!inside(t, x, y))
            return;
        if (sw_store(t.pixels + static_cast<ptrdiff_t>(y) * t.width + x, colour, ops.semi, ops) && sw_marks_rows(t))
            gpu_vram_dirty_mark_row_impl(y);
    }

    static void put_block(const RasterTarget& t, int x, int y, uint16_t colour, const PixelOps& ops)
    {
        // Native pixel (3, 2) at scale 4 fills columns 12-15 and rows 8-11, each subpixel clipped
        // on its own.
        int s = t.scale;
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i)
                put(t, s * x + i, s * y + j, colour, ops);
    }

    void plot(int x, int y, uint16_t colour) const
    {
        put(native, x, y, colour, ops);
        if (has_hr)
            put_block(hr, x, y, colour, ops);
        if (has_wide)
            put_block(wide, x + wide_shift, y, colour, ops);
    }
};

LinePlotter make_plotter()
{
    LinePlotter p;
    p.native = sw_native_target();
    p.has_hr = sw_hires_target(&p.hr);
    p.has_wide = sw_wide_target(&p.wide);
    p.wide_shift = sw_wide_shift();
    p.ops = sw_pixel_ops();
    return p;
}

// Walks every octant; colour_at(k) gives the colour of the k-th plotted point.
template <class ColourAt>
void walk_line(int x0, int y0, int x1, int y1, const ColourAt& colour_at)
{
    LinePlotter plotter = make_plotter();
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    // dy is held negative, so the error is a plain sum. From (0, 0) to (4, 2) err starts at 2 and
    // the points are (0,0), (1,1), (2,1), (3,2), (4,2).
    int err = dx + dy;
    int x = x0, y = y0;
    for (int k = 0;; ++k) {
        plotter.plot(x, y, colour_at(k));
        // Tested after plotting, so a line of zero length still draws its one point.
        if (x == x1 && y == y1)
            break;
        // Both tests use the error from before either step, so one pass can move diagonally.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

void sw_draw_line(int x0, int y0, int x1, int y1, uint16_t colour)
{
    walk_line(x0, y0, x1, y1, [colour](int) { return colour; });
}

void sw_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1)
{
    // The longer axis sets the step count, so the last point has k == steps and lands exactly on
    // c1; the minimum of 1 avoids a division by zero for a single point.
    int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    int r0 = ch_r(c0), g0 = ch_g(c0), b0 = ch_b(c0);
    int dr = ch_r(c1) - r0, dg = ch_g(c1) - g0, db = ch_b(c1) - b0;
    walk_line(x0, y0, x1, y1, [=](int k) {
        // Red 0 to 31 over 4 steps gives 0, 7, 15, 23, 31, as the division drops the fraction.
        return pack555(r0 + k * dr / steps, g0 + k * dg / steps, b0 + k * db / steps);
    });
}
