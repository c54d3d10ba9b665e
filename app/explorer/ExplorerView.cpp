/*
 * Turns one project object into a flat description of sections, rows and navigation links that a
 * caller can render. Build looks the object up by type and id, lets a ViewBuilder append the
 * sections to the view, and then has AddLinks derive the links from the type and id the view ended
 * up with. That order matters, because AddLinks looks the object up again and relies on Build
 * having found it. Rows hold raw, non-owning pointers into the model, so a view must not be used
 * for access once an object it lists is gone.
 */
#include "app/explorer/ExplorerView.h"

#include "model/instruments/Effect.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "render/Theme.h"

namespace ostra {

// Pairs each text key with the address of the static string it belongs to. A new label needs its
// declaration in the header and a pair here.
const LocalizedTexts ExplorerView::Texts(
    "ProjectExplorer", {
                           {"ProjectSettingsLabel", &ProjectSettingsLabel},
                           {"SongSettingsLabel", &SongSettingsLabel},
                           {"ChannelSettingsLabel", &ChannelSettingsLabel},
                           {"InstrumentSettingsLabel", &InstrumentSettingsLabel},
                           {"SampleSettingsLabel", &SampleSettingsLabel},
                           {"ChannelInstrumentSettingsFormat", &ChannelInstrumentSettingsFormat},
                           {"SongListLabel", &SongListLabel},
                           {"InstrumentListLabel", &InstrumentListLabel},
                           {"SampleListLabel", &SampleListLabel},
                           {"ChannelListLabel", &ChannelListLabel},
                           {"GeneralSettingsLabel", &GeneralSettingsLabel},
                           {"AddSongLabel", &AddSongLabel},
                           {"AddInstrumentLabel", &AddInstrumentLabel},
                           {"AddSampleLabel", &AddSampleLabel},
                           {"AddEffectLabel", &AddEffectLabel},
                           {"AddGeneralLabel", &AddGeneralLabel},
                           {"AddSongTooltip", &AddSongTooltip},
                           {"AddInstrumentTooltip", &AddInstrumentTooltip},
                           {"AddSampleTooltip", &AddSampleTooltip},
                           {"AddEffectTooltip", &AddEffectTooltip},
                           {"AddGeneratorTooltip", &AddGeneratorTooltip},
                           {"GoToSongAndMakeCurrentTooltip", &GoToSongAndMakeCurrentTooltip},
                           {"GoToInstrumentTooltip", &GoToInstrumentTooltip},
                           {"GoToSampleTooltip", &GoToSampleTooltip},
                           {"GoToChannelTooltip", &GoToChannelTooltip},
                           {"ExpandTooltip", &ExpandTooltip},
                           {"MoreOptionsTooltips", &MoreOptionsTooltips},
                           {"ReorderTooltip", &ReorderTooltip},
                           {"NavProjectTooltip", &NavProjectTooltip},
                           {"NavSongTooltip", &NavSongTooltip},
                           {"NavChannelTooltip", &NavChannelTooltip},
                           {"NavInstrumentTooltip", &NavInstrumentTooltip},
                           {"NavSampleTooltip", &NavSampleTooltip},
                       });

namespace {

using Tooltip = std::string;

// An alpha of zero counts as having no colour of its own, and such a controller gets the neutral
// grey instead of an invisible row.
Color ParameterRowColor(const IParameterController& controller)
{
    const Color color = controller.ParameterColor();
    return color.A() != 0 ? color : Theme::LightGreyColor1;
}

// Builds an expandable row for a parameter owner. The channel may be null, which leaves the row's
// panel without a channel.
ExplorerRow ParameterRow(ExplorerRowKind kind, const std::string& text, const Tooltip& tooltip,
                         const std::string& image, IParameterController& controller, Channel* channel)
{
    ExplorerRow row{kind, ExplorerRowStyle::Expand, text, {}, tooltip, image, ParameterRowColor(controller)};
    // The pointer is stored as the address of the IParameterController part, which can differ from
    // the address of the whole object if its class has several bases. Code that compares it with
    // another pointer should convert that one to IParameterController first.
    row.object = &controller;
    row.controller = &controller;
    row.panelChannel = channel;
    return row;
}

// Builds a button row with the shared add icon. The target stays null for rows that add to the
// project itself; effects and generators pass the channel or instrument that receives them.
ExplorerRow AddRow(ExplorerRowKind kind, const std::string& text, const std::string& tooltip, Color color,
                   const void* target = nullptr)
{
    ExplorerRow row{kind, ExplorerRowStyle::Button, text, {}, ExplorerView::MakeMouseTooltip(tooltip), "AccordionAdd",
                    color};
    row.addTarget = target;
    return row;
}

// Appends sections to a view it only refers to, so the view must outlive the builder. Each public
// method adds the sections for one kind of object and leaves type, id and links alone.
class ViewBuilder {
public:
    explicit ViewBuilder(ExplorerView& view) : view(view) {}

