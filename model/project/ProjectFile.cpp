/*
 * Converts a project to and from its file form: a short plain header followed by a compressed
 * body. Saving prepares the project, serializes it under the player lock, compresses the result
 * and puts the header in front. Loading checks the header first, so that a foreign or incompatible
 * file is turned away before anything is decompressed, then rebuilds the project from the body.
 * The stream and path overloads wrap these two byte-level routines, and a project takes on its new
 * name and location only after the load or save has succeeded.
 */
#include "model/project/ProjectFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "model/base/Compression.h"
#include "model/base/CorruptedDataError.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/project/StorageCleanup.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"

namespace ostra {

const LocalizedTexts ProjectFile::Texts("ProjectFile", {
                                                           {"incompatibleVersionError", &IncompatibleVersionError},
                                                           {"incompatibleAlphaBetaError", &IncompatibleAlphaBetaError},
                                                           {"corruptedError", &CorruptedError},
                                                       });

namespace {

// Does no bounds check, so the caller must know that four bytes exist at offset. The memcpy avoids
// a misaligned int32_t read.
int32_t ReadInt32(std::span<const uint8_t> bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void AppendInt32(std::vector<uint8_t>& out, int32_t value)
{
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &value, 4);
}

// Keeps the extension: "songs/demo.abc" gives "demo.abc".
std::string FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The project is built under the player write lock, and every way out releases it. On a failure
// the catch block unlocks before unwinding destroys the half-read project, then passes the
// exception on for Load to turn into an error text.
std::unique_ptr<Project> Deserialize(std::span<const uint8_t> body, int32_t version)
{
    auto project = std::make_unique<Project>(false);
    ProjectLoadBuffer buffer(project.get(), body, version, ProjectBufferFlags::None);
    project->LockPlayerWrite(true);
    try {
        project->Serialize(buffer);
    } catch (...) {
        project->UnlockPlayerWrite();
        throw;
    }
    project->UnlockPlayerWrite();
    return project;
}

} // namespace

// Packs the dotted application version into four bytes. "1.2.300" gives 1, 2, 44, 0: 300 & 0xFF is
// 44, and the absent fourth part stays 0. Parts after the fourth are ignored.
std::array<uint8_t, 4> ProjectFile::SaverVersionBytes()
{
    std::array<uint8_t, 4> parts{};
    std::istringstream text(Platform::ApplicationVersion());
    std::string part;
    for (size_t i = 0; i < parts.size() && std::getline(text, part, '.'); ++i) {
        try {
            parts[i] = uint8_t(std::stoll(part) & 0xFF);
        } catch (const std::exception&) {
            // std::stoll throws on text that does not start with a number and on values out of
            // range. Such a part becomes 0, so an odd version string cannot stop a save.
            parts[i] = 0;
        }
    }
    return parts;
}

std::unique_ptr<Project> ProjectFile::Load(std::span<const uint8_t> bytes, const std::string& uri,
                                           const std::string& filename, std::string& error)
{
    error.clear();
    // Returns null with error left empty, which lets a caller tell data of another format from a
    // project that failed to load. The size test comes first because ReadInt32 needs four bytes.
    if (bytes.size() < 4 || ReadInt32(bytes, 0) != MagicNumber)
        return nullptr;
    if (bytes.size() < size_t(HeaderSize)) {
        error = CorruptedError.Value();
        return nullptr;
    }
    const int32_t version = ReadInt32(bytes, 8);
    if (version < Project::MinCompatibleVersion) {
        error = IncompatibleAlphaBetaError.Value();
        return nullptr;
    }
    if (version > Project::CurrentVersion) {
        // The three bytes are the leading version parts of the application that saved the file, as
        // SaverVersionBytes wrote them, so the message can name that version.
        error = IncompatibleVersionError.Format(int(bytes[4]), int(bytes[5]), int(bytes[6]));
        return nullptr;
    }
    try {
        const std::vector<uint8_t> body = Compression::DecompressBytes(bytes.subspan(HeaderSize), 0);
        auto project = Deserialize(body, version);
        project->SetUri(uri);
        project->SetFilename(filename);
        return project;
    } catch (const std::bad_alloc&) {
        // Running out of memory while expanding or building the project is reported like damaged
        // data.
        error = CorruptedError.Value();
    } catch (const std::exception&) {
        // A damaged body, a value read past its end, an unknown kind.
        error = CorruptedError.Value();
    }
    return nullptr;
}

std::unique_ptr<Project> ProjectFile::Load(std::istream& stream, const std::string& uri, const std::string& filename,
                                           std::string& error)
{
    // Stream buffer iterators take every byte, whereas formatted input would skip whitespace. The
    // extra parentheses keep the line from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return Load(std::span<const uint8_t>(bytes), uri, filename, error);
}

std::unique_ptr<Project> ProjectFile::Load(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    // Failure to open throws, unlike bad content, which returns null; callers have to handle both.
    if (!file)
        throw std::ios_base::failure("cannot open " + path);
    return Load(file, path, FileNameOf(path), error);
}

std::vector<uint8_t> ProjectFile::SaveToBytes(Project& project)
{
    PrepareProjectForStorage(project);
    ProjectSaveBuffer buffer(&project, ProjectBufferFlags::None);
    {
        // The inner block releases the lock once the bytes are in the buffer, so the player is not
        // held up during compression.
        ScopedPlayerWriteLock lock = project.GetScopedPlayerWriteLock();
        project.Serialize(buffer);
    }
    std::vector<uint8_t> out;
    // Four bytes of magic number, four of saver version, then the format version, which therefore
    // sits at offset 8 where Load reads it.
    AppendInt32(out, MagicNumber);
    const auto version = SaverVersionBytes();
    out.insert(out.end(), version.begin(), version.end());
    AppendInt32(out, Project::CurrentVersion);
    const std::vector<uint8_t> body = Compression::CompressBytes(buffer.GetBufferSpan(), CompressionLevel::Optimal);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool ProjectFile::Save(Project& project, std::ostream& stream, const std::string& uri, const std::string& filename)
{
    try {
        const std::vector<uint8_t> bytes = SaveToBytes(project);
        stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Buffered data may fail only when it is pushed out, so the stream is tested after the
        // flush.
        stream.flush();
        if (!stream)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    project.SetFilename(filename);
    project.SetUri(uri);
    return true;
}

bool ProjectFile::Save(Project& project, const std::string& path)
{
    try {
        const std::vector<uint8_t> bytes = SaveToBytes(project);
        if (!AtomicFile::Write(path, std::span<const char>(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the project with its previous
    // name and location.
    project.SetFilename(FileNameOf(path));
    project.SetUri(path);
    return true;
}

} // namespace ostra
