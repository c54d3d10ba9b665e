/*
 * Opens a file by path into an owned stream kept beside its name and path, and lets the stream go
 * on request or on destruction. FromUri screens the path, then leaves the opening to
 * Platform::OpenFile, which builds the PlatformFile.
 */
#include "platform/PlatformFile.h"

#include <filesystem>

#include "platform/Platform.h"

namespace ostra {

PlatformFile::PlatformFile(std::string displayName, std::string uri, std::unique_ptr<std::fstream> stream)
    : DisplayName(std::move(displayName)), Uri(std::move(uri)), Stream(std::move(stream))
{
}

PlatformFile::~PlatformFile()
{
    Dispose();
}

std::unique_ptr<PlatformFile> PlatformFile::FromUri(const std::string& path, bool write)
{
    try {
        if (!write && !Platform::FileExists(path))
            return nullptr;
        std::string fileName = std::filesystem::path(path).filename().string();
        // A path such as "songs/" has no file name and is refused before any open.
        if (fileName.empty())
            return nullptr;
        return Platform::OpenFile(path, fileName, write);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void PlatformFile::Dispose()
{
    // Resetting an empty pointer does nothing, so the destructor may follow an explicit call.
    Stream.reset();
}

std::string PlatformFile::ToString() const
{
    std::string stream = Stream ? (Stream->is_open() ? "open file stream" : "closed file stream") : "none";
    return "DisplayName=" + DisplayName + ", Uri=" + Uri + ", Stream=" + stream;
}

} // namespace ostra
