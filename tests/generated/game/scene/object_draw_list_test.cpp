/*
 * Checks how DRAW_OBJECT turns an object into a textured quad in the current buffer's packet area
 * and links it into the ordering table. Blend byte and colour pick a pool, and the pool's counter
 * picks the slot; the corners are then placed, scaled, rotated and passed to REVEAL_STEP before
 * the link. An object that is a side goes on to its afterimages, outline and floor reflection,
 * which have fixed slots and derive from the main quad. Linking inserts at the head, so what is
 * linked later is drawn earlier and ends up behind.
 */
#include "scene_rig.h"

#include <vector>

namespace {

using namespace scene_rig;

constexpr uint32_t CORNERS = 0x80100000, TEXTURE = 0x80100010, POSITION = 0x80100020;
constexpr uint32_t FRAME_COUNT = 0x8007B9F4, PULSE = 0x8007BA14, PULSE_STEP = 0x8007BA18;
constexpr uint32_t OBJECT(uint32_t n) { return 0x80089030 + 0xFC * n; }
constexpr uint32_t SIDE(uint32_t s) { return 0x8007C8B8 + 0x2D0 * s; }
constexpr uint32_t BUF(uint32_t b) { return BUFFER_0 + b * 0x3DE8; }
// An entry is one word, and the table begins 0x70 bytes into its buffer.
constexpr uint32_t OT_ENTRY(uint32_t b, uint32_t e) { return BUF(b) + 0x70 + 4 * e; }
// Byte offsets of the quad pools within a buffer. At 40 bytes a quad, the gaps leave room for 200
// plain, 20 tinted and 96 blended quads.
constexpr uint32_t POOL_PLAIN = 0x140, POOL_TINTED = 0x2080, POOL_BLENDED = 0x23A0, POOL_TB = 0x32A0;
constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

class ObjectDrawListTest : public SceneTest {
protected:
    // Object 2 is not a side, so the general tests see the main quad without the extras.
    uint32_t o = OBJECT(2);

