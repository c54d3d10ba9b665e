// The "editor <kind> <file.osp>" scene: the real application opens the file
// as the studio does (no tour), then opens the first envelope of the kind
// ("adsr", "curve" or "sequence") in its editor, or with "automation" the
// first automation track of the first song in the automation editor, with "sample" or
// "samplemap" the first sample or sample map in its editor, and logs at Info where the
// editor's viewport, handles and controls are, in window pixels, and each
// undo step:
//   viewport: <class> <x>,<y> <w>x<h> zoom <zx> <zy> scroll <sx> <sy>
//   handle: <vertex|pow|marker|frame|trim|key> <index> <x>,<y>
//   control: <class> <caption> <x>,<y> <w>x<h>
//   compact: <class> <x>,<y> <w>x<h> edit <x>,<y> <w>x<h>
//   undo: ended|aborted|undone|redone <scope> <id>
// The project explorer shows the envelope's instrument, so that its panel
// embeds the compact editors of its pinned envelopes. The lines are logged
// again whenever one of them changes.
#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "AutomationEditorScene.h"
#include "SampleEditorScene.h"
#include "WaveTableEditorScene.h"
#include "Gallery.h"
#include "app/OstraStudio.h"
#include "app/StandardErrorLog.h"
#include "app/actions/ParameterActions.h"
#include "app/explorer/ProjectExplorer.h"
#include "app/panes/PaneFactories.h"
#include "app/root/OstraContainerBase.h"
#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterControlBase.h"
#include "editors/instrument/InstrumentEditorsRegistration.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "editors/instrument/envelopes/CurveViewport.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "editors/instrument/samples/SampleEditor.h"
#include "editors/instrument/samples/SampleMapEditor.h"
#include "editors/instrument/wavetables/WaveTableSetEditor.h"
#include "editors/pianoroll/PianoRollRegistration.h"
#include "editors/sequencer/Sequencer.h"
#include "engine/players/SongTimeWalk.h"
#include "generators/GeneratorKinds.h"
#include "model/envelopes/Curve.h"
#include "model/envelopes/CurveEnvelopeBase.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/TransactionScope.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "platform/Init.h"
#include "platform/Program.h"
#include "platform/localization/Localization.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace ostra::gallery {

