/*
 * Keeps a process-wide list of the living tables and derives file keys from field names. A table
 * adds its address when constructed and removes it when destroyed, so the list holds no dangling
 * pointers.
 */
#include "platform/localization/LocalizedTexts.h"

#include <cctype>

namespace ostra {
namespace {

// Created by the first table's constructor, whichever source file that is in, and so destroyed
// after that table.
std::vector<const LocalizedTexts*>& Registry()
{
    static std::vector<const LocalizedTexts*> registry;
    return registry;
}

} // namespace

LocalizedTexts::LocalizedTexts(std::string section, std::initializer_list<LocalizedField> fields)
    : section_(std::move(section)), fields_(fields)
{
    Registry().push_back(this);
}

LocalizedTexts::~LocalizedTexts() { std::erase(Registry(), this); }

const std::vector<const LocalizedTexts*>& LocalizedTexts::All() { return Registry(); }

std::string LocalizedKey(const char* fieldName)
{
    std::string key(fieldName);
    if (!key.empty())
        key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

// Field "names" with index 2 gives "Names_2".
std::string LocalizedArrayKey(const char* fieldName, size_t index)
{
    return LocalizedKey(fieldName) + "_" + std::to_string(index);
}

} // namespace ostra
