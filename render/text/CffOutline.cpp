/*
 * Walks a CFF font's tables through bounded Readers and interprets a glyph's Type 2 charstring
 * into vertices. The constructor gathers local subroutines per font dictionary when the font has a
 * glyph-to-dictionary table, and LocalSubroutines later picks the right ones for a glyph at its
 * first local call. Read keeps operands on a small stack and hands relative moves, lines and
 * curves to a Pen, which tracks the absolute position and appends to the caller's vector. The
 * stored byte ranges point into the font's data, and Read changes no member.
 */
#include "render/text/CffOutline.h"

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>

namespace ostra {

namespace {

using Vertex = GlyphRasterizer::Vertex;

// A bounded cursor over bytes: reads past the end give 0 and moves past
// either end stop at the end, so damaged data can never be read beyond.
struct Reader {
    // A view into the font's bytes, not a copy. Readers are passed by value, so a function that
    // seeks in its argument leaves the caller's cursor alone.
    const uint8_t* data = nullptr;
    int size = 0;
    int cursor = 0;

    bool AtEnd() const { return cursor >= size; }
    int Peek() const { return cursor < size ? data[cursor] : 0; }
    int Get8() { return cursor < size ? data[cursor++] : 0; }
    uint32_t Get(int bytes)
    {
        uint32_t v = 0;
        for (int i = 0; i < bytes; i++)
            v = (v << 8) | uint32_t(Get8());
        return v;
    }
    void Seek(int to) { cursor = (to > size || to < 0) ? size : to; }
    void Skip(int count) { Seek(cursor + count); }
    // A part of these bytes, or nothing when it does not lie inside.
    Reader Range(int offset, int length) const
    {
        // Compares length with size - offset rather than adding the two, because damaged offsets
        // could make the sum overflow.
        if (offset < 0 || length < 0 || offset > size || length > size - offset)
            return Reader{};
        return Reader{data + offset, length, 0};
    }
};

Reader ReaderOf(const stbtt__buf& b) { return Reader{b.data, b.size, 0}; }

// A dictionary or charstring integer.
uint32_t ReadInteger(Reader& r)
{
    // The first byte selects the form: 139 is 0, 247 followed by 0 is 108, and 251 followed by 0
    // is -108. Negative values wrap in the unsigned result and come back when the caller casts to
    // int.
    const int b0 = r.Get8();
    if (b0 >= 32 && b0 <= 246)
        return uint32_t(b0 - 139);
    if (b0 >= 247 && b0 <= 250)
        return uint32_t((b0 - 247) * 256 + r.Get8() + 108);
    if (b0 >= 251 && b0 <= 254)
        return uint32_t(-(b0 - 251) * 256 - r.Get8() - 108);
    if (b0 == 28)
        return r.Get(2);
    if (b0 == 29)
        return r.Get(4);
    return 0;
}

// An empty Reader counts as 0 elements, since reads past the end give 0.
int IndexCount(Reader index)
{
    index.Seek(0);
    return int(index.Get(2));
}

// Element i of an INDEX: a count, an offset size, count + 1 offsets from 1.
Reader IndexElement(Reader index, int i)
{
    index.Seek(0);
    const int count = int(index.Get(2));
    const int offsetSize = index.Get8();
    if (i < 0 || i >= count || offsetSize < 1 || offsetSize > 4)
        return Reader{};
    index.Skip(i * offsetSize);
    const int start = int(index.Get(offsetSize));
    const int end = int(index.Get(offsetSize));
    // Offsets count from the byte before the element data, hence no further + 1. With 3 elements
    // and one-byte offsets, the offsets fill bytes 3 to 6, and offset 1 means byte 2 + 4 + 1 = 7.
    // An end before the start makes a negative length, which Range turns into an empty Reader.
    return index.Range(2 + (count + 1) * offsetSize + start, end - start);
}

// The whole INDEX that starts at the reader's cursor.
Reader IndexAt(Reader r)
{
    const int start = r.cursor;
    const int count = int(r.Get(2));
    // An INDEX with no elements is just its two count bytes, with no offset size to read.
    if (count) {
        const int offsetSize = r.Get8();
        if (offsetSize < 1 || offsetSize > 4)
            return Reader{};
        r.Skip(offsetSize * count);
        // The last offset is one more than the length of the element data, so skipping it minus 1
        // lands just behind the INDEX.
        r.Skip(int(r.Get(offsetSize)) - 1);
    }
    return r.Range(start, r.cursor - start);
}

// The operands of a dictionary's operator `key` (two-byte ones as
// 0x100 | second byte).
Reader DictionaryEntry(Reader dictionary, int key)
{
    dictionary.Seek(0);
    while (!dictionary.AtEnd()) {
        // Operands come before their operator, so their start is remembered until the operator
        // shows whether they are the wanted ones. Bytes from 28 up begin an operand; at the end of
        // the data Peek gives 0, which also ends the inner loop.
        const int start = dictionary.cursor;
        while (dictionary.Peek() >= 28) {
            if (dictionary.Peek() == 30) {
                // A real number: nibbles up to one of 0xF.
                dictionary.Skip(1);
                while (!dictionary.AtEnd()) {
                    const int v = dictionary.Get8();
                    if ((v & 0xF) == 0xF || (v >> 4) == 0xF)
                        break;
                }
            } else {
                ReadInteger(dictionary);
            }
        }
        const int end = dictionary.cursor;
        int op = dictionary.Get8();
        if (op == 12)
            op = dictionary.Get8() | 0x100;
        if (op == key)
            return dictionary.Range(start, end - start);
    }
    return Reader{};
}

// Leaves out untouched where the operator or an operand is absent, so callers set their defaults
// first.
void DictionaryIntegers(Reader dictionary, int key, int count, int* out)
{
    Reader operands = DictionaryEntry(dictionary, key);
    for (int i = 0; i < count && !operands.AtEnd(); i++)
        out[i] = int(ReadInteger(operands));
}

constexpr int kPrivate = 18, kSubroutines = 19;

Reader SubroutinesOf(Reader cff, Reader fontDictionary)
{
    int privateLocation[2] = {0, 0};
    DictionaryIntegers(fontDictionary, kPrivate, 2, privateLocation);
    // The Private operands are the dictionary's size, then its offset from the start of the CFF
    // data; a zero in either means there is none.
    if (!privateLocation[0] || !privateLocation[1])
        return Reader{};
    const Reader privateDictionary = cff.Range(privateLocation[1], privateLocation[0]);
    int offset = 0;
    DictionaryIntegers(privateDictionary, kSubroutines, 1, &offset);
    if (!offset)
        return Reader{};
    // The subroutine offset counts from the start of the private dictionary, not from the start of
    // the CFF data.
    cff.Seek(privateLocation[1] + offset);
    return IndexAt(cff);
}

// A subroutine number is stored minus a bias that grows with the count.
Reader Subroutine(Reader index, int n)
{
    const int count = IndexCount(index);
    // The bias lets common numbers fit the one-byte range of -107 to 107. With 200 subroutines it
    // is 107, so a stored -107 calls number 0 and a stored 92 calls number 199.
    const int bias = count >= 33900 ? 32768 : count >= 1240 ? 1131 : 107;
    n += bias;
    if (n < 0 || n >= count)
        return Reader{};
    return IndexElement(index, n);
}

// 2.7 becomes 2 and -2.7 becomes -2. The range test comes first because converting an out-of-range
// float to an integer is undefined in C++.
int16_t FontUnits(float v)
{
    // Cut toward zero as the module does; kept inside int16 for damaged data.
    if (v > -32768.0f && v < 32768.0f) [[likely]]
        return int16_t(v);
    return v > 0.0f ? int16_t(32767) : int16_t(-32768);
}

// These values equal stb_truetype's vertex types for move, line and cubic; its 3 is the quadratic
// curve, which charstrings do not have.
enum : uint8_t { kMove = 1, kLine = 2, kCubic = 4 };

// The pen, and the contour's start for closing it.
struct Pen {
    std::vector<Vertex>& out;
    // Kept as floats and cut only when a vertex is written, so fractions in the deltas do not add
    // up to a drift along the contour.
    float firstX = 0, firstY = 0, x = 0, y = 0;

