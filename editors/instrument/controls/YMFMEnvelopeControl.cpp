/*
 * The constructor looks up six parameters of one operator, keeps the maxima of five of them and
 * fills a grid with the shape view and a control for each parameter found. The view calls back
 * into Registers and Maxima when it draws, so the shape is made from the generator's current
 * values and no copy of them is kept here.
 */
#include "editors/instrument/controls/YMFMEnvelopeControl.h"

#include "controls/layouts/GridLayout.h"
#include "controls/parameters/ParameterControlBase.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "editors/instrument/controls/ControllerAccent.h"
#include "generators/ym/YMFMGenerator.h"
#include "generators/ym/YMFMGeneratorParameters.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "render/Theme.h"

namespace ostra {

namespace {

constexpr int kColumns = 4;
// The view covers the two left columns over all three rows, which leaves exactly six cells for the
// six parameters.
constexpr int kRows = 3;

const ParameterInfo* FindOperatorParameter(const ParameterSet& set, const YMFMGeneratorParameters::OperatorIds& ids,
                                           int op)
{
    // The operator number indexes a table of ids, so it is checked first; an outside number counts
    // as a parameter not found.
    if (op < 0 || op >= YMFMGeneratorParameters::MaxOperators)
        return nullptr;
    return set.Find(ids[size_t(op)], true);
}

} // namespace

YMFMEnvelopeControl::YMFMEnvelopeControl(const ControlContext& ctx, IParameterProvider* provider,
                                         const ParameterInfo& info)
    : Container(ctx), ymfm(dynamic_cast<YMFMGenerator*>(provider)), param(&info)
{
    Resize(std::max(1, width), 100);
    const int op = info.ArrayIndex();
    const ParameterSet* set = provider ? &provider->Parameters() : nullptr;
    auto find = [&](const YMFMGeneratorParameters::OperatorIds& ids) {
        return set ? FindOperatorParameter(*set, ids, op) : nullptr;
    };
    const ParameterInfo* attack = find(YMFMGeneratorParameters::AttackRate);
    const ParameterInfo* decay = find(YMFMGeneratorParameters::DecayRate);
    const ParameterInfo* sustainRate = find(YMFMGeneratorParameters::SustainRate);
    const ParameterInfo* sustainLevel = find(YMFMGeneratorParameters::SustainLevel);
    const ParameterInfo* release = find(YMFMGeneratorParameters::ReleaseRate);
    const ParameterInfo* level = find(YMFMGeneratorParameters::Level);
    // A missing parameter gets a maximum of 1 because YMEnvelopeShape divides by these values.
    auto maxOf = [provider](const ParameterInfo* p) { return p ? p->GetMaxValue(provider) : 1.0f; };
    // The order is that of the fields of YMEnvelopeMaxima. Sustain level has no entry, as the
    // shape uses a fixed 15 steps for it.
    maxima = {maxOf(attack), maxOf(decay), maxOf(sustainRate), maxOf(release), maxOf(level)};

    const int spacing = GetTheme().MarginMedium;
    auto grid = std::make_unique<GridLayout>(ctx, kColumns, kRows, spacing, spacing);
    grid->Resize(width, height);
    grid->SetAnchor(AnchorAll);
    gridLayout = AddOwnedControl(std::move(grid));
    builder = std::make_unique<ParameterControlBuilder>(ctx, services, provider, 0, InstrumentColor(), false);

    gridLayout->SuspendLayout();
    view = gridLayout->AddOwnedControl(std::make_unique<Viewport>(ctx, *this));
    gridLayout->SetControlLayout(view, 0, 0, 2, 3);
    AddParameterControl(attack, 2, 0);
    AddParameterControl(decay, 2, 1);
    AddParameterControl(sustainRate, 2, 2);
    AddParameterControl(sustainLevel, 3, 0);
    AddParameterControl(release, 3, 1);
    AddParameterControl(level, 3, 2);
    gridLayout->ResumeLayout();
}

// Defined here because the header only declares ParameterControlBuilder, and unique_ptr needs the
// complete type to delete it.
YMFMEnvelopeControl::~YMFMEnvelopeControl() = default;

void YMFMEnvelopeControl::AddParameterControl(const ParameterInfo* info, int column, int row)
{
    // A parameter that was not found, or that the builder makes no control for, leaves its cell
    // empty; the others keep their places.
    if (!info)
        return;
    std::unique_ptr<ParameterControlBase> control = builder->CreateControl(*info);
    if (!control)
        return;
    Control* raw = gridLayout->AddOwnedControl(std::move(control));
    gridLayout->SetControlLayout(raw, column, row);
}

std::vector<Control*> YMFMEnvelopeControl::SubControls() const
{
    std::vector<Control*> controls;
    // The cast leaves out the envelope view, which shares the grid with the parameter controls.
    for (Control* child : gridLayout->Controls())
        if (dynamic_cast<ParameterControlBase*>(child))
            controls.push_back(child);
    return controls;
}

YMEnvelopeRegisters YMFMEnvelopeControl::Registers() const
{
    const int op = param->ArrayIndex();
    // A provider of another type or an operator the generator does not have reads as all zeros.
    // Level 0 then means full height, so the view still draws a shape.
    if (!ymfm || op < 0 || op >= ymfm->MaxNumOperators())
        return {};
    // Filled by position in the field order of YMEnvelopeRegisters. All six are floats, so a
    // swapped pair would compile without complaint.
    return {float(ymfm->GetOpAttackRate(op)),   float(ymfm->GetOpDecayRate(op)),
            float(ymfm->GetOpSustainRate(op)),  float(ymfm->GetOpSustainLevel(op)),
            float(ymfm->GetOpReleaseRate(op)),  float(ymfm->GetOpLevel(op))};
}

Color YMFMEnvelopeControl::InstrumentColor() const { return ControllerAccent(ymfm); }

} // namespace ostra
