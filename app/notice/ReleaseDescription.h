#pragma once
// The latest-release description the release check fetches: its tag and the
// names of its downloads, read from a JSON object without exceptions, each
// value type-checked; and whether that release is newer than the running one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

// Downloads for this platform carry this in their name.
inline constexpr std::string_view kPlatformAssetMarker = "linux";

struct ReleaseDescription {
    std::string tag;
    std::vector<std::string> assetNames;
};

// None for a body that is no JSON object or whose "tag_name" is neither a
// string nor null.
std::optional<ReleaseDescription> ParseReleaseDescription(std::string_view body);

// The numbers of a version tag ("v1.2.10" or "1.2"), none when it does not
// parse: only digits between the dots, a leading "v" ignored.
std::optional<std::vector<long>> ParseVersionNumbers(std::string_view tag);

// Compared number by number, missing numbers 0; an equal tag is newer only
// for a beta of the shown version; a tag that does not parse never is.
bool IsNewerRelease(std::string_view tag, std::string_view shownVersion, int betaNumber);

// Whether a download name contains the platform marker, ignoring case.
bool HasPlatformAsset(const ReleaseDescription& release);

} // namespace ostra
