#pragma once
// Stand-in for the full editors until they are built: the root container's
// editor list, which SaveSettings walks, is empty.
#include <vector>

namespace ostra {

class EditorSettingsOwner {
public:
    virtual ~EditorSettingsOwner() = default;
    virtual void SaveSettings() = 0;
};

inline std::vector<EditorSettingsOwner*> AllEditors() { return {}; }

} // namespace ostra
