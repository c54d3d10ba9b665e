/*
 * Registers the two mode names for localization, keyed by mode number.
 */
#include "editors/pianoroll/NoteCreationMode.h"

namespace ostra {

const LocalizedTexts NoteCreationMode::Texts{
    "NoteCreationMode", {{"LocalizedNames_0", &LocalizedNames[0]}, {"LocalizedNames_1", &LocalizedNames[1]}}};

} // namespace ostra
