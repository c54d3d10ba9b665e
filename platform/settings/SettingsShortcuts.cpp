// The built-in keyboard-shortcut table.
#include <algorithm>
#include <cctype>

#include "platform/settings/Settings.h"

namespace ostra {

// Each entry pairs a name with the address of the Settings member that holds the text.
// InitShortcuts reads those same members through Value() or Format() to title the shortcuts,
// SeekStartPatternName excepted, which it does not use.
const LocalizedTexts Settings::Texts{"Settings",
                                     {{"FileNewName", &FileNewName},
                                      {"FileOpenName", &FileOpenName},
                                      {"FileSaveName", &FileSaveName},
                                      {"FileSaveAsName", &FileSaveAsName},
                                      {"FileExportName", &FileExportName},
                                      {"CopyName", &CopyName},
                                      {"CutName", &CutName},
                                      {"PasteName", &PasteName},
                                      {"DeleteName", &DeleteName},
                                      {"SelectAllName", &SelectAllName},
                                      {"UndoName", &UndoName},
                                      {"RedoName", &RedoName},
                                      {"ToggleQwertyName", &ToggleQwertyName},
                                      {"TogglePianoName", &TogglePianoName},
                                      {"PlayName", &PlayName},
                                      {"PlayFromStartName", &PlayFromStartName},
                                      {"SeekStartName", &SeekStartName},
                                      {"SeekStartPatternName", &SeekStartPatternName},
                                      {"SnapBeatToggleName", &SnapBeatToggleName},
                                      {"SnapGridFormat", &SnapGridFormat},
                                      {"QwertyOctaveUpName", &QwertyOctaveUpName},
                                      {"QwertyOctaveDownName", &QwertyOctaveDownName},
                                      {"SlideNoteName", &SlideNoteName},
                                      {"AttackName", &AttackName},
                                      {"ReleaseNoteName", &ReleaseNoteName},
                                      {"QwertyPrefix", &QwertyPrefix},
                                      {"SetActiveChannelPrefix", &SetActiveChannelPrefix}}};

namespace {

using enum Keys;
constexpr ModifierKeys Ctrl = ModifierKeys::Control;
constexpr ModifierKeys Shift = ModifierKeys::Shift;
constexpr ModifierKeys Alt = ModifierKeys::Alt;
constexpr ModifierKeys NoModifiers = ModifierKeys::None;

// The computer-keyboard piano: three octaves from C0, two bindings each.
constexpr Keys kQwertyBinding1[Settings::NumQwertyNoteShortcuts] = {
    Z, S,  X, D,  C, V,           G,     B,            H,       N,       J,       M,
    Q, D2, W, D3, E, R,           D5,    T,            D6,      Y,       D7,      U,
    I, D9, O, D0, P, LeftBracket, Equal, RightBracket, Unknown, Unknown, Unknown, Unknown};
// Runs parallel to kQwertyBinding1: the same index is the same note, so the two tables must change
// together. The keys to the right of M carry the bottom row on into the next octave, which makes
// Comma (index 12) a second key for C1 beside Q. Unknown fills a slot without a key, and the last
// four notes, G#2 to B2, have none in either table.
constexpr Keys kQwertyBinding2[Settings::NumQwertyNoteShortcuts] = {
    Unknown, Unknown, Unknown, Unknown,   Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown,
    Comma,   L,       Period,  SemiColon, Slash,   Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown,
    Unknown, Unknown, Unknown, Unknown,   Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown};
constexpr const char* kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Owns every shortcut of the table; the fields of Settings point into it.
std::vector<std::unique_ptr<Shortcut>>& Storage()
{
    // A function-local static is built on first use, so it exists whenever Add runs. Holding each
    // Shortcut through unique_ptr keeps its address fixed while the vector grows, which the raw
    // pointers handed out by Add depend on.
    static std::vector<std::unique_ptr<Shortcut>> storage;
    return storage;
}

// Builds a shortcut from whatever arguments a Shortcut constructor takes, so one helper serves
// rows with one binding and rows with two. The returned pointer does not own the object and
// dangles once InitShortcuts clears Storage().
template <typename... Args>
Shortcut* Add(Args&&... args)
{
    Storage().push_back(std::make_unique<Shortcut>(std::forward<Args>(args)...));
    Settings::AllShortcuts.push_back(Storage().back().get());
    return Storage().back().get();
}

// Pads to two places, 5 to "05" and 12 to "12", so that numbered config names sort in numeric
// order: as plain text "Qwerty2" would land after "Qwerty10".
std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// Config names ordered as text is for people: letters without regard to
// case first, then by exact spelling.
bool ConfigNameLess(const Shortcut* a, const Shortcut* b)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can become.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    const std::string& x = a->ConfigName;
    const std::string& y = b->ConfigName;
    const bool less = std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                                   [&](char p, char q) { return lower(p) < lower(q); });
    const bool greater = std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(),
                                                      [&](char p, char q) { return lower(p) < lower(q); });
    // Names that differ only in case are neither less nor greater, so the exact spelling decides:
    // "Copy" goes before "copy" because 'C' has the lower code. This keeps the order strict, as
    // std::stable_sort requires.
    return less || (!greater && x < y);
}

} // namespace

