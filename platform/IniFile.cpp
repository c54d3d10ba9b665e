/*
 * Loads INI text into named sections of key and value strings and turns them back into text. Text
 * from a file, from memory or from a resource is split into line views and passed to ParseLines,
 * which copies what it keeps, so the text has to live only until that call returns. Values stay
 * strings: the typed getters look them up through FindValue and parse them on each call, and the
 * typed setters format them for SetString. Save leaves replacing the file to AtomicFile.
 */
#include "platform/IniFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Utils.h"

namespace ostra {

namespace {

constexpr std::string_view kWhitespace = " \t\r\n\v\f";

std::string_view Trim(std::string_view s)
{
    size_t first = s.find_first_not_of(kWhitespace);
    // A blank text has to return here, since substr would throw for a start of npos.
    if (first == std::string_view::npos)
        return {};
    size_t last = s.find_last_not_of(kWhitespace);
    return s.substr(first, last - first + 1);
}

std::string_view SkipByteOrderMark(std::string_view text)
{
    // A mark left in place would become part of the first line, and a header there would no longer
    // start with '['.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        return text.substr(3);
    return text;
}

// Lines end at CR LF, CR or LF; a final line end does not start an empty line.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair so that it does not count as a second line end.
        // "a\r\n\rb\n" gives "a", an empty line and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Folds only ASCII letters, independent of the locale; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::optional<int32_t> ParseIniInt(std::string_view text)
{
    text = Trim(text);
    // from_chars takes no leading plus, so it is removed here. "+5" reads as 5, while "+-5" keeps
    // its plus and fails.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" stops early and gives nothing, as does a number
    // outside the int32_t range.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<float> ParseIniFloat(std::string_view text)
{
    text = Trim(text);
    std::string cleaned;
    cleaned.reserve(text.size());
    // Turns false at the first point or exponent and stays so. "1,234.5" is cleaned to "1234.5",
    // but the comma of "1.5,0" is kept and makes the parse fail.
    bool inIntegerPart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' || c == 'e' || c == 'E')
            inIntegerPart = false;
        // Thousands separators are allowed in the integer part only.
        if (c == ',' && inIntegerPart)
            continue;
        cleaned.push_back(c);
    }
    std::string_view s = cleaned;
    if (s.size() > 1 && s[0] == '+' && s[1] != '-')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also reads "inf" and "nan", which the finite test refuses.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatIniFloat(float value)
{
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same float (0.1
    // becomes "0.1") and ignores the locale.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool IniFile::Load(const std::string& path, bool trim)
{
    // Binary mode passes line ends on unchanged; SplitLines handles each kind.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file is not a failure: only content gets its fail bit set, and parsing no lines
    // returns true.
    if (in.bad())
        return false;
    return LoadFromText(content.str(), trim);
}

bool IniFile::LoadFromText(std::string_view text, bool trim)
{
    return ParseLines(SplitLines(SkipByteOrderMark(text)), trim);
}

bool IniFile::LoadFromResource(const std::string& resourceName, bool binary)
{
    // A binary resource is refused before any lookup, leaving the sections as they were.
    if (binary)
        return false;
    if (!Utils::ResourceExists(resourceName))
        return false;
    // The string has to outlive the parse, as the pieces below are views into it.
    const std::string text = Utils::ReadEmbeddedResourceString(resourceName);
    std::vector<std::string_view> pieces;
    for (std::string_view line : SplitLines(text))
        if (!line.empty())
            pieces.push_back(line);
    return ParseLines(pieces, true);
}

// Collects keys in pending and stores them under current when the next header or the end of the
// text comes. If AddSection refuses a section, parsing stops with false, and sections added before
// it stay.
bool IniFile::ParseLines(const std::vector<std::string_view>& lines, bool trim)
{
    std::string current;
    IniSection pending;
    for (std::string_view line : lines) {
        if (trim)
            line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // A comment sign ends the line wherever it stands, so "a=b ; note" is read as "a=b". The
        // rest is trimmed even when trim is false.
        size_t comment = line.find_first_of("#;");
        if (comment != std::string_view::npos)
            line = Trim(line.substr(0, comment));

        // Without trim, a line such as "  ; note" is empty after the cut, so the length is tested
        // before the first character.
        if (!line.empty() && line[0] == '[') {
            if (!current.empty()) {
                if (!AddSection(current, std::move(pending)))
                    return false;
                pending = IniSection();
            }
            // Strips all opening brackets at the front and all closing ones at the back:
            // "[[Video]]" gives "Video".
            size_t first = line.find_first_not_of('[');
            std::string_view name = first == std::string_view::npos ? std::string_view() : line.substr(first);
            size_t last = name.find_last_not_of(']');
            name = last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
            current = std::string(name);
            continue;
        }
        // Splits at the first '=', so "a=b=c" has the key "a" and the value "b=c". Spaces around
        // the sign stay in key and value; the numeric and bool getters trim the value when they
        // read it.
        size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The first occurrence of a key wins.
        pending.Add(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    if (!current.empty())
        return AddSection(current, std::move(pending));
    return true;
}

bool IniFile::AddSection(const std::string& name, IniSection content)
{
    return sections_.Add(name, std::move(content));
}

std::vector<std::string> IniFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, content] : sections_)
        names.push_back(name);
    return names;
}

const IniSection* IniFile::GetSectionContent(const std::string& section) const
{
    return sections_.Find(section);
}

bool IniFile::HasSection(const std::string& section) const
{
    return sections_.Contains(section);
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const
{
    // A key with an empty value counts as present, because the pointer is tested and not the text.
    return FindValue(section, key) != nullptr;
}

// The result points into the stored sections; it is null when either the section or the key is
// missing.
const std::string* IniFile::FindValue(const std::string& section, const std::string& key) const
{
    const IniSection* content = sections_.Find(section);
    return content ? content->Find(key) : nullptr;
}

bool IniFile::TryGetString(const std::string& section, const std::string& key, std::string& value) const
{
    const std::string* found = FindValue(section, key);
    // A missing key empties value instead of leaving the caller's old text, so only the return
    // value tells it from an empty entry.
    value = found ? *found : std::string();
    return found != nullptr;
}

std::string IniFile::GetString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const
{
    const std::string* found = FindValue(section, key);
    return found ? *found : defaultValue;
}

int32_t IniFile::GetInt(const std::string& section, const std::string& key, int32_t defaultValue) const
{
    const std::string* found = FindValue(section, key);
    if (!found)
        return defaultValue;
    // A value that does not parse counts like a missing key: "12abc" gives the default.
    return ParseIniInt(*found).value_or(defaultValue);
}

float IniFile::GetFloat(const std::string& section, const std::string& key, float defaultValue) const
{
    const std::string* found = FindValue(section, key);
    if (!found)
        return defaultValue;
    return ParseIniFloat(*found).value_or(defaultValue);
}

bool IniFile::GetBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    const std::string* found = FindValue(section, key);
    if (!found)
        return defaultValue;
    std::string_view text = Trim(*found);
    // Accepts the two words in any case, which covers the "True" and "False" that SetBool writes.
    // Other texts, "1" and "0" included, give the default.
    if (EqualsIgnoreCase(text, "true"))
        return true;
    if (EqualsIgnoreCase(text, "false"))
        return false;
    return defaultValue;
}

void IniFile::SetInt(const std::string& section, const std::string& key, int32_t value)
{
    SetString(section, key, std::to_string(value));
}

void IniFile::SetFloat(const std::string& section, const std::string& key, float value)
{
    // The shortest exact form lets GetFloat return the same finite value after saving and loading.
    SetString(section, key, FormatIniFloat(value));
}

void IniFile::SetBool(const std::string& section, const std::string& key, bool value)
{
    SetString(section, key, value ? "True" : "False");
}

void IniFile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    // Creates the section on first use, so setters need no earlier load.
    sections_.GetOrAdd(section).Set(key, value);
}

// Writes CR LF on every platform and a blank line after each section. Comments are not stored by
// ParseLines, so they are missing from the text.
std::string IniFile::ToText() const
{
    std::string text;
    for (const auto& [name, content] : sections_) {
        text += "[" + name + "]\r\n";
        for (const auto& [key, value] : content)
            text += key + "=" + value + "\r\n";
        text += "\r\n";
    }
    return text;
}

void IniFile::Save(const std::string& path) const
{
    const std::string text = ToText();
    // A failure is reported on standard output only. An existing file keeps its content then, as
    // AtomicFile replaces it in its last step.
    if (!AtomicFile::WriteText(path, text))
        std::cout << "Error saving INI file " << path << "." << std::endl;
}

} // namespace ostra
