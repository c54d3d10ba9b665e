/*
 * Picks the demo projects out of a list of resource names. A name must end in the project
 * extension, in either case, and split at its dots into at least four parts with DemoSongs as the
 * second; the third part becomes the displayed name.
 */
#include "app/files/DemoSongList.h"

#include <algorithm>
#include <cctype>

namespace ostra {

namespace {

std::vector<std::string> SplitAtDots(const std::string& name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = name.find('.', start);
        // For the last part dot is npos, so the count is far too large and substr cuts it at the
        // end of the name.
        parts.push_back(name.substr(start, dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

bool EndsWithProjectExtension(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".osp") == 0;
}

} // namespace

std::vector<DemoSong> ListDemoSongs(const std::vector<std::string>& resourceNames)
{
    std::vector<DemoSong> songs;
    for (const std::string& name : resourceNames) {
        if (!EndsWithProjectExtension(name))
            continue;
        const std::vector<std::string> parts = SplitAtDots(name);
        // "A.DemoSongs.Tune.osp" gives A, DemoSongs, Tune and osp, so "Tune" is shown; of
        // "A.DemoSongs.My.Tune.osp" only "My" is.
        if (parts.size() >= 4 && parts[1] == "DemoSongs")
            songs.push_back({name, parts[2]});
    }
    return songs;
}

} // namespace ostra
