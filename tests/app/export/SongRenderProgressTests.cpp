// An offline render of a 30 s song on a worker thread behind the progress
// dialog, as the audio export runs it: the bar rises while the UI ticks,
// and Escape stops the render, which then returns nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "controls/DialogStackRoot.h"
#include "controls/dialogs/ProgressBar.h"
#include "controls/dialogs/ProgressDialog.h"
#include "engine/players/WavPlayer.h"
#include "model/song/MasterChannel.h"
#include "support/FakeWindow.h"
#include "support/GeneratorKindsEnvironment.h"
#include "support/InputHelpers.h"
#include "support/VoiceTestSong.h"

namespace ostra::testing {
namespace {

constexpr int32_t kRate = 48000;
constexpr int32_t kSeconds = 30;

// Passes the render's reports to the dialog; at `holdAt` it waits once for
// the user's cancel (at most 5 s), so a render on a fast or idle core cannot
// finish before the UI thread has pressed Escape.
class HoldingTask : public ISlowTaskInterface {
public:
    HoldingTask(ISlowTaskInterface& dialog, float holdAt) : dialog(dialog), holdAt(holdAt) {}
    void SetProgress(float progress) override
    {
        dialog.SetProgress(progress);
        if (held || progress < holdAt)
            return;
        held = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!dialog.ShouldAbort() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
    bool ShouldAbort() const override { return dialog.ShouldAbort(); }

private:
    ISlowTaskInterface& dialog;
    float holdAt;
    bool held = false;
};

struct RenderBehindDialog {
    RenderBehindDialog() : root(window), dialog(window, "Exporting", "Rendering")
    {
        voice.song.GetMasterChannel()->SetBpm(120.0f);
        voice.song.SetLengthInBars(15);
        voice.SquareEnvelope(1.0f, 0.05f);
        voice.AddNote(60, 0, 4 * test::VoiceTestSong::TicksPerBar);
        dialog.ShowDialogAsync([this](DialogResult r) { result = r; });
    }

    void StartWorker(float holdAt = 2.0f)
    {
        worker = std::jthread([this, holdAt] {
            WavPlayer player(kRate, 1);
            HoldingTask task(dialog, holdAt);
            samples = player.GetSongSamples(&voice.song, kSeconds, &task);
            player.DeleteAudioSystem();
            dialog.MarkTaskDone();
            finished = true;
        });
    }

    // Ticks the UI until the worker is done, recording what the bar shows.
    void TickUntilFinished(float escapeAt = 2.0f)
    {
        bool escaped = false;
        while (!finished || result == DialogResult::None) {
            window.TickFrame(1.0f / 60.0f);
            shown.push_back(dialog.Bar()->Progress());
            if (!escaped && shown.back() >= escapeAt) {
                TypeKey(window, Keys::Escape);
                escaped = true;
            }
            std::this_thread::yield();
        }
        worker.join();
    }

    test::VoiceTestSong voice;
    FakeWindow window;
    DialogStackRoot root;
    ProgressDialog dialog;
    std::jthread worker;
    std::atomic<bool> finished{false};
    std::optional<std::vector<float>> samples;
    std::vector<float> shown;
    DialogResult result = DialogResult::None;
};

TEST(SongRenderProgress, TheBarRisesToFullAndTheRenderHasTheSongsLength)
{
    RenderBehindDialog r;
    r.StartWorker();
    r.TickUntilFinished();
    ASSERT_TRUE(r.samples.has_value());
    EXPECT_EQ(r.samples->size(), size_t(kSeconds) * kRate * 2);
    EXPECT_EQ(r.result, DialogResult::OK);
    EXPECT_TRUE(std::is_sorted(r.shown.begin(), r.shown.end()));
    EXPECT_FLOAT_EQ(r.shown.back(), 1.0f);
    // Values between the ends were seen on the way: the bar did move.
    EXPECT_TRUE(std::any_of(r.shown.begin(), r.shown.end(), [](float v) { return v > 0.05f && v < 0.95f; }));
}

TEST(SongRenderProgress, EscapeDuringTheRenderReturnsNothingAndStaysCancelled)
{
    RenderBehindDialog r;
    r.StartWorker(0.2f);
    r.TickUntilFinished(0.1f);
    EXPECT_FALSE(r.samples.has_value());
    EXPECT_EQ(r.result, DialogResult::Cancel);
    EXPECT_TRUE(r.dialog.ShouldAbort());
    EXPECT_LT(*std::max_element(r.shown.begin(), r.shown.end() - 1), 1.0f);
}

} // namespace
} // namespace ostra::testing
