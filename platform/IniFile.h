#pragma once
// In-memory INI file: named sections of key/value texts, both kept in the
// order they were first added. Typed getters never fail: a missing or
// unreadable value gives the caller's default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OrderedMap.h"

namespace ostra {

using IniSection = OrderedMap<std::string>;

class IniFile {
public:
    // Reads a UTF-8 file (a byte-order mark is skipped) and adds its sections.
    // False when the file can't be read or a section name repeats; sections
    // parsed before the failure stay.
    bool Load(const std::string& path, bool trim);
    // Parses text already in memory with the same rules as Load.
    bool LoadFromText(std::string_view text, bool trim);
    // Reads an embedded text resource, split at every CR and LF with empty
    // pieces dropped, trimming on. The scrambled binary form is not supported.
    bool LoadFromResource(const std::string& resourceName, bool binary);

    std::vector<std::string> SectionNames() const;
    const IniSection* GetSectionContent(const std::string& section) const;
    bool HasSection(const std::string& section) const;
    bool HasKey(const std::string& section, const std::string& key) const;

    bool TryGetString(const std::string& section, const std::string& key, std::string& value) const;
    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    int32_t GetInt(const std::string& section, const std::string& key, int32_t defaultValue) const;
    float GetFloat(const std::string& section, const std::string& key, float defaultValue) const;
    bool GetBool(const std::string& section, const std::string& key, bool defaultValue) const;

    void SetInt(const std::string& section, const std::string& key, int32_t value);
    void SetFloat(const std::string& section, const std::string& key, float value);
    void SetBool(const std::string& section, const std::string& key, bool value);
    void SetString(const std::string& section, const std::string& key, const std::string& value);

    // The whole content as it is written: CR LF line ends.
    std::string ToText() const;
    // Writes the file (UTF-8, no byte-order mark) through a temporary file, so
    // a failed write leaves the previous file intact. Never fails to the
    // caller: a failure prints one line to standard output.
    void Save(const std::string& path) const;

private:
    bool ParseLines(const std::vector<std::string_view>& lines, bool trim);
    bool AddSection(const std::string& name, IniSection content);
    const std::string* FindValue(const std::string& section, const std::string& key) const;

    OrderedMap<IniSection> sections_;
};

// Invariant-culture number texts shared by the INI getters and setters.
std::optional<int32_t> ParseIniInt(std::string_view text);
std::optional<float> ParseIniFloat(std::string_view text);
std::string FormatIniFloat(float value);

} // namespace ostra
