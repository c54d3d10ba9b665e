#pragma once
// Writes a whole file so that a failure never destroys the previous one: the
// bytes go to a temporary file in the same folder, are flushed to disk, and
// the temporary file is renamed over the target.
#include <span>
#include <string>
#include <string_view>

namespace ostra {

class AtomicFile {
public:
    static bool Write(const std::string& path, std::span<const char> bytes);
    static bool WriteText(const std::string& path, std::string_view text)
    {
        return Write(path, std::span<const char>(text.data(), text.size()));
    }
};

} // namespace ostra