    void ProjectView(const Project& project)
    {
        using V = ExplorerView;
        // This reference points into the view's section vector and is good only until the next
        // Section call, which may move the elements. The section therefore gets all its rows
        // before the next one is started.
        auto& settings = Section(V::ProjectSettingsLabel);
        // The project arrives as const, but a row carries a mutable controller, hence the cast.
        // Building the row changes nothing in the project.
        settings.rows.push_back(ParameterRow(ExplorerRowKind::GeneralSettings, V::GeneralSettingsLabel,
                                             V::MakeMouseTooltip(V::ExpandTooltip), "Properties",
                                             const_cast<Project&>(project), nullptr));

        auto& songs = Section(V::SongListLabel, ExplorerList::Songs);
        // The right-click hint is added to the tooltip from two songs up. With a single song the
        // hint is empty and MakeMouseTooltip leaves out the whole right-click part.
        const bool songMenu = project.Songs().size() >= 2;
        for (const auto& song : project.Songs()) {
            ExplorerRow row{ExplorerRowKind::Song,
                            ExplorerRowStyle::Navigate,
                            song->Name(),
                            {},
                            V::MakeMouseTooltip(V::GoToSongAndMakeCurrentTooltip,
                                                songMenu ? V::MoreOptionsTooltips.Value() : std::string()),
                            "Song",
                            song->GetColor()};
            row.object = song.get();
            row.reorder = true;
            row.menu = true;
            songs.rows.push_back(row);
        }
        // The add row comes after the items, so in this section the row index of a song equals its
        // index in the project. It has no object and cannot be reordered.
        songs.rows.push_back(AddRow(ExplorerRowKind::AddSong, V::AddSongLabel, V::AddSongTooltip, Theme::LightGreyColor1));

        auto& instruments = Section(V::InstrumentListLabel, ExplorerList::Instruments);
        for (const auto& instrument : project.Instruments()) {
            ExplorerRow row{ExplorerRowKind::Instrument, ExplorerRowStyle::Navigate, instrument->Name(),   {},
                            V::GoToInstrumentTooltip,    instrument->IconName(),     instrument->GetColor()};
            row.object = instrument.get();
            row.reorder = true;
            row.menu = true;
            instruments.rows.push_back(row);
        }
        instruments.rows.push_back(AddRow(ExplorerRowKind::AddInstrument, V::AddInstrumentLabel,
                                          V::AddInstrumentTooltip, Theme::LightGreyColor1));

        auto& samples = Section(V::SampleListLabel, ExplorerList::Samples);
        for (const auto& sample : project.Samples()) {
            // The drawn text appends the description in parentheses, while the plain text remains
            // the bare sample name.
            ExplorerRow row{ExplorerRowKind::Sample,
                            ExplorerRowStyle::Navigate,
                            sample->Name(),
                            sample->Name() + " (" + sample->GetLocalizedDescription(false) + ")",
                            V::MakeMouseTooltip(V::GoToSampleTooltip, V::MoreOptionsTooltips),
                            "GeneratorSample",
                            sample->GetColor()};
            row.object = sample.get();
            row.reorder = true;
            row.menu = true;
            samples.rows.push_back(row);
        }
        samples.rows.push_back(AddRow(ExplorerRowKind::AddSample, V::AddSampleLabel, V::AddSampleTooltip, Theme::LightGreyColor1));
    }

    // Channels are listed for navigation only: the section has no reorder list, no menus and no
    // add row.
    void SongView(Song& song)
    {
        using V = ExplorerView;
        auto& settings = Section(V::SongSettingsLabel);
        settings.rows.push_back(ParameterRow(ExplorerRowKind::GeneralSettings, V::GeneralSettingsLabel,
                                             V::MakeMouseTooltip(V::ExpandTooltip), "Properties", song, nullptr));
        auto& channels = Section(V::ChannelListLabel);
        for (const auto& channel : song.Channels()) {
            ExplorerRow row{ExplorerRowKind::Channel, ExplorerRowStyle::Navigate, channel->Name(),  {},
                            V::GoToChannelTooltip,    channel->IconName(),        channel->GetColor()};
            row.object = channel.get();
            channels.rows.push_back(row);
        }
    }

