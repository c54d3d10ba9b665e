/*
 * Gives each test a running application whose sample editor already shows a known sample. The
 * registration base comes before the controller base, so the panes are registered before the
 * controller fixture is built and taken out after it is destroyed. SetUp starts the application,
 * creates the sample and opens it in the editor, then clears the undo history so those steps do
 * not count. The helpers rely on that order, as they read the project, sample and editor it sets.
 */
#pragma once
// The real application controller on a fake window with the sample editor in
// its lower pane, editing a two-second stereo sample at 44100 Hz: a 440 Hz
// sine on the left, a 660 Hz sine on the right.
#include <cmath>
#include <numbers>
#include <vector>

#include "app/ControllerFixture.h"
#include "app/panes/PaneFactories.h"
#include "app/root/OstraContainerBase.h"
#include "controls/ToolPanel.h"
#include "editors/instrument/samples/SampleEditor.h"
#include "editors/instrument/samples/SampleEditorViewport.h"
#include "editors/instrument/samples/SampleEditorsRegistration.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "support/InputHelpers.h"

namespace ostra::testing {

struct SamplePaneRegistration {
    SamplePaneRegistration() { RegisterSampleEditors(); }
    ~SamplePaneRegistration()
    {
        // The pane factories are shared state, so they are emptied again for whatever test runs
        // next.
        Panes().sampleEditor = {};
        Panes().sampleMapEditor = {};
    }
};

inline std::vector<float> Sine(double hz, int rate, double seconds, float level)
{
    // The length is cut to whole samples: 44100 * 2.0 gives 88200.
    std::vector<float> pcm(size_t(rate * seconds));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = level * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
    return pcm;
}

class SampleEditorTest : public SamplePaneRegistration, public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        project = app->Project();
        sample = AddSample("Tone", 2.0, 44100, true);
        editor = dynamic_cast<SampleEditor*>(&app->Root()->SampleEditor());
        ASSERT_NE(editor, nullptr);
        app->StartEditSample(sample);
        app->UndoRedoManager()->Clear();
        // A view without a real width would make the pixel positions used by RulerAt meaningless.
        ASSERT_GT(View(0).Width(), 100);
    }

    Sample* AddSample(const std::string& name, double seconds, int rate, bool stereo)
    {
        // Stays empty for a mono sample, which then has a left channel only.
        std::optional<std::vector<float>> right;
        if (stereo)
            right = Sine(660.0, rate, seconds, 0.5f);
        return project->CreateSample(
            name, std::make_unique<PcmFloatSampleData>(true, rate, Sine(440.0, rate, seconds, 0.8f), std::move(right)),
            "", "");
    }
    void SetTarget(HashName format)
    {
        sample->SetTargetFormat(format);
        // The target data is brought up to date between setting the format and laying out the
        // views, so the layout sees the new data.
        sample->ConditionUpdateTargetData();
        editor->UpdateViewportLayout();
    }

    SampleEditor::Viewport& View(int channel) const { return editor->GetViewport(channel); }
    // The window position of a source sample on the ruler.
    Point RulerAt(int32_t index) const
    {
        const auto& ruler = editor->GetTimeline();
        // The view's pixel is shifted by the width of the scale, because the ruler starts to the
        // left of the waveform.
        const int32_t x = int32_t(std::lround(View(0).WaveformSampleToPixelX(index, true))) + editor->ScaleSizeX();
        return ruler.ControlToWindow(Point(x, ruler.Height() / 2));
    }
    // Covers the samples only, so changes elsewhere in the project do not alter it.
    int32_t ProjectHash() const
    {
        ProjectHashBuffer buffer;
        for (const auto& s : project->Samples())
            s->Serialize(buffer);
        return buffer.Hash();
    }
    int32_t Steps() const { return app->UndoRedoManager()->StepCount(); }
    UndoRedoManager& Undo() const { return *app->UndoRedoManager(); }

    Project* project = nullptr;
    Sample* sample = nullptr;
    SampleEditor* editor = nullptr;
};

} // namespace ostra::testing