namespace {

// One row per word accepted on the command line. `pane` fetches the editor from the root container
// and is a plain function pointer, so its lambdas can't capture. `envelopeKind` is read only for
// envelope kinds; the rows with 0 are handled by other branches of Tick.
struct EditorKind {
    const char* name;
    int32_t envelopeKind;
    Control& (*pane)(OstraContainerBase&);
};

// A new kind that isn't an envelope also needs a branch and a describing function in Tick, and its
// name in the usage text of RunEditorScene.
const EditorKind Kinds[] = {
    {"adsr", EnvelopeType::Adsr, [](OstraContainerBase& r) -> Control& { return r.AdsrEnvelopeEditor(); }},
    {"curve", EnvelopeType::CustomCurve, [](OstraContainerBase& r) -> Control& { return r.CurveEnvelopeEditor(); }},
    {"sequence", EnvelopeType::Sequence,
     [](OstraContainerBase& r) -> Control& { return r.SequenceEnvelopeEditor(); }},
    {"automation", 0, [](OstraContainerBase& r) -> Control& { return r.AutomationEditor(); }},
    {"wavetable", 0, [](OstraContainerBase& r) -> Control& { return r.WaveTableSetEditor(); }},
    {"sample", 0, [](OstraContainerBase& r) -> Control& { return r.SampleEditor(); }},
    {"samplemap", 0, [](OstraContainerBase& r) -> Control& { return r.SampleMapEditor(); }},
};

// Made a string because comparing the char pointers would compare addresses.
bool IsAutomation(const EditorKind& kind) { return std::string(kind.name) == "automation"; }

bool IsWaveTable(const EditorKind& kind) { return std::string(kind.name) == "wavetable"; }

// The result points into the static table, so it stays valid for the whole run. An unknown name
// gives null.
const EditorKind* FindKind(const std::string& name)
{
    for (const EditorKind& kind : Kinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

// Generators' envelopes first, in instrument order, then the channels'.
Envelope* FirstEnvelopeOfKind(const Project& project, int32_t kind)
{
    for (const auto& instrument : project.Instruments())
        for (const auto& generator : instrument->Generators())
            for (const auto& envelope : generator->Envelopes())
                if (envelope->TypeName() == kind)
                    return envelope.get();
    // Reached only when no generator has such an envelope. It covers all songs, while the
    // automation kind looks only at the first.
    for (const auto& song : project.Songs())
        for (const auto& channel : song->Channels())
            for (const auto& envelope : channel->Envelopes())
                if (envelope->TypeName() == kind)
                    return envelope.get();
    return nullptr;
}

// The class name without its namespace, as "CurveViewport".
std::string ClassOf(const Control& control)
{
    int status = 0;
    // The returned buffer comes from malloc, so it is copied into `name` and then freed. If
    // demangling fails the raw type name is used, and freeing a null pointer does nothing. Since
    // controls are polymorphic, typeid gives the class of the actual object.
    char* demangled = abi::__cxa_demangle(typeid(control).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(control).name();
    std::free(demangled);
    const std::string prefix = "ostra::";
    // Strips only the leading namespace: "ostra::gallery::X" would become "gallery::X".
    if (name.rfind(prefix, 0) == 0)
        name.erase(0, prefix.size());
    return name;
}

std::string At(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// A rectangle at 10,20 of size 300 by 40 reads "10,20 300x40".
std::string Box(const Rectangle& r)
{
    return At(Point(r.x, r.y)) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

// The editor's pixel positions are relative to its viewport; `origin`, the viewport's corner in
// the window, turns them into window pixels.
void AddCurveHandles(const EnvelopeEditor& editor, const Curve& curve, Point origin, std::vector<std::string>& lines)
{
    const std::vector<PointF>& vertices = curve.Vertices();
    for (size_t i = 0; i < vertices.size(); i++)
        lines.push_back("handle: vertex " + std::to_string(i) + " " + At(origin + editor.EnvelopeToPixel(vertices[i])));
    // One handle for each segment between neighbouring vertices. Writing i + 1 < size() keeps an
    // empty curve out, where size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < vertices.size(); i++) {
        const PointF a = vertices[i], b = vertices[i + 1];
        // A flat or vertical segment gets no handle, but its number isn't reused: if segment 0 is
        // flat, the first line says "pow 1".
        if (std::abs(b.x - a.x) < 0.001f || std::abs(b.y - a.y) < 0.001f)
            continue;
        const PointF handle = curve.GetPowVertexPosition(int32_t(i));
        lines.push_back("handle: pow " + std::to_string(i) + " " + At(origin + editor.EnvelopeToPixel(handle)));
    }
}

void AddFrameHandles(const EnvelopeEditor& editor, const SequenceEnvelope& sequence, Point origin,
                     std::vector<std::string>& lines)
{
    for (int32_t i = 0; i < sequence.Length(); i++) {
        // The handle is in the middle of the step's width: step 3 covers 3 to 4, so its handle is
        // at 3.5.
        const Point p(editor.EnvelopeToPixelX(float(i) + 0.5f), editor.EnvelopeToPixelY(sequence.Values()[size_t(i)]));
        lines.push_back("handle: frame " + std::to_string(i) + " " + At(origin + p));
    }
}

void AddMarkerHandles(const EnvelopeEditor& editor, const Envelope& envelope, Point origin,
                      std::vector<std::string>& lines)
{
    const EnvelopeEditor::Timeline* timeline = editor.GetTimeline();
    if (!timeline)
        return;
    const Rectangle ruler = timeline->WindowRectangle();
    // The position in this array is the number logged: 0 for loop, 1 for release. A negative
    // marker isn't set and gets no line, so an envelope with only a release logs "marker 1" alone.
    // Across, the place comes from the viewport; down, it is the middle of the timeline.
    const float markers[] = {envelope.Loop(), envelope.Release()};
    for (int i = 0; i < 2; i++)
        if (markers[i] >= 0.0f)
            lines.push_back("handle: marker " + std::to_string(i) + " " +
                            At(Point(origin.x + editor.EnvelopeToPixelX(markers[i]), ruler.y + ruler.height / 2)));
}

// The compact editors the parameter panels embed, with their edit buttons.
void AddCompactEditors(const Container& root, const EnvelopeEditor& full, std::vector<std::string>& lines)
{
    std::vector<EnvelopeEditor*> editors;
    root.GetAllControlsOfType(editors, true);
    for (const EnvelopeEditor* compact : editors) {
        // The search covers the whole window and so finds the full editor as well, which is left
        // out here together with hidden editors.
        if (compact == &full || !compact->Compact() || !compact->VisibleAndParents())
            continue;
        std::vector<ParameterButton*> buttons;
        compact->GetAllControlsOfType(buttons, true);
        std::string line = "compact: " + ClassOf(*compact) + " " + Box(compact->WindowRectangle());
        // The first button found in the compact editor is taken as its edit button; without one
        // the line ends after the box.
        if (!buttons.empty())
            line += " edit " + Box(buttons.front()->WindowRectangle());
        lines.push_back(line);
    }
}

// Builds the lines in a fixed order: viewport, handles, controls. Tick compares the list with the
// one it logged last, so the same state has to give the same text.
std::vector<std::string> DescribeEditor(const EnvelopeEditor& editor)
{
    std::vector<std::string> lines;
    const EnvelopeEditor::Viewport& viewport = editor.GetViewport();
    const Rectangle area = viewport.WindowRectangle();
    std::ostringstream head;
    head << "viewport: " << ClassOf(viewport) << " " << Box(area) << " zoom " << editor.ZoomX() << " "
         << editor.ZoomY() << " scroll " << editor.ScrollX() << " " << editor.ScrollY();
    lines.push_back(head.str());
    const Point origin(area.x, area.y);
    // Without an edited envelope only the viewport and control lines remain. The casts pick the
    // handles by the envelope's class, while the markers are asked of every envelope.
    if (const Envelope* envelope = editor.EditedEnvelope()) {
        if (const auto* curve = dynamic_cast<const CurveEnvelopeBase*>(envelope))
            AddCurveHandles(editor, curve->GetCurve(), origin, lines);
        if (const auto* sequence = dynamic_cast<const SequenceEnvelope*>(envelope))
            AddFrameHandles(editor, *sequence, origin, lines);
        AddMarkerHandles(editor, *envelope, origin, lines);
    }
    std::vector<ParameterControlBase*> controls;
    editor.GetAllControlsOfType(controls, true);
    for (const ParameterControlBase* control : controls)
        if (control->VisibleAndParents())
            if (const char* name = ParameterControlClassName(*control))
                lines.push_back("control: " + std::string(name) + " " + control->Text() + " " +
                                Box(control->WindowRectangle()));
    return lines;
}

// Logs one line per scope, so a transaction that spans several scopes gives several lines.
void LogSteps(const char* what, const TransactionScopeList& scopes)
{
    for (const TransactionScopeAndId& s : scopes)
        Log::LogMessage(LogSeverity::Info, std::string("undo: ") + what + " " + s.ToString());
}

// The studio, which opens the envelope once the project is in and reports
// the editor after every tick that changed what it shows.
class EditorSceneStudio : public OstraStudio {
public:
    explicit EditorSceneStudio(const EditorKind& kind) : kind(kind)
    {
        // A newly loaded project can bring its own undo manager, so the watch is renewed each
        // time.
        ProjectLoaded.Subscribe([this](ostra::Project*) { WatchUndo(); });
    }

    // Runs the studio's own tick first, then opens the wanted editor once, and from then on logs
    // the editor's lines whenever they differ from the last ones. Nothing happens until there is
    // both a project and a root.
    void Tick(float deltaTime) override
    {
        OstraStudio::Tick(deltaTime);
        if (!Project() || !Root())
            return;
        // The studio opens its own editors as a project comes in; the
        // envelope opens after them.
        if (!opened && ++ticksWithProject >= TicksBeforeOpening) {
            // Set before the search, so that a project without the wanted object gives one warning
            // and not one per tick.
            opened = true;
            // Also covers a manager that was not there yet when the project was reported; one
            // already watched is left alone.
            WatchUndo();
            if (IsAutomation(kind))
                OpenAutomation();
            else if (IsWaveTable(kind))
                OpenWaveTableSet();
            else if (OpensSamples(kind.name))
                OpenSamples(kind.name);
            else if (Envelope* envelope = FirstEnvelopeOfKind(*Project(), kind.envelopeKind))
                Open(*envelope);
            else
                Log::LogMessage(LogSeverity::Warning, std::string("editor: no ") + kind.name + " envelope");
        }
        // All five casts look at the same pane. The one that fits its class gives a pointer, and
        // the rest give null.
        const auto* editor = dynamic_cast<const EnvelopeEditor*>(&kind.pane(*Root()));
        const auto* automation = dynamic_cast<const AutomationEditor*>(&kind.pane(*Root()));
        auto* waves = dynamic_cast<WaveTableSetEditor*>(&kind.pane(*Root()));
        const auto* sampleEditor = dynamic_cast<const SampleEditor*>(&kind.pane(*Root()));
        const auto* mapEditor = dynamic_cast<const SampleMapEditor*>(&kind.pane(*Root()));
        if ((!editor || !editor->VisibleAndInWindow()) && (!automation || !automation->VisibleAndInWindow()) &&
            (!waves || !waves->VisibleAndInWindow()) && (!sampleEditor || !sampleEditor->VisibleAndInWindow()) &&
            (!mapEditor || !mapEditor->VisibleAndInWindow())) {
            // Shown again, it is told again.
            logged.clear();
            return;
        }
        // The check above guarantees that one pointer is set, so the last branch can rely on
        // `editor`.
        std::vector<std::string> lines = waves          ? DescribeWaveTableEditor(*waves)
                                         : automation   ? DescribeAutomationEditor(*automation)
                                         : sampleEditor ? DescribeSampleEditor(*sampleEditor)
                                         : mapEditor    ? DescribeSampleMapEditor(*mapEditor)
                                                        : DescribeEditor(*editor);
        // Compact editors belong to envelopes, so the other kinds don't list them.
        if (editor)
            AddCompactEditors(*Root(), *editor, lines);
        // The lists are compared whole: if a single handle moves, all lines are logged again,
        // which gives a reader of the log a complete picture each time.
        if (lines == logged)
            return;
        for (const std::string& line : lines)
            Log::LogMessage(LogSeverity::Info, line);
        logged = std::move(lines);
    }

private:
    void OpenWaveTableSet()
    {
        if (WaveTableSet* set = FirstWaveTableSet(*Project()))
            StartEditWaveTableSet(set);
        else
            Log::LogMessage(LogSeverity::Warning, "editor: no wave-table set");
    }

    static bool OpensSamples(const std::string& name) { return name == "sample" || name == "samplemap"; }

    // The sample opens in its editor, the map in its own; each through the studio's start-edit operation.
    void OpenSamples(const std::string& name)
    {
        // Any other name is taken to mean the sample map, so the caller has to check with
        // OpensSamples first.
        if (name == "sample") {
            if (Sample* sample = FirstSample(*Project()))
                StartEditSample(sample);
            else
                Log::LogMessage(LogSeverity::Warning, "editor: no sample");
        } else if (SampleMap* map = FirstSampleMap(*Project())) {
            StartEditSampleMap(map);
        } else {
            Log::LogMessage(LogSeverity::Warning, "editor: no sample map");
        }
    }

    void OpenAutomation()
    {
        if (AutomationTrack* track = FirstAutomationTrack(*Project()))
            StartEditAutomationTrack(track, 0);
        else
            Log::LogMessage(LogSeverity::Warning, "editor: no automation track");
    }

    // Opens the envelope in its editor and, if it belongs to a generator, shows that generator's
    // instrument in the explorer. An envelope of a channel has no generator, so the explorer stays
    // as it is.
    void Open(Envelope& envelope)
    {
        StartEditEnvelope(&envelope);
        auto* explorer = dynamic_cast<ProjectExplorer*>(&Root()->ProjectExplorer());
        if (const auto* generator = dynamic_cast<const Generator*>(envelope.ParameterController()); generator && explorer)
            explorer->StartEditInstrument(generator->Instrument());
    }

    // Subscribes to the undo events of the current project's manager, once per manager.
    void WatchUndo()
    {
        ostra::UndoRedoManager* undo = UndoRedoManager();
        // Without the second test a repeated call would subscribe again, and each step would be
        // logged twice.
        if (!undo || undo == watched)
            return;
        watched = undo;
        undo->TransactionEnded.Subscribe([](const TransactionScopeList& s, TransactionFlags) { LogSteps("ended", s); });
        undo->TransactionAborted.Subscribe(
            [](const TransactionScopeList& s, TransactionFlags) { LogSteps("aborted", s); });
        // Undo and redo share their events, so the index is noted before the step and compared
        // after it: from 5 to 4 is an undo, from 4 to 5 a redo.
        undo->PreUndoRedo.Subscribe([this, undo](const TransactionScopeList&, TransactionFlags) {
            indexBefore = undo->Index();
        });
        undo->PostUndoRedo.Subscribe([this, undo](const TransactionScopeList& s, TransactionFlags) {
            LogSteps(undo->Index() < indexBefore ? "undone" : "redone", s);
        });
    }

    // Counted in ticks that have a project and a root, not in seconds; the editor opens on the
    // thirtieth.
    static constexpr int TicksBeforeOpening = 30;

    // A reference into the static table of kinds, which outlives the application object.
    const EditorKind& kind;
    int ticksWithProject = 0;
    bool opened = false;
    ostra::UndoRedoManager* watched = nullptr;
    int32_t indexBefore = 0;
    // The lines last written. They are emptied while the editor is hidden, so that showing it
    // again logs them even if nothing changed.
    std::vector<std::string> logged;
};

// The start-up steps and panes of the studio's entry point, with the texts
// of the source tree.
void InstallStudio()
{
    Init::SetStartStep(Init::StartStep::Localization, std::function<void()>([] {
        Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    }));
    Init::SetStartStep(Init::StartStep::ParameterInfo, std::function<void()>([] {
        // The generator kinds are registered before the parameter info is initialised; keep this
        // order within the step.
        RegisterGeneratorKinds();
        RegisterSongTimeCacheWalk();
        ParameterInfo::Initialize();
        RegisterParameterActions();
    }));
    Init::SetStartStep(Init::StartStep::EditorSettings, std::function<void()>([] { Settings::InitEditorSettings(); }));
    Init::SetStartStep(Init::StartStep::Shortcuts, std::function<void()>(Settings::InitShortcuts));
    Init::SetStartStep(Init::StartStep::SettingsFile, std::function<void()>(Settings::Load));
    // A reference to the shared set of factories, so the assignments below take effect for the
    // studio. Each factory makes a new pane for the context it is given.
    PaneFactories& panes = Panes();
    panes.sequencer = [](const ControlContext& ctx) { return std::make_unique<Sequencer>(ctx); };
    panes.projectExplorer = [](const ControlContext& ctx) { return std::make_unique<ProjectExplorer>(ctx); };
    RegisterPianoRollEditors();
    RegisterInstrumentEditors();
}

} // namespace

int RunEditorScene(const std::vector<std::string>& arguments)
{
    // Static because the log keeps a pointer to it, and messages may still arrive after this
    // function has returned.
    static StandardErrorLog log;
    Log::SetLogOutput(&log, LogSeverity::Info);
    // The empty case is tested first, so the first argument is read only when there is one.
    const EditorKind* kind = arguments.empty() ? nullptr : FindKind(arguments[0]);
    if (!kind || arguments.size() < 2) {
        // The names are written out by hand and have to match the table of kinds.
        Log::LogMessage(LogSeverity::Error, "usage: ostra_gallery editor <adsr|curve|sequence|automation|wavetable|sample|samplemap> <file.osp>");
        return 1;
    }
    // The start steps and panes have to be in place before the program starts.
    InstallStudio();
    // Only the file is passed on, so the studio sees the command line it would get when opening
    // that file. The kind reaches the application through the capture, as a pointer into the
    // static table.
    return Program::Main({arguments[1]}, [kind](const std::vector<std::string>& args) {
        Settings::ShowTutorial = false;
        EditorSceneStudio application(*kind);
        return application.Run(args);
    });
}

} // namespace ostra::gallery
