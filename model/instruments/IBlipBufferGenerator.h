#pragma once
// A generator kind that owns band-limiting settings.
namespace ostra {

class BlipBufferSettings;

class IBlipBufferGenerator {
public:
    virtual ~IBlipBufferGenerator() = default;
    virtual ostra::BlipBufferSettings& BlipBufferSettings() = 0;
    // Whether the user may edit the settings now.
    virtual bool BlipBufferSettingsEditable() const { return true; }
};

} // namespace ostra
