/*
 * Keeps one table from class name to a factory function and an icon name, and answers lookups from
 * it. Registering adds an entry, normally during static initialisation, and Create later calls the
 * stored factory with the window, provider and parameter it was given. An unknown name is no
 * error: it yields a null action and the default icon.
 */
#include "app/ParameterActionRegistry.h"

#include <map>

namespace ostra {

namespace {

struct Entry {
    ParameterActionRegistry::Factory factory;
    std::string icon;
};

// Filled by static initialisers of other files, so built on first use.
std::map<std::string, Entry>& Entries()
{
    static std::map<std::string, Entry> entries;
    return entries;
}

} // namespace

bool ParameterActionRegistry::Register(const std::string& className, Factory factory, const char* icon)
{
    // A null factory is refused before it takes up the name, so Create can call what it finds
    // without a check.
    if (!factory)
        return false;
    // emplace leaves an existing entry alone and reports false in second, so a repeated name
    // changes neither factory nor icon.
    return Entries().emplace(className, Entry{factory, icon ? icon : DefaultIcon}).second;
}

bool ParameterActionRegistry::Contains(const std::string& className) { return Entries().contains(className); }

std::unique_ptr<ParameterActionBase> ParameterActionRegistry::Create(const std::string& className,
                                                                    ControlWindow* window,
                                                                    IParameterProvider* provider,
                                                                    const ParameterInfo* param)
{
    const auto found = Entries().find(className);
    return found == Entries().end() ? nullptr : found->second.factory(window, provider, param);
}

std::string ParameterActionRegistry::Icon(const std::string& className)
{
    const auto found = Entries().find(className);
    return found == Entries().end() ? DefaultIcon : found->second.icon;
}

} // namespace ostra
