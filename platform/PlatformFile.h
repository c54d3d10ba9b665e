#pragma once
// One opened file handed between the platform layer and its callers.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ostra {

class PlatformFile {
public:
    PlatformFile(std::string displayName, std::string uri, std::unique_ptr<std::fstream> stream);
    ~PlatformFile();
    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;

    // Opens the path when writing or when the file exists; nothing on any failure.
    static std::unique_ptr<PlatformFile> FromUri(const std::string& path, bool write);

    // Closes the stream; also done on destruction.
    void Dispose();
    std::string ToString() const;

    std::string DisplayName;
    std::string Uri;
    std::unique_ptr<std::fstream> Stream;
};

} // namespace ostra
