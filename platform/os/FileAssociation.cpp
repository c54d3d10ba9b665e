/*
 * Registers a file type for the current user by generating a desktop entry and a MIME package and
 * storing them under the data folder. The text builders are pure functions; WriteFileAssociation
 * passes their results to UpdateFile, which compares them with what is on disk. Only a reported
 * change leads to the refresh callback, so a repeated run with the same association leaves the
 * files alone and starts no tools.
 */
#include "platform/os/FileAssociation.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/os/ProcessLauncher.h"

namespace ostra::os {

namespace {

constexpr const char* kDesktopFileName = "ostrastudio.desktop";
constexpr const char* kMimeFileName = "ostrastudio.xml";

// Working through the input one character at a time keeps the ampersands of inserted entities from
// being escaped again.
std::string EscapeXml(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The general escapes of a .desktop string value, applied after quoting.
std::string EscapeDesktopValue(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// None means the file could not be opened, which differs from an empty file, so UpdateFile's
// comparison fails and the file gets written.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Writes the file unless it already holds exactly these contents.
bool UpdateFile(const std::filesystem::path& path, const std::string& contents)
{
    if (ReadWholeFile(path) == contents)
        return false;
    // This can throw, for instance when a parent is not writable; WriteFileAssociation catches it.
    std::filesystem::create_directories(path.parent_path());
    return AtomicFile::WriteText(path.string(), contents);
}

} // namespace

// Two layers of escaping apply in this order: first the quoting rules of Exec, then the general
// string rules. A dollar sign becomes \$ and then \\$ in the file, and one backslash ends up as
// four. A reader undoes them in reverse, so swapping the steps would break such paths.
std::string DesktopExecArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%'; // a lone % would start a field code
        quoted += c;
    }
    quoted += '"';
    return EscapeDesktopValue(quoted);
}

std::string DesktopEntryText(const FileAssociation& association)
{
    std::string text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=OstraStudio\n";
    // The %f stays outside the quoted argument so that the launcher recognises it as a field code
    // and puts the opened file's path there.
    text += "Exec=" + DesktopExecArgument(association.executable) + " %f\n";
    // The key holds a list, whose entries end with a semicolon.
    text += "MimeType=" + association.mimeType + ";\n";
    // Like an association on other systems, this adds no menu entry.
    text += "NoDisplay=true\n";
    text += "Terminal=false\n";
    return text;
}

std::string MimePackageText(const FileAssociation& association)
{
    std::string text;
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    text += "  <mime-type type=\"" + EscapeXml(association.mimeType) + "\">\n";
    text += "    <comment>" + EscapeXml(association.description) + "</comment>\n";
    // The extension must bring its own dot: ".osp" gives the pattern "*.osp".
    text += "    <glob pattern=\"*" + EscapeXml(association.extension) + "\"/>\n";
    text += "  </mime-type>\n";
    text += "</mime-info>\n";
    return text;
}

FileAssociationChanges WriteFileAssociation(const FileAssociation& association,
                                            const std::filesystem::path& dataFolder,
                                            const DatabaseRefresher& refresh)
{
    FileAssociationChanges changes;
    auto applications = dataFolder / "applications";
    auto mime = dataFolder / "mime";
    try {
        // Each flag is set as soon as its file is done. If the second file throws, the first flag
        // survives and the refresh below still runs for the entry already written.
        changes.desktopEntry = UpdateFile(applications / kDesktopFileName, DesktopEntryText(association));
        changes.mimeType = UpdateFile(mime / "packages" / kMimeFileName, MimePackageText(association));
    } catch (const std::exception&) {
        // Abandon the rest; the program starts without the association.
    }
    if (changes.Any() && refresh) {
        // The tool gets the mime folder itself, not the packages folder inside it that holds the
        // written file. Both tools run even when only one file changed.
        refresh({"update-mime-database", mime.string()});
        refresh({"update-desktop-database", applications.string()});
    }
    return changes;
}

void RunInstalledTool(const std::vector<std::string>& arguments)
{
    // The test for an empty list must come first because the lookup reads element 0.
    if (!arguments.empty() && FindProgramOnPath(arguments[0]))
        RunProgram(arguments, false);
}

} // namespace ostra::os
