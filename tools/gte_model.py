#!/usr/bin/env python3
"""Reference model of the GTE command arithmetic, written independently of the C++ code.

Prints the C++ vector table used by tests/gte/command_vectors_test.cpp:
    python3 tools/gte_model.py > tests/gte/command_vectors.inc
Each case: the non-zero input data and control words, the command word, and the 32 data
words plus FLAG expected after the command. Widescreen factor 1/1, no shadows.
"""
import random

M32 = 0xFFFFFFFF


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def s32(v):
    v &= M32
    return v - (1 << 32) if v & 0x80000000 else v


def u16(v):
    return v & 0xFFFF


def lo(w):
    return s16(w)


def hi(w):
    return s16(w >> 16)


def div_table_entry(i):
    return max(0, (0x40000 // (i + 0x100) + 1) // 2 - 0x101)


class Gte:
    def __init__(self, data, ctrl):
        d, c = data, ctrl
        self.v = [[lo(d[0]), hi(d[0]), lo(d[1])], [lo(d[2]), hi(d[2]), lo(d[3])], [lo(d[4]), hi(d[4]), lo(d[5])]]
        self.rgbc = d[6]
        self.otz = u16(d[7])
        self.ir = [lo(d[8]), lo(d[9]), lo(d[10]), lo(d[11])]
        self.sxy = [d[12], d[13], d[14]]
        self.sz = [u16(d[16]), u16(d[17]), u16(d[18]), u16(d[19])]
        self.rgb = [d[20], d[21], d[22]]
        self.mac = [s32(d[24]), s32(d[25]), s32(d[26]), s32(d[27])]
        self.lzcs = d[30]

        def mat(k):
            return [lo(c[k]), hi(c[k]), lo(c[k + 1]), hi(c[k + 1]), lo(c[k + 2]), hi(c[k + 2]),
                    lo(c[k + 3]), hi(c[k + 3]), lo(c[k + 4])]

        self.rt, self.l, self.lr = mat(0), mat(8), mat(16)
        self.tr = [s32(c[5]), s32(c[6]), s32(c[7])]
        self.bk = [s32(c[13]), s32(c[14]), s32(c[15])]
        self.fc = [s32(c[21]), s32(c[22]), s32(c[23])]
        self.ofx, self.ofy = s32(c[24]), s32(c[25])
        self.h = u16(c[26])
        self.dqa = lo(c[27])
        self.dqb = s32(c[28])
        self.zsf3, self.zsf4 = lo(c[29]), lo(c[30])
        self.flag = 0

    # -- helpers --
    def sf(self, cmd):
        return 12 if (cmd >> 19) & 1 else 0

    def lm(self, cmd):
        return (cmd >> 10) & 1

    def ir_sat(self, i, x, lm):
        """IR i (1..3) from x, saturating to lm range; flags 24/23/22."""
        low = 0 if lm else -0x8000
        if x < low:
            self.flag |= 1 << (25 - i)
            return low
        if x > 0x7FFF:
            self.flag |= 1 << (25 - i)
            return 0x7FFF
        return x

    def store_mac_ir(self, i, value, lm):
        self.mac[i] = s32(value)
        self.ir[i] = self.ir_sat(i, self.mac[i], lm)

    def push_color(self):
        out = self.rgbc & 0xFF000000
        for i in range(3):
            c = self.mac[i + 1] >> 4
            if c < 0 or c > 255:
                self.flag |= 1 << (21 - i)
                c = 0 if c < 0 else 255
            out |= c << (8 * i)
        self.rgb = [self.rgb[1], self.rgb[2], out]

    def divide(self, h, sz3):
        if h >= 2 * sz3:
            self.flag |= 1 << 17
            return 0x1FFFF
        n = 0
        while not (sz3 << n) & 0x8000:
            n += 1
        d = (sz3 << n) & 0xFFFF
        u = div_table_entry(((d & 0x7FFF) + 0x40) >> 7) + 0x101
        d2 = (0x2000080 - d * u) >> 8
        d3 = (d2 * u + 0x80) >> 8
        return min(((h << n) * d3 + 0x8000) >> 16, 0x1FFFF)

    def sat_flag(self, v, low, high, bit):
        if v < low:
            self.flag |= 1 << bit
            return low
        if v > high:
            self.flag |= 1 << bit
            return high
        return v

    # -- commands --
    def rtp(self, vec, dq, cmd):
        sf, lm = self.sf(cmd), self.lm(cmd)
        sums = []
        for i in range(3):
            sums.append(self.tr[i] * 4096 + self.rt[3 * i] * vec[0] + self.rt[3 * i + 1] * vec[1]
                        + self.rt[3 * i + 2] * vec[2])
        for i in range(3):
            self.mac[i + 1] = s32(sums[i] >> sf)
        self.ir[1] = self.ir_sat(1, self.mac[1], lm)
        self.ir[2] = self.ir_sat(2, self.mac[2], lm)
        z = s32(sums[2] >> 12)
        if z < -0x8000 or z > 0x7FFF:
            self.flag |= 1 << 22
        low = 0 if lm else -0x8000
        self.ir[3] = min(max(self.mac[3], low), 0x7FFF)
        self.sz = [self.sz[1], self.sz[2], self.sz[3], self.sat_flag(z, 0, 0xFFFF, 18)]
        n = self.divide(self.h, self.sz[3])
        sx = self.sat_flag((self.ir[1] * n + self.ofx) >> 16, -0x400, 0x3FF, 14)
        sy = self.sat_flag((self.ir[2] * n + self.ofy) >> 16, -0x400, 0x3FF, 13)
        self.sxy = [self.sxy[1], self.sxy[2], (sx & 0xFFFF) | ((sy & 0xFFFF) << 16)]
        if dq:
            v = self.dqa * n + self.dqb
            if v > 0x7FFFFFFF:
                self.flag |= (1 << 16) | (1 << 12)
                self.ir[0] = 0x1000
            elif v < -0x80000000:
                self.flag |= (1 << 15) | (1 << 12)
                self.ir[0] = 0
            else:
                self.ir[0] = self.sat_flag(v >> 12, 0, 0x1000, 12)
            self.mac[0] = s32(v)

    def mac0(self, v):
        if v > 0x7FFFFFFF:
            self.flag |= 1 << 16
        elif v < -0x80000000:
            self.flag |= 1 << 15
        self.mac[0] = s32(v)

    def nclip(self, cmd):
        x = [lo(w) for w in self.sxy]
        y = [hi(w) for w in self.sxy]
        self.mac0(x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]))

    def avsz(self, zsf, total):
        v = zsf * total
        self.mac0(v)
        self.otz = self.sat_flag(v >> 12, 0, 0xFFFF, 18)

    def mvmva(self, cmd):
        sf, lm = self.sf(cmd), self.lm(cmd)
        mx, vv, cv = (cmd >> 17) & 3, (cmd >> 15) & 3, (cmd >> 13) & 3
        m = [self.rt, self.l, self.lr, [0] * 9][mx]
        vec = self.v[vv] if vv < 3 else self.ir[1:4]
        t = [self.tr, self.bk, self.fc, [0, 0, 0]][cv]
        sums = [t[i] * 4096 + m[3 * i] * vec[0] + m[3 * i + 1] * vec[1] + m[3 * i + 2] * vec[2] for i in range(3)]
        for i in range(3):
            if sf == 0:
                if sums[i] >= 1 << 35:
                    self.flag |= 1 << (30 - i)
                elif sums[i] < -(1 << 35):
                    self.flag |= 1 << (27 - i)
            self.store_mac_ir(i + 1, sums[i] >> sf, lm)

    def sqr(self, cmd):
        vals = [(self.ir[i] * self.ir[i]) >> self.sf(cmd) for i in (1, 2, 3)]
        for i in range(3):
            self.store_mac_ir(i + 1, vals[i], self.lm(cmd))

    def op(self, cmd):
        d1, d2, d3 = self.rt[0], self.rt[4], self.rt[8]
        i1, i2, i3 = self.ir[1], self.ir[2], self.ir[3]
        sf = self.sf(cmd)
        vals = [(d2 * i3 - d3 * i2) >> sf, (d3 * i1 - d1 * i3) >> sf, (d1 * i2 - d2 * i1) >> sf]
        for i in range(3):
            self.store_mac_ir(i + 1, vals[i], self.lm(cmd))

    def gpf(self, cmd):
        vals = [(self.ir[0] * self.ir[i]) >> self.sf(cmd) for i in (1, 2, 3)]
        for i in range(3):
            self.store_mac_ir(i + 1, vals[i], self.lm(cmd))
        self.push_color()

    def gpl(self, cmd):
        vals = [s32(self.mac[i] + ((self.ir[0] * self.ir[i]) >> self.sf(cmd))) for i in (1, 2, 3)]
        for i in range(3):
            self.store_mac_ir(i + 1, vals[i], self.lm(cmd))
        self.push_color()

    # lighting stages
    def st_light(self, vec, cmd):
        vals = [(self.l[3 * i] * vec[0] + self.l[3 * i + 1] * vec[1] + self.l[3 * i + 2] * vec[2]) >> 12
                for i in range(3)]
        for i in range(3):
            self.store_mac_ir(i + 1, vals[i], self.lm(cmd))

    def st_color(self, cmd):
        ir = self.ir[1:4]
        vals = [(self.bk[i] * 4096 + self.lr[3 * i] * ir[0] + self.lr[3 * i + 1] * ir[1]
                 + self.lr[3 * i + 2] * ir[2]) >> 12 for i in range(3)]
        for i in range(3):
            self.store_mac_ir(i + 1, vals[i], self.lm(cmd))

    def fade(self, bases, cmd):
        sf = self.sf(cmd)
        vals = []
        for i in range(3):
            t = s32((self.fc[i] * 4096 - bases[i]) >> sf)
            if t < -0x8000 or t > 0x7FFF:
                self.flag |= 1 << (24 - i)
                t = -0x8000 if t < -0x8000 else 0x7FFF
            vals.append((bases[i] + self.ir[0] * t) >> sf)
        for i in range(3):
            self.store_mac_ir(i + 1, vals[i], self.lm(cmd))

    def st_depth(self, cmd):
        self.fade([self.ir[i] * 4096 for i in (1, 2, 3)], cmd)

    def st_out(self, cmd):
        cols = [(self.rgbc >> (8 * i)) & 0xFF for i in range(3)]
        vals = [(cols[i] * self.ir[i + 1]) >> 8 for i in range(3)]
        for i in range(3):
            self.store_mac_ir(i + 1, vals[i], self.lm(cmd))
        self.push_color()

    def dpcs_from(self, rgb, cmd):
        self.fade([((rgb >> (8 * i)) & 0xFF) << 16 for i in range(3)], cmd)
        self.push_color()

    def dcpl(self, cmd):
        bases = []
        for i in range(3):
            p = ((self.rgbc >> (8 * i)) & 0xFF) * self.ir[i + 1]
            if self.lm(cmd) and p < 0:
                self.flag |= 1 << (24 - i)
                bases.append(0)
            else:
                bases.append((p >> 8) * 4096)
        self.fade(bases, cmd)
        self.push_color()

    def run(self, cmd):
        op = cmd & 0x3F
        if op == 0x01:
            self.rtp(self.v[0], True, cmd)
        elif op == 0x30:
            self.rtp(self.v[0], False, cmd)
            self.rtp(self.v[1], False, cmd)
            self.rtp(self.v[2], True, cmd)
        elif op == 0x06:
            self.nclip(cmd)
        elif op == 0x0C:
            self.op(cmd)
        elif op == 0x10:
            self.dpcs_from(self.rgbc, cmd)
        elif op == 0x11:
            self.st_depth(cmd)
            self.push_color()
        elif op == 0x12:
            self.mvmva(cmd)
        elif op in (0x13, 0x16):
            for k in ([0] if op == 0x13 else [0, 1, 2]):
                self.st_light(self.v[k], cmd)
                self.st_color(cmd)
                self.st_depth(cmd)
                self.st_out(cmd)
        elif op == 0x14:
            self.st_color(cmd)
            self.st_depth(cmd)
            self.st_out(cmd)
        elif op in (0x1B, 0x3F):
            for k in ([0] if op == 0x1B else [0, 1, 2]):
                self.st_light(self.v[k], cmd)
                self.st_color(cmd)
                self.st_out(cmd)
        elif op == 0x1C:
            self.st_color(cmd)
            self.st_out(cmd)
        elif op in (0x1E, 0x20):
            for k in ([0] if op == 0x1E else [0, 1, 2]):
                self.st_light(self.v[k], cmd)
                self.st_color(cmd)
                self.push_color()
        elif op == 0x28:
            self.sqr(cmd)
        elif op == 0x29:
            self.dcpl(cmd)
        elif op == 0x2A:
            for _ in range(3):
                self.dpcs_from(self.rgb[0], cmd)
        elif op == 0x2D:
            self.avsz(self.zsf3, self.sz[1] + self.sz[2] + self.sz[3])
        elif op == 0x2E:
            self.avsz(self.zsf4, sum(self.sz))
        elif op == 0x3D:
            self.gpf(cmd)
        elif op == 0x3E:
            self.gpl(cmd)
        else:
            raise ValueError("not a command")
        if self.flag & 0x7F87E000:
            self.flag |= 1 << 31

    def data_words(self):
        def pair(a, b):
            return (a & 0xFFFF) | ((b & 0xFFFF) << 16)

        def orgb_c(x):
            return 0 if x <= 0 else min(x >> 7, 31)

        orgb = orgb_c(self.ir[1]) | orgb_c(self.ir[2]) << 5 | orgb_c(self.ir[3]) << 10
        if self.lzcs in (0, M32):
            lzcr = 32
        else:
            bit = self.lzcs >> 31
            lzcr = 0
            while lzcr < 32 and ((self.lzcs >> (31 - lzcr)) & 1) == bit:
                lzcr += 1
        v = self.v
        return [pair(v[0][0], v[0][1]), u16(v[0][2]), pair(v[1][0], v[1][1]), u16(v[1][2]),
                pair(v[2][0], v[2][1]), u16(v[2][2]), self.rgbc, self.otz,
                self.ir[0] & M32, self.ir[1] & M32, self.ir[2] & M32, self.ir[3] & M32,
                self.sxy[0], self.sxy[1], self.sxy[2], self.sxy[2],
                self.sz[0], self.sz[1], self.sz[2], self.sz[3],
                self.rgb[0], self.rgb[1], self.rgb[2], 0,
                self.mac[0] & M32, self.mac[1] & M32, self.mac[2] & M32, self.mac[3] & M32,
                orgb, orgb, self.lzcs, lzcr]


