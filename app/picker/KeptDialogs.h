#pragma once
// Keeps the application's one-use dialogs alive until they have closed and
// left the window (a hiding dialog still draws its transition). A dialog
// that has left is dropped at the second keep after it left, never while its
// completion callback may still be running.
#include <memory>

#include "controls/dialogs/Dialog.h"

namespace ostra {

class KeptDialogs {
public:
    template <typename T>
    static T* Keep(std::unique_ptr<T> dialog)
    {
        T* raw = dialog.get();
        KeepDialog(std::move(dialog));
        return raw;
    }
    static int Count();

private:
    static void KeepDialog(std::unique_ptr<Dialog> dialog);
};

} // namespace ostra
