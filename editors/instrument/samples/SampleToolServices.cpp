/*
 * Hands out one shared service object, built on first use, and passes renames on to the
 * application if there is one.
 */
#include "editors/instrument/samples/SampleToolServices.h"

#include "app/OstraStudio.h"

namespace ostra {

SampleToolServices& SampleToolServices::Instance()
{
    static SampleToolServices services;
    return services;
}

void SampleToolServices::RaiseObjectRenamed(IParameterProvider* provider)
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->ObjectRenamed.Raise(provider);
}

} // namespace ostra
