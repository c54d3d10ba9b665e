/*
 * Names the auto-save files and picks the slot for the next one from the names and write times of
 * those present.
 */
#include "app/files/AutoSaveSlot.h"

#include <algorithm>

#include "platform/Utils.h"

namespace ostra {

namespace {
constexpr size_t PrefixLength = 8; // "AutoSave"
constexpr size_t MaxSlotDigits = 7;
} // namespace

std::string AutoSaveFileName(int slot)
{
    return std::string("AutoSave") + (slot < 10 ? "0" : "") + std::to_string(slot) + ".osp";
}

int NextAutoSaveSlot(std::vector<AutoSaveListing> files)
{
    std::sort(files.begin(), files.end(),
              [](const AutoSaveListing& a, const AutoSaveListing& b) { return a.name < b.name; });
    int bestNumber = -1;
    auto bestTime = std::chrono::system_clock::time_point::min();
    for (const AutoSaveListing& file : files) {
        // Once slots 0 to 5 have been rewritten, the older 6 to 99 fail this time test, so 5 stays
        // best and slot 6 is next.
        if (file.lastWrite <= bestTime || file.name.size() <= PrefixLength)
            continue;
        const int number =
            Utils::ParseIntWithTrailingGarbage(std::string_view(file.name).substr(PrefixLength, MaxSlotDigits));
        if (number > bestNumber) {
            bestNumber = number;
            bestTime = file.lastWrite;
        }
    }
    // Slot 99 wraps to 0, and the initial -1 gives 0 when no file qualified.
    return (bestNumber + 1) % AutoSaveSlotCount;
}

} // namespace ostra
