#pragma once
// An empty editor area that reports itself until the real editor lands: it
// draws its class name and what it edits, logs one Info line per StartEdit
// call, records the calls for tests, and keeps the edited object's id (and
// its description) as view state. Hash buffers get nothing.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/project/ProjectBuffer.h"
#include "platform/log/Log.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

template <typename Pane>
class ReportingEditor : public Pane {
public:
    template <typename... Args>
    explicit ReportingEditor(Args&&... args) : Pane(std::forward<Args>(args)...)
    {
        this->SetColor(Theme::DarkGreyColor2);
    }

    const std::vector<std::string>& Calls() const { return calls; }
    int32_t EditedId() const { return editedId; }
    // What the editor shows, e.g. "Piano Roll 1, bar 0"; "nothing" when empty.
    const std::string& Description() const { return description; }
    std::string Caption() const { return std::string(this->ClassName()) + ": " + description; }

    void Serialize(ProjectBuffer& buffer, bool) override
    {
        if (buffer.IsForHash())
            return;
        buffer.Serialize(editedId);
        buffer.Serialize(description);
        if (buffer.IsReading())
            this->MarkDirty();
    }

    void OnRender(GraphicsBase& g) override
    {
        CommandList& c = g.DefaultCommandList();
        c.FillRectangle(0.0f, 0.0f, float(this->Width()), float(this->Height()), Theme::DarkGreyColor2);
        c.DrawText(Caption(), this->GetFonts().FontMedium, 0.0f, 0.0f, Theme::LightGreyColor1, TextMiddleCenter,
                   float(this->Width()), float(this->Height()));
        Pane::OnRender(g);
    }

protected:
    void Report(const std::string& call, int32_t id, std::string shown)
    {
        editedId = id;
        description = shown.empty() ? "nothing" : std::move(shown);
        calls.push_back(call + "(" + description + ")");
        Log::LogMessage(LogSeverity::Info, std::string(this->ClassName()) + ": " + calls.back());
        this->MarkDirty();
    }

private:
    std::vector<std::string> calls;
    int32_t editedId = -1;
    std::string description = "nothing";
};

} // namespace ostra
