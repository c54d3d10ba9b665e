// The keys the window hands to the application: the configurable global
// shortcuts and the clipboard commands of the focused editor.
#include <functional>

#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "controls/EditorScrollContainer.h"
#include "controls/events/KeyEventArgs.h"
#include "controls/window/ControlWindow.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "platform/Platform.h"
#include "platform/settings/Settings.h"

namespace ostra {

namespace {

// Routes key presses to application actions and runs the clipboard commands on the focused editor.
// KeyDown works in a fixed order: Escape silences sounds, Shift+Q switches the note keyboard, that
// keyboard gets its keys, then the first matching shortcut row runs, and last come the channel
// shortcuts. KeyUp ends the notes that heldQwertyNotes still records. The clipboard commands look
// up the focused editor on each call and do nothing when there is none or it refuses.
constexpr const char* HelpUrl = "https://ostrastudio.org/help/index";

// One entry of the table in KeyDown, where rows are tried from the top and the first usable match
// ends the search.
struct ShortcutRow {
    // May be null; KeyDown then skips the row.
    Shortcut* shortcut;
    // Commands that would act on the model or replace it wait while a
    // transaction (a drag) is open; their keys then fall through.
    bool waitsForTransaction;
    std::function<void()> action;
};

} // namespace

void OstraStudio::KeyDown(KeyEventArgs& e)
{
    if (e.Handled())
        return;
    // Marked handled without returning, so the steps below still see the key.
    if (e.Key() == Keys::Menu)
        e.MarkHandled();
    // The held-note map is emptied with the notes, so a later KeyUp finds nothing left to release.
    // There is no return: Escape can still match a shortcut below.
    if (e.Key() == Keys::Escape) {
        StopAllInstrumentNotes(false);
        heldQwertyNotes.clear();
        StopAllSamples();
    }
    // Tested before the piano gets the key, so the same combination turns it off as well as on.
    if (e.Key() == Keys::Q && e.Shift()) {
        ToggleQwertyPiano();
        return;
    }
    // A key the piano accepts stops here, which gives note keys precedence over shortcuts bound to
    // the same key.
    if (qwertyPiano && HandleQwertyPianoKey(e, true, e.IsRepeat()))
        return;

    // Built anew on each press, so it uses the shortcut pointers Settings holds at that moment.
    // Row order decides when two rows match the same key.
    const ShortcutRow rows[] = {
        {Settings::PlayShortcut, false, [this] { TogglePlaySong(); }},
        {Settings::PlayFromStartShortcut, false, [this] { TogglePlaySongFromBeginning(); }},
        {Settings::SeekStartShortcut, false, [this] { SeekSong(0); }},
        {Settings::RedoShortcut, true, [this] { if (undoRedoManager) undoRedoManager->Redo(); }},
        {Settings::UndoShortcut, true, [this] { if (undoRedoManager) undoRedoManager->Undo(); }},
        {Settings::DeleteShortcut, true, [this] { Delete(); }},
        {Settings::CopyShortcut, false, [this] { Copy(); }},
        {Settings::PasteShortcut, true, [this] { Paste(); }},
        {Settings::CutShortcut, true, [this] { Cut(); }},
        {Settings::FileNewShortcut, true, [this] { NewProject(false); }},
        {Settings::FileOpenShortcut, true, [this] { OpenProject(nullptr, true); }},
        {Settings::FileSaveShortcut, true, [this] { SaveProjectAsync(false, {}); }},
        {Settings::FileSaveAsShortcut, true, [this] { SaveProjectAsync(true, {}); }},
        {Settings::FileExportShortcut, true, [this] { ExportAudio(); }},
        {Settings::QwertyOctaveUpShortcut, false, [this] { ChangeQwertyOctave(1); }},
        {Settings::QwertyOctaveDownShortcut, false, [this] { ChangeQwertyOctave(-1); }},
        {Settings::PianoShortcut, false,
         [this] {
             // The cast yields null without a window or with another kind of root, and the
             // shortcut then has no effect.
             if (auto* root = dynamic_cast<OstraContainerBase*>(window ? window->Root() : nullptr))
                 root->SetPianoVisible(!root->PianoVisible());
         }},
        {Settings::QwertyShortcut, false, [this] { ToggleQwertyPiano(); }},
    };
    const bool transactionOpen = undoRedoManager && undoRedoManager->HasTransactionInProgress();
    for (const ShortcutRow& row : rows) {
        // A row held back by a transaction is passed over rather than ending the search, so a
        // later row or a channel shortcut may still take the key.
        if (!row.shortcut || !row.shortcut->Matches(e) || (row.waitsForTransaction && transactionOpen))
            continue;
        row.action();
        return;
    }
    for (size_t i = 0; i < Settings::ActiveChannelShortcuts.size(); ++i) {
        const Shortcut* shortcut = Settings::ActiveChannelShortcuts[i];
        if (!shortcut || !shortcut->Matches(e))
            continue;
        Song* song = EditedSong();
        // The shortcut's index is the channel's index: i = 2 selects the third channel. With only
        // two channels nothing is selected, yet the key still ends the search.
        if (song && i < song->Channels().size()) {
            Channel* channel = song->Channels()[i].get();
            Track* track = channel->Tracks().empty() ? nullptr : channel->Tracks().front().get();
            Sequencer().SetSelectedChannel(channel, track);
        }
        return;
    }
}

void OstraStudio::KeyUp(KeyEventArgs& e)
{
    // The piano sees a release only without Shift and Control; the lookup below covers the other
    // cases.
    if (qwertyPiano && !e.Shift() && !e.Control())
        HandleQwertyPianoKey(e, false, e.IsRepeat());
    // A note key let go with Shift or Control held, or after the piano was
    // turned off, still releases the note it started.
    const auto held = heldQwertyNotes.find(static_cast<int>(e.Key()));
    if (held != heldQwertyNotes.end()) {
        // Copied before the erase, which invalidates the iterator.
        const int32_t note = held->second;
        heldQwertyNotes.erase(held);
        StopOrReleaseIntrumentNote(note, nullptr);
    }
}

// Gives null when there is no window, when the focused container is not an editor, or when that
// editor is hidden.
EditorScrollContainer* OstraStudio::CopyPasteEditor() const
{
    auto* editor = dynamic_cast<EditorScrollContainer*>(window ? window->KeyboardFocusContainer() : nullptr);
    return editor && editor->VisibleAndInWindow() ? editor : nullptr;
}

bool OstraStudio::CanCopy() const { return CopyPasteEditor() && CopyPasteEditor()->CanCopy(); }
bool OstraStudio::CanCut() const { return CopyPasteEditor() && CopyPasteEditor()->CanCut(); }
bool OstraStudio::CanPaste() const { return CopyPasteEditor() && CopyPasteEditor()->CanPaste(); }
bool OstraStudio::CanDelete() const { return CopyPasteEditor() && CopyPasteEditor()->CanDelete(); }

void OstraStudio::Copy()
{
    // CanCopy is true only if CopyPasteEditor found an editor, so the result needs no null test;
    // the commands below rely on their own checks likewise.
    if (CanCopy())
        CopyPasteEditor()->Copy();
}

void OstraStudio::Cut()
{
    if (CanCut())
        CopyPasteEditor()->Cut();
}

void OstraStudio::Paste()
{
    if (CanPaste())
        CopyPasteEditor()->Paste();
}

void OstraStudio::Delete()
{
    if (CanDelete())
        CopyPasteEditor()->Delete();
}

void OstraStudio::ShowHelp() { Platform::OpenUrl(HelpUrl); }

} // namespace ostra
