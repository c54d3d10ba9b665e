#pragma once
// Reads and writes a whole project as one ".osp" file: the magic "RTSO", the
// four version bytes of the saving application, the int32 format version,
// then one compression block holding the project's serialization.
#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Project;

class ProjectFile {
public:
    static constexpr int32_t MagicNumber = 0x4F535452; // "RTSO" read as a little-endian int32
    static constexpr int32_t HeaderSize = 12;

    static inline LocalizedString IncompatibleVersionError;
    static inline LocalizedString IncompatibleAlphaBetaError;
    static inline LocalizedString CorruptedError;
    static const LocalizedTexts Texts;

    // None when the file is not a project (error left empty), is of a format
    // this program cannot read, or is damaged (error set).
    static std::unique_ptr<Project> Load(std::istream& stream, const std::string& uri, const std::string& filename,
                                         std::string& error);
    static std::unique_ptr<Project> Load(std::span<const uint8_t> bytes, const std::string& uri,
                                         const std::string& filename, std::string& error);
    // A file that cannot be opened raises std::ios_base::failure.
    static std::unique_ptr<Project> Load(const std::string& path, std::string& error);

    static bool Save(Project& project, std::ostream& stream, const std::string& uri, const std::string& filename);
    // The previous file survives any failure: the bytes go to a temporary
    // file beside it that replaces it only once complete and flushed.
    static bool Save(Project& project, const std::string& path);

    // The whole file's bytes; the project's Uri and Filename are not touched.
    static std::vector<uint8_t> SaveToBytes(Project& project);

    // The running application's version as the four header bytes.
    static std::array<uint8_t, 4> SaverVersionBytes();
};

} // namespace ostra
