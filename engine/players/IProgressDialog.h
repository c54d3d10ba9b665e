#pragma once
// What a long render needs of the dialog that shows its progress: a value
// to write after every frame and the user's answer to read (Cancel stops
// the render). Both are touched from the render's worker thread.
#include "platform/os/MessageBox.h"

namespace ostra {

class IProgressDialog {
public:
    virtual ~IProgressDialog() = default;
    // 0 to 1.
    virtual void SetProgress(float progress) = 0;
    virtual DialogResult GetDialogResult() const = 0;
};

} // namespace ostra
