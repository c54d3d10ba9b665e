#pragma once
// A file mapped read-only into memory for as long as the object lives, so
// that a bank on disk is read through the same bounded byte reader as an
// embedded one without loading all of it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ostra {

class MappedFile {
public:
    // None when the file cannot be opened or mapped.
    static std::unique_ptr<MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const uint8_t> Bytes() const { return {data, size}; }

private:
    MappedFile(const uint8_t* data, size_t size) : data(data), size(size) {}

    const uint8_t* data;
    size_t size;
};

} // namespace ostra
