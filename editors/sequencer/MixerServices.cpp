/*
 * Provides one shared service object, created on first use, and passes renames on to the
 * application while it exists.
 */
#include "editors/sequencer/MixerServices.h"

#include "app/OstraStudio.h"

namespace ostra {

MixerServices& MixerServices::Instance()
{
    static MixerServices services;
    return services;
}

void MixerServices::RaiseObjectRenamed(IParameterProvider* provider)
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->ObjectRenamed.Raise(provider);
}

} // namespace ostra
