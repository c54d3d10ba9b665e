#include "app/picker/KeptDialogs.h"

#include <algorithm>
#include <vector>

namespace ostra {

namespace {

struct Kept {
    std::unique_ptr<Dialog> dialog;
    bool leftBefore = false;
};

// Never destroyed: dialogs still open when the program ends stay with the
// window they belong to, which is gone by the time statics are torn down.
std::vector<Kept>& Dialogs()
{
    static auto* kept = new std::vector<Kept>();
    return *kept;
}

} // namespace

void KeptDialogs::KeepDialog(std::unique_ptr<Dialog> dialog)
{
    auto& kept = Dialogs();
    std::erase_if(kept, [](const Kept& k) { return k.leftBefore && !k.dialog->HasParent(); });
    for (Kept& k : kept)
        k.leftBefore = !k.dialog->HasParent();
    kept.push_back({std::move(dialog), false});
}

int KeptDialogs::Count() { return int(Dialogs().size()); }

} // namespace ostra
