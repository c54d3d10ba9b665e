/*
 * Builds the sample editor's child controls, binds them to one sample, and keeps layout, tools and
 * label in step with it. The control tree owns the children, and this class keeps plain pointers
 * to them and to the sample, which belongs to its project. StartEditSample is where a sample
 * enters: tool controls, label, layout and zoom follow from it in that order. While in a window
 * the editor listens for renames, deletions and format changes; a deletion clears the sample
 * before the pane closes. A mono target uses the first viewport and scale, a stereo one both
 * pairs.
 */
#include "editors/instrument/samples/SampleEditor.h"

#include <algorithm>

#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "controls/ToolPanel.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/window/ControlWindow.h"
#include "editors/instrument/EditorUndo.h"
#include "editors/instrument/StampedPlayerWrite.h"
#include "editors/instrument/samples/SampleEditorViewport.h"
#include "engine/players/SamplePlayer.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleParameters.h"
#include "render/DpiScaling.h"

namespace ostra {

// Ties the text keys to the static strings declared in the header; a string added there needs a
// row here to be reached through this table.
const LocalizedTexts SampleEditor::Texts{"SampleEditor",
                                         {{"EditingSampleLabel", &EditingSampleLabel},
                                          {"MoveTrimLoopTooltip", &MoveTrimLoopTooltip},
                                          {"ShowLoopStitchLabel", &ShowLoopStitchLabel},
                                          {"PreviewLabel", &PreviewLabel},
                                          {"SampleTool", &SampleTool},
                                          {"SourceTool", &SourceTool},
                                          {"TargetTool", &TargetTool}}};

namespace {

// The container resizes the editor; until then it lays out in this frame.
constexpr int InitialSize = 2000;

} // namespace

// The order matters: the scaled sizes are set before BuildChildren places controls with them, and
// LoadSettings comes last because it uses the tool panel without a null check.
SampleEditor::SampleEditor(const ControlContext& ctx)
    : SampleEditorPane(ctx), editContext(EditingSampleLabel.Value(), false)
{
    SetIsMainEditor(true);
    SetManagesKeyboardFocus(true);
    // The viewports take the wheel themselves.
    mouseWheelScrollsVertically = false;
    toolsSizeX = Dpi().ScaleForWindow(300);
    toolsMargin = Dpi().ScaleForWindow(10);
    topDownMargins = Dpi().ScaleForFont(16);
    timelineSizeY = Dpi().ScaleForWindow(18);
    scaleSizeX = Dpi().ScaleForFont(30);
    // No child exists yet, so OnResize stops at its null timeline. BuildChildren then reads this
    // width and height.
    Resize(InitialSize, InitialSize);
    BuildChildren();
    BuildToolPanel();
    UpdateViewportLayout();
    ResizeToolPanel();
    LoadSettings();
}

// Covers an editor destroyed without being removed from its window first. After a removal this
// second call finds nothing left to undo.
SampleEditor::~SampleEditor() { Unsubscribe(); }

void SampleEditor::BuildChildren()
{
    const int32_t sw = scaleSizeX, th = timelineSizeY, w = Width(), h = Height();
    SetupHorizontalScrollbar(sw, 0);
    SetupVerticalScrollbar(th, 0);
    auto ownedTimeline = std::make_unique<Timeline>(Context());
    ownedTimeline->Move(0, 0, w, th);
    ownedTimeline->SetAnchor(AnchorTopAndSides);
    timeline = AddOwnedControl(std::move(ownedTimeline));
    // Both channel pairs are built at once, the second hidden, so that a change between mono and
    // stereo moves and shows controls instead of creating them. A viewport takes references to the
    // ruler and its scale, which therefore come first; handing over ownership does not move the
    // objects.
    for (int channel = 0; channel < 2; ++channel) {
        auto ownedScale = std::make_unique<Scale>(Context());
        ownedScale->Move(0, th, sw, h - th);
        auto ownedViewport = std::make_unique<Viewport>(Context(), *this, *timeline, *ownedScale, channel);
        ownedViewport->Move(sw, th, w - sw, h - th);
        ownedScale->SetVisible(channel == 0);
        ownedViewport->SetVisible(channel == 0);
        scale[size_t(channel)] = AddOwnedControl(std::move(ownedScale));
        viewport[size_t(channel)] = AddOwnedControl(std::move(ownedViewport));
    }
}

UndoRedoManager* SampleEditor::Undo() const
{
    return AppUndoOr(standaloneUndo);
}

void SampleEditor::UnlockStamping(Project& project)
{
    UnlockPlayerWriteStamping(project, sample);
}

void SampleEditor::StopPreviews()
{
    if (OstraStudio* app = OstraStudio::StaticInstance; app && app->SamplePlayer())
        app->SamplePlayer()->StopAllSamples();
}

// The project must find this very object under the sample's id; a different object with the same
// id does not count.
bool SampleEditor::IsValidSample() const
{
    if (!sample || !sample->Project())
        return false;
    return sample->Project()->FindSample(sample->Id()) == sample;
}

// The target decides, since it is the converted sound. The result stays within the two viewports
// that exist: 6 channels give 2, and a missing sample or target gives 1.
int32_t SampleEditor::NumChannels() const
{
    return sample && sample->TargetData() ? std::clamp(sample->TargetData()->NumChannels(), 1, 2) : 1;
}

// Accepts null, which leaves the tool sections without sample controls. The builder gets the new
// sample before SampleSection is rebuilt, because the rebuild creates its controls through that
// builder.
void SampleEditor::StartEditSample(Sample* edited)
{
    sample = edited;
    if (sampleControlBuilder)
        sampleControlBuilder->SetParameterProvider(sample);
    // The sample's own controls exist only once there is a sample: the panel is built before the first one opens.
    if (tools)
        tools->RebuildSection(SampleSection);
    UpdateEditContext();
    // Done before the layout, which would otherwise see changed data objects and refresh the tools
    // itself. The zoom is fitted last, once the viewports have their sizes.
    RefreshSourceTargetTools();
    UpdateViewportLayout();
    BestFitZoom();
}

void SampleEditor::UpdateEditContext()
{
    // Outside a window the label is cleared, so OnAddedToWindow calls this again for a sample that
    // was set earlier.
    if (!ParentWindow() || !IsValidSample()) {
        editContext.Clear();
        return;
    }
    const EditedObject chain[] = {static_cast<const Sample*>(sample)};
    editContext.Build(chain);
    MarkDirty();
}

void SampleEditor::ClosePane()
{
    if (OstraStudio* app = OstraStudio::StaticInstance; app && app->Root())
        app->Root()->OpenEditor(nullptr, true);
    // The window is asked for after the root has closed the editor, as the pane may have left it
    // by then.
    if (ParentWindow())
        ParentWindow()->SetKeyboardFocusEditor(nullptr);
}

void SampleEditor::UpdateViewportLayout()
{
    if (!viewport[0])
        return;
    // A new target kind replaces the data object its controls were built on.
    if (sample && (sample->SourceData() != toolsSourceData || sample->TargetData() != toolsTargetData))
        RefreshSourceTargetTools();
    // Can be zero or negative when the editor is smaller than its ruler or scale, hence the
    // minimum of 1 in the moves below.
    const int32_t a = Width() - scaleSizeX, c = Height() - timelineSizeY, th = timelineSizeY;
    if (NumChannels() == 1) {
        viewport[0]->Move(scaleSizeX, th, std::max(a, 1), std::max(c, 1));
        scale[0]->Move(0, th, scaleSizeX, std::max(c, 1));
        viewport[1]->SetVisible(false);
        scale[1]->SetVisible(false);
    } else {
        // The lower half takes the odd pixel, so the halves fill the height: 501 gives 250 and
        // 251.
        const int32_t upper = c / 2, lower = c - c / 2;
        viewport[0]->Move(scaleSizeX, th, std::max(a, 1), std::max(upper, 1));
        viewport[1]->Move(scaleSizeX, th + upper, std::max(a, 1), std::max(lower, 1));
        scale[0]->Move(0, th, scaleSizeX, std::max(upper, 1));
        scale[1]->Move(0, th + upper, scaleSizeX, std::max(lower, 1));
        viewport[1]->SetVisible(true);
        scale[1]->SetVisible(true);
    }
    viewport[0]->SetVisible(true);
    scale[0]->SetVisible(true);
    MarkDirty();
}

// Sets the hidden viewport too, so that both agree when a stereo target brings it into view.
void SampleEditor::SetShowLoopStitch(bool on)
{
    viewport[0]->SetShowLoopStitch(on);
    viewport[1]->SetShowLoopStitch(on);
    MarkDirty();
}

void SampleEditor::OnResize(ResizeEventArgs& e)
{
    SampleEditorPane::OnResize(e);
    if (!timeline)
        return; // still being built
    timeline->Move(0, 0, Width(), timelineSizeY);
    UpdateViewportLayout();
    // The zoom is unchanged, but it goes through its setters again after the layout, so that
    // whatever they derive from the viewport size is renewed.
    SetZoomX(zoomX);
    SetZoomY(zoomY);
    ResizeToolPanel();
}

void SampleEditor::OnAddedToWindow()
{
    SampleEditorPane::OnAddedToWindow();
    SampleParameters& params = static_cast<SampleParameters&>(Sample::StaticParameters());
    // The parameter description is shared by all samples, so the handler must check that the
    // change came from the edited one. The id test keeps a repeated call from subscribing twice.
    if (ParameterInfo* format = params.Find(SampleParameters::TargetFormat); format && formatSubscription < 0)
        formatSubscription = format->ValueChanged.Subscribe(
            [this](IParameterProvider* provider, const ParameterInfo&, const ParameterValue&) {
                // The target has a new kind with other parameters.
                if (sample && provider == static_cast<IParameterProvider*>(sample))
                    RefreshSourceTargetTools();
            });
    OstraStudio* app = OstraStudio::StaticInstance;
    if (!app || subscribedApp)
        return;
    subscribedApp = app;
    // The first number tells Unsubscribe which event the id belongs to: 0 for renames, 1 for
    // deletions.
    subscriptions.push_back({0, app->ObjectRenamed.Subscribe([this](OstraStudio::ModelObject) { UpdateEditContext(); })});
    subscriptions.push_back({1, app->ObjectDeleted.Subscribe([this](OstraStudio::ModelObject object) {
        // The address is compared first, so when the edited sample is the deleted object,
        // IsValidSample is not called on it.
        if (VisibleAndInWindow() && sample && (object == static_cast<const void*>(sample) || !IsValidSample())) {
            sample = nullptr;
            ClosePane();
        }
    })});
    UpdateEditContext();
}

void SampleEditor::OnRemovingFromWindow()
{
    Unsubscribe();
    SampleEditorPane::OnRemovingFromWindow();
}

// Can be called repeatedly: the format id returns to -1 and the application pointer to null, which
// also lets OnAddedToWindow subscribe anew.
void SampleEditor::Unsubscribe()
{
    if (formatSubscription >= 0) {
        if (ParameterInfo* format = Sample::StaticParameters().Find(SampleParameters::TargetFormat))
            format->ValueChanged.Unsubscribe(formatSubscription);
        formatSubscription = -1;
    }
    if (!subscribedApp)
        return;
    for (auto [which, id] : subscriptions) {
        if (which == 0)
            subscribedApp->ObjectRenamed.Unsubscribe(id);
        else
            subscribedApp->ObjectDeleted.Unsubscribe(id);
    }
    subscriptions.clear();
    subscribedApp = nullptr;
}

} // namespace ostra
