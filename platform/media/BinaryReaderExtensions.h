#pragma once
// Small readers of RIFF structures shared by the file readers.
#include <istream>
#include <optional>
#include <string>

namespace ostra {

class BinaryReaderExtensions {
public:
    // Four bytes (fewer at the end of the stream) as text; bytes above 127 become '?'.
    static std::string ReadFourCc(std::istream& stream);
    // Reads n bytes; the text ends at the first zero byte. Nothing when fewer
    // than n bytes could be read.
    static std::optional<std::string> ReadFixedOrNullTerminatedString(std::istream& stream, int n);
};

} // namespace ostra