// Rebuilds the whole table from the current texts. Every Shortcut pointer taken from an earlier
// run is invalid afterwards, so holders must fetch it again from the fields or from AllShortcuts.
void Settings::InitShortcuts()
{
    // The list of raw pointers is emptied before their owner, so AllShortcuts never holds freed
    // shortcuts.
    AllShortcuts.clear();
    Storage().clear();

    FileNewShortcut = Add(FileNewName.Value(), "FileNew", N, Ctrl);
    FileOpenShortcut = Add(FileOpenName.Value(), "FileOpen", O, Ctrl);
    FileSaveShortcut = Add(FileSaveName.Value(), "FileSave", S, Ctrl);
    // A key alone does not identify a shortcut. S serves five of them: Ctrl, Ctrl with Shift, Alt,
    // the slide note row, and the C#0 piano key.
    FileSaveAsShortcut = Add(FileSaveAsName.Value(), "FileSaveAs", S, Ctrl | Shift);
    FileExportShortcut = Add(FileExportName.Value(), "FileExport", E, Ctrl);
    CopyShortcut = Add(CopyName.Value(), "Copy", C, Ctrl);
    CutShortcut = Add(CutName.Value(), "Cut", X, Ctrl);
    PasteShortcut = Add(PasteName.Value(), "Paste", V, Ctrl);
    DeleteShortcut = Add(DeleteName.Value(), "Delete", Keys::Delete, true);
    SelectAllShortcut = Add(SelectAllName.Value(), "SelectAll", A, Ctrl);
    UndoShortcut = Add(UndoName.Value(), "Undo", Z, Ctrl);
    // Redo carries two key and modifier pairs, Ctrl+Y and Ctrl+Shift+Z.
    RedoShortcut = Add(RedoName.Value(), "Redo", Y, Ctrl, Z, Ctrl | Shift);
    QwertyShortcut = Add(ToggleQwertyName.Value(), "Qwerty", Q, Ctrl);
    PianoShortcut = Add(TogglePianoName.Value(), "Piano", P, Ctrl);
    PlayShortcut = Add(PlayName.Value(), "Play", Space, true);
    PlayFromStartShortcut = Add(PlayFromStartName.Value(), "PlayFromStart", Space, Shift);
    SeekStartShortcut = Add(SeekStartName.Value(), "SeekStart", Home, true);
    SnapBeatToggleShortcut = Add(SnapBeatToggleName.Value(), "SnapBeatToggle", S, Alt);
    // The fraction goes into the shared title text, while the config name drops the slash: "1/3"
    // becomes Grid13Beat. The digit key matches the denominator.
    SnapGrid11Shortcut = Add(SnapGridFormat.Format("1"), "Grid11Beat", D1, Alt);
    SnapGrid12Shortcut = Add(SnapGridFormat.Format("1/2"), "Grid12Beat", D2, Alt);
    SnapGrid13Shortcut = Add(SnapGridFormat.Format("1/3"), "Grid13Beat", D3, Alt);
    SnapGrid14Shortcut = Add(SnapGridFormat.Format("1/4"), "Grid14Beat", D4, Alt);
    SnapGrid16Shortcut = Add(SnapGridFormat.Format("1/6"), "Grid16Beat", D6, Alt);
    SnapGrid18Shortcut = Add(SnapGridFormat.Format("1/8"), "Grid18Beat", D8, Alt);
    QwertyOctaveUpShortcut = Add(QwertyOctaveUpName.Value(), "QwertyOctaveUp", PageUp, true);
    QwertyOctaveDownShortcut = Add(QwertyOctaveDownName.Value(), "QwertyOctaveDown", PageDown, true);
    SlideNoteShortcut = Add(SlideNoteName.Value(), "SlideNote", S, false);
    AttackShortcut = Add(AttackName.Value(), "ToggleAttack", A, false);
    ReleaseNoteShortcut = Add(ReleaseNoteName.Value(), "ReleaseNote", R, false);

    // Index 13 gives 13 % 12 = 1 and 13 / 12 = 1, hence the note "C#1", the config name "Qwerty13"
    // and the keys D2 and L.
    for (int i = 0; i < NumQwertyNoteShortcuts; ++i) {
        const std::string note = kNoteNames[i % 12] + std::to_string(i / 12);
        QwertyNoteShortcuts[static_cast<size_t>(i)] =
            Add(QwertyPrefix.Format(note), "Qwerty" + TwoDigits(i), kQwertyBinding1[i], kQwertyBinding2[i]);
    }
    for (int i = 0; i < NumActiveChannelShortcuts; ++i) {
        // Relies on the function keys having consecutive values in Keys, starting at F1. Channel
        // numbers start at 1 in both title and config name, so i = 0 gives F1 and "Channel01",
        // whereas the note names above count from 00.
        const Keys functionKey = static_cast<Keys>(static_cast<int>(F1) + i);
        ActiveChannelShortcuts[static_cast<size_t>(i)] =
            Add(SetActiveChannelPrefix.Format(std::to_string(i + 1)), "Channel" + TwoDigits(i + 1), functionKey, true);
    }

    // Sorting must wait until the last Add. It moves pointers only, so the named fields and the
    // indexed arrays still refer to the right shortcuts.
    std::stable_sort(AllShortcuts.begin(), AllShortcuts.end(), ConfigNameLess);
    // The defaults are cloned from the sorted list, after the table is complete.
    DefaultShortcuts = Shortcut::CloneList(AllShortcuts);
}

} // namespace ostra
