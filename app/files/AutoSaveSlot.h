#pragma once
// Which of the rotating auto-save slots the next copy takes.
#include <chrono>
#include <string>
#include <vector>

namespace ostra {

struct AutoSaveListing {
    std::string name; // "AutoSave07.osp"
    std::chrono::system_clock::time_point lastWrite;
};

constexpr const char* AutoSaveFolder = "AutoSaves";
constexpr int AutoSaveSlotCount = 100;

// "AutoSave" + the slot in two digits + ".osp".
std::string AutoSaveFileName(int slot);

// Walks the copies in name order and keeps the last one that is both newer
// and higher-numbered than the one kept before; the next slot follows it
// (slot 0 without copies). Sorting first makes the answer independent of
// the order the folder happens to be listed in, so after the rotation has
// wrapped the slot after the newest copy is taken, not one after an old copy.
int NextAutoSaveSlot(std::vector<AutoSaveListing> files);

} // namespace ostra
