#pragma once
// The real application controller on a fake window, started on a four-bar
// song of 4/4 with one instrument channel, "Lead", whose tracks the editor
// tests open; with the readings those tests share.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ControllerFixture.h"
#include "app/root/OstraContainerBase.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"

namespace ostra::testing {

class LeadSongControllerTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        project = app->Project();
        song = project->Songs().front().get();
        song->SetLengthInBars(4);
        Instrument* instrument = project->CreateInstrument("Lead");
        lead = song->CreateChannel(ChannelType::Instrument, "Lead", instrument)->AsInstrument();
    }

    int32_t ProjectHash() const
    {
        ProjectHashBuffer buffer;
        for (const auto& s : project->Songs())
            s->Serialize(buffer);
        return buffer.Hash();
    }
    int32_t Steps() const { return app->UndoRedoManager()->StepCount(); }
    std::vector<std::string> MenuTexts() const
    {
        std::vector<std::string> texts;
        if (const ContextMenuDialog* menu = app->Root()->ContextMenu())
            for (const ContextMenuOption& option : menu->Options())
                texts.push_back(option.Text);
        return texts;
    }

    Project* project = nullptr;
    Song* song = nullptr;
    InstrumentChannel* lead = nullptr;
};

} // namespace ostra::testing
