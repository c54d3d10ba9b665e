/*
 * Defines the flag sets for dialogs and their transitions, and the bit shift that maps one to the
 * other.
 */
#pragma once
// Options of a dialog; the three transition bits become show-transition flags.

namespace ostra {

enum DialogFlags : int {
    DialogNone = 0,
    DialogCenter = 1,
    DialogPlaceAtCursor = 2,
    DialogAllowClickOutside = 4,
    DialogCanAccept = 8,
    DialogCanCancel = 16,
    DialogAcceptSecondPageOnly = 32,
    DialogMobilePhoneFullScreen = 64,
    DialogMobileSmallDialog = 128,
    DialogNoTransition = 256,
    DialogCloseIfClickOutside = 512,
    DialogCloseOnResize = 1024,
    DialogCastShadow = 4096,
    DialogBlurBackground = 8192,
    DialogFade = 16384,
    // 64 + 16 + 8 + 1: full screen on phones, cancel, accept and centred.
    DialogDefault = 89,
    // DialogDefault plus shadow, blur and fade (28672).
    DialogDefaultLargeDialog = 28761,
    // Like the large one, but with DialogMobileSmallDialog in place of
    // DialogMobilePhoneFullScreen.
    DialogDefaultSmallDialog = 28825,
    // Shadow and fade without blur, placed at the cursor, with accept and cancel.
    DialogDefaultDialogAtCursor = 20506,
};

constexpr DialogFlags operator|(DialogFlags a, DialogFlags b) { return DialogFlags(int(a) | int(b)); }

enum ShowTransitionFlags : int {
    ShowTransitionNone = 0,
    ShowTransitionReverse = 1,
    ShowTransitionRemoveWhenDone = 2,
    ShowTransitionCastShadow = 4,
    ShowTransitionBlurBackground = 8,
    ShowTransitionFade = 16,
};

constexpr ShowTransitionFlags operator|(ShowTransitionFlags a, ShowTransitionFlags b)
{
    return ShowTransitionFlags(int(a) | int(b));
}

constexpr ShowTransitionFlags DialogFlagsToShowTransitionFlags(DialogFlags flags)
{
    // Moves bits 12 to 14 to bits 2 to 4, so both enums must keep these three in the same order:
    // DialogFade, 16384, becomes 4 and then 16, ShowTransitionFade.
    return ShowTransitionFlags(((int(flags) >> 12) & 7) * 4);
}

} // namespace ostra
