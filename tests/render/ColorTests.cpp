/*
 * Pins down the exact integer results of the 32-bit colour type: byte layout, channel arithmetic,
 * hex text and conversion to and from linear light. Most cases compare the four channels through
 * ExpectChannels, so a mismatch names the channel. The expected numbers fix the rounding as well
 * as the formula, and some operations truncate where others round.
 */
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include "render/types/Color.h"

namespace ostra {
namespace {

struct Rgba {
    int r, g, b, a;
};

void ExpectChannels(Color c, Rgba expected)
{
    EXPECT_EQ(c.R(), expected.r);
    EXPECT_EQ(c.G(), expected.g);
    EXPECT_EQ(c.B(), expected.b);
    EXPECT_EQ(c.A(), expected.a);
}

TEST(Color, StoredBytesAreRedGreenBlueAlphaInMemory)
{
    // The literal is above the int32_t maximum, hence the cast; the packed form is signed and has
    // alpha in the top byte.
    const Color c = Color::FromArgb(int32_t(0x80112233u));
    unsigned char bytes[4];
    std::memcpy(bytes, &c, sizeof bytes);
    EXPECT_EQ(sizeof(Color), 4u);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(bytes[3], 0x80);
    EXPECT_EQ(uint32_t(c.ToArgb()), 0x80112233u);
    // Red is the lowest byte of the stored value, so on a little-endian machine memory reads red,
    // green, blue, alpha.
    EXPECT_EQ(c.ToAbgr(), 0x80332211u);
}

TEST(Color, ConstructorsAndFromArgbForms)
{
    ExpectChannels(Color(1, 2, 3, 4), {1, 2, 3, 4});
    EXPECT_EQ(Color(1, 2, 3, 4).value, 0x04030201u);
    // FromArgb takes alpha first while the constructor takes it last, so swapping one for the
    // other silently shifts the channels.
    ExpectChannels(Color::FromArgb(4, 1, 2, 3), {1, 2, 3, 4});
    ExpectChannels(Color::FromArgb(1, 2, 3), {1, 2, 3, 255});
    ExpectChannels(Color::FromArgb(7, Color(1, 2, 3, 4)), {1, 2, 3, 7});
    Color c = Color::Black;
    c.SetR(10);
    c.SetG(20);
    c.SetB(30);
    c.SetA(40);
    ExpectChannels(c, {10, 20, 30, 40});
}

TEST(Color, NamedColours)
{
    ExpectChannels(Color::Azure, {240, 255, 255, 255});
    ExpectChannels(Color::SpringGreen, {0, 255, 127, 255});
    ExpectChannels(Color::Pink, {255, 192, 203, 255});
    ExpectChannels(Color::Red, {255, 0, 0, 255});
    EXPECT_EQ(Color::Empty.value, 0u);
    // Empty and Invisible have the same raw value, so comparing colours cannot tell them apart.
    EXPECT_EQ(Color::Invisible.value, 0u);
}

TEST(Color, IntegerArithmetic)
{
    struct Case {
        const char* what;
        Color result;
        Rgba expected;
    };
    const Color c(200, 100, 0, 255);
    // Products are divided by 255 and truncated: 100 * 300 / 255 = 117.6 gives 117. Float
    // transparency rounds instead, 127.5 to 128, while the float lerp truncates the same 127.5 to
    // 127. Desaturating uses the plain mean, (30 + 60 + 90) / 3 = 60, without luminance weights.
    // Darken and Lighten stop at 0 and 255 and leave alpha alone.
    const Case cases[] = {
        {"lerp black white 128", Color::Lerp(Color::Black, Color::White, 128), {128, 128, 128, 255}},
        {"lerp alpha too", Color::Lerp(Color(0, 0, 0, 0), Color(255, 255, 255, 255), 255), {255, 255, 255, 255}},
        {"scaled 300 keeps alpha", c.Scaled(300, false), {235, 117, 0, 255}},
        {"scaled 128 alpha", Color(200, 100, 0, 200).Scaled(128, true), {100, 50, 0, 100}},
        {"scaled float", c.Scaled(0.5f), {100, 50, 0, 255}},
        {"tinted", Color(200, 100, 50, 100).Tinted(Color(128, 255, 0, 128), false), {100, 100, 0, 100}},
        {"tinted alpha", Color(200, 100, 50, 100).Tinted(Color(128, 255, 0, 128), true), {100, 100, 0, 50}},
        {"transparent set", c.Transparent(10), {200, 100, 0, 10}},
        {"transparent multiply", Color(1, 2, 3, 200).Transparent(128, true), {1, 2, 3, 100}},
        {"transparent float", c.Transparent(0.5f), {200, 100, 0, 128}},
        {"transparent float clamps", c.Transparent(3.0f), {200, 100, 0, 255}},
        {"desaturated", Color(30, 60, 90, 7).Desaturated(255), {60, 60, 60, 7}},
        {"darken", Color(30, 60, 90, 7).Darken(40), {0, 20, 50, 7}},
        {"lighten", Color(30, 60, 240, 7).Lighten(40), {70, 100, 255, 7}},
        {"lerp float", Color::Lerp(Color(0, 0, 0, 0), Color(255, 100, 10, 255), 0.5f), {127, 50, 5, 127}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ExpectChannels(test.result, test.expected);
    }
}

TEST(Color, FallbackDistanceAndEquality)
{
    EXPECT_EQ(Color::Invisible.FallbackIfInvisible(Color::Red), Color::Red);
    // An alpha of 1 is enough to keep the colour.
    EXPECT_EQ(Color(1, 2, 3, 1).FallbackIfInvisible(Color::Red), Color(1, 2, 3, 1));
    // Alpha is left out of the distance: the alphas differ by 255, yet the result is sqrt(9 + 16)
    // = 5.
    EXPECT_FLOAT_EQ(Color::Distance(Color(0, 0, 0, 0), Color(3, 4, 0, 255)), 5.0f);
    EXPECT_FALSE(Color(1, 2, 3, 4) == Color(1, 2, 3, 5));
    EXPECT_TRUE(Color(1, 2, 3, 4).Equals(Color(0x04030201u)));
    EXPECT_EQ(Color(1, 2, 3, 4).GetHashCode(), 0x04030201);
}

TEST(Color, HexText)
{
    ExpectChannels(Color::FromHexString("ff8000"), {255, 128, 0, 255});
    ExpectChannels(Color::FromHexString("ff800080"), {255, 128, 0, 0x80});
    // Alpha is dropped here, so a translucent colour does not survive a trip through hex text.
    EXPECT_EQ(Color(255, 128, 10, 3).ToHexString(), "ff800a");
    // Only complete, purely hexadecimal text is accepted: an empty string, a wrong letter, a
    // space, a ninth digit and a sign must all throw.
    for (const char* bad : {"", "zz8000", "ff80 00", "1ff800080", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Color::FromHexString(bad), std::invalid_argument);
    }
}

TEST(Color, ToStringListsChannelsInOrder)
{
    EXPECT_EQ(Color(1, 22, 133, 255).ToString(), "R=1 G=22 B=133 A=255");
}

TEST(Color, LinearConversions)
{
    float r, g, b, a;
    Color(10, 255, 0, 51).ToLinear(true, r, g, b, a);
    // 10 / 255 is about 0.039, below the sRGB threshold of 0.04045, so the straight segment
    // applies: a division by 12.92.
    EXPECT_FLOAT_EQ(r, 10.0f / 255.0f / 12.92f);
    EXPECT_FLOAT_EQ(g, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    // Alpha is not a light value and is only divided by 255, 51 / 255 = 0.2, whichever mode is
    // chosen.
    EXPECT_FLOAT_EQ(a, 0.2f);
    Color(10, 255, 0, 51).ToLinear(false, r, g, b, a);
    EXPECT_FLOAT_EQ(r, 10.0f / 255.0f);

    // Every channel survives the round trip through linear light.
    for (int v = 0; v < 256; v++) {
        Color(v, v, v, v).ToLinear(true, r, g, b, a);
        ASSERT_EQ(Color::FromLinear(r, g, b, a), Color(v, v, v, v)) << v;
    }
    // Out-of-range input is clamped and NaN becomes 0. Alpha 0.5 is 127.5 and rounds up to 128.
    EXPECT_EQ(Color::FromLinear(2.0f, -1.0f, std::nanf(""), 0.5f), Color(255, 0, 0, 128));
}

} // namespace
} // namespace ostra
