#include "render/gl/GL.h"

#include <string>

#include "platform/log/Log.h"

namespace ostra {

namespace {

template <class Function>
bool Resolve(GL::ProcAddressLookup getProcAddress, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(getProcAddress(name));
    if (!function)
        Log::LogMessage(LogSeverity::Error, std::string("OpenGL entry point missing: ") + name);
    return function != nullptr;
}

} // namespace

bool GL::StaticInitialize(ProcAddressLookup getProcAddress, bool useEs3)
{
    if (initialized)
        return true;
    bool ok = true;
#define OSTRA_GL_RESOLVE(type, name, text) ok = Resolve(getProcAddress, text, name) && ok;
    OSTRA_GL_ENTRY_POINTS(OSTRA_GL_RESOLVE)
#undef OSTRA_GL_RESOLVE
    if (useEs3)
        ok = Resolve(getProcAddress, "glClearDepthf", clearDepthf) && ok;
    else
        ok = Resolve(getProcAddress, "glClearDepth", clearDepth) && ok;
    es3 = useEs3;
    initialized = ok;
    return ok;
}

void GL::ClearDepth(float depth)
{
    if (es3)
        clearDepthf(depth);
    else
        clearDepth(depth);
}

} // namespace ostra
