// OpenGL renderer: the GLSL programs that draw into, upload to and pack the VRAM target.
// Every drawing program works in native VRAM pixels; VRAM row 0 is framebuffer row 0.
#include "gpu/gl/gl_internal.h"

// Native x with the backdrop stretch of the wide targets (u_xscale 1 and u_xcenter 0 on VRAM).
#define CORV_GLSL_STRETCH                                                                                       \
    "uniform float u_shift;\n"                                                                                  \
    "uniform float u_xoff;\n"                                                                                   \
    "uniform float u_xhalf;\n"                                                                                  \
    "uniform float u_xscale;\n"                                                                                 \
    "uniform float u_xcenter;\n"                                                                                \
    "float stretch_x(float xb) {\n"                                                                             \
    "    if (u_xscale < 0.0) {\n"                                                                               \
    "        float s = -u_xscale;\n"                                                                            \
    "        float h = u_xhalf / s;\n"                                                                          \
    "        float l = u_xcenter - h;\n"                                                                        \
    "        float r = u_xcenter + h;\n"                                                                        \
    "        if (xb < l) return l + (xb - l) * s;\n"                                                           \
    "        if (xb > r) return r + (xb - r) * s;\n"                                                           \
    "        return xb;\n"                                                                                      \
    "    }\n"                                                                                                   \
    "    return (xb - u_xcenter) * u_xscale + u_xcenter;\n"                                                     \
    "}\n"                                                                                                       \
    "vec2 to_ndc(vec2 p) {\n"                                                                                   \
    "    return vec2((stretch_x(p.x) + u_shift + u_xoff) / u_xhalf - 1.0, (p.y + u_shift) / 256.0 - 1.0);\n"    \
    "}\n"

// Supplies the GLSL source text for drawing flat and textured primitives into a colour target laid
// out like VRAM, copying pictures into it, packing it to 16-bit words and showing a picture on
// screen. The target keeps colour in its RGB channels and the mask bit in alpha, which later
// stages test at 0.5. PACK_FS turns it into the integer words that TEX_FS reads through u_vram, so
// drawn pixels can be sampled as texels or palette entries only after a pack. GEO_VS and TEX_VS
// share to_ndc for placing vertices.
const char* const GEO_VS =
    "#version 330 core\n"
    "layout(location = 0) in vec2 a_pos;\n"
    "layout(location = 1) in vec4 a_col;\n"
    "noperspective out vec4 v_col;\n" CORV_GLSL_STRETCH
    "void main() {\n"
    "    v_col = a_col;\n"
    "    gl_Position = vec4(to_ndc(a_pos), 0.0, 1.0);\n"
    "}\n";

// Passes the interpolated colour through, alpha included, so the vertex alpha alone decides the
// mask bit of a flat primitive: 1.0 reads back as set, 0.0 as clear. No 5-bit rounding happens
// here; PACK_FS drops the three low bits later, so a colour ramp can keep finer steps in the
// target than in the packed words. v_col must keep the same name, type and qualifier in both
// stages or the program does not link.
const char* const GEO_FS =
    "#version 330 core\n"
    "noperspective in vec4 v_col;\n"
    "out vec4 frag;\n"
    "void main() { frag = v_col; }\n";

