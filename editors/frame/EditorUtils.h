#pragma once
// Helpers shared by the editors: snapping of song ticks and parameter
// values, the mapping between a parameter's value and a pixel row, and the
// drawing of value grids, bar grids, the bar ruler with a track's pattern
// blocks, play heads, loop and release markers, sample waveforms and the
// editing-context caption. They keep no editor state; the few scratch
// buffers are shared on the UI thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editors/frame/SnapMode.h"
#include "render/TextureAtlasRef.h"
#include "render/types/Color.h"
#include "render/types/Point.h"

namespace ostra {

class CommandList;
class Control;
class EditingContextLabel;
class Font;
class IParameterProvider;
class KeyEventArgs;
class ParameterInfo;
class Sample;
class SamplePcmDataCache;
class SnapPreset;
class Song;
class Theme;
class Track;
class WaveTableSet;
struct ControlContext;

class EditorUtils {
public:
    static constexpr int32_t MaxReadbackEnvelopeValues = 3;
    static constexpr int32_t MaxReadbackWaveTabePositions = 4;
    static constexpr int32_t MaxReadbackNotes = 12;
    static constexpr int32_t MaxReadbackSamplePositions = 12;

    static constexpr const char* ArrowText = " \xE2\x86\x92 ";
    static constexpr const char* ParenthesisOpen = " (";
    static constexpr const char* ParenthesisClose = ")";

    // Value of a parameter to its pixel row.
    using ValueToRow = std::function<float(float value)>;
    // A song tick to a column (asPosition true) or a length in ticks to a
    // width in pixels (asPosition false).
    using TickToColumn = std::function<float(int32_t ticks, bool asPosition)>;
    using ColumnToTime = std::function<float(int32_t column, bool target)>;
    using SampleToColumn = std::function<float(int32_t sampleIndex, bool target)>;
    using LabelFormatter = std::function<std::string(float value)>;

    // Snapping and the value axis.
    static int32_t GetSnapSizeAtTick(const Song& song, int32_t tick, const SnapPreset& preset);
    static int32_t SnapTick(const Song& song, int32_t tick, const SnapPreset& preset, SnapMode mode);
    static float SnapParameterValue(const ControlContext& ctx, const ParameterInfo& param, IParameterProvider* owner,
                                    int32_t height, float value, const ValueToRow& valueToRow, bool& snapped,
                                    SnapMode mode = SnapMode::Auto);
    static bool IsParameterHorizontalMinorGridVisible(const ControlContext& ctx, const ParameterInfo& param,
                                                      IParameterProvider* owner, int32_t height);
    static float ParameterValueToPixelY(const ParameterInfo& param, IParameterProvider* owner, float value,
                                        int32_t height, int32_t scrollY, float zoomY, int32_t margin);
    static float PixelYToParameterValue(const ParameterInfo& param, IParameterProvider* owner, float row,
                                        int32_t height, int32_t scrollY, float zoomY, int32_t margin, bool clamp);
    static int32_t MatchesSnapPresetShortcut(const KeyEventArgs& e);

    // Value grids.
    static void RenderParameterHorizontalGrid(CommandList& c, const Font* font, const ControlContext& ctx,
                                              const ParameterInfo& param, IParameterProvider* owner, int32_t width,
                                              int32_t height, bool showLabels, bool centerLabels, bool minorLines,
                                              bool edgeLines, const ValueToRow& valueToRow);
    static void RenderWaveTableHorizontalGrid(CommandList& c, const Font* font, const ControlContext& ctx,
                                              const WaveTableSet& set, int32_t width, int32_t height, bool showLabels,
                                              bool centerLabels, bool minorLines, bool edgeLines,
                                              const ValueToRow& valueToRow);
    static void RenderHorizontalGridInternal(CommandList& c, const Font* font, const ControlContext& ctx,
                                             int32_t width, int32_t height, bool showLabels, bool centerLabels,
                                             bool minorLines, bool edgeLines, const ValueToRow& valueToRow,
                                             float minimum, float range, float majorStep, float minorStep,
                                             const LabelFormatter& format);

    // Bar grids and the ruler.
    static void RenderPianoRollVerticalGrid(CommandList& c, const Theme& theme, const Track& track,
                                            const SnapPreset& preset, const TickToColumn& tickToColumn,
                                            int32_t firstBar, int32_t lastBar, int32_t height);
    static void RenderTimelineBackgroundAndPatterns(const ControlContext& ctx, const Track& track,
                                                    int32_t firstBar, int32_t lastBar, int32_t width,
                                                    int32_t height, const TickToColumn& tickToColumn);

    // Markers.
    static void RenderPlayHead(CommandList& c, Color color, Color imageTint, const TextureAtlasRef& image,
                               int32_t x, int32_t width, int32_t height, bool withImage, int32_t columnOffset = 0);
    static void RenderLoopReleaseLines(CommandList& c, const Theme& theme, bool showLoop, bool showRelease,
                                       int32_t loopX, int32_t releaseX, int32_t height, int32_t highlighted,
                                       bool thick);
    static void RenderLoopReleaseGizmos(CommandList& c, const Theme& theme, const TextureAtlasRef& loopImage,
                                        const TextureAtlasRef& releaseImage, bool showLoop, bool showRelease,
                                        int32_t loopX, int32_t releaseX, int32_t size, int32_t highlighted);

    // Waveforms.
    static void RenderSampleWaveform(CommandList& c, const Sample& sample, SamplePcmDataCache& cache,
                                     float dpiScaling, Color color, bool target, int32_t channel, int32_t width,
                                     const ColumnToTime& columnToTime, const SampleToColumn& sampleToColumn,
                                     const ValueToRow& valueToRow);
    // Column step of the waveform bands: the smallest that keeps the band
    // count under 8192.
    static int32_t WaveformColumnStep(int32_t width);

    // The editing-context caption; gives the position below it and the alpha used.
    static void RenderEditingContextLabel(const Control& control, const EditingContextLabel& label);
    static Point RenderEditingContextLabel(const Control& control, const EditingContextLabel& label, int32_t& alpha);

    // Rounding half away from zero of a float, and the saturating
    // conversion of grid counts.
    static int32_t Nearest(float x);
    static int32_t SaturatingInt(double x);

private:
    static void EnsureBeatLabelSizes(const ControlContext& ctx);

    static inline std::vector<bool> scratchLongPatterns = std::vector<bool>(32);
    static inline int32_t beatLabelPosX = -1;
    static inline int32_t beatLabelSizeX = -1;
    static inline int32_t paramValueSnapDistanceY = -1;
    static inline std::vector<float> tempGeometryArray;
    static inline std::vector<int32_t> tempBandEdges;
};

} // namespace ostra
