#pragma once
// A loaded preset: its regions, their instruments and every distinct
// sample they play. Built once and then only read, from any thread.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "soundfont/SoundFontRegions.h"
#include "soundfont/SoundFontSample.h"

namespace ostra {

class SoundFontPreset {
public:
    std::string name;
    std::vector<std::unique_ptr<SoundFontSample>> samples;
    std::vector<SoundFontPresetRegion> regions;

    const std::string& Name() const { return name; }
};

} // namespace ostra