    void SetUp() override
    {
        SceneTest::SetUp();
        stub_link_packet();
        stub_code_bits();
        stub_to_pixels();
        // Rotation and reveal do nothing here, so the corners left in RAM are those from placing,
        // mirroring and scaling.
        stub(ROTATE_QUAD, {});
        stub(REVEAL_STEP, {});
        stub_result(OUTLINE_TEST, 0);
        stub_result(CLUT_OF_KEY, 0x1234);
        clear_ots();
        // Equal numbers mean that this buffer is already being filled, so a draw keeps the pool
        // counters. The buffer test below makes them differ.
        poke(BUFFER_INDEX, 1);
        poke(LINKED_BUFFER, 1);
        // Corner box (0, 0, 31, 47), texture (8, 4, 32, 48), screen position (100, 50).
        poke_words(CORNERS, {0x00000000, 0x002F001F});
        // The high bytes 0xAB and 0xCD are junk: u and v are the low bytes of their halves, 8 and
        // 4.
        poke_words(TEXTURE, {0xCD04AB08, 0x00300020});
        poke_words(POSITION, {0x00320064});
        for (uint32_t n : {0u, 1u, 2u})
            plain_object(OBJECT(n), n);
    }
    // Sets neutral values from which a test changes the fields it is about: scale 256 is 1, the
    // angle is 0, 0x7F in the three colour bytes means no tint, and blend 0xFF means opaque.
    static void plain_object(uint32_t obj, uint32_t pool_index)
    {
        poke_half(obj + 0x08, 0x8000);
        poke_half(obj + 0x0A, 0);
        poke_half(obj + 0x0C, 0x7FC0);
        poke_half(obj + 0x0E, 0x001F);
        poke(obj + 0x10, 100 << 8);
        poke(obj + 0x14, 150 << 8);
        poke(obj + 0x18, 9);
        poke_half(obj + 0x1C, 0);
        poke_half(obj + 0x1E, 256);
        // The pivot (16, 40), relative to the box, about which the quad is mirrored and scaled.
        poke_half(obj + 0x20, 16);
        poke_half(obj + 0x22, 40);
        poke_byte(obj + 0x58, pool_index);
        for (uint32_t c = 0; c < 3; ++c)
            poke_byte(obj + 0x5E + c, 0x7F);
        poke_byte(obj + 0x61, 0xFF);
        poke_byte(obj + 0x65, 0);
    }
    void draw(uint32_t obj)
    {
        ctx.gpr[psx::A0] = CORNERS;
        ctx.gpr[psx::A1] = TEXTURE;
        ctx.gpr[psx::A2] = POSITION;
        ctx.gpr[psx::A3] = obj;
        ASSERT_EQ(call(DRAW_OBJECT), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
    static std::vector<int32_t> corners(uint32_t q)
    {
        std::vector<int32_t> out;
        // Corner offsets in a 40-byte textured quad, x before y, in the order top left, top right,
        // bottom left, bottom right.
        for (uint32_t off : {8u, 10u, 16u, 18u, 24u, 26u, 32u, 34u})
            out.push_back(static_cast<int16_t>(peek_half(q + off)));
        return out;
    }
    static std::vector<uint32_t> uvs(uint32_t q)
    {
        std::vector<uint32_t> out;
        for (uint32_t off : {0x0Cu, 0x0Du, 0x14u, 0x15u, 0x1Cu, 0x1Du, 0x24u, 0x25u})
            out.push_back(peek_byte(q + off));
        return out;
    }
    std::vector<uint32_t> linked() const
    {
        // The packets in the order they were linked, which is the reverse of the drawing order
        // that walk_ot returns.
        std::vector<uint32_t> out;
        for (const auto& c : calls_to(LINK_PACKET))
            out.push_back(c.a[1]);
        return out;
    }
};

TEST_F(ObjectDrawListTest, PoolByBlendRateAndColour)
{
    // A blend byte other than 0xFF leads to the blended pools, even 0. A colour byte other than
    // 0x7F, if only by one as in 0x80, leads to the tinted ones.
    struct Case {
        uint32_t blend, r, g, b;
        uint32_t pool, counter;
        bool tinted;
    } cases[] = {
        {0xFF, 0x7F, 0x7F, 0x7F, POOL_PLAIN, QUAD_COUNT, false},
        {0xFF, 0x7F, 0x7F, 0x80, POOL_TINTED, POOL_COUNT_2, true},
        {0xFF, 0x10, 0x7F, 0x7F, POOL_TINTED, POOL_COUNT_2, true},
        {0x00, 0x7F, 0x7F, 0x7F, POOL_BLENDED, POOL_COUNT_3, false},
        {0xFE, 0x7F, 0x7F, 0x7F, POOL_BLENDED, POOL_COUNT_3, false},
        {0x02, 0x20, 0x30, 0x40, POOL_TB, POOL_COUNT_4, true},
    };
    for (const Case& c : cases) {
        // Three quads count as taken, so the next lies 3 * 40 = 120 bytes into its pool and the
        // counter goes to 4.
        for (uint32_t w : {QUAD_COUNT, POOL_COUNT_2, POOL_COUNT_3, POOL_COUNT_4})
            poke(w, 3);
        calls.clear();
        clear_ots();
        poke_byte(o + 0x61, c.blend);
        poke_byte(o + 0x5E, c.r);
        poke_byte(o + 0x5F, c.g);
        poke_byte(o + 0x60, c.b);
        const uint32_t q = BUF(1) + c.pool + 3 * 40;
        // The command word has to be in the packet beforehand: an untinted quad keeps it whole, a
        // tinted one gets new colour bytes below the code 0x2D.
        poke(q + 4, 0x2D555555);
        snapshot_ram();
        draw(o);
        EXPECT_EQ(peek(c.counter), 4u) << c.pool;
        // The far corner is 100 + 31 = 131 and 50 + 47 = 97; in the texture it is 8 + 32 - 1 = 39
        // and 4 + 48 - 1 = 51.
        EXPECT_EQ(corners(q), (std::vector<int32_t>{100, 50, 131, 50, 100, 97, 131, 97})) << c.pool;
        EXPECT_EQ(uvs(q), (std::vector<uint32_t>{8, 4, 39, 4, 8, 51, 39, 51}));
        EXPECT_EQ(peek_half(q + 0x16), 0x001Fu);
        EXPECT_EQ(peek_half(q + 0x0E), 0x7FC0u);
        EXPECT_EQ(peek(q + 4), c.tinted ? (0x2D000000 | c.b << 16 | c.g << 8 | c.r) : 0x2D555555u);
        ASSERT_EQ(linked(), std::vector<uint32_t>{q});
        EXPECT_EQ(calls_to(LINK_PACKET)[0].a[0], OT_ENTRY(1, 9));
        EXPECT_EQ(calls_to(LINK_PACKET)[0].ra, 0x8001E70Cu);
        EXPECT_EQ(walk_ot(OT_ENTRY(1, 9)), std::vector<uint32_t>{q});
        // Not a side: the builder ends after the link.
        EXPECT_EQ(count(OUTLINE_TEST), 0u);
        // The stack range reaches 0x10 bytes above STACK, where the calling convention lets a
        // routine save its four register arguments.
        expect_only_changed({{q, 40}, {OT_ENTRY(1, 9), 4}, {c.counter, 4}, {STACK - 0x100, 0x110}});
    }
}

TEST_F(ObjectDrawListTest, CallsInOrderWithTheirArguments)
{
    // Scale and angle are signed halves and have to arrive sign-extended; read as unsigned, -300
    // would be 65236.
    poke_half(o + 0x1E, u(-300));
    poke_half(o + 0x1C, u(-512));
    stub(SCALE_QUAD, {});
    draw(o);
    // Scaling comes before rotation, and the reveal step gets the corners after both, just before
    // the link.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].address, SCALE_QUAD);
    EXPECT_EQ(calls[0].a[0], 16u);
    EXPECT_EQ(calls[0].a[1], 40u);
    EXPECT_EQ(calls[0].a[2], BUF(1) + POOL_PLAIN);
    EXPECT_EQ(calls[0].a[3], u(-300));
    EXPECT_EQ(calls[0].ra, 0x8001E5A8u);
    EXPECT_EQ(calls[1].address, ROTATE_QUAD);
    EXPECT_EQ(calls[1].a[1], u(-512));
    EXPECT_EQ(calls[1].ra, 0x8001E66Cu);
    EXPECT_EQ(calls[2].address, REVEAL_STEP);
    EXPECT_EQ(calls[2].a[0], BUF(1) + POOL_PLAIN);
    EXPECT_EQ(calls[2].a[1], o);
    EXPECT_EQ(calls[2].ra, 0x8001E678u);
    EXPECT_EQ(calls[3].address, LINK_PACKET);
}

TEST_F(ObjectDrawListTest, BufferSwitchClearsTheCountersAndACulledQuadStaysCounted)
{
    // A linked buffer unlike the current one marks the first draw into a new buffer: the four
    // counters drop from 7 to 0, then the blended quad takes slot 0 and its counter ends at 1.
    poke(LINKED_BUFFER, 0);
    for (uint32_t w : {QUAD_COUNT, POOL_COUNT_2, POOL_COUNT_3, POOL_COUNT_4})
        poke(w, 7);
    poke_byte(o + 0x61, 1);
    draw(o);
    EXPECT_EQ(peek(QUAD_COUNT), 0u);
    EXPECT_EQ(peek(POOL_COUNT_2), 0u);
    EXPECT_EQ(peek(POOL_COUNT_3), 1u);
    EXPECT_EQ(peek(POOL_COUNT_4), 0u);
    EXPECT_EQ(peek(LINKED_BUFFER), 1u);
    EXPECT_EQ(linked(), std::vector<uint32_t>{BUF(1) + POOL_BLENDED});

    // Cull bounds: x0 320 and y0 240 drawn, 321 and 241 culled; x1 0 and y2 0 drawn, -1 culled.
    struct Case {
        uint32_t x, y;
        bool culled;
    } cases[] = {
        {320, 50, false}, {321, 50, true}, {100, 240, false}, {100, 241, true},
        {u(-31), 50, false}, {u(-32), 50, true}, {100, u(-47), false}, {100, u(-48), true},
    };
    for (const Case& c : cases) {
        calls.clear();
        // Setting the linked buffer back makes this case start a new buffer again, so the counter
        // goes from 5 to 0 to 1 even when the quad is culled.
        poke(LINKED_BUFFER, 0);
        poke(POOL_COUNT_3, 5);
        poke_byte(o + 0x65, 0);
        poke_half(POSITION, c.x);
        poke_half(POSITION + 2, c.y);
        draw(o);
        EXPECT_EQ(peek(POOL_COUNT_3), 1u) << c.x << "," << c.y;  // cleared, then taken
        // A culled quad is marked at +0x65 and not linked. Since the linked buffer is recorded
        // along with the link, it stays 0, and the next draw would clear the counters again.
        EXPECT_EQ(peek_byte(o + 0x65), c.culled ? 1u : 0u) << c.x << "," << c.y;
        EXPECT_EQ(count(LINK_PACKET), c.culled ? 0u : 1u);
        EXPECT_EQ(peek(LINKED_BUFFER), c.culled ? 0u : 1u);
    }
}

TEST_F(ObjectDrawListTest, MirrorsAndTextureFlipModes)
{
    // Facing 0x2000 mirrors x about the pivot but leaves u alone; with bit 0x8000 set as well, x
    // stays. Flip bit 0 swaps u, bit 1 mirrors y and swaps v. The high byte does not count, so
    // 0x0102 acts as 2. Mode 4 mirrors nothing and writes no texture coordinates.
    struct Case {
        uint32_t facing, flip;
        std::vector<int32_t> corners;
        std::vector<uint32_t> uv;  // empty: unwritten
    } cases[] = {
        // px = 16: x1, x3 = 32 - 0; x0, x2 = 32 - 31.
        {0x2000, 0, {101, 50, 132, 50, 101, 97, 132, 97}, {8, 4, 39, 4, 8, 51, 39, 51}},
        {0xA000, 1, {100, 50, 131, 50, 100, 97, 131, 97}, {39, 4, 8, 4, 39, 51, 8, 51}},
        // py = 40: y2, y3 = 80 - 0; y0, y1 = 80 - 47.
        {0x8000, 0x0102, {100, 83, 131, 83, 100, 130, 131, 130}, {8, 51, 39, 51, 8, 4, 39, 4}},
        {0x8000, 0x0003, {100, 83, 131, 83, 100, 130, 131, 130}, {39, 51, 8, 51, 39, 4, 8, 4}},
        {0x8000, 0x0004, {100, 50, 131, 50, 100, 97, 131, 97}, {}},
    };
    for (const Case& c : cases) {
        poke(QUAD_COUNT, 0);
        const uint32_t q = BUF(1) + POOL_PLAIN;
        // Prefilled so that coordinates left unwritten read back as eight bytes of 0x99.
        for (uint32_t off : {0x0Cu, 0x14u, 0x1Cu, 0x24u})
            poke_half(q + off, 0x9999);
        poke_half(o + 0x08, c.facing);
        poke_half(o + 0x0A, c.flip);
        draw(o);
        EXPECT_EQ(corners(q), c.corners) << std::hex << c.facing << " " << c.flip;
        EXPECT_EQ(uvs(q), c.uv.empty() ? std::vector<uint32_t>(8, 0x99) : c.uv) << c.flip;
    }
}

class SideExtrasTest : public ObjectDrawListTest {
protected:
    uint32_t side = OBJECT(1), s = SIDE(1);
    uint32_t q = BUF(1) + POOL_PLAIN;
    // The extras do not come from the counted pools. A side owns 80 bytes for two afterimages and
    // 80 for its outline pair, so the slots of side 1 begin at +80. The reflection has one 40-byte
    // slot a side, and the two slots end where the plain pool begins, at 0x140.
    uint32_t ai1 = BUF(1) + 0x3CA0 + 80, ai2 = BUF(1) + 0x3CA0 + 120;
    uint32_t outline = BUF(1) + 0x3D40 + 120, outline_copy = BUF(1) + 0x3D40 + 80;
    uint32_t reflection = BUF(1) + 0xF0 + 40;

    void SetUp() override
    {
        ObjectDrawListTest::SetUp();
        poke(q + 4, 0x2D7F7F7F);
        poke(FRAME_COUNT, 100);
        poke(s + 0x88, 100);
        poke_byte(s + 0xED, 3);
        poke_byte(s + 0xEC, 0);
        // hist5_index 7 uses entry 2 (dx 10, dy -4); hist7_index 255 uses entry 3 (dx -20).
        poke_byte(s + 0xFA, 7);
        // The indexes wrap at the length of their history: 7 mod 5 = 2 and 255 mod 7 = 3, which
        // are the entries poked below at +8 and +12.
        poke_byte(s + 0xFB, 255);
        // The histories hold positions with 8 fraction bits. Against the current (100, 150), entry
        // (110, 146) gives the offset (10, -4), and (80, 150) gives (-20, 0).
        poke(s + 0x8C + 8, 110 << 8);
        poke(s + 0xA0 + 8, 146 << 8);
        poke(s + 0xB4 + 12, 80 << 8);
        poke(s + 0xD0 + 12, 150 << 8);
        // The twelve tint bytes differ from one another, so a wrong step or channel shows in the
        // colour.
        for (uint32_t k = 0; k < 4; ++k) {
            poke_byte(s + 0xEE + k, 0x10 + k);
            poke_byte(s + 0xF2 + k, 0x20 + k);
            poke_byte(s + 0xF6 + k, 0x30 + k);
        }
        poke_byte(s + 0x279, 0);
        poke_byte(s + 0x2C5, 0);
    }
};

TEST_F(SideExtrasTest, AfterimagesByAge)
{
    // The first afterimage appears at age 5 and the second at age 7. The age is signed, so a start
    // frame in the future, age -1, draws neither.
    struct Case {
        int32_t age;
        std::vector<uint32_t> links;
    } cases[] = {
        {4, {q}}, {5, {q, ai1}}, {6, {q, ai1}}, {7, {q, ai1, ai2}}, {30, {q, ai1, ai2}}, {-1, {q}},
    };
    for (const Case& c : cases) {
        calls.clear();
        clear_ots();
        // Puts the main quad back into slot 0, where q points.
        poke(QUAD_COUNT, 0);
        poke(s + 0x88, u(100 - c.age));
        draw(side);
        EXPECT_EQ(linked(), c.links) << c.age;
        EXPECT_EQ(count(OUTLINE_TEST), 1u);
        EXPECT_EQ(calls_to(OUTLINE_TEST)[0].a[1], s);
        if (c.links.size() > 1) {
            // The main quad's corners moved by the history offset: 100 + 10 = 110 and 50 - 4 = 46.
            EXPECT_EQ(corners(ai1), (std::vector<int32_t>{110, 46, 141, 46, 110, 93, 141, 93}));
            EXPECT_EQ(peek(ai1 + 4), 0x2D7F7F7Fu);  // raw texture, opaque, Q's colour
        }
        if (c.links.size() > 2) {
            EXPECT_EQ(corners(ai2), (std::vector<int32_t>{80, 50, 111, 50, 80, 97, 111, 97}));
        }
        // Drawn last-linked first: afterimage 2, afterimage 1, then Q in front.
        std::vector<uint32_t> order(c.links.rbegin(), c.links.rend());
        EXPECT_EQ(walk_ot(OT_ENTRY(1, 9)), order);
    }
}

TEST_F(SideExtrasTest, AfterimageWithoutOffsetIsNotLinkedAndClearsItsBit)
{
    // At age 10 both afterimages are due, so the offset decides. The first history now equals the
    // current position, and bit 0 of the byte at +0xED is cleared, taking it from 3 to 2.
    poke(s + 0x88, 90);
    poke(s + 0x8C + 8, 100 << 8);
    poke(s + 0xA0 + 8, 150 << 8);
    draw(side);
    EXPECT_EQ(linked(), (std::vector<uint32_t>{q, ai2}));
    EXPECT_EQ(peek_byte(s + 0xED), 2u);

    // Only bit 1 left: afterimage 1 is still drawn (dx 0, dy 1 counts as an offset).
    calls.clear();
    poke(QUAD_COUNT, 0);
    // The byte at +0xED is tested as a whole, so bit 1 alone keeps afterimage 1 going. Afterimage
    // 2 now has no offset and clears that last bit.
    poke(s + 0xA0 + 8, 151 << 8);
    poke(s + 0xD0 + 12, 150 << 8);
    poke(s + 0xB4 + 12, 100 << 8);
    draw(side);
    EXPECT_EQ(linked(), (std::vector<uint32_t>{q, ai1}));
    EXPECT_EQ(peek_byte(s + 0xED), 0u);
}

TEST_F(SideExtrasTest, AfterimageTints)
{
    struct Case {
        // Flag bit 0 asks for semi-transparency. Bit 1 tints with a fixed k = 0, bit 2 with k =
        // frame_count % 2, and bit 1 wins when both are set. Afterimage 2 uses k + 2, so at k = 1
        // the reds are 0x11 and 0x13. Without bits 1 and 2 the raw texture is drawn and the main
        // quad's colour kept.
        uint32_t flags, frame;
        uint32_t raw, semi;
        uint32_t colour1, colour2;  // r | g << 8 | b << 16
    } cases[] = {
        {0, 100, 1, 0, 0x7F7F7F, 0x7F7F7F}, {1, 100, 1, 1, 0x7F7F7F, 0x7F7F7F},
        {2, 100, 0, 0, 0x302010, 0x322212}, {4, 100, 0, 0, 0x302010, 0x322212},
        {4, 101, 0, 0, 0x312111, 0x332313}, {6, 101, 0, 0, 0x302010, 0x322212},
        {5, 101, 0, 1, 0x312111, 0x332313},
        // A negative odd frame_count gives k = -1: the bytes before each tint array
        // (afterimage_active, afterimage_r[3], afterimage_g[3]).
        {4, u(-1), 0, 0, 0x231303, 0x312111},
    };
    for (const Case& c : cases) {
        calls.clear();
        poke(QUAD_COUNT, 0);
        poke(FRAME_COUNT, c.frame);
        // Keeps the age at 10 whatever the frame, -1 included, so both afterimages are drawn.
        poke(s + 0x88, c.frame - 10);
        poke_byte(s + 0xEC, c.flags);
        draw(side);
        const auto raw = calls_to(SET_RAW_TEXTURE), semi = calls_to(SET_SEMI_TRANSPARENT);
        ASSERT_EQ(raw.size(), 2u);
        EXPECT_EQ(raw[0].a[0], ai1);
        EXPECT_EQ(raw[0].a[1], c.raw) << c.flags;
        EXPECT_EQ(raw[0].ra, 0x8001E920u);
        EXPECT_EQ(raw[1].ra, 0x8001EC48u);
        EXPECT_EQ(semi[0].a[1], c.semi) << c.flags;
        EXPECT_EQ(peek(ai1 + 4) & 0xFFFFFF, c.colour1) << c.flags << " " << c.frame;
        EXPECT_EQ(peek(ai2 + 4) & 0xFFFFFF, c.colour2) << c.flags << " " << c.frame;
    }
}

TEST_F(SideExtrasTest, OutlinePulseAndGrowth)
{
    stub_result(OUTLINE_TEST, 1);
    // With no active bits the afterimages stay out of the list of links.
    poke_byte(s + 0xED, 0);
    poke_byte(s + 0x2C5, 1);
    struct Case {
        // The pulse moves on frames 0, 4 and 8 and rests on 1 and 5. At -6 and 6 the step turns
        // round before it is added, so 6 with step 1 becomes 5 with step -1. The growth is the new
        // pulse plus 12: 5 gives 17, and -5 gives 7.
        int32_t pulse, step;
        uint32_t frame;
        int32_t pulse_after, step_after, growth;
    } cases[] = {
        {-6, -1, 8, -5, 1, 7}, {6, 1, 4, 5, -1, 17}, {6, 1, 5, 6, 1, 18},
        {-6, -1, 1, -6, -1, 6}, {0, 1, 0, 1, 1, 13}, {-5, 0, 0, -5, 0, 7},
    };
    for (const Case& c : cases) {
        calls.clear();
        clear_ots();
        poke(QUAD_COUNT, 0);
        poke(PULSE, u(c.pulse));
        poke(PULSE_STEP, u(c.step));
        poke(FRAME_COUNT, c.frame);
        draw(side);
        EXPECT_EQ(static_cast<int32_t>(peek(PULSE)), c.pulse_after) << c.pulse << " " << c.frame;
        EXPECT_EQ(static_cast<int32_t>(peek(PULSE_STEP)), c.step_after);
        const int32_t g = c.growth;
        EXPECT_EQ(corners(outline), (std::vector<int32_t>{100 - g, 50 - g, 131 + g, 50 - g, 100 - g, 97 + g,
                                                          131 + g, 97 + g}))
            << c.pulse;
        // A copy of the main quad at its normal size is written beside the outline but not linked.
        EXPECT_EQ(corners(outline_copy), corners(q));
        EXPECT_EQ(peek(outline + 4), 0x2E1E1EFFu);  // modulated, semi-transparent, 255/30/30
        EXPECT_EQ(linked(), (std::vector<uint32_t>{q, outline}));
        EXPECT_EQ(calls_to(LINK_PACKET)[1].ra, 0x8001F050u);
    }
    // Refused by the side test: no outline.
    calls.clear();
    // The byte at +0x2C5 is still 1, so a zero from the test is enough to suppress the outline.
    stub_result(OUTLINE_TEST, 0);
    poke(QUAD_COUNT, 0);
    draw(side);
    EXPECT_EQ(linked(), std::vector<uint32_t>{q});
}

TEST_F(SideExtrasTest, FloorReflection)
{
    poke_byte(s + 0xED, 0);
    poke_byte(s + 0x279, 1);
    struct Case {
        uint32_t flip;
        // With the floor line at 210, a = 2 * (210 - Y) - 1, so Y = 150 gives 119. Mirrored about
        // the pivot, the box spans 33 to 80; with the screen y of 50 that makes 33 + 50 + 119 =
        // 202 and 80 + 50 + 119 = 249.
        int32_t pos_y;
        std::vector<int32_t> ys;
        // The texture is upside down and stops one texel short of the main quad, at u 38 and v 50.
        // Cutting d rows takes d off the upper v: 50 - 8 = 42, while 50 - 128 wraps within its
        // byte to 178.
        std::vector<uint32_t> uv;
    } cases[] = {
        // Y = 150: a = 119; y0 202 cut to 210 (d 8) and the top texture rows with it.
        {0, 150, {210, 210, 249, 249}, {8, 42, 38, 42, 8, 4, 38, 4}},
        // Y = 100: entirely below the floor line, uncut; mode 1 | 2 = 3.
        {1, 100, {302, 302, 349, 349}, {38, 50, 8, 50, 38, 4, 8, 4}},
        // Y = 210: a = -1; y0 = 33 + 50 - 1 = 82, cut by 128.
        {0, 210, {210, 210, 129, 129}, {8, 178, 38, 178, 8, 4, 38, 4}},
    };
    for (const Case& c : cases) {
        calls.clear();
        clear_ots();
        poke(QUAD_COUNT, 0);
        poke_half(side + 0x0A, c.flip);
        poke(side + 0x14, u(c.pos_y << 8));
        draw(side);
        const auto corner = corners(reflection);
        EXPECT_EQ((std::vector<int32_t>{corner[1], corner[3], corner[5], corner[7]}), c.ys) << c.pos_y;
        EXPECT_EQ(uvs(reflection), c.uv) << c.pos_y;
        // The reflection takes its palette from the result of CLUT_OF_KEY, not from the object's
        // own 0x7FC0.
        EXPECT_EQ(peek_half(reflection + 0x0E), 0x1234u);
        ASSERT_EQ(count(CLUT_OF_KEY), 1u);
        EXPECT_EQ(calls_to(CLUT_OF_KEY)[0].a[0], 125u);
        EXPECT_EQ(calls_to(CLUT_OF_KEY)[0].ra, 0x8001F384u);
        EXPECT_EQ(count(OUTLINE_TEST), 1u);  // asked even without an outline
        EXPECT_EQ(linked(), (std::vector<uint32_t>{q, reflection}));
        // Linked second and therefore drawn first, so the main quad covers the reflection where
        // they overlap.
        EXPECT_EQ(walk_ot(OT_ENTRY(1, 9)), (std::vector<uint32_t>{reflection, q}));
    }
}

} // namespace
