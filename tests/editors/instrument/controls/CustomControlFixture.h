/*
 * Builds effects and generators on demand and shows a control made for one of them in a fake
 * window, where Draw renders a frame and G gives access to what was recorded. The channel and the
 * instrument are created at first use and shared by later calls. Show has to come before Draw; it
 * keeps the control alive and serves one control per test.
 */
#pragma once
// A project with an effect channel and an instrument, and a headless window
// to draw one custom parameter control at a time.
#include <memory>

#include "controls/Control.h"
#include "model/base/HashName.h"
#include "model/instruments/Effect.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/Song.h"
#include "support/FakeWindow.h"
#include "support/TestRoot.h"

namespace ostra::testing {

class CustomControlFixture : public ::testing::Test {
protected:
    Effect* AddEffect(HashName kind)
    {
        if (!effectChannel)
            effectChannel = project.Songs()[0]->CreateChannel(ChannelType::EffectChain, "FX");
        return effectChannel->CreateEffect(kind);
    }
    Generator* AddGenerator(HashName kind)
    {
        if (!instrument)
            instrument = project.CreateInstrument("Lead");
        return instrument->CreateGenerator(int32_t(kind));
    }
    static const ParameterInfo& Param(const IParameterProvider& provider, HashName id)
    {
        // The id has to be one the provider's parameter table holds, since the result is a
        // reference.
        return *provider.Parameters().Find(id);
    }
    // Places the control at the window's origin in the given size.
    template <typename T>
    T& Show(std::unique_ptr<T> control, int width, int height)
    {
        control->Move(0, 0, width, height);
        root.AddControl(control.get());
        shown = std::move(control);
        // The pointer passed in is empty after the move, so the reference comes from the stored
        // one.
        return static_cast<T&>(*shown);
    }
    void TearDown() override
    {
        // The root has a plain pointer to the control, so it is taken off while the control still
        // exists.
        if (shown)
            root.RemoveControl(shown.get());
    }
    void Draw() { window.RenderFrame(); }
    RecordingGraphics& G() { return window.Graphics(); }

    // Order matters: the root is built on the window, and shown comes last so that the control is
    // destroyed before the project whose effect or generator it draws.
    FakeWindow window;
    TestRoot root{window};
    Project project{true};
    Channel* effectChannel = nullptr;
    Instrument* instrument = nullptr;
    std::unique_ptr<Control> shown;
};

} // namespace ostra::testing
