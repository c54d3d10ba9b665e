#include "app/actions/EditorActions.h"

#include "app/OstraStudio.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/samples/Sample.h"

namespace ostra {

void SampleEditAction::ExecuteAsync(std::function<void()>)
{
    if (auto* sample = dynamic_cast<Sample*>(provider); sample && OstraStudio::StaticInstance)
        OstraStudio::StaticInstance->StartEditSample(sample);
}

void SampleMapEditAction::ExecuteAsync(std::function<void()>)
{
    if (auto* owner = dynamic_cast<ISampleMapGenerator*>(provider); owner && OstraStudio::StaticInstance)
        OstraStudio::StaticInstance->StartEditSampleMap(owner->SampleMap());
}

void WaveTableSetEditAction::ExecuteAsync(std::function<void()>)
{
    if (auto* owner = dynamic_cast<IWaveTableGenerator*>(provider); owner && OstraStudio::StaticInstance)
        OstraStudio::StaticInstance->StartEditWaveTableSet(owner->WaveTableSet());
}

} // namespace ostra
