#include "app/actions/ParameterActions.h"

#include "app/ParameterActionRegistry.h"
#include "app/actions/ChangeChannelInstrumentAction.h"
#include "app/actions/EditorActions.h"
#include "app/actions/OpenSoundFontAction.h"
#include "app/actions/SongPropertiesAction.h"

namespace ostra {

void RegisterParameterActions()
{
    RegisterParameterAction<ChangeChannelInstrumentAction>("ChangeChannelInstrumentAction");
    RegisterParameterAction<OpenSoundFontAction>("OpenSoundFontAction", OpenSoundFontAction::Icon);
    RegisterParameterAction<SongPropertiesAction>("SongPropertiesAction");
    RegisterParameterAction<SampleEditAction>("SampleEditAction", SampleEditAction::Icon);
    RegisterParameterAction<SampleMapEditAction>("SampleMapEditAction", SampleMapEditAction::Icon);
    RegisterParameterAction<WaveTableSetEditAction>("WaveTableSetEditAction", WaveTableSetEditAction::Icon);
}

} // namespace ostra
