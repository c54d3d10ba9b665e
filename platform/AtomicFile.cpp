/*
 * Writes the bytes to a temporary file beside the target and renames it over the target as the
 * last step. A failed write, flush, close or rename removes the temporary file and returns false.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace ostra {

namespace {

bool WriteAll(int fd, std::span<const char> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // One call may take fewer bytes than asked, so the loop continues from done; a call
        // interrupted by a signal is repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::span<const char> bytes)
{
    std::filesystem::path target(path);
    std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string pattern = folder + "/." + target.filename().string() + ".XXXXXX";
    // mkstemp replaces the X characters in place and so needs a writable, zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    // Flushing before the rename keeps a crash from leaving the target's name on unwritten data.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // The temporary file is private (0600); give the result the permissions
    // of the file it replaces, or the usual ones for a new file.
    struct stat existing {};
    mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = std::rename(name.data(), path.c_str()) == 0;
    if (!ok)
        ::unlink(name.data());
    return ok;
}

} // namespace ostra
