/*
 * Pairs each song name with its writer; the table is static, so the returned span stays valid
 * after the call.
 */
#include "scripts/demosongs/DemoSongs.h"

namespace ostra::demosongs {

std::span<const DemoSong> AllDemoSongs()
{
    static constexpr DemoSong songs[] = {
        {"MountainKing", WriteMountainKing},     {"MinuetInG", WriteMinuetInG}, {"Greensleeves", WriteGreensleeves},
        {"TheEntertainer", WriteTheEntertainer}, {"CanCan", WriteCanCan},       {"OdeToJoy", WriteOdeToJoy},
        {"Canon", WriteCanon},
    };
    return songs;
}

} // namespace ostra::demosongs
