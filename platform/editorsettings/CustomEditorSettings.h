#pragma once
// The settings of one editor, loaded from and saved to a section of its own
// in the settings file.
namespace ostra {

class IniFile;

class CustomEditorSettings {
public:
    virtual ~CustomEditorSettings() = default;
    virtual void Load(const IniFile& ini) = 0;
    virtual void Save(IniFile& ini) const = 0;
};

} // namespace ostra
