#pragma once
// The demo songs, in the order the program lists them. Each writer fills a
// new project (made with one empty song) with its tune.
#include <span>

namespace ostra {
class Project;
}

namespace ostra::demosongs {

struct DemoSong {
    const char* name;  // also the file name; no dots
    void (*write)(Project& project);
};

std::span<const DemoSong> AllDemoSongs();

void WriteMountainKing(Project& project);
void WriteMinuetInG(Project& project);
void WriteGreensleeves(Project& project);
void WriteTheEntertainer(Project& project);
void WriteCanCan(Project& project);
void WriteOdeToJoy(Project& project);
void WriteCanon(Project& project);

} // namespace ostra::demosongs
