/*
 * Swaps the clipboard's store for callbacks on this object and puts the former store back on
 * destruction, so nested instances must end in reverse order.
 */
#pragma once
// The program's clipboard kept in this process's memory for a test's
// lifetime, truncated to the reader's maximum like the platform's.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/project/Clipboard.h"

namespace ostra::testing {

class MemoryClipboard {
public:
    // The callbacks capture this, so the object must stay at its address while installed; the
    // deleted copy operations also rule out moves.
    MemoryClipboard()
    {
        previous = Clipboard::SetStore({[this](const std::vector<uint8_t>& bytes) { stored = bytes; },
                                        [this](size_t maximum) -> std::optional<std::vector<uint8_t>> {
                                            // Empty storage reads as no clipboard content, not as
                                            // content of zero length.
                                            if (stored.empty())
                                                return std::nullopt;
                                            // With 10 bytes stored and a maximum of 4, the reader
                                            // gets the first 4, and stored keeps all 10.
                                            const size_t size = std::min(maximum, stored.size());
                                            return std::vector<uint8_t>(stored.begin(),
                                                                        stored.begin() + ptrdiff_t(size));
                                        }});
    }
    ~MemoryClipboard() { Clipboard::SetStore(previous); }
    MemoryClipboard(const MemoryClipboard&) = delete;
    MemoryClipboard& operator=(const MemoryClipboard&) = delete;

    std::vector<uint8_t> stored;

private:
    ClipboardStore previous;
};

} // namespace ostra::testing
