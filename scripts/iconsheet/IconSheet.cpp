// Review sheet of the interface images: every embedded image at 1x and 2x,
// tinted as most controls tint them, on the window background, with its name.
//
//     ostra_icon_sheet <out.png>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#include <stb/stb_easy_font.h>

#include "platform/Resources.h"
#include "platform/media/TgaFile.h"

namespace {

// Lays every embedded base image out on a grid and saves the grid as one PNG. BaseNames supplies
// sorted names, main sizes the Sheet from their count and gives each name a cell, and the sheet
// draws the normal image, the doubled one if there is one, and the label. Both drawing methods end
// in Blend, which clips and mixes into one RGB buffer, so the background has to be in place before
// anything is drawn. Nothing reaches the disk until Write runs after the last cell.
constexpr const char* ImagePrefix = "OstraStudio.Resources.Images.";

struct Rgb {
    int r, g, b;
};

constexpr Rgb Background{22, 24, 31};  // the theme's DarkGreyColor2
constexpr Rgb Tint{180, 190, 200};     // the theme's LightGreyColor1

// A cell holds the 1x image at its left, the 2x image 40 pixels further right and the name 70
// pixels down, so changing these sizes means checking the offsets in main.
constexpr int CellWidth = 168;
constexpr int CellHeight = 92;
constexpr int Columns = 8;

class Sheet {
public:
    Sheet(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 3)
    {
        // The buffer has no alpha channel, so blending needs an opaque background already in it.
        for (size_t i = 0; i < pixels_.size(); i += 3) {
            pixels_[i] = static_cast<uint8_t>(Background.r);
            pixels_[i + 1] = static_cast<uint8_t>(Background.g);
            pixels_[i + 2] = static_cast<uint8_t>(Background.b);
        }
    }

    void Blend(int x, int y, Rgb colour, int alpha)
    {
        // Parts of an image or label that fall outside the sheet are dropped here; callers do no
        // clipping of their own.
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
        // Alpha 0 keeps the old value and 255 replaces it. With 22 below, 180 above and alpha 128
        // the result is (22 * 127 + 180 * 128) / 255 = 101.
        p[0] = static_cast<uint8_t>((p[0] * (255 - alpha) + colour.r * alpha) / 255);
        p[1] = static_cast<uint8_t>((p[1] * (255 - alpha) + colour.g * alpha) / 255);
        p[2] = static_cast<uint8_t>((p[2] * (255 - alpha) + colour.b * alpha) / 255);
    }

    // Texture colour times tint, blended by the texture's alpha.
    void DrawTinted(const ostra::SimpleBitmap& image, int left, int top)
    {
        for (int y = 0; y < image.Height(); y++)
            for (int x = 0; x < image.Width(); x++) {
                uint32_t p = image.GetPixel(x, y);
                // Red sits in the lowest byte and alpha in the highest. A white texel becomes
                // exactly the tint, and a green of 128 becomes 128 * 190 / 255 = 95.
                Rgb c{static_cast<int>(p & 0xFF) * Tint.r / 255, static_cast<int>((p >> 8) & 0xFF) * Tint.g / 255,
                      static_cast<int>((p >> 16) & 0xFF) * Tint.b / 255};
                Blend(left + x, top + y, c, static_cast<int>(p >> 24));
            }
    }

    void DrawText(const std::string& text, int left, int top)
    {
        // The font call fills this buffer with rectangles and returns how many it wrote; it needs
        // the buffer size in bytes to know when to stop.
        std::vector<char> vertices(text.size() * 300);
        int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, vertices.data(),
                                        static_cast<int>(vertices.size()));
        const float* v = reinterpret_cast<const float*>(vertices.data());
        for (int q = 0; q < quads; q++) {
            const float* quad = v + q * 16;  // four vertices of x, y, z and a colour word
            int x0 = static_cast<int>(quad[0]), y0 = static_cast<int>(quad[1]);
            // Floats 0 and 1 are the first corner; floats 8 and 9 belong to the third vertex, the
            // opposite corner, so two vertices are enough to fill the rectangle.
            int x1 = static_cast<int>(quad[8]), y1 = static_cast<int>(quad[9]);
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++)
                    Blend(left + x, top + y, Tint, 255);
        }
    }

    bool Write(const std::string& path) const
    {
        return stbi_write_png(path.c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
    }

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

std::vector<std::string> BaseNames()
{
    std::vector<std::string> names;
    for (const std::string& name : ostra::Resources::Names()) {
        // Finding the prefix at position 0 is a starts-with test. Names with '@' are left out
        // because main looks up the doubled image from its base name.
        if (name.rfind(ImagePrefix, 0) != 0 || name.find('@') != std::string::npos)
            continue;
        std::string base = name.substr(std::char_traits<char>::length(ImagePrefix));
        // Cuts the four characters of ".tga", which main adds back when it loads the image.
        names.push_back(base.substr(0, base.size() - 4));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ostra_icon_sheet <out.png>\n");
        return 2;
    }
    std::vector<std::string> names = BaseNames();
    // Rounds up so that a partly filled last row still gets space: 17 names give (17 + 7) / 8 = 3
    // rows.
    int rows = (static_cast<int>(names.size()) + Columns - 1) / Columns;
    Sheet sheet(CellWidth * Columns, CellHeight * rows);
    for (size_t i = 0; i < names.size(); i++) {
        // Cells fill from left to right, then down. Image 9 lands in column 1 of row 1, at left
        // 174 and top 98.
        int left = static_cast<int>(i % Columns) * CellWidth + 6;
        int top = static_cast<int>(i / Columns) * CellHeight + 6;
        std::string prefix = std::string(ImagePrefix) + names[i];
        auto normal = ostra::TgaFile::LoadFromResource(prefix + ".tga", true);
        auto doubled = ostra::TgaFile::LoadFromResource(prefix + "@2x.tga", true);
        // A missing 1x image stops the run before any output is written, while a missing 2x image
        // just leaves its place empty.
        if (!normal) {
            std::fprintf(stderr, "ostra_icon_sheet: cannot read %s.tga\n", prefix.c_str());
            return 1;
        }
        // Centres the 1x image in a band 32 pixels high; one of height 16 starts 8 pixels down.
        sheet.DrawTinted(*normal, left, top + (32 - normal->Height()) / 2);
        if (doubled)
            sheet.DrawTinted(*doubled, left + 40, top);
        sheet.DrawText(names[i], left, top + 70);
    }
    if (!sheet.Write(argv[1])) {
        std::fprintf(stderr, "ostra_icon_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu images on %s\n", names.size(), argv[1]);
    return 0;
}