def cmdword(op, sf=1, lm=0, mx=0, v=0, cv=0):
    return op | (lm << 10) | (cv << 13) | (v << 15) | (mx << 17) | (sf << 19)


CASES = []


def case(name, cmd, data=None, ctrl=None):
    d = [0] * 32
    c = [0] * 32
    for k, val in (data or {}).items():
        d[k] = val & M32
    for k, val in (ctrl or {}).items():
        c[k] = val & M32
    CASES.append((name, cmd, d, c))


def rand_words(rng, regs, small=False):
    out = {}
    for r in regs:
        if small:
            out[r] = rng.randrange(-0x800, 0x800) & 0xFFFF | (rng.randrange(-0x800, 0x800) & 0xFFFF) << 16
        else:
            out[r] = rng.getrandbits(32)
    return out


def build_cases():
    # Identity rotation, centre offset, H = 0x100: a plain projection.
    ident = {0: 0x1000, 2: 0x1000, 4: 0x1000}
    base_ctrl = {**ident, 24: 160 << 16, 25: 120 << 16, 26: 0x100, 27: -0x100 & 0xFFFF, 28: 0x1400000}
    case("rtps_plain", cmdword(0x01), {0: (20 << 16) | 10, 1: 0x200}, base_ctrl)
    case("rtps_sf0_ir3_no_flag", cmdword(0x01, sf=0), {0: 0, 1: 9}, base_ctrl)  # MAC3 = 0x9000, z = 9
    case("rtps_sf1_z_0x9000", cmdword(0x01), {0: 0, 1: 0}, {**base_ctrl, 7: 0x9000})
    case("rtps_z_zero", cmdword(0x01), {0: 0x00100010, 1: 0}, base_ctrl)
    case("rtps_z_negative", cmdword(0x01), {0: 0x00100010, 1: -5 & 0xFFFF}, base_ctrl)
    case("rtps_h0_sz1", cmdword(0x01), {0: 0x00100010, 1: 1}, {**base_ctrl, 26: 0})
    case("rtps_z_over_ffff", cmdword(0x01), {0: 0x00100010, 1: 0x7000}, {**base_ctrl, 7: 0x20000})
    case("rtps_lm", cmdword(0x01, lm=1), {0: ((-50 & 0xFFFF) << 16) | (-40 & 0xFFFF), 1: 0x100}, base_ctrl)
    case("rtps_screen_clamp", cmdword(0x01), {0: (0x7000 << 16) | 0x7000, 1: 0x10}, base_ctrl)
    case("rtps_depth_cue_pos_overflow", cmdword(0x01), {0: 0, 1: 0x100}, {**base_ctrl, 27: 0x7FFF, 28: 0x7FFFFFFF})
    case("rtps_depth_cue_neg_overflow", cmdword(0x01), {0: 0, 1: 0x100}, {**base_ctrl, 27: 0x8000, 28: -0x80000000})
    case("rtpt_plain", cmdword(0x30), {0: 0x00050003, 1: 0x300, 2: 0xFFF0FFE0, 3: 0x280, 4: 0x00400040, 5: 0x120,
                                         12: 0x11, 13: 0x22, 14: 0x33, 16: 7, 17: 8, 18: 9, 19: 10}, base_ctrl)
    case("rtpt_sf0", cmdword(0x30, sf=0), {0: 0x00050003, 1: 0x30, 2: 0xFFF0FFE0, 3: 0x28, 4: 0x00400040, 5: 0x12},
         base_ctrl)
    rng = random.Random(0x6E7E)
    for k in range(6):
        cmd = cmdword(rng.choice([0x01, 0x30]), sf=rng.randrange(2), lm=rng.randrange(2))
        case("rtp_random_%d" % k, cmd, rand_words(rng, range(0, 6)), rand_words(rng, range(0, 8)) | {
            24: rng.getrandbits(32), 25: rng.getrandbits(32), 26: rng.getrandbits(16), 27: rng.getrandbits(16),
            28: rng.getrandbits(32)})
    # Moderate random projections that stay mostly in range.
    for k in range(4):
        cmd = cmdword(rng.choice([0x01, 0x30]), sf=1)
        ctrl = rand_words(rng, range(0, 5), small=True)
        ctrl.update({5: rng.randrange(-500, 500), 6: rng.randrange(-500, 500), 7: rng.randrange(200, 4000),
                     24: rng.randrange(0, 320 << 16), 25: rng.randrange(0, 240 << 16), 26: rng.randrange(100, 400),
                     27: rng.randrange(-0x200, 0) & 0xFFFF, 28: rng.randrange(0, 0x2000000)})
        case("rtp_moderate_%d" % k, cmd, rand_words(rng, range(0, 6), small=True), ctrl)

    # NCLIP
    case("nclip_ccw", cmdword(0x06), {12: (0 << 16) | 0, 13: (0 << 16) | 10, 14: (10 << 16) | 0})
    case("nclip_pos_overflow", cmdword(0x06), {12: 0x8000 << 16 | 0x7FFF, 13: 0x7FFF << 16 | 0x8000, 14: 0x8000 << 16 | 0x8000})
    case("nclip_random", cmdword(0x06), rand_words(rng, [12, 13, 14]))

    # AVSZ
    case("avsz3_small_zsf", cmdword(0x2D), {17: 0xFFFF, 18: 0xFFFF, 19: 0xFFFF}, {29: 0x155})
    case("avsz3_overflow", cmdword(0x2D), {17: 0xFFFF, 18: 0xFFFF, 19: 0xFFFF}, {29: 0x7FFF})
    case("avsz3_negative", cmdword(0x2D), {17: 1}, {29: 0xFFFF})
    case("avsz4_plain", cmdword(0x2E), {16: 100, 17: 200, 18: 300, 19: 400}, {30: 0x100})
    case("avsz4_overflow", cmdword(0x2E), {16: 0xFFFF, 17: 0xFFFF, 18: 0xFFFF, 19: 0xFFFF}, {30: 0x7FFF})

    # MVMVA: every mx, v, cv, sf and lm.
    for mx in range(4):
        for v in range(4):
            for cv in range(4):
                for sf in range(2):
                    if (mx * 16 + v * 4 + cv + sf) % 3:
                        continue
                    d = rand_words(rng, list(range(0, 6)) + [9, 10, 11])
                    c = rand_words(rng, list(range(0, 24)))
                    case("mvmva_mx%d_v%d_cv%d_sf%d" % (mx, v, cv, sf),
                         cmdword(0x12, sf=sf, lm=rng.randrange(2), mx=mx, v=v, cv=cv), d, c)
    case("mvmva_overflow_exact", cmdword(0x12, sf=0, mx=3, cv=0), {}, {5: 1 << 23, 6: -(1 << 23) - 1, 7: (1 << 23) - 1})
    case("mvmva_mx3_sf1", cmdword(0x12, sf=1, mx=3, cv=1), {}, {13: 0x12345, 14: -0x777, 15: 5})
    case("mvmva_cv2_fc", cmdword(0x12, sf=1, mx=1, v=3, cv=2), {9: 0x1000, 10: -0x800 & 0xFFFF, 11: 0x400},
         {8: 0x10001000, 9: 0x2000, 10: 0x1000, 21: 0x100, 22: 0x200, 23: 0x300})

    # SQR and OP
    case("sqr_min_sf0", cmdword(0x28, sf=0), {9: 0x8000, 10: 0x100, 11: 0x7FFF})
    case("sqr_sf1", cmdword(0x28, sf=1), {9: 0x8000, 10: 0x123, 11: 0xF000})
    case("op_sf1", cmdword(0x0C, sf=1), {9: 0x1000, 10: 0x2000, 11: -0x1000 & 0xFFFF}, {0: 0x1000, 2: 0x800, 4: 0x3000})
    case("op_sf0_lm", cmdword(0x0C, sf=0, lm=1), rand_words(rng, [9, 10, 11]), rand_words(rng, [0, 2, 4]))

    # GPF / GPL
    case("gpf_sf1", cmdword(0x3D, sf=1), {6: 0x2A000000, 8: 0x800, 9: 0x1000, 10: 0x7FFF, 11: -0x100 & 0xFFFF,
                                           20: 0x111111, 21: 0x222222, 22: 0x333333})
    case("gpf_sf0", cmdword(0x3D, sf=0), {8: 0x20, 9: 0x30, 10: 0x40, 11: 0x50})
    case("gpl_wrap", cmdword(0x3E, sf=0), {8: 0x7FFF, 9: 0x7FFF, 10: 0x8000, 11: 3, 25: 0x7FFFFFFF, 26: 0x80000000, 27: 5})
    case("gpl_sf1_lm", cmdword(0x3E, sf=1, lm=1), rand_words(rng, [6, 8, 9, 10, 11, 25, 26, 27]))

    # Lighting and colour.
    light_ctrl = {8: 0x00000800, 9: 0x04000000, 10: 0x00000C00, 11: 0x0, 12: 0x1000,
                  13: 0x40, 14: 0x80, 15: 0x10,
                  16: 0x00001000, 17: 0x00000000, 18: 0x00001000, 19: 0, 20: 0x1000,
                  21: 0x100, 22: 0x80, 23: 0x40}
    vert = {0: (0x0800 << 16) | 0x0400, 1: 0x0C00, 2: 0x10001000, 3: 0xF000, 4: 0x00007FFF, 5: 0x8000,
            6: 0x30FF8040, 8: 0x0800}
    for op, name in [(0x1E, "ncs"), (0x20, "nct"), (0x1B, "nccs"), (0x3F, "ncct"), (0x13, "ncds"), (0x16, "ncdt")]:
        for sf in (0, 1):
            case("%s_sf%d" % (name, sf), cmdword(op, sf=sf), vert, light_ctrl)
        case("%s_lm_random" % name, cmdword(op, sf=rng.randrange(2), lm=1), rand_words(rng, range(0, 12)),
             rand_words(rng, range(8, 24)))
    case("cc_plain", cmdword(0x1C), {6: 0x00FF8040, 9: 0x0800, 10: 0x1000, 11: 0x7FFF}, light_ctrl)
    case("cc_random", cmdword(0x1C, lm=1), rand_words(rng, [6, 8, 9, 10, 11]), rand_words(rng, range(13, 24)))
    case("cdp_plain", cmdword(0x14), {6: 0x00FF8040, 8: 0x800, 9: 0x0800, 10: 0x1000, 11: 0x7FFF}, light_ctrl)
    case("cdp_random_sf0", cmdword(0x14, sf=0), rand_words(rng, [6, 8, 9, 10, 11]), rand_words(rng, range(13, 24)))
    case("color_out_saturates", cmdword(0x1C), {6: 0xFF, 9: 0x7FFF}, {16: 0x1000, 13: 0x7FFF})
    case("dpcs_ir0_zero", cmdword(0x10), {6: 0x12345678}, {21: 0x340, 22: 0x560, 23: 0x780})
    case("dpcs_ir0_zero_flags", cmdword(0x10), {6: 0x12FF0010}, {21: 0x10000, 22: 0, 23: -0x10000})
    case("dpcs_ir0_full", cmdword(0x10), {6: 0x00102030, 8: 0x1000}, {21: 0x1234, 22: 0x100, 23: 0x7FF})
    case("dpcs_sf0", cmdword(0x10, sf=0), {6: 0x00102030, 8: 0x800}, {21: 0x12, 22: 0x1, 23: 0x7})
    case("dpct_fifo", cmdword(0x2A), {6: 0x55000000, 8: 0x800, 20: 0x00102030, 21: 0x00405060, 22: 0x00708090},
         {21: 0x1000, 22: 0x800, 23: 0x400})
    case("dpct_random", cmdword(0x2A, sf=rng.randrange(2), lm=1), rand_words(rng, [6, 8, 20, 21, 22]),
         rand_words(rng, [21, 22, 23]))
    case("dcpl_lm_negative", cmdword(0x29, lm=1), {6: 0x00808080, 8: 0x400, 9: -0x10 & 0xFFFF, 10: 0x100, 11: 0x200},
         {21: 0x10, 22: 0x20, 23: 0x30})
    case("dcpl_sf0", cmdword(0x29, sf=0), {6: 0x00808080, 8: 0x400, 9: -0x10 & 0xFFFF, 10: 0x100, 11: 0x200},
         {21: 0x10, 22: 0x20, 23: 0x30})
    case("dcpl_random", cmdword(0x29, sf=1, lm=rng.randrange(2)), rand_words(rng, [6, 8, 9, 10, 11]),
         rand_words(rng, [21, 22, 23]))
    case("intpl_sf1", cmdword(0x11), {6: 0x7F000000, 8: 0x800, 9: 0x100, 10: 0x7000, 11: -0x100 & 0xFFFF},
         {21: 0x80, 22: -0x100, 23: 0x7FFFFF})
    case("intpl_random", cmdword(0x11, sf=0, lm=1), rand_words(rng, [6, 8, 9, 10, 11]), rand_words(rng, [21, 22, 23]))
    # Preserved registers: LZCS/LZCR and unrelated FIFOs ride along unchanged.
    case("lighting_keeps_geometry", cmdword(0x1E), {**vert, 7: 0x1234, 12: 1, 13: 2, 14: 3, 16: 4, 17: 5,
                                                                  18: 6, 19: 7, 24: 0xDEADBEEF, 30: 0x00F0F0F0},
         light_ctrl)


def main():
    build_cases()
    print("// Generated by tools/gte_model.py; do not edit by hand.")
    for name, cmd, d, c in CASES:
        g = Gte(d, c)
        g.run(cmd)
        out = g.data_words()
        ins_d = ", ".join("{%d, 0x%08X}" % (k, v) for k, v in enumerate(d) if v)
        ins_c = ", ".join("{%d, 0x%08X}" % (k, v) for k, v in enumerate(c) if v)
        outs = ", ".join("0x%08X" % w for w in out)
        print('{"%s", 0x%08X,\n {%s},\n {%s},\n {%s},\n 0x%08X},' % (name, cmd, ins_d, ins_c, outs, g.flag))


if __name__ == "__main__":
    main()
