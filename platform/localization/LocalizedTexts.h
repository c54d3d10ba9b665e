#pragma once
// The table of localized fields a class declares next to them. Defining a
// `LocalizedTexts` registers it, so localization fills every table that is
// linked into the program. Define the table in the source file that the
// class's users link in (its functions, or the texts themselves defined out
// of line there), or a static library may leave the table out.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/localization/LocalizedString.h"

namespace ostra {

struct LocalizedField {
    // The field's name as declared; the key is this with its first letter
    // upper-cased, and array elements add "_" and the index.
    const char* name;
    LocalizedString* first;
    size_t count = 1;
    bool isArray = false;
};

inline LocalizedField LocalizedArray(const char* name, LocalizedString* first, size_t count)
{
    return LocalizedField{name, first, count, true};
}

class LocalizedTexts {
public:
    // `section` is the class name; a nested class uses "Outer.Inner".
    LocalizedTexts(std::string section, std::initializer_list<LocalizedField> fields);
    ~LocalizedTexts();
    LocalizedTexts(const LocalizedTexts&) = delete;
    LocalizedTexts& operator=(const LocalizedTexts&) = delete;

    const std::string& Section() const { return section_; }
    const std::vector<LocalizedField>& Fields() const { return fields_; }

    // Every table defined so far, in the order of definition.
    static const std::vector<const LocalizedTexts*>& All();

private:
    std::string section_;
    std::vector<LocalizedField> fields_;
};

// The file key of a field name.
std::string LocalizedKey(const char* fieldName);
std::string LocalizedArrayKey(const char* fieldName, size_t index);

} // namespace ostra
