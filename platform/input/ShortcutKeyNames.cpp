// Where the printed names of keys come from: GLFW's view of the keyboard
// layout, unless something installed its own table.
#include <GLFW/glfw3.h>

#include <mutex>

#include "platform/input/Shortcut.h"

namespace ostra {
namespace {

std::mutex& KeyNameMutex()
{
    static std::mutex mutex;
    return mutex;
}

Shortcut::KeyNameFunction& InstalledKeyNames()
{
    static Shortcut::KeyNameFunction function;
    return function;
}

std::optional<std::string> GlfwKeyName(Keys key)
{
    if (key == Keys::Unknown)
        return std::nullopt;
    const char* name = glfwGetKeyName(static_cast<int>(key), 0);
    if (!name)
        return std::nullopt;
    return std::string(name);
}

} // namespace

void Shortcut::SetKeyNameFunction(KeyNameFunction function)
{
    std::lock_guard lock(KeyNameMutex());
    InstalledKeyNames() = std::move(function);
}

std::optional<std::string> Shortcut::LayoutKeyName(Keys key)
{
    KeyNameFunction function;
    {
        std::lock_guard lock(KeyNameMutex());
        function = InstalledKeyNames();
    }
    return function ? function(key) : GlfwKeyName(key);
}

} // namespace ostra
