#pragma once
// The program's private clipboard. The bytes are kept in this process and
// also put on the system clipboard as text, "OstraStudio-clipboard:" and
// then base64, so another running instance can paste them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostra::os {

// Reaches the system clipboard text; the real one goes through GLFW. Without
// a system clipboard (no functions, or available() false) only this
// process's copy is used.
struct ClipboardText {
    std::function<std::optional<std::string>()> get;
    std::function<void(const std::string&)> set;
    std::function<bool()> available;
    bool Usable() const { return get && set && (!available || available()); }
};

class PrivateClipboard {
public:
    static constexpr const char* kFormatName = "OstraStudio";
    static constexpr const char* kTextPrefix = "OstraStudio-clipboard:";

    explicit PrivateClipboard(ClipboardText systemText);

    void Set(const std::vector<uint8_t>& bytes);
    std::optional<std::vector<uint8_t>> Get(size_t maximumSize) const;

private:
    ClipboardText systemText;
    std::vector<uint8_t> bytes;
    std::string placedText; // what we last put on the system clipboard
};

// Identifier of the private format; stable and never 0.
uint32_t PrivateClipboardFormatId();

std::string EncodeBase64(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> DecodeBase64(const std::string& text);

} // namespace ostra::os
