/*
 * Reads the tag and the download names of a release from JSON and decides whether the tag is newer
 * than the running version. IsNewerRelease puts both versions through ParseVersionNumbers and
 * compares the lists, while HasPlatformAsset searches the names that ParseReleaseDescription
 * collected.
 */
#include "app/notice/ReleaseDescription.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

namespace ostra {

std::optional<ReleaseDescription> ParseReleaseDescription(std::string_view body)
{
    // The last argument turns exceptions off: bad JSON gives a discarded value instead.
    const nlohmann::json document = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    ReleaseDescription release;
    // A missing or null tag leaves the tag empty; ParseVersionNumbers refuses that, so such a
    // release never counts as newer.
    if (const auto tag = document.find("tag_name"); tag != document.end()) {
        if (tag->is_string())
            release.tag = tag->get<std::string>();
        else if (!tag->is_null())
            return std::nullopt;
    }
    if (const auto assets = document.find("assets"); assets != document.end() && assets->is_array())
        for (const nlohmann::json& asset : *assets) {
            if (!asset.is_object())
                continue;
            const auto name = asset.find("name");
            if (name != asset.end() && name->is_string())
                release.assetNames.push_back(name->get<std::string>());
        }
    return release;
}

std::optional<std::vector<long>> ParseVersionNumbers(std::string_view tag)
{
    if (!tag.empty() && (tag.front() == 'v' || tag.front() == 'V'))
        tag.remove_prefix(1);
    if (tag.empty())
        return std::nullopt;
    std::vector<long> numbers;
    for (;;) {
        const size_t dot = tag.find('.');
        const std::string_view part = tag.substr(0, dot);
        long value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character that is no digit, so "2-rc" is caught by the end
        // test, and it accepts a minus sign, which needs a test of its own. A number too large for
        // long sets error, and "1..2" fails on its empty part.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || part.front() == '-')
            return std::nullopt;
        numbers.push_back(value);
        if (dot == std::string_view::npos)
            return numbers;
        tag.remove_prefix(dot + 1);
    }
}

bool IsNewerRelease(std::string_view tag, std::string_view shownVersion, int betaNumber)
{
    std::optional<std::vector<long>> release = ParseVersionNumbers(tag);
    std::optional<std::vector<long>> running = ParseVersionNumbers(shownVersion);
    if (!release || !running)
        return false;
    const size_t count = std::max(release->size(), running->size());
    // Vectors compare element by element, so equal lengths are needed for "1.2" and "1.2.0" to be
    // equal. As numbers, 1.10 is newer than 1.9.
    release->resize(count, 0);
    running->resize(count, 0);
    if (*release != *running)
        return *release > *running;
    return betaNumber > 0;
}

bool HasPlatformAsset(const ReleaseDescription& release)
{
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    return std::any_of(release.assetNames.begin(), release.assetNames.end(), [&](const std::string& name) {
        // Only the name is lowered, so the marker itself must be lower case.
        return lower(name).find(kPlatformAssetMarker) != std::string::npos;
    });
}

} // namespace ostra
