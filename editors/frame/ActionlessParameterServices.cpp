/*
 * Hands out one shared instance, built on first use, and passes renames to the application's
 * ObjectRenamed; without an application they are dropped.
 */
#include "editors/frame/ActionlessParameterServices.h"

#include "app/OstraStudio.h"

namespace ostra {

ActionlessParameterServices& ActionlessParameterServices::Instance()
{
    static ActionlessParameterServices services;
    return services;
}

void ActionlessParameterServices::RaiseObjectRenamed(IParameterProvider* provider)
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->ObjectRenamed.Raise(provider);
}

} // namespace ostra
