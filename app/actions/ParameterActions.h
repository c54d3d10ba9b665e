#pragma once
// Puts the program's six parameter actions into the class-name registry.
// Called once at start-up: a registration left to each action's own source
// file would be dropped by the static-library link, since nothing else
// refers to those files. Calling it again changes nothing.
namespace ostra {

void RegisterParameterActions();

} // namespace ostra
