/*
 * Supplies the expected values for the image tests: a constant table of base names, and string
 * checks that sort a name into a size class. A test walks the table, takes the 1x edge length of
 * each name from ImageSize and multiplies it by a file scale or a window scaling, unless IsTile
 * says the image keeps its size. Nothing here reads an image or holds state. A new drawing
 * therefore needs its name in the table and, unless it is 16 pixels wide, a rule in ImageSize that
 * catches it.
 */
#pragma once
// The base names of the interface images (one drawing per name) and the 1x
// size of each.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace ostra::test {

// The count is part of the type: one name too many does not compile, and one too few leaves an
// empty view at the end, which the tests would then look up as an image. Names are case-sensitive
// and carry no folder, scale suffix or extension.
inline constexpr std::array<std::string_view, 228> ImageNames{
    "AccordionAdd", "AccordionCollapse", "AccordionExpand", "AccordionNavigate", "Add", "AddTrack", "ArrowLeft",
    "ArrowRight", "Automation", "Broom", "ButtonLeft", "ButtonRight", "ChannelTypeEffectChain",
    "ChannelTypeInstrument", "ChannelTypeTrack", "ChannelTypeWav", "Check", "CheckBoxNo", "CheckBoxYes", "Clean",
    "ClearLoopPoint", "Clock", "Collapse", "Config", "ConfigFFmpeg", "ConfigGeneral", "ConfigInput", "ConfigKeys",
    "ConfigMIDI", "ConfigMixer", "ConfigMobile", "ConfigSound", "ConfigUserInterface", "Copy", "Cut", "Delete",
    "DeleteTrack", "DemoSongs", "Dialog", "Drag", "DropDownArrow", "Duplicate", "Dynamics", "EffectBitCrusher",
    "EffectChain", "EffectChorus", "EffectDelay", "EffectEQ", "EffectFilter", "EffectPan", "EffectReverb",
    "EffectVolume", "EnvResize", "Expand", "Export", "ExportAudio", "ExportMidi", "Famicom", "File", "FileComputer",
    "FileDesktop", "FileDisk", "FileDocuments", "FileDownload", "FileFile", "FileFolder", "FileHome", "Folder",
    "FolderOpen", "Follow", "GameBoy", "GeneratorDefault", "GeneratorExpression", "GeneratorFM2Op", "GeneratorFM3Op",
    "GeneratorFM4Op", "GeneratorNoise", "GeneratorSample", "GeneratorSaw", "GeneratorSine", "GeneratorSoundFont",
    "GeneratorSquare", "GeneratorTriangle", "GeneratorWaveTable", "GhostSmall", "GizmoEqual", "GizmoMove",
    "GizmoResizeE", "GizmoResizeEW", "GizmoResizeN", "GizmoResizeNS", "GizmoResizeS", "GizmoResizeW", "Help",
    "Input", "Instrument", "LFO", "Link", "Loop", "LoopNone", "LoopPattern", "LoopPoint", "LoopSelection",
    "MasterChannel", "Maximize", "MenuBankAssign", "MenuCheckOn", "MenuClearEnvelope", "MenuClearRelease",
    "MenuClearSelection", "MenuCopy", "MenuCustomPatternSettings", "MenuDelete", "MenuDeleteSelection",
    "MenuDuplicate", "MenuExport", "MenuEyedropper", "MenuFile", "MenuForceDisplay", "MenuInstance", "MenuMute",
    "MenuPaste", "MenuPlay", "MenuProperties", "MenuRadio", "MenuRelease", "MenuReplace", "MenuReplaceSelection",
    "MenuReset", "MenuSave", "MenuSelectAll", "MenuSelectNote", "MenuSelectPattern", "MenuSnap", "MenuSolo",
    "MenuStar", "MenuStopNote", "MenuToggleArp", "MenuToggleAttack", "MenuTrash", "MenuWave", "MessageCancel",
    "MessageError", "MessageInfo", "MessageNo", "MessageQuestion", "MessageYes", "Metronome", "MinusSmall", "Mixer",
    "More", "MouseLeft", "MouseRight", "MouseWheel", "Music", "No", "NoteParamVertex", "NoteParamVertexHover",
    "NoteParams", "Open", "Output", "Paint", "PaintOff", "Paste", "PatternCopy", "PatternIncompatible",
    "PatternInstance", "PatternMove", "Pause", "Pencil", "Piano", "PianoDrag", "Pin", "Play", "PlayHalf", "PlayHead",
    "PlayQuarter", "PlaySmall", "PlusSmall", "PopupPiano", "PowVertex", "PowVertexCompact", "Preset", "Project",
    "Properties", "QwertyPiano", "RadioButtonOff", "RadioButtonOn", "Rec", "Redo", "ReleasePoint", "Reload",
    "Reorder", "Rewind", "Save", "SaveSmall", "SelectAll", "SelectNone", "Slide", "SlideClear", "SlideConcave",
    "SlideConvex", "SliderThumb", "Sliders", "Snap", "SnapOff", "Song", "Sort", "Stop", "Storage", "TrimEnd",
    "TrimStart", "Type", "Undo", "Unlink", "Unpin", "UpDownMinus", "UpDownPlus", "Vertex", "VertexCompact", "Wait",
    "Warning", "WarningGood", "WarningYellow", "WaveEdit", "YM", "YellowChecker", "Yes",
};

// Matches whole names, so "Save" in a list does not catch "SaveSmall".
inline bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// substr cuts the length to what is there, so a name shorter than the start compares unequal
// instead of throwing.
inline bool StartsWith(std::string_view name, std::string_view start) { return name.substr(0, start.size()) == start; }
inline bool EndsWith(std::string_view name, std::string_view end)
{
    // The length check must come first: with a longer end the subtraction would wrap to a huge
    // position and substr would throw.
    return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// The 1x size of each image: the toolbar, the large menus and messages, the
// small images, the vertices and the tiles; 16 x 16 for the rest.
inline int ImageSize(std::string_view name)
{
    // Exact names, because longer names with the same beginning differ in size: "File" is 24 but
    // "FileDisk" falls through to 16.
    if (IsOneOf(name, {"File", "Open", "Save", "Export", "Copy", "Cut", "Paste", "Undo", "Redo", "Config", "Play",
                       "Pause", "Rewind", "PopupPiano", "QwertyPiano", "Help"}))
        return 24;
    // The two prefixes take in whole families, so a new "Message..." image is expected at 32
    // without a change here.
    if (IsOneOf(name, {"Storage", "DemoSongs", "ExportAudio", "ExportMidi"}) || StartsWith(name, "ChannelType") ||
        StartsWith(name, "Message"))
        return 32;
    if (EndsWith(name, "Small"))
        return 12;
    if (IsOneOf(name, {"Vertex", "PowVertex", "NoteParamVertex", "NoteParamVertexHover"}))
        return 8;
    if (IsOneOf(name, {"VertexCompact", "PowVertexCompact"}))
        return 6;
    if (IsOneOf(name, {"Check", "YellowChecker"}))
        return 4;
    // An unknown or misspelt name also ends here and gets 16, without an error.
    return 16;
}

// The same two names as the 4-pixel rule in ImageSize; a new tile has to be added in both places.
inline bool IsTile(std::string_view name) { return IsOneOf(name, {"Check", "YellowChecker"}); }

} // namespace ostra::test