// Perspective is chosen per triangle: a_q above 0 makes w = 1 / a_q, and the position is
// multiplied by w so that the divide puts it back. With a_q 0.5 and NDC (0.25, -0.5), clip space
// is (0.5, -1.0, 0, 2) and the vertex does not move; only the smooth v_uv_p feels w. Flat outputs
// come from one provoking vertex, so all three must agree on page, CLUT, depth, limits and whether
// a_q is positive. Adding 0.5 before truncation keeps 319.9999 from becoming 319.
const char* const TEX_VS =
    "#version 330 core\n"
    "layout(location = 0) in vec2 a_pos;\n"
    "layout(location = 1) in vec2 a_uv;\n"
    "layout(location = 2) in vec4 a_col;\n"
    "layout(location = 3) in vec2 a_tpage;\n"
    "layout(location = 4) in vec2 a_clut;\n"
    "layout(location = 5) in float a_depth;\n"
    "layout(location = 6) in float a_raw;\n"
    "layout(location = 7) in vec4 a_limits;\n"
    "layout(location = 8) in float a_semi;\n"
    "layout(location = 9) in float a_q;\n"
    "noperspective out vec2 v_uv;\n"
    "noperspective out vec4 v_col;\n"
    "smooth out vec2 v_uv_p;\n"
    "flat out int v_persp;\n"
    "flat out ivec2 v_tpage;\n"
    "flat out ivec2 v_clut;\n"
    "flat out int v_depth;\n"
    "flat out int v_raw;\n"
    "flat out int v_semi;\n"
    "flat out ivec4 v_limits;\n" CORV_GLSL_STRETCH
    "void main() {\n"
    "    v_uv = a_uv;\n"
    "    v_uv_p = a_uv;\n"
    "    v_col = a_col;\n"
    "    v_persp = a_q > 0.0 ? 1 : 0;\n"
    "    v_tpage = ivec2(a_tpage + 0.5);\n"
    "    v_clut = ivec2(a_clut + 0.5);\n"
    "    v_depth = int(a_depth + 0.5);\n"
    "    v_raw = int(a_raw + 0.5);\n"
    "    v_semi = int(a_semi + 0.5);\n"
    "    v_limits = ivec4(floor(a_limits + 0.5));\n"
    "    float w = a_q > 0.0 ? 1.0 / a_q : 1.0;\n"
    "    gl_Position = vec4(to_ndc(a_pos) * w, 0.0, w);\n"
    "}\n";

