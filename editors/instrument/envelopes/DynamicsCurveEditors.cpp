/*
 * Builds a small editor for each curve in a table that the envelope has, and wires it to that
 * curve. A table row supplies the curve getter, the texts and the axis kinds; the resulting
 * control goes to the container and gets callbacks that read points, write them under the player
 * lock, and open and close undo transactions. The callbacks hold references, so the envelope, its
 * curves and the undo manager must outlive their use.
 */
#include "editors/instrument/envelopes/DynamicsCurveEditors.h"

#include <cmath>
#include <memory>
#include <string>

#include "controls/Container.h"
#include "editors/instrument/envelopes/DynamicsEditor.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "model/envelopes/DynamicsCurve.h"
#include "model/envelopes/Envelope.h"
#include "model/parameters/ParameterController.h"
#include "model/project/Project.h"
#include "model/project/TransactionScope.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Note.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

enum class AxisX { Fraction, Key };
enum class AxisY { Scale, Rate };

// Texts are held as pointers and looked up when an editor is built or a value formatted, so the
// table stores no translated text.
struct CurveRow {
    DynamicsCurve* (Envelope::*curve)() const;
    const LocalizedString* label;
    const LocalizedString* tooltip;
    const LocalizedString* format;
    AxisX axisX;
    AxisY axisY;
};

using T = EnvelopeEditorTexts;

const CurveRow Rows[] = {
    {&Envelope::VelocityScale, &T::VelocityScaleLabel, &T::VelocityScaleTooltip, &T::VelocityScaleFormat,
     AxisX::Fraction, AxisY::Scale},
    {&Envelope::VelocityRate, &T::VelocityRateLabel, &T::VelocityRateTooltip, &T::VelocityRateFormat,
     AxisX::Fraction, AxisY::Rate},
    {&Envelope::KeyScale, &T::KeyScaleLabel, &T::KeyScaleTooltip, &T::KeyScaleFormat, AxisX::Key, AxisY::Scale},
    {&Envelope::KeyRate, &T::KeyRateLabel, &T::KeyRateTooltip, &T::KeyRateFormat, AxisX::Key, AxisY::Rate},
    {&Envelope::AfterTouchScale, &T::AftertouchScaleLabel, &T::AftertouchScaleTooltip, &T::AftertouchScaleFormat,
     AxisX::Fraction, AxisY::Scale},
    {&Envelope::AfterTouchRate, &T::AftertouchRateLabel, &T::AftertouchRateTooltip, &T::AftertouchRateFormat,
     AxisX::Fraction, AxisY::Rate},
};

std::string Percent(float value) { return StringFormatters::PercentFormatter.Format(value, StringFormatMode::Display); }

std::string FormatX(AxisX axis, float x)
{
    // Rounded, not truncated, so 59.6 names key 60.
    if (axis == AxisX::Key)
        return Note::GetFriendlyName(int32_t(std::round(x)));
    return Percent(x);
}

// A rate curve stores the exponent of two of the speed-up.
std::string FormatY(AxisY axis, float y) { return Percent(axis == AxisY::Rate ? std::exp2(y) : y); }

std::unique_ptr<DynamicsEditor> MakeEditor(const ControlContext& ctx, const CurveRow& row)
{
    const bool key = row.axisX == AxisX::Key;
    const bool rate = row.axisY == AxisY::Rate;
    // Rate rows get -1 to 1, which FormatY turns into factors from 0.5 to 2; key rows get 12 to
    // 120, in the key numbers FormatX expects.
    return std::make_unique<DynamicsEditor>(ctx, row.label->Value(), 2, key ? 12.0f : 0.0f, key ? 120.0f : 1.0f,
                                            key ? 9 : 10, rate ? -1.0f : 0.0f, 1.0f, rate ? 8 : 10);
}

void Bind(DynamicsEditor& editor, const CurveRow& row, Envelope& envelope, DynamicsCurve& curve,
          UndoRedoManager& undo)
{
    editor.GetValue = [&curve](const DynamicsEditor&, int index) { return curve.GetPoint(index); };
    editor.ValueChanged = [&curve, &envelope](DynamicsEditor&, int index, PointF value) {
        Project* project = envelope.ParameterController()->Project();
        // The write must stay between lock and unlock; the version is raised through the callback
        // given to the unlock call.
        project->LockPlayerWrite();
        curve.SetPoint(index, value);
        project->UnlockPlayerWrite([&envelope] { envelope.IncrementPlayerVersion(); });
    };
    editor.TransactionStart = [&undo, &envelope](DynamicsEditor&) {
        undo.BeginTransaction(TransactionScope::Envelope, envelope.Id());
    };
    editor.TransactionEnd = [&undo](DynamicsEditor&) { undo.EndTransaction(); };
    // Capturing the row by reference works because Rows has static lifetime.
    editor.FormatValue = [&row](DynamicsEditor&, PointF value) {
        return row.format->Format(FormatX(row.axisX, value.x), FormatY(row.axisY, value.y));
    };
}

} // namespace

// The container owns the editors; the returned pointers merely refer to them. Curves the envelope
// lacks are skipped, so an index in the result need not match one in Rows.
std::vector<DynamicsEditor*> CreateDynamicsCurveEditors(Container& container, Envelope& envelope,
                                                        int toolPanelWidth, UndoRedoManager& undo)
{
    std::vector<DynamicsEditor*> editors;
    for (const CurveRow& row : Rows) {
        DynamicsCurve* curve = (envelope.*row.curve)();
        if (!curve)
            continue;
        DynamicsEditor* editor = container.AddOwnedControl(MakeEditor(container.Context(), row));
        // Multiplying before dividing keeps integer precision: a width of 255 gives 1020 / 10 =
        // 102, whereas 4 / 10 first would give 0.
        editor->Resize(container.Width(), (4 * toolPanelWidth) / 10);
        editor->SetAnchor(AnchorTopAndSides);
        editor->SetToolTip(row.tooltip->Value());
        Bind(*editor, row, envelope, *curve, undo);
        editors.push_back(editor);
    }
    return editors;
}

} // namespace ostra
