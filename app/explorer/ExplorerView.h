#pragma once
// What the project explorer shows for one object: the sections of its view,
// each a header and a list of rows, and the links of the navigation bar. It
// is computed from the model alone, so the explorer's controls are a plain
// rendering of it. An object that no longer exists (deleted, or gone after
// an undo) shows the project view instead of a view built from nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "render/types/Color.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Channel;
class IParameterController;
class Project;

enum class ExplorerObjectType : int32_t { Project = 0, Song = 1, Channel = 2, Instrument = 3, Sample = 4 };

enum class ExplorerRowKind {
    Song,
    Instrument,
    Sample,
    Channel,
    GeneralSettings,
    Generator,
    Effect,
    AddSong,
    AddInstrument,
    AddSample,
    AddEffect,
    AddGenerator,
};

// The three looks of an accordion row.
enum class ExplorerRowStyle { Navigate, Expand, Button };

// Which list a reorder drag of the section moves.
enum class ExplorerList { None, Songs, Instruments, Samples, Generators, Effects };

struct ExplorerRow {
    ExplorerRowKind kind;
    ExplorerRowStyle style;
    std::string text;
    // What the row draws when it differs from the text.
    std::string drawnText;
    std::string tooltip;
    std::string image;
    Color foreColor;
    // The model object of the row (none for add rows).
    const void* object = nullptr;
    // The parameter owner of an expandable row and the channel its panel gets.
    IParameterController* controller = nullptr;
    Channel* panelChannel = nullptr;
    // The channel or instrument an add row adds to.
    const void* addTarget = nullptr;
    bool reorder = false;
    bool menu = false;
};

struct ExplorerSection {
    std::string header;
    bool colorTags = false;
    ExplorerList list = ExplorerList::None;
    std::vector<ExplorerRow> rows;
};

struct ExplorerLink {
    std::string icon;
    std::string label;
    std::string tooltip;
    Color color;
    ExplorerObjectType target;
    int32_t targetId;
};

struct ExplorerView {
    static inline LocalizedString ProjectSettingsLabel;
    static inline LocalizedString SongSettingsLabel;
    static inline LocalizedString ChannelSettingsLabel;
    static inline LocalizedString InstrumentSettingsLabel;
    static inline LocalizedString SampleSettingsLabel;
    static inline LocalizedString ChannelInstrumentSettingsFormat;
    static inline LocalizedString SongListLabel;
    static inline LocalizedString InstrumentListLabel;
    static inline LocalizedString SampleListLabel;
    static inline LocalizedString ChannelListLabel;
    static inline LocalizedString GeneralSettingsLabel;
    static inline LocalizedString AddSongLabel;
    static inline LocalizedString AddInstrumentLabel;
    static inline LocalizedString AddSampleLabel;
    static inline LocalizedString AddEffectLabel;
    static inline LocalizedString AddGeneralLabel;
    static inline LocalizedString AddSongTooltip;
    static inline LocalizedString AddInstrumentTooltip;
    static inline LocalizedString AddSampleTooltip;
    static inline LocalizedString AddEffectTooltip;
    static inline LocalizedString AddGeneratorTooltip;
    static inline LocalizedString GoToSongAndMakeCurrentTooltip;
    static inline LocalizedString GoToInstrumentTooltip;
    static inline LocalizedString GoToSampleTooltip;
    static inline LocalizedString GoToChannelTooltip;
    static inline LocalizedString ExpandTooltip;
    static inline LocalizedString MoreOptionsTooltips;
    static inline LocalizedString ReorderTooltip;
    static inline LocalizedString NavProjectTooltip;
    static inline LocalizedString NavSongTooltip;
    static inline LocalizedString NavChannelTooltip;
    static inline LocalizedString NavInstrumentTooltip;
    static inline LocalizedString NavSampleTooltip;
    static const LocalizedTexts Texts;

    // "<MouseLeft>" ("<Drag>") + " " + text, then " - <MouseRight> " + the
    // right-click text when there is one.
    static std::string MakeMouseTooltip(const std::string& text, const std::string& rightClick = {},
                                        bool drag = false);

    // The view of the object; `type` and `id` fall back to the project when
    // the object is gone.
    static ExplorerView Build(const Project& project, ExplorerObjectType type, int32_t id);

    ExplorerObjectType type = ExplorerObjectType::Project;
    int32_t id = -1;
    std::vector<ExplorerSection> sections;
    std::vector<ExplorerLink> links;
};

} // namespace ostra