// Texel colours stay 5-bit integers through modulation ((m >> 3) * t >> 4, capped at 31, as the software
// rasteriser) and are written as c << 3, like flat colours and uploads, so blending and packing give
// the console's 5-bit results.
const char* const TEX_FS =
    "#version 330 core\n"
    "noperspective in vec2 v_uv;\n"
    "noperspective in vec4 v_col;\n"
    "smooth in vec2 v_uv_p;\n"
    "flat in int v_persp;\n"
    "flat in ivec2 v_tpage;\n"
    "flat in ivec2 v_clut;\n"
    "flat in int v_depth;\n"
    "flat in int v_raw;\n"
    "flat in int v_semi;\n"
    "flat in ivec4 v_limits;\n"
    "uniform usampler2D u_vram;\n"
    "uniform int u_semipass;\n"
    "uniform int u_semimode;\n"
    "uniform ivec4 u_twin;\n"
    "uniform int u_maskset;\n"
    "uniform int u_filter;\n"
    "uniform float u_shift;\n"
    "out vec4 frag;\n"
    "out vec4 blend_factor;\n"
    "uint vram_at(int x, int y) { return texelFetch(u_vram, ivec2(x & 1023, y & 511), 0).r; }\n"
    "uint texel(int u, int v) {\n"
    "    u &= 255;\n"
    "    v &= 255;\n"
    "    if (u_twin.x != 0 || u_twin.y != 0) {\n"
    "        u = (u & ~(u_twin.x * 8)) | ((u_twin.z & u_twin.x) * 8);\n"
    "        v = (v & ~(u_twin.y * 8)) | ((u_twin.w & u_twin.y) * 8);\n"
    "    } else {\n"
    "        u = clamp(u, v_limits.x, v_limits.z);\n"
    "        v = clamp(v, v_limits.y, v_limits.w);\n"
    "    }\n"
    "    if (v_depth == 0) {\n"
    "        uint word = vram_at(v_tpage.x + u / 4, v_tpage.y + v);\n"
    "        int index = int((word >> uint((u & 3) * 4)) & 15u);\n"
    "        return vram_at(v_clut.x + index, v_clut.y);\n"
    "    }\n"
    "    if (v_depth == 1) {\n"
    "        uint word = vram_at(v_tpage.x + u / 2, v_tpage.y + v);\n"
    "        int index = int((word >> uint((u & 1) * 8)) & 255u);\n"
    "        return vram_at(v_clut.x + index, v_clut.y);\n"
    "    }\n"
    "    return vram_at(v_tpage.x + u, v_tpage.y + v);\n"
    "}\n"
    "vec3 colour_of(uint t) { return vec3(float(t & 31u), float((t >> 5) & 31u), float((t >> 10) & 31u)); }\n"
    "float stp_of(uint t) { return (t & 0x8000u) != 0u ? 1.0 : 0.0; }\n"
    "void main() {\n"
    "    vec2 uv = v_persp != 0 ? v_uv_p : v_uv;\n"
    "    vec3 rgb;\n"
    "    int stp;\n"
    "    if (u_filter == 0) {\n"
    "        uint t = texel(int(floor(uv.x)), int(floor(uv.y)));\n"
    "        if (t == 0u) discard;\n"
    "        rgb = colour_of(t);\n"
    "        stp = (t & 0x8000u) != 0u ? 1 : 0;\n"
    "    } else {\n"
    "        uv += vec2(u_shift);\n"
    "        int iu = int(floor(uv.x));\n"
    "        int iv = int(floor(uv.y));\n"
    "        float fx = uv.x - float(iu) - 0.5;\n"
    "        float fy = uv.y - float(iv) - 0.5;\n"
    "        int sx = fx < 0.0 ? -1 : 1;\n"
    "        int sy = fy < 0.0 ? -1 : 1;\n"
    "        fx = abs(fx);\n"
    "        fy = abs(fy);\n"
    "        uint c00 = texel(iu, iv);\n"
    "        if (c00 == 0u) discard;\n"
    "        uint c10 = texel(iu + sx, iv);\n"
    "        uint c01 = texel(iu, iv + sy);\n"
    "        uint c11 = texel(iu + sx, iv + sy);\n"
    "        float w00 = (1.0 - fx) * (1.0 - fy);\n"
    "        float w10 = c10 == 0u ? 0.0 : fx * (1.0 - fy);\n"
    "        float w01 = c01 == 0u ? 0.0 : (1.0 - fx) * fy;\n"
    "        float w11 = c11 == 0u ? 0.0 : fx * fy;\n"
    "        float opacity = w00 + w10 + w01 + w11;\n"
    "        rgb = floor((colour_of(c00) * w00 + colour_of(c10) * w10 + colour_of(c01) * w01 +\n"
    "                     colour_of(c11) * w11) / opacity + 0.001);\n"
    "        float s = (stp_of(c00) * w00 + stp_of(c10) * w10 + stp_of(c01) * w01 + stp_of(c11) * w11) / opacity;\n"
    "        stp = s >= 0.5 ? 1 : 0;\n"
    "    }\n"
    "    if (u_semipass == 1 && stp == 1) discard;\n"
    "    if (u_semipass == 2 && stp == 0) discard;\n"
    "    if (v_raw != 1) {\n"
    "        ivec3 m = ivec3(floor(v_col.rgb * 255.0 + 0.5)) >> 3;\n"
    "        rgb = vec3(min((m * ivec3(rgb)) >> 4, ivec3(31)));\n"
    "    }\n"
    "    rgb = rgb * 8.0 / 255.0;\n"
    "    float dst_factor = 0.0;\n"
    "    if (u_semimode == 4 && v_semi != 0 && stp == 1) {\n"
    "        dst_factor = v_semi == 1 ? 0.5 : 1.0;\n"
    "        if (v_semi == 1) rgb *= 0.5;\n"
    "        if (v_semi == 4) rgb *= 0.25;\n"
    "    }\n"
    "    frag = vec4(rgb, (stp == 1 || u_maskset == 1) ? 1.0 : 0.0);\n"
    "    blend_factor = vec4(0.0, 0.0, 0.0, dst_factor);\n"
    "}\n";