    void Add(uint8_t type, float px, float py, float cx = 0, float cy = 0, float cx1 = 0, float cy1 = 0)
    {
        out.push_back(Vertex{FontUnits(px), FontUnits(py), FontUnits(cx), FontUnits(cy), FontUnits(cx1),
                             FontUnits(cy1), type});
    }
    void Close()
    {
        // Before the first move everything is 0, so nothing is added. The pen stays at the last
        // point rather than the contour's start, because the next move is relative to that point.
        if (firstX != x || firstY != y)
            Add(kLine, firstX, firstY);
    }
    void MoveBy(float dx, float dy)
    {
        Close();
        firstX = x = x + dx;
        firstY = y = y + dy;
        Add(kMove, x, y);
    }
    void LineBy(float dx, float dy)
    {
        x += dx;
        y += dy;
        Add(kLine, x, y);
    }
    void CurveBy(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3)
    {
        // Each delta starts from the point before it: from (0, 0), the deltas (10, 0), (5, 5), (0,
        // 10) give controls (10, 0) and (15, 5) and the end point (15, 15).
        const float cx1 = x + dx1, cy1 = y + dy1;
        const float cx2 = cx1 + dx2, cy2 = cy1 + dy2;
        x = cx2 + dx3;
        y = cy2 + dy3;
        // The module lists a cubic's end point first, then its two controls.
        Add(kCubic, x, y, cx1, cy1, cx2, cy2);
    }
};

} // namespace

CffOutline::CffOutline(const stbtt_fontinfo& f) : font(&f)
{
    // Without a glyph-to-dictionary table the font has one set of local subroutines, which
    // LocalSubroutines takes straight from the font.
    if (!f.fdselect.size)
        return;
    const int dictionaries = std::max(IndexCount(ReaderOf(f.fontdicts)), 0);
    for (int i = 0; i < dictionaries; i++) {
        const Reader subroutines = SubroutinesOf(ReaderOf(f.cff), IndexElement(ReaderOf(f.fontdicts), i));
        // A dictionary without subroutines still gets its empty entry, so that positions here
        // match dictionary numbers.
        dictionarySubroutines.push_back(Bytes{subroutines.data, subroutines.size});
    }
}

CffOutline::Bytes CffOutline::LocalSubroutines(int glyph) const
{
    if (!font->fdselect.size)
        return Bytes{font->subrs.data, font->subrs.size};
    // The glyph's font dictionary: format 0 lists one per glyph, format 3
    // gives ranges of glyphs.
    Reader select = ReaderOf(font->fdselect);
    int dictionary = -1;
    const int format = select.Get8();
    if (format == 0) {
        select.Skip(glyph);
        dictionary = select.Get8();
    } else if (format == 3) {
        const int ranges = int(select.Get(2));
        // One range's end is the next one's first glyph, so each pass reads just one new bound.
        // For start 0, then (1, 10) and (0, 20), glyph 12 falls in the second range and gets
        // dictionary 0.
        int start = int(select.Get(2));
        for (int i = 0; i < ranges; i++) {
            const int v = select.Get8();
            const int end = int(select.Get(2));
            if (glyph >= start && glyph < end) {
                dictionary = v;
                break;
            }
            start = end;
        }
    }
    // An unknown format or a glyph outside the ranges leaves -1 and yields no subroutines, so a
    // local call in that glyph then fails.
    if (dictionary < 0 || size_t(dictionary) >= dictionarySubroutines.size())
        return Bytes{};
    return dictionarySubroutines[size_t(dictionary)];
}

bool CffOutline::Read(int glyph, std::vector<Vertex>& vertices) const
{
    const stbtt_fontinfo& font = *this->font;
    vertices.clear();
    Pen pen{vertices};
    // Drops what has been drawn so far, so the caller does not see a partial outline.
    const auto fail = [&] {
        vertices.clear();
        return false;
    };
    // The operand stack and subroutine nesting limits of the Type 2 charstring format; exceeding
    // either fails the glyph.
    constexpr int kStackSize = 48, kMaxCallDepth = 10;
    float s[kStackSize];
    int sp = 0, maskBits = 0, callDepth = 0;
    bool inHeader = true, haveLocal = false;
    Reader calls[kMaxCallDepth];
    Reader local = ReaderOf(font.subrs);
    // A glyph number outside the INDEX gives an empty Reader, so the loop is skipped and the read
    // fails.
    Reader b = IndexElement(ReaderOf(font.charstrings), glyph);

    while (b.cursor < b.size) {
        const int op = b.Get8();
        if (op >= 32 || op == 28) {
            // A number, the commonest byte: 16.16 fixed point or an integer
            // of one to three bytes, kept as the module keeps it (as int16).
            float value;
            // Here 255 starts a 16.16 number: bytes 00 01 80 00 give 1.5. Byte 29 does not reach
            // this branch, because in a charstring it is a call and not an integer as in a
            // dictionary.
            if (op == 28)
                value = float(int16_t(b.Get(2)));
            else if (op <= 246)
                value = float(op - 139);
            else if (op <= 250)
                value = float(int16_t((op - 247) * 256 + b.Get8() + 108));
            else if (op <= 254)
                value = float(int16_t(-(op - 251) * 256 - b.Get8() - 108));
            else
                value = float(int32_t(b.Get(4))) / 0x10000;
            if (sp >= kStackSize)
                return fail();
            s[sp++] = value;
            continue;
        }
        int i = 0;
        // Drawing and hint operators use up the whole stack. Calls and returns clear this flag,
        // since operands may be pushed on one side of a call and used on the other.
        bool clearStack = true;
        switch (op) {
        case 0x13: // hintmask
        case 0x14: // cntrmask
            // Stems straight before the first mask are vertical ones.
            if (inHeader)
                maskBits += sp / 2;
            inHeader = false;
            // The mask holds one bit per stem, rounded up to whole bytes: 9 stems take 2. A wrong
            // stem count would make mask bytes run as operators.
            b.Skip((maskBits + 7) / 8);
            break;
        case 0x01: // hstem
        case 0x03: // vstem
        case 0x12: // hstemhm
        case 0x17: // vstemhm
            // A stem takes two operands; the division drops an odd one, the glyph width that may
            // precede the first hints. Seven operands make 3 stems.
            maskBits += sp / 2;
            break;
        case 0x15: // rmoveto
            inHeader = false;
            if (sp < 2)
                return fail();
            // Taken from the top of the stack, so a glyph width below the operands is ignored.
            pen.MoveBy(s[sp - 2], s[sp - 1]);
            break;
        case 0x04: // vmoveto
            inHeader = false;
            if (sp < 1)
                return fail();
            pen.MoveBy(0, s[sp - 1]);
            break;
        case 0x16: // hmoveto
            inHeader = false;
            if (sp < 1)
                return fail();
            pen.MoveBy(s[sp - 1], 0);
            break;
        case 0x05: // rlineto
            if (sp < 2)
                return fail();
            for (; i + 1 < sp; i += 2)
                pen.LineBy(s[i], s[i + 1]);
            break;
        case 0x06: // hlineto: horizontal and vertical lines by turns
        case 0x07: // vlineto: the same from a vertical one
            if (sp < 1)
                return fail();
            // Operands 10, 20, 30 after hlineto draw 10 across, 20 up and 30 across.
            for (bool horizontal = op == 0x06; i < sp; i++, horizontal = !horizontal)
                horizontal ? pen.LineBy(s[i], 0) : pen.LineBy(0, s[i]);
            break;
        case 0x1E: // vhcurveto: curves starting vertical and ending horizontal by turns
        case 0x1F: // hvcurveto
            if (sp < 4)
                return fail();
            for (bool vertical = op == 0x1E; i + 3 < sp; i += 4, vertical = !vertical) {
                // A fifth operand left at the last curve replaces the end coordinate that is
                // otherwise 0. With 9 operands, the first curve sees 9 left and uses 0, the second
                // sees 5 and uses s[8].
                const float last = sp - i == 5 ? s[i + 4] : 0.0f;
                if (vertical)
                    pen.CurveBy(0, s[i], s[i + 1], s[i + 2], s[i + 3], last);
                else
                    pen.CurveBy(s[i], 0, s[i + 1], s[i + 2], last, s[i + 3]);
            }
            break;
        case 0x08: // rrcurveto
            if (sp < 6)
                return fail();
            for (; i + 5 < sp; i += 6)
                pen.CurveBy(s[i], s[i + 1], s[i + 2], s[i + 3], s[i + 4], s[i + 5]);
            break;
        case 0x18: // rcurveline
            if (sp < 8)
                return fail();
            // Stops short of the last two operands, which belong to the line: with 8 operands, one
            // curve takes 0 to 5 and the line takes 6 and 7.
            for (; i + 5 < sp - 2; i += 6)
                pen.CurveBy(s[i], s[i + 1], s[i + 2], s[i + 3], s[i + 4], s[i + 5]);
            if (i + 1 >= sp)
                return fail();
            pen.LineBy(s[i], s[i + 1]);
            break;
        case 0x19: // rlinecurve
            if (sp < 8)
                return fail();
            // Keeps the last six operands for the curve: with 8 operands, one line takes 0 and 1
            // and the curve takes 2 to 7.
            for (; i + 1 < sp - 6; i += 2)
                pen.LineBy(s[i], s[i + 1]);
            if (i + 5 >= sp)
                return fail();
            pen.CurveBy(s[i], s[i + 1], s[i + 2], s[i + 3], s[i + 4], s[i + 5]);
            break;
        case 0x1A: // vvcurveto
        case 0x1B: { // hhcurveto
            if (sp < 4)
                return fail();
            // An odd operand count means a leading offset across the main direction, used by the
            // first curve and then reset to 0.
            float first = 0.0f;
            if (sp & 1)
                first = s[i++];
            for (; i + 3 < sp; i += 4) {
                if (op == 0x1B)
                    pen.CurveBy(s[i], first, s[i + 1], s[i + 2], s[i + 3], 0.0f);
                else
                    pen.CurveBy(first, s[i], s[i + 1], s[i + 2], 0.0f, s[i + 3]);
                first = 0.0f;
            }
            break;
        }
        case 0x0A: // callsubr
        case 0x1D: { // callgsubr
            // Looked up at the first local call and kept for the rest of the glyph, so glyphs that
            // make no local call skip the search.
            if (op == 0x0A && !haveLocal) {
                const Bytes found = LocalSubroutines(glyph);
                local = Reader{found.data, found.size, 0};
                haveLocal = true;
            }
            if (sp < 1 || callDepth >= kMaxCallDepth)
                return fail();
            const float number = s[--sp];
            if (!(std::fabs(number) < 1.0e9f))
                return fail();
            // The saved Reader's cursor is already past the call operator, so a return resumes at
            // the following byte.
            calls[callDepth++] = b;
            b = Subroutine(op == 0x0A ? local : ReaderOf(font.gsubrs), int(number));
            if (b.size == 0)
                return fail();
            clearStack = false;
            break;
        }
        case 0x0B: // return
            if (callDepth <= 0)
                return fail();
            b = calls[--callDepth];
            clearStack = false;
            break;
        case 0x0E: // endchar
            // Ends the glyph even inside a subroutine. A glyph with no contours, such as a space,
            // succeeds with no vertices.
            pen.Close();
            return true;
        case 0x0C: { // two-byte operators: the flex family, drawn as two curves
            const int op2 = b.Get8();
            if (op2 == 0x22) { // hflex
                if (sp < 7)
                    return fail();
                pen.CurveBy(s[0], 0, s[1], s[2], s[3], 0);
                // Negating s[2] brings the second curve back to the height at which the first one
                // began.
                pen.CurveBy(s[4], 0, s[5], -s[2], s[6], 0);
            } else if (op2 == 0x23) { // flex
                if (sp < 13)
                    return fail();
                // The thirteenth operand, the flex depth, must be present but is not used, as both
                // curves are drawn regardless.
                pen.CurveBy(s[0], s[1], s[2], s[3], s[4], s[5]);
                pen.CurveBy(s[6], s[7], s[8], s[9], s[10], s[11]);
            } else if (op2 == 0x24) { // hflex1
                if (sp < 9)
                    return fail();
                pen.CurveBy(s[0], s[1], s[2], s[3], s[4], 0);
                // The last vertical delta cancels the earlier ones, so the pair ends at its
                // starting height.
                pen.CurveBy(s[5], 0, s[6], s[7], s[8], -(s[1] + s[3] + s[7]));
            } else if (op2 == 0x25) { // flex1: the last point ends level on the longer axis
                if (sp < 11)
                    return fail();
                const float dx = s[0] + s[2] + s[4] + s[6] + s[8];
                const float dy = s[1] + s[3] + s[5] + s[7] + s[9];
                // The eleventh operand moves along the longer axis and the other axis returns to
                // its start: for dx 100 and dy 8, dx6 is s[10] and dy6 is -8. Equal lengths count
                // as vertical.
                float dx6 = s[10], dy6 = s[10];
                if (std::fabs(dx) > std::fabs(dy))
                    dy6 = -dy;
                else
                    dx6 = -dx;
                pen.CurveBy(s[0], s[1], s[2], s[3], s[4], s[5]);
                pen.CurveBy(s[6], s[7], s[8], s[9], dx6, dy6);
            } else {
                return fail();
            }
            break;
        }
        default:
            // Reserved operators.
            return fail();
        }
        if (clearStack)
            sp = 0;
    }
    // Reached when the current bytes run out without an endchar; a subroutine that ends without a
    // return does not fall back to its caller.
    return fail();
}

} // namespace ostra
