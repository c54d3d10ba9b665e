#pragma once
// A compact written form of a part, so a tune reads like a score:
//
//     "B3/1 C#4/1 D4/2 | r/2 C4+E4+G4/2"
//
// Each token is a note (name, optional sharp or flat, octave; C4 is middle
// C), a chord of notes joined by "+", or the rest "r", followed by "/" and
// its length in the part's unit. "|" marks a bar line; a bar line that does
// not fall on a bar's start is a mistake in the score and throws.
#include <cstdint>
#include <string>
#include <vector>

namespace ostra::demosongs {

struct ScoreNote {
    int32_t value;  // 60 is middle C
    int32_t tick;
    int32_t duration;
};

// `unitTicks` is the length of "/1"; `barTicks` the length of a bar.
std::vector<ScoreNote> ParseScore(const std::string& score, int32_t unitTicks, int32_t barTicks,
                                  int32_t startTick = 0);

// "C4" is 60, "A4" 69, "F#2" 42, "Bb3" 58.
int32_t NoteValue(const std::string& name);

} // namespace ostra::demosongs

namespace ostra::demosongs {

// The score written `times` times in a row, bar lines between.
std::string Repeat(const std::string& score, int times);

// Noise-channel drum sounds: the 2A03 noise picks its period from the note
// value modulo 16, so these land on a low thump, a snare hiss and a tick.
inline constexpr int32_t KickValue = 52;   // E3
inline constexpr int32_t SnareValue = 58;  // A#3
inline constexpr int32_t HatValue = 63;    // D#4

} // namespace ostra::demosongs
