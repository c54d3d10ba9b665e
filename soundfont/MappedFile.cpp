/*
 * Opens a regular file, maps its whole length and hands the mapping to an object that unmaps it
 * when destroyed.
 */
#include "soundfont/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostra {

namespace {

// An empty file maps to nothing; it still opens, and the walk then fails on it.
const uint8_t emptyFile[1] = {0};

} // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // Directories and devices are refused, as their reported size is no usable length.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const size_t size = size_t(info.st_size);
    // mmap rejects a length of zero.
    if (size == 0) {
        ::close(fd);
        return std::unique_ptr<MappedFile>(new MappedFile(emptyFile, 0));
    }
    // The mapping stays valid after the descriptor is closed.
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const uint8_t*>(data), size));
}

MappedFile::~MappedFile()
{
    // Size 0 means data points at the static byte, which was never mapped.
    if (size > 0)
        ::munmap(const_cast<uint8_t*>(data), size);
}

} // namespace ostra
