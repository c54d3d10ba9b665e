/*
 * Gives the parameter controls one shared service object, built on first use; a rename is dropped
 * while no application instance exists.
 */
#include "editors/instrument/wavetables/WaveTableToolServices.h"

#include "app/OstraStudio.h"

namespace ostra {

WaveTableToolServices& WaveTableToolServices::Instance()
{
    static WaveTableToolServices services;
    return services;
}

void WaveTableToolServices::RaiseObjectRenamed(IParameterProvider* provider)
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->ObjectRenamed.Raise(provider);
}

} // namespace ostra
