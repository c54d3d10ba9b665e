/*
 * Keeps one process-wide table from class name to factory function, filled by Register and read by
 * Create when a control is needed. Registration usually happens during static initialisation, so
 * the table is reached only through Table().
 */
#include "controls/parameters/ParameterCustomControlRegistry.h"

#include <map>
#include <set>

#include "controls/Control.h"
#include "platform/log/Log.h"

namespace ostra {

namespace {

std::map<std::string, ParameterCustomControlRegistry::Factory>& Table()
{
    // A local static is constructed on first use, so registrations from other source files work in
    // whatever order their static objects are initialised.
    static std::map<std::string, ParameterCustomControlRegistry::Factory> table;
    return table;
}

} // namespace

bool ParameterCustomControlRegistry::Register(const std::string& className, Factory factory)
{
    return Table().emplace(className, factory).second;
}

bool ParameterCustomControlRegistry::Contains(const std::string& className) { return Table().contains(className); }

// The names come out sorted, because the table is an ordered map.
std::vector<std::string> ParameterCustomControlRegistry::Names()
{
    std::vector<std::string> names;
    for (const auto& entry : Table())
        names.push_back(entry.first);
    return names;
}

std::unique_ptr<Control> ParameterCustomControlRegistry::Create(const std::string& className,
                                                                const ControlContext& ctx,
                                                                IParameterProvider* provider,
                                                                const ParameterInfo& param)
{
    const auto it = Table().find(className);
    if (it == Table().end()) {
        // The set remembers names already logged, since rebuilding the controls would otherwise
        // repeat the error each time.
        static std::set<std::string> reported;
        if (reported.insert(className).second)
            Log::LogMessage(LogSeverity::Error, "Unknown custom parameter control: " + className);
        return nullptr;
    }
    return it->second(ctx, provider, param);
}

} // namespace ostra
