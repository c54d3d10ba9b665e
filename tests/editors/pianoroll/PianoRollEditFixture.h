#pragma once
// The note editor on a song whose bars 0 and 2 place one pattern A (a C, an
// E and a G, a beat each) and whose bars 1 and 3 hold nothing; the
// clipboard is a private store and every PatternChanged is recorded.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "PianoRollFixture.h"
#include "editors/pianoroll/PianoRollCaptureGizmo.h"
#include "model/project/Clipboard.h"

namespace ostra::testing {

// A note as the song plays it: start tick, value, duration.
using SongNote = std::tuple<int32_t, int32_t, int32_t>;

// Pattern A at bars 0 and 2 shows its notes twice: at t and at 768 + t.
inline std::vector<SongNote> Twice(std::vector<SongNote> notes)
{
    const size_t n = notes.size();
    for (size_t i = 0; i < n; i++)
        notes.emplace_back(std::get<0>(notes[i]) + 768, std::get<1>(notes[i]), std::get<2>(notes[i]));
    return notes;
}

class PianoRollEditTest : public PianoRollTest {
protected:
    void SetUp() override
    {
        PianoRollTest::SetUp();
        previousStore = Clipboard::SetStore({[this](const std::vector<uint8_t>& bytes) { clipboard = bytes; },
                                             [this](size_t) { return clipboard; }});
        roll->SetScrollX(0);
        shared = AddInstance(0, 1);
        track->CreatePatternInstance(shared, 2, 1);
        shared->CreateNote(60, 0, 96);
        shared->CreateNote(64, 96, 96);
        shared->CreateNote(67, 192, 96);
        changedToken = app->PatternChanged.Subscribe([this](Pattern* p) { changed.push_back(p); });
    }
    void TearDown() override
    {
        app->PatternChanged.Unsubscribe(changedToken);
        Clipboard::SetStore(previousStore);
        PianoRollTest::TearDown();
    }

    // Every note that sounds, in song order of instances then pattern order.
    std::vector<SongNote> SongNotes() const
    {
        std::vector<SongNote> notes;
        for (int32_t i = 0; i < int32_t(track->PatternInstances().size()); i++) {
            const auto* pattern = static_cast<const PianoRollPattern*>(track->PatternInstances()[size_t(i)].Pattern);
            const int32_t start = track->GetPatternInstanceStartTick(i);
            for (const auto& note : pattern->Notes())
                if (note->Tick() < track->GetPatternInstanceLengthInTick(i))
                    notes.emplace_back(start + note->Tick(), note->Value(), note->Duration());
        }
        return notes;
    }
    std::vector<PatternNoteIndex> Selected() const
    {
        std::vector<PatternNoteIndex> locations;
        for (const auto& [location, value] : roll->SelectedNotes().Entries())
            locations.push_back(location);
        return locations;
    }
    void Select(const std::vector<PatternNoteIndex>& locations)
    {
        roll->ClearSelection();
        for (PatternNoteIndex location : locations)
            roll->AddNoteToSelection(location);
    }
    // A table case's own change of pattern A, then its selection.
    void Arrange(const std::function<void(PianoRollPattern&)>& prepare, const std::vector<PatternNoteIndex>& selection)
    {
        if (prepare)
            prepare(*shared);
        Select(selection);
    }
    UndoRedoManager& Undo() const { return *app->UndoRedoManager(); }
    // One step that undoes to `before` and redoes to the state now.
    void ExpectOneUndoableStep(int32_t before, const std::string& context) const
    {
        const int32_t after = ProjectHash();
        EXPECT_EQ(Steps(), 1) << context;
        EXPECT_FALSE(Undo().HasTransactionInProgress()) << context;
        Undo().Undo();
        EXPECT_EQ(ProjectHash(), before) << context;
        Undo().Redo();
        EXPECT_EQ(ProjectHash(), after) << context;
    }
    Instrument& LeadInstrument() const { return *lead->GetInstrument(); }

    PianoRollPattern* shared = nullptr;
    std::vector<uint8_t> clipboard;
    ClipboardStore previousStore;
    std::vector<Pattern*> changed;
    int changedToken = 0;
};

} // namespace ostra::testing
