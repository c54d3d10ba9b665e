/*
 * Turns TGA bytes into a SimpleBitmap in one pass: the header is parsed and checked, the bitmap is
 * allocated at full size, then a decoder reads pixels from the file while a cursor decides where
 * each one lands. The loaders from a resource and from a path only fetch bytes and hand them to
 * LoadInternal. Decoder and cursor keep separate positions, so either can run out first, and a
 * failed decode gives no bitmap instead of a partly filled one.
 */
#include "platform/media/TgaFile.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Resources.h"
#include "platform/media/TgaHeader.h"

namespace ostra {

namespace {

// Walks the bitmap in stored order: rows from the top or from the bottom.
class PixelCursor {
public:
    PixelCursor(SimpleBitmap& bitmap, bool topDown)
        : bitmap(bitmap), step(topDown ? 1 : -1), y(topDown ? 0 : bitmap.Height() - 1)
    {
    }

    // Covers both directions: with a height of 2, a top-down walk ends at y = 2 and a bottom-up
    // walk at y = -1.
    bool Done() const { return y < 0 || y >= bitmap.Height(); }

    // Must not be called once Done() is true, because y then lies outside the bitmap.
    void Store(uint32_t pixel)
    {
        bitmap.SetPixel(x, y, pixel);
        if (++x == bitmap.Width()) {
            x = 0;
            y += step;
        }
    }

private:
    // Held by reference, so the bitmap has to outlive the cursor.
    SimpleBitmap& bitmap;
    int step;
    int x = 0;
    int y;
};

class TgaDecoder {
public:
    TgaDecoder(std::span<const uint8_t> data, size_t start, int bytesPerPixel, bool swap)
        : data(data), p(start), bytesPerPixel(bytesPerPixel), swap(swap)
    {
    }

    bool Uncompressed(PixelCursor& cursor)
    {
        while (!cursor.Done()) {
            auto pixel = ReadPixel();
            if (!pixel)
                return false;
            cursor.Store(*pixel);
        }
        return true;
    }

    bool RunLength(PixelCursor& cursor)
    {
        while (!cursor.Done()) {
            if (p >= data.size())
                return false;
            uint8_t packet = data[p++];
            // The low seven bits hold the count less one: 0x82 repeats one pixel 3 times, 0x02 is
            // followed by 3 separate pixels.
            int count = (packet & 0x7F) + 1;
            bool run = (packet & 0x80) != 0;
            auto pixel = ReadPixel();
            for (int i = 0; i < count; i++) {
                // A packet that reaches past the last pixel fails the whole decode instead of
                // being cut short.
                if (!pixel || cursor.Done())
                    return false;
                cursor.Store(*pixel);
                // The first pixel was read before the loop, so a raw packet reads only count - 1
                // more. Reading after the last one would swallow the next packet byte.
                if (!run && i + 1 < count)
                    pixel = ReadPixel();
            }
        }
        return true;
    }

private:
    std::optional<uint32_t> ReadPixel()
    {
        // The subtraction cannot wrap: LoadInternal rejects a start beyond the data, and p
        // advances only after a bounds check.
        if (data.size() - p < static_cast<size_t>(bytesPerPixel))
            return std::nullopt;
        const uint8_t* b = data.data() + p;
        p += bytesPerPixel;
        int alpha = bytesPerPixel == 4 ? b[3] : 255;
        // The file stores blue first, so without swap blue lands in bits 0 to 7. Swap exchanges
        // bytes 0 and 2 and leaves green in place.
        return TgaFile::PackColor(b[swap ? 2 : 0], b[1], b[swap ? 0 : 2], alpha);
    }

    std::span<const uint8_t> data;
    size_t p;
    int bytesPerPixel;
    bool swap;
};

// The pixel count a file of this many pixel bytes can describe at most, so
// that a forged header cannot make us allocate more than the file justifies.
size_t MaxPixels(size_t pixelBytes, int bytesPerPixel, bool runLength)
{
    if (!runLength)
        return pixelBytes / bytesPerPixel;
    // A run packet of 1 + bytesPerPixel bytes gives at most 128 pixels, so 40 bytes at 4 bytes per
    // pixel allow 40 / 5 * 128 = 1024.
    return pixelBytes / (1 + bytesPerPixel) * 128;
}

} // namespace

uint32_t TgaFile::PackColor(int low, int second, int third, int alpha)
{
    return (static_cast<uint32_t>(alpha & 0xFF) << 24) | (static_cast<uint32_t>(third & 0xFF) << 16) |
           (static_cast<uint32_t>(second & 0xFF) << 8) | static_cast<uint32_t>(low & 0xFF);
}

std::optional<SimpleBitmap> TgaFile::LoadInternal(std::span<const uint8_t> data, bool swap)
{
    // FromBytes reads the full header without a length check, so this test has to come first.
    if (data.size() < static_cast<size_t>(TgaHeader::Size))
        return std::nullopt;
    auto header = TgaHeader::FromBytes(data.data());
    int bytesPerPixel = header.bitsperpixel / 8;
    bool runLength = header.datatypecode == TgaHeader::RunLengthTrueColour;
    // The optional id field sits between the header and what follows; its length byte says how
    // much to skip.
    size_t start = TgaHeader::Size + header.idlength;
    // Fewer than three bytes per pixel is a colour-mapped or grey image,
    // which these readers do not know.
    if (header.width <= 0 || header.height <= 0 || bytesPerPixel < 3 || start > data.size())
        return std::nullopt;
    size_t pixels = static_cast<size_t>(header.width) * static_cast<size_t>(header.height);
    if (pixels > MaxPixels(data.size() - start, bytesPerPixel, runLength))
        return std::nullopt;

    SimpleBitmap bitmap(header.width, header.height);
    PixelCursor cursor(bitmap, (header.imagedescriptor & TgaHeader::TopDownBit) != 0);
    TgaDecoder decoder(data, start, bytesPerPixel, swap);
    bool decoded = runLength ? decoder.RunLength(cursor) : decoder.Uncompressed(cursor);
    if (!decoded)
        return std::nullopt;
    return bitmap;
}

std::optional<SimpleBitmap> TgaFile::LoadFromResource(const std::string& name, bool swap)
{
    auto bytes = Resources::Find(name);
    if (!bytes)
        return std::nullopt;
    return LoadInternal(*bytes, swap);
}

std::optional<SimpleBitmap> TgaFile::LoadFromFile(const std::string& path, bool swap)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return LoadInternal(bytes, swap);
}

std::optional<TgaImageSize> TgaFile::GetResourceImageSize(const std::string& name)
{
    auto bytes = Resources::Find(name);
    if (!bytes || bytes->size() < static_cast<size_t>(TgaHeader::Size))
        return std::nullopt;
    auto header = TgaHeader::FromBytes(bytes->data());
    return TgaImageSize{header.width, header.height};
}

} // namespace ostra
