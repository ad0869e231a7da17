#!/usr/bin/env python3
"""Reference model of the software rasteriser for the golden-image suite.

Written straight from the rasteriser's rules, pixel by pixel, without sharing code with
the C++ renderer. It reads a fixture (*.gp0), runs its GP0 words through a small GP0
decoder and writes the expected VRAM region for every golden scale as <name>.x<s>.raw
(little-endian 16-bit pixels, rows packed).

Single-precision arithmetic is emulated by rounding every float result to binary32.

Usage: model.py FIXTURE.gp0 [...]
"""
import math
import struct
import sys
from pathlib import Path

W, H = 1024, 512


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def tdiv(a, b):
    """Integer division truncating towards zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def sext11(v):
    v &= 0x7FF
    return v - 0x800 if v & 0x400 else v


def r5(p): return p & 31
def g5(p): return (p >> 5) & 31
def b5(p): return (p >> 10) & 31
def pack(r, g, b): return r | g << 5 | b << 10
def clamp31(c): return max(0, min(31, c))


def colour15(word):
    return ((word & 0xFF) >> 3) | (((word >> 8) & 0xFF) >> 3) << 5 | (((word >> 16) & 0xFF) >> 3) << 10


class Surface:
    def __init__(self, width, height, scale):
        self.w, self.h, self.s = width, height, scale
        self.px = [0] * (width * height)

    def get(self, x, y): return self.px[y * self.w + x]
    def set(self, x, y, v): self.px[y * self.w + x] = v


class Raster:
    """The software backend's state and operations."""

    def __init__(self, scale, filt):
        self.vram = Surface(W, H, 1)
        self.scale = scale
        self.hr = Surface(W * scale, H * scale, scale) if scale > 1 else None
        self.filter = filt
        self.clip = [0, 0, 1023, 511]
        self.semi, self.mode = 0, 0
        self.mask_set, self.mask_check = 0, 0
        self.tw = [0, 0, 0, 0]  # mask x, mask y, offset x, offset y
        self.mod = [16, 16, 16]
        self.raw = 0
        self.uv_lim = [0, 0, 255, 255]

    # ---- targets ----
    def targets(self):
        c = self.clip
        out = [(self.vram, tuple(c))]
        if self.hr:
            s = self.scale
            out.append((self.hr, (s * c[0], s * c[1], s * (c[2] + 1) - 1, s * (c[3] + 1) - 1)))
        return out

    # ---- texels ----
    def texel(self, u, v, page, cx, cy):
        mx, my, ox, oy = self.tw
        if mx or my:
            u = (u & ~(mx * 8)) | ((ox & mx) * 8)
            v = (v & ~(my * 8)) | ((oy & my) * 8)
        x0 = (page & 15) * 64
        row = (v + 256 * ((page >> 4) & 1)) & 511
        depth = (page >> 7) & 3
        if depth == 0:
            word = self.vram.get((x0 + u // 4) & 1023, row)
            idx = (word >> ((u & 3) * 4)) & 15
            return self.vram.get((cx + idx) & 1023, cy & 511)
        if depth == 1:
            word = self.vram.get((x0 + u // 2) & 1023, row)
            idx = (word >> ((u & 1) * 8)) & 255
            return self.vram.get((cx + idx) & 1023, cy & 511)
        return self.vram.get((x0 + u) & 1023, row)

    def bilinear(self, u, v, page, cx, cy):
        iu, iv = math.floor(u), math.floor(v)
        fx = int((u - iu) * 256.0)
        fy = int((v - iv) * 256.0)
        if fx < 128:
            nu, wx = iu - 1, 128 - fx
        else:
            nu, wx = iu + 1, fx - 128
        if fy < 128:
            nv, wy = iv - 1, 128 - fy
        else:
            nv, wy = iv + 1, fy - 128
        wx, wy = min(wx, 128), min(wy, 128)
        iu, nu, iv, nv = iu & 255, nu & 255, iv & 255, nv & 255
        if not (self.tw[0] or self.tw[1]):
            lo_u, lo_v, hi_u, hi_v = self.uv_lim
            iu = min(max(iu, lo_u), hi_u)
            nu = min(max(nu, lo_u), hi_u)
            iv = min(max(iv, lo_v), hi_v)
            nv = min(max(nv, lo_v), hi_v)
        t00 = self.texel(iu, iv, page, cx, cy)
        if t00 == 0:
            return 0
        texels = [t00, self.texel(nu, iv, page, cx, cy), self.texel(iu, nv, page, cx, cy),
                  self.texel(nu, nv, page, cx, cy)]
        weights = [(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy]
        for i in (1, 2, 3):
            if texels[i] == 0:
                weights[i] = 0
        total = sum(weights)
        r = sum(w * r5(t) for w, t in zip(weights, texels)) // total
        g = sum(w * g5(t) for w, t in zip(weights, texels)) // total
        b = sum(w * b5(t) for w, t in zip(weights, texels)) // total
        masked = sum(w for w, t in zip(weights, texels) if t & 0x8000)
        return pack(r, g, b) | (0x8000 if 2 * masked >= total else 0)

    def offset(self, s):
        return f32(f32(0.5 / max(s, 1)) - 0.015625)

    def sample(self, u, v, page, cx, cy, s):
        """u, v floats at an integer pixel position."""
        if self.filter:
            o = self.offset(s)
            return self.bilinear(f32(u + o), f32(v + o), page, cx, cy)
        return self.texel(int(u) & 255, int(v) & 255, page, cx, cy)

    def store_uv_lim(self, ulo, uhi, vlo, vhi):
        def one(lo, hi):
            return (lo & 255, hi & 255) if (lo >> 8) == (hi >> 8) else (0, 255)
        a, b = one(ulo, uhi)
        c, d = one(vlo, vhi)
        self.uv_lim = [a, c, b, d]

    # ---- pixel rules ----
    def plot(self, surf, clip, x, y, colour, textured=False, texel=0, mod=None, raw=False):
        if x < 0 or y < 0 or x >= surf.w or y >= surf.h:
            return
        if x < clip[0] or x > clip[2] or y < clip[1] or y > clip[3]:
            return
        if textured and texel == 0:
            return
        back = surf.get(x, y)
        if self.mask_check and back & 0x8000:
            return
        if textured:
            if raw:
                colour = texel & 0x7FFF
            else:
                m = mod
                colour = pack(min(31, (m[0] * r5(texel)) >> 4), min(31, (m[1] * g5(texel)) >> 4),
                              min(31, (m[2] * b5(texel)) >> 4))
            blend = self.semi and (texel & 0x8000)
        else:
            blend = self.semi
        if blend:
            B, F = (r5(back), g5(back), b5(back)), (r5(colour), g5(colour), b5(colour))
            if self.mode == 0:
                ch = [(b + f) >> 1 for b, f in zip(B, F)]
            elif self.mode == 1:
                ch = [min(b + f, 31) for b, f in zip(B, F)]
            elif self.mode == 2:
                ch = [max(b - f, 0) for b, f in zip(B, F)]
            else:
                ch = [min(b + (f >> 2), 31) for b, f in zip(B, F)]
            colour = pack(*ch)
        if self.mask_set:
            colour |= 0x8000
        surf.set(x, y, colour)

    # ---- triangles ----
    def walk(self, surf, clip, verts, span):
        """verts: list of dicts with x, y and attributes; span(y, L, R, left_edge, right_edge)."""
        order = sorted(range(3), key=lambda i: verts[i]['y'])
        top, mid, bot = (verts[i] for i in order)
        if top['y'] == bot['y']:
            return

        def step(a, b):
            dx, dy = b['x'] - a['x'], b['y'] - a['y']
            bias = dy - 1 if dx > 0 else (-(dy - 1) if dx < 0 else 0)
            return tdiv(dx * 2**32 + bias, dy)

        def at(a, b, y):
            pos = a['x'] * 2**32 + 0xFFFFF800 + step(a, b) * (y - a['y'])
            t = f32(float(y - a['y']) / float(b['y'] - a['y']))
            return (pos >> 32, a, b, t)

        for y in range(top['y'], bot['y']):
            if y < clip[1] or y > clip[3]:
                continue
            lng = at(top, bot, y)
            sht = at(top, mid, y) if y < mid['y'] else at(mid, bot, y)
            left, right = (lng, sht) if lng[0] < sht[0] else (sht, lng)
            L, R = left[0], right[0]
            for x in range(max(L, clip[0], 0), min(R, clip[2] + 1)):
                span(surf, clip, y, x, L, R, left, right)

    def tri_passes(self, verts, span, precise=None):
        for surf, clip in self.targets():
            s = surf.s
            vs = [dict(v, x=s * v['x'], y=s * v['y']) for v in verts]
            self.walk(surf, clip, vs, span)

    def flat_triangle(self, verts, colour):
        def span(surf, clip, y, x, L, R, le, re):
            self.plot(surf, clip, x, y, colour)
        self.tri_passes(verts, span)

    def gouraud_triangle(self, verts):
        def edge_c(e, k):
            _, a, b, t = e
            return a['c'][k] + int(f32((b['c'][k] - a['c'][k]) * t))

        def span(surf, clip, y, x, L, R, le, re):
            ch = []
            for k in range(3):
                cl, cr = edge_c(le, k), edge_c(re, k)
                ch.append(clamp31(cl + tdiv((cr - cl) * (x - L), R - L)))
            self.plot(surf, clip, x, y, pack(*ch))
        self.tri_passes(verts, span)

    def textured_triangle(self, verts, cx, cy, page, shaded, raw):
        x = [v['x'] for v in verts]
        y = [v['y'] for v in verts]
        if (x[1] - x[0]) * (y[2] - y[0]) == (x[2] - x[0]) * (y[1] - y[0]):
            return
        if self.filter:
            self.triangle_uv_lim(verts)

        def lerp(a, b, t):
            return f32(a + f32(f32(b - a) * t))

        def span(surf, clip, y, x, L, R, le, re):
            Wd = float(max(R - L, 1))
            a = f32(float(x - L) / Wd)
            ul = lerp(le[1]['u'], le[2]['u'], le[3])
            ur = lerp(re[1]['u'], re[2]['u'], re[3])
            vl = lerp(le[1]['v'], le[2]['v'], le[3])
            vr = lerp(re[1]['v'], re[2]['v'], re[3])
            u = f32(ul + f32(f32(ur - ul) * a))
            v = f32(vl + f32(f32(vr - vl) * a))
            texel = self.sample(u, v, page, cx, cy, surf.s)
            if shaded:
                m = []
                for k in range(3):
                    cl = lerp(float(le[1]['c'][k]), float(le[2]['c'][k]), le[3])
                    cr = lerp(float(re[1]['c'][k]), float(re[2]['c'][k]), re[3])
                    m.append(clamp31(int(f32(cl + f32(f32(cr - cl) * a)))))
            else:
                m = self.mod
            self.plot(surf, clip, x, y, 0, True, texel, m, raw)
        self.tri_passes(verts, span)

    def triangle_uv_lim(self, verts):
        x = [v['x'] for v in verts]
        y = [v['y'] for v in verts]
        A = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])
        sa = (A > 0) - (A < 0)
        lims = []
        for key in ('u', 'v'):
            c = [int(v[key]) for v in verts]
            lo, hi = min(c), max(c)
            gx = c[0] * (y[1] - y[2]) + c[1] * (y[2] - y[0]) + c[2] * (y[0] - y[1])
            gy = c[0] * (x[2] - x[1]) + c[1] * (x[0] - x[2]) + c[2] * (x[1] - x[0])
            g = gy if gx == 0 else (gx if gy == 0 else 0)
            if lo < hi:
                if g * sa > 0:
                    hi -= 1
                elif g * sa < 0:
                    lo += 1
            lims.append((lo, hi))
        self.store_uv_lim(lims[0][0], lims[0][1], lims[1][0], lims[1][1])

    # ---- rectangles ----
    def flat_rect(self, x, y, w, h, colour):
        if h <= 0:
            return
        for surf, clip in self.targets():
            s = surf.s
            for yy in range(s * y, s * (y + h)):
                for xx in range(s * x, s * (x + w)):
                    self.plot(surf, clip, xx, yy, colour)

    def textured_rect(self, x, y, w, h, u, v, cx, cy, page):
        if self.filter:
            ulo, uhi = min(u, u + w), max(u, u + w)
            if ulo != uhi:
                if w > 0:
                    uhi -= 1
                elif w < 0:
                    ulo += 1
            vlo, vhi = min(v, v + h), max(v, v + h)
            if vlo != vhi:
                if h > 0:
                    vhi -= 1
                elif h < 0:
                    vlo += 1
            self.store_uv_lim(ulo, uhi, vlo, vhi)
        if h <= 0:
            return
        for surf, clip in self.targets():
            S = surf.s
            for i in range(S * h):
                for k in range(S * w):
                    if self.filter:
                        o = self.offset(S)
                        fu = f32(f32(f32(float(k) / S) + u) + o)
                        fv = f32(f32(f32(float(i) / S) + v) + o)
                        texel = self.bilinear(fu, fv, page, cx, cy)
                    else:
                        texel = self.texel((u + k // S) & 255, (v + i // S) & 255, page, cx, cy)
                    self.plot(surf, clip, S * x + k, S * y + i, 0, True, texel, self.mod, self.raw)

    def textured_rect_scaled(self, x, y, w, h, u0, v0, u1, v1, cx, cy, page):
        if w < 1 or h < 1:
            return
        if self.filter:
            def lim(a, b):
                lo, hi = min(a, b), max(a, b)
                if lo != hi:
                    if b - a >= 1:
                        hi -= 1
                    elif b - a < 0:
                        lo += 1
                return lo, hi
            (ulo, uhi), (vlo, vhi) = lim(u0, u1), lim(v0, v1)
            self.store_uv_lim(ulo, uhi, vlo, vhi)
        for surf, clip in self.targets():
            S = surf.s
            ww, hh = S * w, S * h
            for i in range(hh):
                for j in range(ww):
                    if self.filter:
                        o = self.offset(S)
                        fu = f32(f32(f32(f32(float(u1 - u0) * j) / ww) + u0) + o)
                        fv = f32(f32(f32(f32(float(v1 - v0) * i) / hh) + v0) + o)
                        texel = self.bilinear(fu, fv, page, cx, cy)
                    else:
                        tu = (u0 + tdiv((u1 - u0) * j, ww)) & 255
                        tv = (v0 + tdiv((v1 - v0) * i, hh)) & 255
                        texel = self.texel(tu, tv, page, cx, cy)
                    self.plot(surf, clip, S * x + j, S * y + i, 0, True, texel, self.mod, self.raw)

    # ---- lines ----
    def line(self, x0, y0, x1, y1, c0, c1=None):
        shaded = c1 is not None
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x1 > x0 else -1
        sy = 1 if y1 > y0 else -1
        err = dx + dy
        x, y, k = x0, y0, 0
        while True:
            if shaded:
                c = pack(*[f(c0) + tdiv(k * (f(c1) - f(c0)), n) for f in (r5, g5, b5)])
            else:
                c = c0
            for surf, clip in self.targets():
                s = surf.s
                for j in range(s):
                    for i in range(s):
                        self.plot(surf, clip, s * x + i, s * y + j, c)
            if x == x1 and y == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x += sx
            if e2 <= dx:
                err += dx
                y += sy
            k += 1

    # ---- fill, copy, transfers ----
    def fill(self, x, y, w, h, colour):
        x &= 1023
        y &= 511
        if w <= 0 or h <= 0:
            return
        for surf in [self.vram] + ([self.hr] if self.hr else []):
            s = surf.s
            for yy in range(s * y, s * (y + h)):
                for xx in range(s * x, s * (x + w)):
                    surf.set(xx % surf.w, yy % surf.h, colour)

    def copy(self, sx, sy, dx, dy, w, h):
        for n in range(h):
            srow = (sy + n) & 511
            drow = (dy + n) & 511
            line = [self.vram.get((sx + k) & 1023, srow) for k in range(w)]
            s = self.scale
            block = None
            if self.hr:
                block = [[[self.hr.get((s * ((sx + k) & 1023) + l) % self.hr.w, (s * srow + j) % self.hr.h)
                           for l in range(s)] for k in range(w)] for j in range(s)]
            for k in range(w):
                dcol = (dx + k) & 1023
                if self.mask_check and self.vram.get(dcol, drow) & 0x8000:
                    continue
                setm = 0x8000 if self.mask_set else 0
                self.vram.set(dcol, drow, line[k] | setm)
                if block:
                    for j in range(s):
                        for l in range(s):
                            self.hr.set((s * dcol + l) % self.hr.w, (s * drow + j) % self.hr.h, block[j][k][l] | setm)

    def write_pixel(self, x, y, p):
        self.vram.set(x & 1023, y & 511, p)
        if self.hr:
            s = self.scale
            for j in range(s):
                for i in range(s):
                    self.hr.set((s * (x & 1023) + i) % self.hr.w, (s * (y & 511) + j) % self.hr.h, p)


class Gpu:
    """The GP0 commands the fixtures use, decoded as the command processor does."""

    def __init__(self, scale, filt):
        self.r = Raster(scale, filt)
        self.texpage = 0  # draw-mode texture page bits 0-8
        self.offx = self.offy = 0
        self.area = [0, 0, 0, 0]  # registers; the backend keeps the whole VRAM until E3h/E4h
        self.set_mask = self.check_mask = 0

    def semi_mode(self):
        return (self.texpage >> 5) & 3

    def vertex(self, word):
        return sext11(word) + self.offx, sext11(word >> 16) + self.offy

    def run(self, words):
        i = 0
        while i < len(words):
            w = words[i]
            op = w >> 24
            if 0xA0 <= op <= 0xBF:
                x, y = words[i + 1] & 0x3FF, (words[i + 1] >> 16) & 0x1FF
                ww = (words[i + 2] & 0x3FF) or 1024
                hh = ((words[i + 2] >> 16) & 0x1FF) or 512
                nwords = (ww * hh + 1) // 2
                data = words[i + 3:i + 3 + nwords]
                pixels = []
                for d in data:
                    pixels += [d & 0xFFFF, d >> 16]
                for k in range(ww * hh):
                    px, py = (x + k % ww) & 1023, (y + k // ww) & 511
                    if self.check_mask and self.r.vram.get(px, py) & 0x8000:
                        continue
                    self.r.vram.set(px, py, pixels[k] | (0x8000 if self.set_mask else 0))
                # the completed rectangle is handed to the backend, which writes it back with its blocks
                for k in range(ww * hh):
                    px, py = (x + k % ww) & 1023, (y + k // ww) & 511
                    self.r.write_pixel(px, py, self.r.vram.get(px, py))
                i += 3 + nwords
                continue
            if op in (0x48, 0x4A, 0x58, 0x5A):
                i = self.polyline(words, i)
                continue
            n = self.count(op)
            self.execute(words[i:i + n])
            i += n

    @staticmethod
    def count(op):
        table = [(0x02, 0x02, 3), (0x20, 0x23, 4), (0x24, 0x27, 7), (0x28, 0x2B, 5), (0x2C, 0x2F, 9),
                 (0x30, 0x33, 6), (0x34, 0x37, 9), (0x38, 0x3B, 8), (0x3C, 0x3F, 12), (0x40, 0x47, 3),
                 (0x50, 0x57, 4), (0x60, 0x63, 3), (0x64, 0x67, 4), (0x68, 0x6B, 2), (0x6C, 0x6F, 3),
                 (0x70, 0x73, 2), (0x74, 0x77, 3), (0x78, 0x7B, 2), (0x7C, 0x7F, 3), (0x80, 0x9F, 4),
                 (0xE0, 0xEF, 1), (0x00, 0x01, 1)]
        for lo, hi, n in table:
            if lo <= op <= hi:
                return n
        raise ValueError('opcode %02X not modelled' % op)

    def polyline(self, words, i):
        w = words[i]
        shaded = bool(w & (1 << 28))
        self.r.semi, self.r.mode = (w >> 25) & 1, self.semi_mode()
        colour = colour15(w)
        i += 1
        prev = None
        while True:
            word = words[i]
            if (word & 0xF000F000) == 0x50005000:
                return i + 1
            if shaded and prev is not None:
                ncol = colour15(word)
                i += 1
                word = words[i]
                if (word & 0xF000F000) == 0x50005000:
                    return i + 1
            else:
                ncol = colour
            x, y = self.vertex(word)
            if prev is not None and abs(x - prev[0]) <= 1023 and abs(y - prev[1]) <= 511:
                if shaded:
                    self.r.line(prev[0], prev[1], x, y, prev[2], ncol)
                else:
                    self.r.line(prev[0], prev[1], x, y, colour)
            prev = (x, y, ncol)
            i += 1

    def execute(self, c):
        op = c[0] >> 24
        r = self.r
        semi = (c[0] >> 25) & 1
        if op == 0x02:
            x, y = c[1] & 0x3F0, (c[1] >> 16) & 0x1FF
            w = ((c[2] & 0x3FF) + 15) & 0x7F0
            h = (c[2] >> 16) & 0x1FF
            r.fill(x, y, w, h, colour15(c[0]))
        elif 0x20 <= op <= 0x23:
            v = [self.vertex(c[k]) for k in (1, 2, 3)]
            r.semi, r.mode = semi, self.semi_mode()
            r.flat_triangle([{'x': x, 'y': y} for x, y in v], colour15(c[0]))
        elif 0x30 <= op <= 0x33:
            v = [self.vertex(c[k]) for k in (1, 3, 5)]
            cols = [colour15(c[k]) for k in (0, 2, 4)]
            r.semi, r.mode = semi, self.semi_mode()
            r.gouraud_triangle([{'x': x, 'y': y, 'c': [r5(cc), g5(cc), b5(cc)]} for (x, y), cc in zip(v, cols)])
        elif 0x24 <= op <= 0x27 or 0x34 <= op <= 0x37:
            shaded = op >= 0x34
            vi, ti, ci = ((1, 4, 7), (2, 5, 8), (0, 3, 6)) if shaded else ((1, 3, 5), (2, 4, 6), None)
            page = (c[ti[1]] >> 16) & 0x1FF
            self.texpage = (self.texpage & ~0x1FF) | page
            clut = c[ti[0]] >> 16
            cx, cy = (clut & 0x3F) * 16, (clut >> 6) & 0x1FF
            verts = []
            for k in range(3):
                x, y = self.vertex(c[vi[k]])
                t = c[ti[k]]
                vert = {'x': x, 'y': y, 'u': float(t & 0xFF), 'v': float((t >> 8) & 0xFF)}
                if shaded:
                    cc = c[ci[k]]
                    vert['c'] = [(cc >> 3) & 31, (cc >> 11) & 31, (cc >> 19) & 31]
                verts.append(vert)
            raw = (c[0] >> 24) & 1
            if not shaded:
                r.mod = [(c[0] & 0xFF) >> 3, ((c[0] >> 8) & 0xFF) >> 3, ((c[0] >> 16) & 0xFF) >> 3]
                r.raw = raw
            r.semi, r.mode = semi, self.semi_mode()
            r.textured_triangle(verts, cx, cy, page, shaded, raw if shaded else r.raw)
        elif 0x2C <= op <= 0x2F:
            self.sprite_quad(c)
        elif 0x40 <= op <= 0x47:
            x0, y0 = self.vertex(c[1])
            x1, y1 = self.vertex(c[2])
            r.semi, r.mode = semi, self.semi_mode()
            r.line(x0, y0, x1, y1, colour15(c[0]))
        elif 0x50 <= op <= 0x57:
            x0, y0 = self.vertex(c[1])
            x1, y1 = self.vertex(c[3])
            r.semi, r.mode = semi, self.semi_mode()
            r.line(x0, y0, x1, y1, colour15(c[0]), colour15(c[2]))
        elif 0x60 <= op <= 0x7F:
            self.rectangle(c, op)
        elif 0x80 <= op <= 0x9F:
            sx, sy = c[1] & 0x3FF, (c[1] >> 16) & 0x1FF
            dx, dy = c[2] & 0x3FF, (c[2] >> 16) & 0x1FF
            w = (c[3] & 0x3FF) or 1024
            h = ((c[3] >> 16) & 0x1FF) or 512
            r.copy(sx, sy, dx, dy, w, h)
        elif op == 0xE1:
            self.texpage = c[0] & 0x1FF
        elif op == 0xE2:
            v = c[0] & 0xFFFFF
            r.tw = [v & 31, (v >> 5) & 31, (v >> 10) & 31, (v >> 15) & 31]
        elif op == 0xE3:
            self.area[0], self.area[1] = c[0] & 0x3FF, (c[0] >> 10) & 0x3FF
            r.clip = [min(self.area[0], 1023), min(self.area[1], 511), min(self.area[2], 1023), min(self.area[3], 511)]
        elif op == 0xE4:
            self.area[2], self.area[3] = c[0] & 0x3FF, (c[0] >> 10) & 0x3FF
            r.clip = [min(self.area[0], 1023), min(self.area[1], 511), min(self.area[2], 1023), min(self.area[3], 511)]
        elif op == 0xE5:
            self.offx, self.offy = sext11(c[0]), sext11(c[0] >> 11)
        elif op == 0xE6:
            self.set_mask, self.check_mask = c[0] & 1, (c[0] >> 1) & 1
            r.mask_set, r.mask_check = self.set_mask, self.check_mask

    def sprite_quad(self, c):
        r = self.r
        page = (c[4] >> 16) & 0x1FF
        self.texpage = (self.texpage & ~0x1FF) | page
        clut = c[2] >> 16
        cx, cy = (clut & 0x3F) * 16, (clut >> 6) & 0x1FF
        xs, ys, us, vs = [], [], [], []
        for k in (1, 3, 5, 7):
            x, y = self.vertex(c[k])
            xs.append(x)
            ys.append(y)
            us.append(c[k + 1] & 0xFF)
            vs.append((c[k + 1] >> 8) & 0xFF)
        assert ys[0] == ys[1] and ys[2] == ys[3] and xs[0] == xs[2] and xs[1] == xs[3], 'quad is not a sprite'
        assert us[0] == us[2] and us[1] == us[3] and vs[0] == vs[1] and vs[2] == vs[3], 'quad is not a sprite'
        w, h = abs(xs[1] - xs[0]), abs(ys[2] - ys[0])
        lu, ru = (us[0], us[1]) if xs[0] < xs[1] else (us[1], us[0])
        tv, bv = (vs[0], vs[2]) if ys[0] < ys[2] else (vs[2], vs[0])
        r.mod = [(c[0] & 0xFF) >> 3, ((c[0] >> 8) & 0xFF) >> 3, ((c[0] >> 16) & 0xFF) >> 3]
        r.raw = (c[0] >> 24) & 1
        r.semi, r.mode = (c[0] >> 25) & 1, self.semi_mode()
        if ru - lu == w and bv - tv == h:
            r.textured_rect(min(xs), min(ys), w, h, lu, tv, cx, cy, page)
        else:
            r.textured_rect_scaled(min(xs), min(ys), w, h, lu, tv, ru, bv, cx, cy, page)

    def rectangle(self, c, op):
        r = self.r
        textured = bool(op & 4)
        size = (op >> 3) & 3
        x, y = self.vertex(c[1])
        if size == 0:
            s = c[3] if textured else c[2]
            if textured:
                w, h = s & 0x3FF, (s >> 16) & 0x1FF
            else:
                w = 1023 if (s & 0xFC00) else (s & 0xFFFF)
                h = 511 if s > 0x1FFFFFF else (s >> 16)
        else:
            w = h = {1: 1, 2: 8, 3: 16}[size]
        r.semi, r.mode = (c[0] >> 25) & 1, self.semi_mode()
        if not textured:
            if w >= 1 and h != 0:
                r.flat_rect(x, y, w, h, colour15(c[0]))
            return
        r.mod = [(c[0] & 0xFF) >> 3, ((c[0] >> 8) & 0xFF) >> 3, ((c[0] >> 16) & 0xFF) >> 3]
        r.raw = (c[0] >> 24) & 1
        t = c[2]
        clut = t >> 16
        cx, cy = (clut & 0x3F) * 16, (clut >> 6) & 0x1FF
        r.textured_rect(x, y, w, h, t & 0xFF, (t >> 8) & 0xFF, cx, cy, self.texpage & 0x1FF)


def parse(path):
    spec = {'regions': [], 'golden': [], 'blocks': [], 'filter': 0, 'words': []}
    for line in Path(path).read_text().splitlines():
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        key, *rest = line.split()
        if key == 'region':
            spec['regions'].append([int(v) for v in rest])
        elif key == 'golden':
            spec['golden'] = [int(v) for v in rest]
        elif key == 'blocks':
            spec['blocks'] = [int(v) for v in rest]
        elif key == 'filter':
            spec['filter'] = int(rest[0])
        elif key == 'gp0':
            spec['words'] += [int(v, 16) for v in rest]
        else:
            raise ValueError('%s: unknown key %s' % (path, key))
    return spec


def main():
    for name in sys.argv[1:]:
        spec = parse(name)
        for s in spec['golden']:
            gpu = Gpu(s, spec['filter'])
            gpu.run(spec['words'])
            surf = gpu.r.vram if s == 1 else gpu.r.hr
            out = bytearray()
            for x, y, w, h in spec['regions']:
                for yy in range(s * y, s * (y + h)):
                    for xx in range(s * x, s * (x + w)):
                        out += struct.pack('<H', surf.get(xx, yy))
            dest = Path(name).with_suffix('.x%d.raw' % s)
            dest.write_bytes(bytes(out))
            print('wrote', dest)


if __name__ == '__main__':
    main()