    void ChannelView(Channel& channel)
    {
        using V = ExplorerView;
        // A channel that plays an instrument shows that instrument's section above its own. Other
        // channels, and instrument channels with none assigned, start directly with the channel
        // settings.
        if (const InstrumentChannel* played = channel.AsInstrument(); played && played->GetInstrument())
            InstrumentView(*played->GetInstrument(), &channel);
        // Taken only after InstrumentView has run, since that call adds a section of its own and
        // could invalidate an earlier reference.
        auto& settings = Section(V::ChannelSettingsLabel, ExplorerList::Effects);
        settings.rows.push_back(ParameterRow(ExplorerRowKind::GeneralSettings, V::GeneralSettingsLabel,
                                             V::MakeMouseTooltip(V::ExpandTooltip), "Properties", channel, &channel));
        // Effects follow the general row, so the effect at index 0 sits in row 1. Code that turns
        // row positions into effect positions has to allow for that offset.
        for (const auto& effect : channel.Effects()) {
            ExplorerRow row = ParameterRow(ExplorerRowKind::Effect, effect->LocalizedTypeName(),
                                           V::MakeMouseTooltip(V::ExpandTooltip, V::MoreOptionsTooltips),
                                           effect->IconName(), *effect, &channel);
            row.reorder = true;
            row.menu = true;
            settings.rows.push_back(row);
        }
        settings.rows.push_back(
            AddRow(ExplorerRowKind::AddEffect, V::AddEffectLabel, V::AddEffectTooltip, channel.GetColor(), &channel));
    }

    // Serves both the instrument's own view, with a null channel, and the upper part of a channel
    // view. The channel is handed on to the generator rows for their panels, but not to the
    // general row.
    void InstrumentView(Instrument& instrument, Channel* channel)
    {
        using V = ExplorerView;
        // Only the chosen branch runs, so exactly one section is added. Inside a channel view the
        // header is formatted with the instrument's colour as hex and its name, and the section is
        // flagged as containing colour tags. Both branches yield a reference, so rows go into the
        // stored section and not into a copy.
        auto& settings = channel ? Section(V::ChannelInstrumentSettingsFormat.Format(instrument.GetColor().ToHexString(),
                                                                                     instrument.Name()),
                                           ExplorerList::Generators, true)
                                 : Section(V::InstrumentSettingsLabel, ExplorerList::Generators);
        settings.rows.push_back(ParameterRow(ExplorerRowKind::GeneralSettings, V::GeneralSettingsLabel,
                                             V::MakeMouseTooltip(V::ExpandTooltip, V::MoreOptionsTooltips),
                                             "Properties", instrument, nullptr));
        for (const auto& generator : instrument.Generators()) {
            ExplorerRow row = ParameterRow(ExplorerRowKind::Generator, generator->LocalizedTypeName(),
                                           V::MakeMouseTooltip(V::ExpandTooltip, V::MoreOptionsTooltips),
                                           generator->IconName(), *generator, channel);
            // The row draws the generator's display name, while its text keeps the localized type
            // name.
            row.drawnText = generator->DisplayName();
            row.reorder = true;
            row.menu = true;
            settings.rows.push_back(row);
        }
        // The add row disappears once the instrument holds MaxGenerators generators: with one
        // fewer it is still offered, at the limit it is not. The size is cast to a signed type for
        // the comparison.
        if (int32_t(instrument.Generators().size()) < Instrument::MaxGenerators)
            settings.rows.push_back(AddRow(ExplorerRowKind::AddGenerator, V::AddGeneralLabel, V::AddGeneratorTooltip,
                                           instrument.GetColor(), &instrument));
    }

    void SampleView(Sample& sample)
    {
        using V = ExplorerView;
        auto& settings = Section(V::SampleSettingsLabel);
        settings.rows.push_back(ParameterRow(ExplorerRowKind::GeneralSettings, V::GeneralSettingsLabel,
                                             V::MakeMouseTooltip(V::ExpandTooltip, V::MoreOptionsTooltips),
                                             "Properties", sample, nullptr));
    }

private:
    // Starts a new section and returns it for filling. Any reference returned earlier must be
    // treated as invalid from here on.
    ExplorerSection& Section(const std::string& header, ExplorerList list = ExplorerList::None, bool tags = false)
    {
        // The initializer follows the member order of ExplorerSection, where the tag flag comes
        // before the list, unlike the parameters here.
        view.sections.push_back({header, tags, list, {}});
        return view.sections.back();
    }

