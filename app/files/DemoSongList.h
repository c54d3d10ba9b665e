#pragma once
// The embedded demo songs: resources named prefix.DemoSongs.<name>.osp,
// in the order of the resource list.
#include <string>
#include <vector>

namespace ostra {

struct DemoSong {
    std::string resourceName;
    std::string displayName;
};

std::vector<DemoSong> ListDemoSongs(const std::vector<std::string>& resourceNames);

} // namespace ostra
