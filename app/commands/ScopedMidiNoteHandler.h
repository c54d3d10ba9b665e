#pragma once
// Keeps one handler on the MIDI input's notes for as long as it lives, so a
// handler never outlives the object it calls.
#include <cstdint>
#include <functional>

namespace ostra {

class ScopedMidiNoteHandler {
public:
    using Handler = std::function<void(int32_t note, bool on)>;

    ScopedMidiNoteHandler() = default;
    ~ScopedMidiNoteHandler() { Reset(); }
    ScopedMidiNoteHandler(const ScopedMidiNoteHandler&) = delete;
    ScopedMidiNoteHandler& operator=(const ScopedMidiNoteHandler&) = delete;

    // Replaces the handler held before, if any.
    void Set(Handler handler);
    void Reset();
    bool IsSet() const { return token >= 0; }

private:
    int32_t token = -1;
};

} // namespace ostra