// Maps native VRAM pixels straight to clip space, with the halves of 1024 and 512 as constants and
// no stretch, so it fits only targets with VRAM's proportions. At u_shift 0 the point (640, 256)
// becomes (640 / 512 - 1, 256 / 256 - 1) = (0.25, 0). u_shift is added in native pixels before
// scaling, just as in to_ndc, which keeps a copied area aligned with primitives drawn under the
// same shift. No texture coordinate is passed on, because BLIT_FS finds its source from the
// fragment position.
const char* const BLIT_VS =
    "#version 330 core\n"
    "layout(location = 0) in vec2 a_pos;\n"
    "uniform float u_shift;\n"
    "void main() {\n"
    "    gl_Position = vec4((a_pos.x + u_shift) / 512.0 - 1.0, (a_pos.y + u_shift) / 256.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// Fetches unfiltered, since mixing neighbours would alter the 5-bit colours and the mask bit. The
// fragment position is truncated, divided as integers and then offset in source texels: with
// u_src_div 4 and u_src_off (10, 0), fragments 640 to 643 all read column 170. u_src_div must be
// at least 1. Pass 1 keeps texels with a clear mask bit and pass 2 those with it set, so together
// they cover each pixel once. The split tests the source's own bit, before u_maskset forces alpha
// to 1.
const char* const BLIT_FS =
    "#version 330 core\n"
    "uniform sampler2D u_src;\n"
    "uniform int u_stp_pass;\n"
    "uniform int u_maskset;\n"
    "uniform int u_src_div;\n"
    "uniform ivec2 u_src_off;\n"
    "out vec4 frag;\n"
    "void main() {\n"
    "    vec4 c = texelFetch(u_src, ivec2(gl_FragCoord.xy) / u_src_div + u_src_off, 0);\n"
    "    bool stp = c.a >= 0.5;\n"
    "    if (u_stp_pass == 1 && stp) discard;\n"
    "    if (u_stp_pass == 2 && !stp) discard;\n"
    "    frag = vec4(c.rgb, (stp || u_maskset != 0) ? 1.0 : 0.0);\n"
    "}\n";

// Covers the viewport with one oversized triangle: vertices 0, 1 and 2 give p (0, 0), (2, 0) and
// (0, 2), so the corners land at (-1, -1), (3, -1) and (-1, 3) and clipping leaves the full
// square. It reads no attributes, but a core profile still needs a vertex array bound, and the
// draw must have three vertices from index 0. Nothing is passed on, so it suits fragment shaders
// that work from gl_FragCoord, as PACK_FS and STENCIL_FS do.
const char* const FULLSCREEN_VS =
    "#version 330 core\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID * 2) & 2), float(gl_VertexID & 2));\n"
    "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// Reduces each u_scale by u_scale block to one word by taking its first texel. Averaging would
// invent values, which matters because TEX_FS may read the word as palette indices instead of a
// colour. Adding 0.5 recovers the stored byte before the low bits go: 5-bit 17 is held as 136 /
// 255 and comes back as 136 >> 3 = 17. Full red and blue with alpha 1 give 0xFC1F. The output
// needs an unsigned integer attachment, and the viewport must be native size so the scaled
// coordinate stays inside u_hr.
const char* const PACK_FS =
    "#version 330 core\n"
    "uniform sampler2D u_hr;\n"
    "uniform int u_scale;\n"
    "layout(location = 0) out uint o_pix;\n"
    "void main() {\n"
    "    vec4 c = texelFetch(u_hr, ivec2(gl_FragCoord.xy) * u_scale, 0);\n"
    "    uint r = uint(c.r * 255.0 + 0.5) >> 3;\n"
    "    uint g = uint(c.g * 255.0 + 0.5) >> 3;\n"
    "    uint b = uint(c.b * 255.0 + 0.5) >> 3;\n"
    "    o_pix = r | (g << 5) | (b << 10) | (c.a >= 0.5 ? 0x8000u : 0u);\n"
    "}\n";

