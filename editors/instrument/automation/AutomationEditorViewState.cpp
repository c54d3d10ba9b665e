// The options, the view state in undo snapshots, the play head and follow
// mode of the automation editor.
#include <cmath>
#include <vector>

#include "app/OstraStudio.h"
#include "controls/ToolPanel.h"
#include "editors/frame/EditorUtils.h"
#include "editors/instrument/OptionalViewSection.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "editors/instrument/automation/AutomationTimeline.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/AutomationTrack.h"
#include "platform/editorsettings/AutomationEditorSettings.h"
#include "platform/settings/Settings.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

namespace {

// The values must match the section ids that BuildToolPanel registers, or the expanded states
// would land on the wrong sections.
enum ToolSection { ShapeSection = 0, SnapSection = 1, ViewSection = 2 };

} // namespace

// The tool panel must be built before this runs. The saved preset goes through its setter, so an
// index outside the table is clamped. The panel is resized last, after the sections have their
// final state.
void AutomationEditor::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<AutomationEditorSettings>();
    tools->SetSectionExpanded(ShapeSection, settings.ToolShapeExpanded);
    tools->SetSectionExpanded(SnapSection, settings.ToolSnapExpanded);
    tools->SetSectionExpanded(ViewSection, settings.ToolViewExpanded);
    SetSnapPresetIndex(settings.SnapGrid);
    snapTickEnabled = settings.SnapTickEnabled;
    snapValueEnabled = settings.SnapValueEnabled;
    followMode = settings.FollowMode;
    ResizeToolPanel();
}

// Mirrors LoadSettings field by field, so a new option has to be added to both to survive.
void AutomationEditor::SaveSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<AutomationEditorSettings>();
    settings.ToolShapeExpanded = tools->IsSectionExpanded(ShapeSection);
    settings.ToolSnapExpanded = tools->IsSectionExpanded(SnapSection);
    settings.ToolViewExpanded = tools->IsSectionExpanded(ViewSection);
    settings.SnapGrid = snapPreset;
    settings.SnapTickEnabled = snapTickEnabled;
    settings.SnapValueEnabled = snapValueEnabled;
    settings.FollowMode = followMode;
}

// One routine reads and writes, so the order of the Serialize calls is the stored layout and both
// directions must keep it. It covers the track id, the rectangle, the selected vertices and an
// optional view section.
void AutomationEditor::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    const bool reading = buffer.IsReading();
    // A track that is no longer valid is dropped before its id is read, and -1 is written instead.
    // Its selection goes too, because the keys are indices into that track.
    if (!reading && !IsValidTrack() && track) {
        track = nullptr;
        selectedVertices.Clear();
    }
    trackId = track ? track->Id() : -1;
    buffer.Serialize(trackId, true);
    if (reading) {
        // A buffer without a project of its own resolves the id in the current static project.
        Project* project = buffer.Project() ? buffer.Project() : OstraStudio::StaticProject;
        ostra::Track* found = project && trackId >= 0 ? project->FindTrack(trackId) : nullptr;
        // An id that names another kind of track binds none.
        track = found ? found->AsAutomation() : nullptr;
        trackId = track ? trackId : -1;
        // The old hover key indexed the track bound before the read.
        hoverVertex = NoVertex;
    }
    buffer.Serialize(selectionRectTickMin);
    buffer.Serialize(selectionRectTickMax);
    buffer.Serialize(selectionRectParamValMin);
    buffer.Serialize(selectionRectParamValMax);

    int32_t count = int32_t(selectedVertices.Size());
    buffer.Serialize(count);
    if (reading) {
        // Each entry is three 32-bit integers, so 10 entries ask for 120 bytes before the loop
        // starts. The product is formed in 64 bits, so a large count cannot overflow it.
        buffer.EnsureReadable(int64_t(count) * 3 * int64_t(sizeof(int32_t)));
        VertexSelection read;
        for (int32_t i = 0; i < count; i++) {
            int32_t instance = 0, vertex = 0, payload = 0;
            buffer.Serialize(instance);
            buffer.Serialize(vertex);
            buffer.Serialize(payload);
            // Keys are stored as separate instance and vertex numbers and packed again here; the
            // payload travels with its key.
            read.Add(MakeVertexKey(instance, vertex), payload);
        }
        selectedVertices = read;
    } else {
        for (auto [key, payload] : selectedVertices.Entries()) {
            int32_t instance = VertexKeyInstance(key), vertex = VertexKeyVertex(key);
            buffer.Serialize(instance);
            buffer.Serialize(vertex);
            buffer.Serialize(payload);
        }
    }

    // The locals start with the current scroll. If the optional section is absent while reading,
    // they and the zoom fields keep their values, and the setters below reapply the present view.
    int32_t scrollX = ScrollX(), scrollY = ScrollY();
    if (OptionalViewSectionPresent(buffer) && buffer.BeginOptionalSection(serializeFullAppState)) {
        buffer.Serialize(scrollX);
        buffer.Serialize(scrollY);
        buffer.Serialize(zoomX);
        buffer.Serialize(zoomY);
        buffer.EndOptionalSection();
    }
    if (reading) {
        UpdateEditContext();
        // Zoom comes before scroll, because each zoom setter recomputes the virtual size and
        // reapplies the scroll of that moment. The restored scroll positions must therefore be set
        // last.
        SetZoomX(zoomX);
        SetZoomY(zoomY);
        SetScrollX(scrollX);
        SetScrollY(scrollY);
        MarkDirty();
    }
}

// While the ruler's play head is being dragged, the dragged tick is shown in place of the player's
// position. Without an application instance the head is at 0.
int32_t AutomationEditor::GetPlayheadRenderTick() const
{
    int32_t tick = 0;
    if (timeline->IsDraggingPlayhead(tick))
        return tick;
    const OstraStudio* app = OstraStudio::StaticInstance;
    return app ? app->SongPlayerDisplayPositionTick() : 0;
}

void AutomationEditor::RenderPlayHead(GraphicsBase& g, bool withImage, int32_t height, int32_t columnOffset)
{
    // The column has the scroll subtracted and its fraction cut off. The caller's offset is passed
    // on separately.
    const int32_t x = int32_t(viewport->TickToPixelX(GetPlayheadRenderTick(), true));
    EditorUtils::RenderPlayHead(g.ForegroundCommandList(), hoverPlayHead ? Theme::WhiteColor : Theme::LightGreyColor1,
                                Theme::DarkGreyColor1, bmpPlayHead, x, Width(), height, withImage, columnOffset);
}

void AutomationEditor::TickFollowMode()
{
    OstraStudio* app = OstraStudio::StaticInstance;
    // Panning and running captures suspend following, so it does not pull the view away while the
    // user is moving or editing something.
    if (!followMode || !track || !app || !app->IsPlaying() || IsPanning() || HasCaptureOperation())
        return;
    const float position = viewport->TickToPixelX(app->SongPlayerDisplayPositionTick(), false);
    // The head's content column is turned into the scroll that holds it at a fixed share of the
    // width. A head at 1000, a width of 800 and a share of 0.5 give a scroll of 600.
    SetScrollX(int32_t(position - float(viewport->Width()) * Settings::FollowPercent));
}

} // namespace ostra
