/*
 * Options are distinct bits, so ToastBeep | ToastSticky gives 1 | 16 = 17, still typed ToastFlags.
 */
#pragma once
// Options of a toast notice.

namespace ostra {

enum ToastFlags : int {
    ToastNone = 0,
    ToastBeep = 1,
    ToastLongDuration = 2,
    ToastExtraLongDuration = 4,
    ToastHighPriority = 8,
    ToastSticky = 16,
    ToastKeepExisting = 32,
    ToastShake = 64,
};

constexpr ToastFlags operator|(ToastFlags a, ToastFlags b) { return ToastFlags(int(a) | int(b)); }

} // namespace ostra