// Lets through only pixels whose mask bit is set in u_src. A discarded fragment makes no stencil
// update, so a draw with stencil writes on marks just the masked pixels. The threshold is the one
// PACK_FS and BLIT_FS use, so all three agree on a pixel. The fetch is one to one with
// gl_FragCoord, without scale or offset, so u_src must match the stencilled target in size. The
// zero colour carries no information and could overwrite passing pixels if colour writes were on.
const char* const STENCIL_FS =
    "#version 330 core\n"
    "uniform sampler2D u_src;\n"
    "out vec4 frag;\n"
    "void main() {\n"
    "    if (texelFetch(u_src, ivec2(gl_FragCoord.xy), 0).a < 0.5) discard;\n"
    "    frag = vec4(0.0);\n"
    "}\n";

// One triangle covering the viewport, made from the vertex index alone: the left edge samples
// u_uv_rect.x, the right edge .z, the top edge .y and the bottom edge .w.
const char* const PRESENT_VS =
    "#version 330 core\n"
    "uniform vec4 u_uv_rect;\n"
    "out vec2 v_uv;\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "    v_uv = vec2(mix(u_uv_rect.x, u_uv_rect.z, p.x), mix(u_uv_rect.y, u_uv_rect.w, 1.0 - p.y));\n"
    "}\n";

// Scanlines fade in between a magnification of 1 and 2 and are full above.
#define CORV_SCANLINE_GLSL                                                                          \
    "uniform int u_scanline;\n"                                                                     \
    "uniform float u_scanline_strength;\n"                                                          \
    "uniform float u_scanline_lines;\n"                                                             \
    "uniform float u_scanline_scale;\n"                                                             \
    "vec4 scanline(vec4 c, float y) {\n"                                                            \
    "    if (u_scanline == 0) return c;\n"                                                          \
    "    float gate = clamp(u_scanline_scale - 1.0, 0.0, 1.0);\n"                                   \
    "    if (gate <= 0.0) return c;\n"                                                              \
    "    float p = fract(y * u_scanline_lines);\n"                                                  \
    "    float beam = sin(3.14159265 * p);\n"                                                       \
    "    return vec4(c.rgb * (1.0 - u_scanline_strength * gate * (1.0 - beam)), c.a);\n"            \
    "}\n"

