// Writes the glyph dictionary: for every UTF-16 code unit the program can
// draw, which face of the regular font list draws it and with which glyph.
// Records of 5 bytes (code unit, font index, glyph index; little-endian),
// sorted by code unit, no header.
//
//   glyphdict <latin.ttf> <cjk.ttc> <cjk face SC> <cjk face JP> <cjk face KR> <out.bin>
//
// Latin, Greek and Cyrillic come from the Latin face (font 0) whenever it has
// the glyph; kana from the Japanese face (2), Hangul from the Korean one (3),
// everything else from the Simplified Chinese face (1), each only when that
// face has the glyph.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_truetype.h>

namespace {

std::vector<unsigned char> ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "glyphdict: cannot read %s\n", path);
        std::exit(1);
    }
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

stbtt_fontinfo OpenFace(const std::vector<unsigned char>& bytes, int face, const char* path)
{
    stbtt_fontinfo info{};
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), face);
    if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
        std::fprintf(stderr, "glyphdict: %s has no face %d\n", path, face);
        std::exit(1);
    }
    return info;
}

bool InRanges(int c, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& [first, last] : ranges)
        if (c >= first && c <= last)
            return true;
    return false;
}

bool IsKana(int c) { return InRanges(c, {{0x3040, 0x30FF}, {0x31F0, 0x31FF}, {0xFF65, 0xFF9F}}); }

bool IsHangul(int c)
{
    return InRanges(c, {{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF}, {0xFFA0, 0xFFDC}});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: glyphdict latin.ttf cjk.ttc faceSC faceJP faceKR out.bin\n");
        return 2;
    }
    const std::vector<unsigned char> latinBytes = ReadFile(argv[1]);
    const std::vector<unsigned char> cjkBytes = ReadFile(argv[2]);
    const stbtt_fontinfo latin = OpenFace(latinBytes, 0, argv[1]);
    const stbtt_fontinfo chinese = OpenFace(cjkBytes, std::atoi(argv[3]), argv[2]);
    const stbtt_fontinfo japanese = OpenFace(cjkBytes, std::atoi(argv[4]), argv[2]);
    const stbtt_fontinfo korean = OpenFace(cjkBytes, std::atoi(argv[5]), argv[2]);

    std::vector<uint8_t> out;
    for (int c = 0; c <= 0xFFFD; c++) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        int font = 0;
        int glyph = stbtt_FindGlyphIndex(&latin, c);
        if (glyph == 0) {
            font = IsKana(c) ? 2 : IsHangul(c) ? 3 : 1;
            const stbtt_fontinfo& face = font == 2 ? japanese : font == 3 ? korean : chinese;
            glyph = stbtt_FindGlyphIndex(&face, c);
        }
        if (glyph == 0)
            continue;
        const uint8_t record[] = {uint8_t(c), uint8_t(c >> 8), uint8_t(font), uint8_t(glyph), uint8_t(glyph >> 8)};
        out.insert(out.end(), std::begin(record), std::end(record));
    }
    std::ofstream file(argv[6], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!file) {
        std::fprintf(stderr, "glyphdict: cannot write %s\n", argv[6]);
        return 1;
    }
    std::printf("glyphdict: %zu characters\n", out.size() / 5);
    return 0;
}
