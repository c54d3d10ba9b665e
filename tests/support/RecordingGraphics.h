#pragma once
// A renderer without OpenGL for control tests: the recording back end plus a
// log of every primitive the controls drew (layer, kind, rectangle in window
// pixels, colour, text, clip depth), every clip push and pop, and every
// layer shadow, blur and alpha. Atlas images are made up by name.
#include <map>
#include <string>
#include <vector>

#include "render/CommandList.h"
#include "render/PrimitiveRecorder.h"
#include "render/RecordingBackend.h"
#include "render/TextureAtlas.h"

namespace ostra::testing {

struct DrawnPrimitive {
    int layer = 0;
    PrimitiveKind kind = PrimitiveKind::FillRectangle;
    RectangleF rect;
    Color color;
    std::string text;
    int clipDepth = 0;
};

struct ClipEvent {
    bool push = true;
    RectangleF rect;
    float alpha = 1.0f;
    int layer = -1;
};

struct LayerEffectEntry {
    LayerEffect effect;
    int layer;
    float amount;
};

class RecordingGraphics : public RecordingBackend, public PrimitiveRecorder {
public:
    explicit RecordingGraphics(const DpiScaling& dpi) : RecordingBackend(dpi, true) { SetPrimitiveRecorder(this); }
    ~RecordingGraphics() override { SetPrimitiveRecorder(nullptr); }

    void BeginFrame(int width, int height)
    {
        Clear();
        BeginDrawFrame(Rectangle(0, 0, width, height), true, Color(0, 0, 0));
    }
    void EndFrame() { EndDrawFrame(false); }
    void Clear()
    {
        primitives.clear();
        clips.clear();
        effects.clear();
        depth = 0;
    }

    // Images the atlas "holds", by name. Drawing them records the request;
    // no atlas texture exists.
    void AddAtlasImage(const std::string& name, int width, int height) { images[name] = {width, height}; }
    TextureAtlasRef GetTextureAtlasRef(std::string_view name) const override
    {
        auto it = images.find(std::string(name));
        if (it == images.end())
            return {};
        // Drawing reads the element's texture coordinates, so every image has
        // a cell in the texture-less atlas.
        return TextureAtlasRef{&atlas, int(std::distance(images.begin(), it)), it->second.first, it->second.second};
    }

    void OnPrimitive(CommandList& list, PrimitiveKind kind, RectangleF rect, Color color,
                     std::string_view text) override
    {
        float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
        list.Transform().TransformPoint(x0, y0);
        list.Transform().TransformPoint(x1, y1);
        primitives.push_back({LayerOf(list), kind, RectangleF(x0, y0, x1 - x0, y1 - y0), color, std::string(text),
                              depth});
    }
    void OnPushClipRegion(RectangleF rect, float alpha, int layer) override
    {
        depth++;
        clips.push_back({true, rect, alpha, layer});
    }
    void OnPopClipRegion() override
    {
        depth--;
        clips.push_back({false, {}, 1.0f, -1});
    }
    void OnLayerEffect(LayerEffect effect, int layer, float amount) override
    {
        effects.push_back({effect, layer, amount});
    }

    std::vector<DrawnPrimitive> Of(PrimitiveKind kind) const
    {
        std::vector<DrawnPrimitive> found;
        for (const DrawnPrimitive& p : primitives)
            if (p.kind == kind)
                found.push_back(p);
        return found;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const DrawnPrimitive& p : primitives)
            if (p.kind == PrimitiveKind::DrawText)
                texts.push_back(p.text);
        return texts;
    }
    float EffectOf(LayerEffect effect, int layer) const
    {
        for (const LayerEffectEntry& e : effects)
            if (e.effect == effect && e.layer == layer)
                return e.amount;
        return -1.0f;
    }

    std::vector<DrawnPrimitive> primitives;
    std::vector<ClipEvent> clips;
    std::vector<LayerEffectEntry> effects;

private:
    int LayerOf(CommandList& list)
    {
        for (int l = 0; l < int(GraphicsLayer::Count); l++)
            if (&GetCommandList(GraphicsLayer(l)) == &list)
                return l;
        return -1;
    }

    int depth = 0;
    std::map<std::string, std::pair<int, int>> images;
    static constexpr int kAtlasCells = 1024;
    TextureAtlas atlas{*this, 0, 1024, 1024, std::vector<std::string>(kAtlasCells),
                       std::vector<Rectangle>(kAtlasCells, Rectangle(0, 0, 16, 16))};
};

} // namespace ostra::testing