// Magnifies the picture in one of three ways, then applies scanlines. sharp_bilinear holds the
// texel centre except near texel edges: at scale 4, band is 0.375, so c = 0.3 gives f = 0.5, while
// c = 0.45 gives 0.075 * 4 + 0.5 = 0.8 and blends into the neighbour. Holding the scale to at
// least 1 keeps band from going negative. The clamp uses min and max because u_uv_rect may be
// flipped. In bicubic, f = 0.5 gives weights -0.0625, 1.125 and -0.0625, which sum to 1. Both
// depend on linear filtering of u_tex.
const char* const PRESENT_FS =
    "#version 330 core\n"
    "uniform sampler2D u_tex;\n"
    "uniform vec4 u_uv_rect;\n"
    "uniform vec2 u_tex_size;\n"
    "uniform vec2 u_sharp_scale;\n"
    "uniform int u_sharp;\n"
    "in vec2 v_uv;\n"
    "out vec4 frag;\n"
    CORV_SCANLINE_GLSL
    "vec4 sharp_bilinear(vec2 uv) {\n"
    "    vec2 scale = max(u_sharp_scale, vec2(1.0));\n"
    "    vec2 t = uv * u_tex_size;\n"
    "    vec2 tf = floor(t);\n"
    "    vec2 c = t - tf - 0.5;\n"
    "    vec2 band = 0.5 - 0.5 / scale;\n"
    "    vec2 f = (c - clamp(c, -band, band)) * scale + 0.5;\n"
    "    vec2 q = (tf + f) / u_tex_size;\n"
    "    q = clamp(q, min(u_uv_rect.xy, u_uv_rect.zw), max(u_uv_rect.xy, u_uv_rect.zw));\n"
    "    return texture(u_tex, q);\n"
    "}\n"
    // Catmull-Rom with the middle pair of taps merged into one bilinear fetch per axis.
    "vec4 bicubic(vec2 uv) {\n"
    "    vec2 sp = uv * u_tex_size;\n"
    "    vec2 t1 = floor(sp - 0.5) + 0.5;\n"
    "    vec2 f = sp - t1;\n"
    "    vec2 f2 = f * f;\n"
    "    vec2 f3 = f2 * f;\n"
    "    vec2 w0 = -0.5 * f + f2 - 0.5 * f3;\n"
    "    vec2 w1 = 1.0 - 2.5 * f2 + 1.5 * f3;\n"
    "    vec2 w2 = 0.5 * f + 2.0 * f2 - 1.5 * f3;\n"
    "    vec2 w3 = -0.5 * f2 + 0.5 * f3;\n"
    "    vec2 w12 = w1 + w2;\n"
    "    vec2 p0 = (t1 - 1.0) / u_tex_size;\n"
    "    vec2 p1 = (t1 + w2 / w12) / u_tex_size;\n"
    "    vec2 p2 = (t1 + 2.0) / u_tex_size;\n"
    "    vec4 s = texture(u_tex, vec2(p0.x, p0.y)) * w0.x * w0.y\n"
    "           + texture(u_tex, vec2(p1.x, p0.y)) * w12.x * w0.y\n"
    "           + texture(u_tex, vec2(p2.x, p0.y)) * w3.x * w0.y\n"
    "           + texture(u_tex, vec2(p0.x, p1.y)) * w0.x * w12.y\n"
    "           + texture(u_tex, vec2(p1.x, p1.y)) * w12.x * w12.y\n"
    "           + texture(u_tex, vec2(p2.x, p1.y)) * w3.x * w12.y\n"
    "           + texture(u_tex, vec2(p0.x, p2.y)) * w0.x * w3.y\n"
    "           + texture(u_tex, vec2(p1.x, p2.y)) * w12.x * w3.y\n"
    "           + texture(u_tex, vec2(p2.x, p2.y)) * w3.x * w3.y;\n"
    "    return s;\n"
    "}\n"
    "void main() {\n"
    "    vec4 c;\n"
    "    if (u_sharp == 1) c = sharp_bilinear(v_uv);\n"
    "    else if (u_sharp == 2) c = bicubic(v_uv);\n"
    "    else c = texture(u_tex, v_uv);\n"
    "    frag = scanline(c, v_uv.y);\n"
    "}\n";

// Mixes the previous and the current picture; the change-adaptive mode switches at the half-way
// point instead of mixing where the two differ much, which avoids ghosting.
const char* const BLEND_FS =
    "#version 330 core\n"
    "uniform sampler2D u_prev;\n"
    "uniform sampler2D u_curr;\n"
    "uniform float u_alpha;\n"
    "uniform int u_blend_mode;\n"
    "in vec2 v_uv;\n"
    "out vec4 frag;\n"
    CORV_SCANLINE_GLSL
    "void main() {\n"
    "    vec4 prev = texture(u_prev, v_uv);\n"
    "    vec4 curr = texture(u_curr, v_uv);\n"
    "    float alpha = u_alpha;\n"
    "    if (u_blend_mode == 1) {\n"
    "        vec3 d = abs(prev.rgb - curr.rgb);\n"
    "        float change = max(d.r, max(d.g, d.b));\n"
    "        float safe = 1.0 - smoothstep(0.08, 0.20, change);\n"
    "        alpha = mix(step(0.5, u_alpha), u_alpha, safe);\n"
    "    }\n"
    "    frag = scanline(mix(prev, curr, alpha), v_uv.y);\n"
    "}\n";
