// Bounded fuzzing of the WAV, TGA and GIF readers: thousands of deterministic
// mutations and truncations of valid files must neither crash nor make the
// readers allocate more than the input can justify.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <random>

#include "platform/media/Gif.h"
#include "platform/media/GifAnimation.h"
#include "platform/media/TgaFile.h"
#include "platform/media/WaveFile.h"
#include "platform/media/WavTestFiles.h"
#include "support/AllocationProbe.h"

namespace ostra {
namespace {

using namespace ostra::testing;

constexpr int Iterations = 3000;
// Allocations that do not depend on the input, such as the logged message.
constexpr size_t FixedSlack = 1024;

class Mutator {
public:
    explicit Mutator(uint32_t seed) : random(seed) {}

    Bytes Mutate(const Bytes& seed)
    {
        Bytes b = seed;
        int edits = 1 + Below(4);
        for (int i = 0; i < edits && !b.empty(); i++) {
            size_t at = Below(b.size());
            switch (Below(6)) {
            case 0: // flip bits
                b[at] ^= static_cast<uint8_t>(1 + Below(255));
                break;
            case 1: { // an interesting byte
                const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
                b[at] = values[Below(std::size(values))];
                break;
            }
            case 2: { // a size field: small, huge or off by a little
                const uint32_t values[] = {0, 1, 3, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFF, 0x10000,
                                           static_cast<uint32_t>(b.size()), static_cast<uint32_t>(b.size() + 1)};
                uint32_t v = values[Below(std::size(values))];
                for (size_t k = 0; k < 4 && at + k < b.size(); k++)
                    b[at + k] = static_cast<uint8_t>(v >> (8 * k));
                break;
            }
            case 3: // truncate
                b.resize(at);
                break;
            case 4: // drop a few bytes
                b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + 1 + Below(8))));
                break;
            default: // duplicate a few bytes
                b.insert(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at),
                         b.begin() + static_cast<long>(std::min(b.size(), at + 1 + Below(8))));
                break;
            }
        }
        return b;
    }

    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random); }

private:
    std::mt19937 random;
};

template <typename Reader>
void Fuzz(const std::vector<Bytes>& seeds, uint32_t seed, size_t bytesPerInputByte, size_t slack, Reader read)
{
    Mutator mutator(seed);
    for (int i = 0; i < Iterations; i++) {
        Bytes input = mutator.Mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
        AllocationProbe probe;
        read(input);
        ASSERT_LE(probe.Largest(), input.size() * bytesPerInputByte + slack) << "iteration " << i;
    }
}

Bytes TgaSeed(uint8_t type, uint8_t bits, bool topDown)
{
    Bytes b(18, 0);
    b[2] = type;
    b[12] = 8;
    b[14] = 6;
    b[16] = bits;
    b[17] = topDown ? 0x28 : 0x08;
    int bpp = bits / 8;
    for (int pixel = 0; pixel < 48;) {
        if (type == 10) {
            int run = std::min(1 + pixel % 5, 48 - pixel);
            b.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            for (int k = 0; k < bpp; k++)
                b.push_back(static_cast<uint8_t>(pixel * 7 + k));
            pixel += run;
        } else {
            for (int k = 0; k < bpp; k++)
                b.push_back(static_cast<uint8_t>(pixel * 7 + k));
            pixel++;
        }
    }
    return b;
}

// A 4 x 4 animation of four frames (local colour tables, transparency, the
// None, Previous and Background disposals), as ImageMagick writes it.
const Bytes GifSeed = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x04, 0x00, 0xF0, 0x00, 0x00, 0xFF, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x04, 0x0A, 0x00, 0x00, 0x00, 0x21, 0xFF, 0x0B, 0x4E, 0x45,
    0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2E, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2C, 0x00,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x02, 0x04, 0x84, 0x8F, 0x09, 0x05, 0x00, 0x21,
    0xF9, 0x04, 0x0D, 0x14, 0x00, 0x01, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00,
    0x80, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x02, 0x05, 0x04, 0x12, 0x86, 0xCB, 0x51, 0x00, 0x21,
    0xF9, 0x04, 0x09, 0x1E, 0x00, 0x01, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00,
    0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x02, 0x04, 0x8C, 0x8F, 0x09, 0x05, 0x00, 0x21, 0xF9,
    0x04, 0x05, 0x28, 0x00, 0x01, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x80,
    0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x02, 0x04, 0x8C, 0x8F, 0x06, 0x57, 0x00, 0x3B,
};

