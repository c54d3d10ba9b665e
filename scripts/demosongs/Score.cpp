/*
 * Turns score text into notes with absolute ticks. ParseScore walks the tokens with a running
 * tick, which notes and rests both advance, and passes each pitch to NoteValue. Repeat works on
 * the text itself, so its result still has to be parsed.
 */
#include "scripts/demosongs/Score.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace ostra::demosongs {

int32_t NoteValue(const std::string& name)
{
    static constexpr int32_t semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("not a note: " + name);
    int32_t value = semitones[name[0] - 'A'];
    size_t pos = 1;
    if (name[pos] == '#') {
        value++;
        pos++;
    } else if (name[pos] == 'b') {
        value--;
        pos++;
    }
    if (pos >= name.size() || !std::isdigit(static_cast<unsigned char>(name[pos])))
        throw std::invalid_argument("note without octave: " + name);
    // The + 1 puts C4 at 60. "F#2" gives 5 + 1 + 12 * 3 = 42; "Cb4" gives 59, as the octave
    // belongs to the letter, not to the sounding pitch.
    return value + 12 * (std::stoi(name.substr(pos)) + 1);
}

std::vector<ScoreNote> ParseScore(const std::string& score, int32_t unitTicks, int32_t barTicks, int32_t startTick)
{
    std::vector<ScoreNote> notes;
    std::istringstream tokens(score);
    std::string token;
    int32_t tick = startTick;
    while (tokens >> token) {
        if (token == "|") {
            // Measured from startTick, so a score that begins mid-bar is checked against its own
            // bars.
            if ((tick - startTick) % barTicks != 0)
                throw std::invalid_argument("bar line " + std::to_string(tick / barTicks) + " off the beat in: " +
                                            score.substr(0, 40));
            continue;
        }
        const size_t slash = token.find('/');
        if (slash == std::string::npos)
            throw std::invalid_argument("token without length: " + token);
        // Lengths may be fractions: "/1.5" with a unit of 480 gives 720 ticks. A part of a tick is
        // cut off.
        const int32_t duration = static_cast<int32_t>(std::stod(token.substr(slash + 1)) * unitTicks);
        const std::string pitches = token.substr(0, slash);
        if (pitches != "r") {
            std::istringstream chord(pitches);
            std::string pitch;
            while (std::getline(chord, pitch, '+'))
                notes.push_back({NoteValue(pitch), tick, duration});
        }
        // Advances once per token, after the loop, so the notes of a chord share one start.
        tick += duration;
    }
    return notes;
}

} // namespace ostra::demosongs

namespace ostra::demosongs {

std::string Repeat(const std::string& score, int times)
{
    std::string out;
    // Two copies of "x" give "x | x"; a count of 0 or less gives an empty score, which parses to
    // no notes.
    for (int i = 0; i < times; i++)
        out += (i ? " | " : "") + score;
    return out;
}

} // namespace ostra::demosongs