    ExplorerView& view;
};

// Builds the path from the project down to the shown object. The find results are dereferenced
// without a check, so view.type and view.id must name an existing object or the project.
void AddLinks(ExplorerView& view, const Project& project)
{
    using V = ExplorerView;
    view.links.push_back({"Project", project.Name(), V::NavProjectTooltip, Theme::LightGreyColor1,
                          ExplorerObjectType::Project, -1});
    const auto songLink = [&](const Song& song) {
        view.links.push_back({"Song", song.Name(), V::NavSongTooltip.Format(song.Name()), song.GetColor(),
                              ExplorerObjectType::Song, song.Id()});
    };
    switch (view.type) {
    case ExplorerObjectType::Song:
        songLink(*project.FindSong(view.id));
        break;
    case ExplorerObjectType::Channel: {
        const Channel& channel = *project.FindChannel(view.id);
        // A channel's path has three links: project, owning song, channel. The song is taken from
        // the channel because the view stores only the channel's id.
        songLink(*channel.GetSong());
        view.links.push_back({channel.IconName(), channel.Name(), V::NavChannelTooltip.Format(channel.Name()),
                              channel.GetColor(), ExplorerObjectType::Channel, channel.Id()});
        break;
    }
    case ExplorerObjectType::Instrument: {
        const Instrument& instrument = *project.FindInstrument(view.id);
        view.links.push_back({instrument.IconName(), instrument.Name(),
                              V::NavInstrumentTooltip.Format(instrument.Name()), instrument.GetColor(),
                              ExplorerObjectType::Instrument, instrument.Id()});
        break;
    }
    case ExplorerObjectType::Sample: {
        const Sample& sample = *project.FindSample(view.id);
        view.links.push_back({"GeneratorSample", sample.Name(), V::NavSampleTooltip.Format(sample.Name()),
                              sample.GetColor(), ExplorerObjectType::Sample, sample.Id()});
        break;
    }
    // The project link added at the top is already the full path.
    case ExplorerObjectType::Project:
        break;
    }
}

} // namespace

// For example, text "Open", right-click text "Menu" and drag set give "<MouseLeft><Drag> Open -
// <MouseRight> Menu". Without the last two arguments the result is "<MouseLeft> Open".
std::string ExplorerView::MakeMouseTooltip(const std::string& text, const std::string& rightClick, bool drag)
{
    std::string tooltip = std::string("<MouseLeft>") + (drag ? "<Drag>" : "") + " " + text;
    if (!rightClick.empty())
        tooltip += " - <MouseRight> " + rightClick;
    return tooltip;
}

ExplorerView ExplorerView::Build(const Project& project, ExplorerObjectType type, int32_t id)
{
    ExplorerView view;
    ViewBuilder builder(view);
    view.type = type;
    view.id = id;
    bool built = false;
    switch (type) {
    case ExplorerObjectType::Song:
        // The condition both records whether the song was found and guards the build, so a failed
        // lookup adds no sections before the fallback below. The other cases work the same way.
        if (Song* song = project.FindSong(id); (built = song != nullptr))
            builder.SongView(*song);
        break;
    case ExplorerObjectType::Channel:
        if (Channel* channel = project.FindChannel(id); (built = channel != nullptr))
            builder.ChannelView(*channel);
        break;
    case ExplorerObjectType::Instrument:
        if (Instrument* instrument = project.FindInstrument(id); (built = instrument != nullptr))
            builder.InstrumentView(*instrument, nullptr);
        break;
    case ExplorerObjectType::Sample:
        if (Sample* sample = project.FindSample(id); (built = sample != nullptr))
            builder.SampleView(*sample);
        break;
    // Nothing is built here, so an explicit request for the project takes the same path as a
    // failed lookup.
    case ExplorerObjectType::Project:
        break;
    }
    if (!built) {
        // The type and id are reset before AddLinks runs, which would otherwise look up the
        // missing object and dereference null. An id passed along with the project type is
        // replaced by -1 too.
        view.type = ExplorerObjectType::Project;
        view.id = -1;
        builder.ProjectView(project);
    }
    AddLinks(view, project);
    return view;
}

} // namespace ostra