TEST(WavTgaGifFuzz, WavReaderSurvivesMutations)
{
    std::vector<int16_t> values;
    for (int i = 0; i < 40; i++)
        values.push_back(static_cast<int16_t>(i * 811 - 16000));
    std::vector<Bytes> seeds = {
        MakeRiff({{"LIST", Bytes(5, 'x')}, {"fmt ", FormatBody(1, 2, 44100, 16)}, {"data", Samples16(values)}}),
        MakeRiff({{"fmt ", ExtensibleFormatBody(1, 1, 48000, 24)}, {"data", Bytes(63, 0x55)}}),
        MakeRiff({{"fmt ", FormatBody(3, 2, 8000, 32)}, {"fact", Bytes(4, 1)}, {"data", Bytes(64, 0x3F)}}),
        MakeRiff({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"data", Bytes(33, 0x80)}}, PadBytes::NotAfterTheLastChunk),
    };
    for (const auto& s : seeds) {
        int rate = 0;
        std::vector<float> left, right;
        ASSERT_TRUE(WaveFile::LoadInternal(s, rate, left, right));
    }
    // Floats for every input byte at most: one 8-bit mono sample per byte.
    Fuzz(seeds, 1234, sizeof(float), FixedSlack, [](const Bytes& input) {
        int rate = 0;
        std::vector<float> left, right;
        if (WaveFile::LoadInternal(input, rate, left, right)) {
            EXPECT_GT(rate, 0);
        }
    });
}

TEST(WavTgaGifFuzz, TgaReaderSurvivesMutations)
{
    std::vector<Bytes> seeds = {TgaSeed(10, 32, true), TgaSeed(10, 24, false), TgaSeed(2, 32, false),
                                TgaSeed(2, 24, true)};
    for (const auto& s : seeds)
        ASSERT_TRUE(TgaFile::LoadInternal(s, true).has_value());
    // A run-length packet of 4 bytes can describe 128 pixels of 4 bytes each.
    Fuzz(seeds, 5678, 128, FixedSlack, [](const Bytes& input) {
        auto bitmap = TgaFile::LoadInternal(input, false);
        if (bitmap) {
            EXPECT_EQ(bitmap->Data().size(), static_cast<size_t>(bitmap->Width()) * bitmap->Height());
        }
    });
}

TEST(WavTgaGifFuzz, GifReaderSurvivesMutations)
{
    GifHandle valid = Gif::Open(GifSeed.data(), GifSeed.size(), 1);
    ASSERT_NE(valid, nullptr);
    EXPECT_EQ(Gif::AdvanceFrame(valid), 1);
    Gif::Close(valid);
    // The canvas and its saved copy, 3 bytes per pixel each, within the
    // decoder's canvas limit; frame rows up to the largest GIF width.
    size_t perByte = 3 * GifAnimation::MaxCanvasPixelsPerInputByte;
    size_t slack = 3 * GifAnimation::MinCanvasPixelLimit + 65536 * sizeof(int) + FixedSlack;
    Fuzz({GifSeed}, 9012, perByte, slack, [](const Bytes& input) {
        GifHandle gif = Gif::Open(input.data(), input.size(), 1);
        if (!gif)
            return;
        int w = Gif::GetWidth(gif), h = Gif::GetHeight(gif);
        Bytes frame(static_cast<size_t>(w) * h * 3);
        for (int i = 0; i < 6; i++) {
            Gif::AdvanceFrame(gif);
            Gif::GetFrameDelay(gif);
            Gif::RenderFrame(gif, frame.data(), w * 3, 3);
        }
        Gif::Close(gif);
    });
}

} // namespace
} // namespace ostra
