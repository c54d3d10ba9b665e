/*
 * Builds the controls that edit one controller's parameters and ties their edits to the player
 * lock and the undo history. The constructor collects the tab names, then CreateAllControls lays
 * out the custom controls that have no tab, a tab row when there are two or more tabs, and one
 * container per tab, which CreateTabControls fills. RecreateControlsForParameter runs that last
 * step again to refresh a single tab. tabNames and tabContainers share their indices, so their
 * order must match, and the host's map carries the selected tab from one build to the next.
 */
#include "app/panels/ParameterProviderPanel.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/panels/EmbeddedEnvelopeEditors.h"
#include "app/panels/ParameterPanelHost.h"
#include "app/panels/ParameterPanelServices.h"
#include "app/panels/ParameterTabRow.h"
#include "controls/parameters/IParameterCustomControl.h"
#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterControlBase.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "model/envelopes/Envelope.h"
#include "model/parameters/ParameterControlType.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/Sample.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

namespace {

// Null when the controller does not also implement IParameterProvider, so code that reads
// parameters tests the result first.
IParameterProvider* ProviderOf(IParameterController* controller)
{
    return dynamic_cast<IParameterProvider*>(controller);
}

bool HiddenInExplorer(const ParameterInfo& p) { return p.HasFlag(ParameterFlags::HideInProjectExplorer); }

} // namespace

ParameterProviderPanel::ParameterProviderPanel(const ControlContext& ctx, ParameterPanelHost& h,
                                               ParameterPanelServices& s, IParameterController* c,
                                               const std::string&, int hostMargin, Channel* ch)
    : LinearLayout(ctx, true, ctx.Theme->MarginMedium), host(h), services(s),
      margin(int32_t(std::nearbyint(4.0f * ctx.Dpi->Window()))), controller(c), channel(ch)
{
    const Color parameterColor = controller->ParameterColor();
    // A parameter colour with zero alpha counts as unset and gives way to light grey. The builder
    // and the tab row both receive the result, so it is settled before either is made.
    accentColor = parameterColor.A() != 0 ? parameterColor : Theme::LightGreyColor1;
    builder = std::make_unique<ParameterControlBuilder>(ctx, services, ProviderOf(controller), margin, accentColor,
                                                        false);
    builder->CustomActionButtonClicked.push_back([this](ParameterButton*) { host.RecreateControls(true, nullptr); });
    builder->AccentColorChanged.push_back([this](ParameterColorPicker*, IParameterProvider*) {
        services.RaiseAccentColorChanged(controller);
        host.RecreateControls(true, nullptr);
    });
    // Must come before any control is built, since InnerWidth subtracts these margins.
    SetMargins(hostMargin, hostMargin, hostMargin, hostMargin);
    imgEnvelope = Graphics().GetTextureAtlasRef("LFO");
    imgAutoTrack = Graphics().GetTextureAtlasRef("Automation");
    imgPerNote = Graphics().GetTextureAtlasRef("Piano");
    CollectTabs();
    if (IParameterProvider* provider = ProviderOf(controller); provider && provider->Parameters().Count() > 0)
        CreateAllControls();
}

// Borrowed pointers in the provider's own order; empty when the controller provides no parameters.
std::vector<ParameterInfo*> ParameterProviderPanel::Parameters() const
{
    std::vector<ParameterInfo*> list;
    if (IParameterProvider* provider = ProviderOf(controller))
        for (const auto& p : provider->Parameters())
            list.push_back(p.get());
    return list;
}

// Tabs stand in the order in which their names first occur: parameters on Main, Filter, Main give
// Main and Filter. A hidden parameter, or a custom control without a tab name, adds no tab.
void ParameterProviderPanel::CollectTabs()
{
    for (ParameterInfo* p : Parameters()) {
        if (HiddenInExplorer(*p) || (!p->CustomControl().empty() && p->TabName().empty()))
            continue;
        const std::string name = p->TabNameWithFallback();
        if (std::find(tabNames.begin(), tabNames.end(), name) == tabNames.end()) {
            tabNames.push_back(name);
            tabNumColumns.push_back(0);
        }
        tabNumColumns[size_t(std::find(tabNames.begin(), tabNames.end(), name) - tabNames.begin())] = 1;
    }
}

// A panel 300 wide with side margins of 8 gives 284. One that is unsized or narrower than its
// margins gives 1, so no child gets a zero or negative width.
int ParameterProviderPanel::InnerWidth() const { return std::max(1, width - leftMargin - rightMargin); }

void ParameterProviderPanel::CreateAllControls()
{
    SuspendLayout();
    // Custom controls without a tab name are added before the tab row, so they sit above it and
    // stay visible whichever tab is selected.
    for (ParameterInfo* p : Parameters()) {
        if (p->CustomControl().empty() || !p->TabName().empty() || HiddenInExplorer(*p))
            continue;
        std::unique_ptr<Control> custom = builder->CreateCustomControl(*p);
        if (!custom)
            continue;
        custom->Resize(InnerWidth(), std::max(1, custom->Height()));
        custom->SetAnchor(AnchorTopAndSides);
        AddOwnedControl(std::move(custom));
    }
    int selected = 0;
    if (tabNames.size() >= 2) {
        const auto& map = host.SelectedTabMap();
        // A remembered index is used only while it fits: with three tabs, 2 is restored, but 3 or
        // -1 falls back to the first tab.
        if (const auto it = map.find(controller->Id()); it != map.end() && it->second >= 0 &&
                                                        it->second < int(tabNames.size()))
            selected = it->second;
        tabs = AddOwnedControl(std::make_unique<ParameterTabRow>(Context(), tabNames, selected, accentColor));
        tabs->Resize(InnerWidth(), tabs->Height());
        tabs->SetAnchor(AnchorTopAndSides);
        tabs->SelectedIndexChanged.Subscribe([this](ParameterTabRow*, int index) { Tabs_SelectedIndexChanged(index); });
    }
    tabContainers.clear();
    maxTabHeight = 0;
    for (size_t i = 0; i < tabNames.size(); i++) {
        auto container = std::make_unique<LinearLayout>(Context(), true, margin);
        container->Resize(InnerWidth(), 1);
        container->SetAnchor(AnchorTopAndSides);
        container->SetVisible(int(i) == selected);
        LinearLayout* raw = AddOwnedControl(std::move(container));
        // Stored before the fill, because CreateTabControls finds its container through this list.
        tabContainers.push_back(raw);
        CreateTabControls(int(i));
        maxTabHeight = std::max(maxTabHeight, raw->Height());
    }
    // Every tab takes the height of the tallest, so switching does not change the panel's height:
    // contents of 120 and 200 make both 200.
    if (tabNames.size() >= 2)
        for (LinearLayout* container : tabContainers)
            container->Resize(container->Width(), maxTabHeight);
    ResumeLayout();
}

bool ParameterProviderPanel::IsInTab(const ParameterInfo& param, const std::string& tabName) const
{
    return param.TabNameWithFallback() == tabName;
}

void ParameterProviderPanel::AddToTab(LinearLayout& container, std::unique_ptr<Control> control)
{
    control->Resize(std::max(1, container.Width()), std::max(1, control->Height()));
    control->SetAnchor(AnchorTopAndSides);
    container.AddOwnedControl(std::move(control));
}

// Empties the container first, so it serves the first build and later rebuilds alike; pointers to
// the tab's earlier controls must not be kept across a call. The three passes fix the order from
// top to bottom: custom controls, editors of pinned envelopes, ordinary controls.
void ParameterProviderPanel::CreateTabControls(int tabIndex)
{
    LinearLayout& container = *tabContainers[size_t(tabIndex)];
    const std::string& name = tabNames[size_t(tabIndex)];
    container.SuspendLayout();
    container.RemoveAllControls();
    std::vector<ContextMenuOption> options;
    // By full index: a parameter many places after a custom control must
    // still get its own control.
    std::unordered_set<int32_t> handled;
    const std::vector<ParameterInfo*> params = Parameters();

    for (ParameterInfo* p : params) {
        // Compares the plain tab name, not the fallback, because custom controls without one were
        // already placed above the tabs.
        if (p->TabName() != name || p->CustomControl().empty() || HiddenInExplorer(*p))
            continue;
        // Marked before the control is made, so a parameter whose custom control could not be
        // created does not reappear below as an ordinary one.
        handled.insert(p->Index());
        std::unique_ptr<Control> custom = builder->CreateCustomControl(*p);
        if (!custom)
            continue;
        Control* raw = custom.get();
        AddToTab(container, std::move(custom));
        if (auto* withSubs = dynamic_cast<IParameterCustomControl*>(raw))
            for (Control* sub : withSubs->SubControls())
                SetupControl(sub, options);
    }

    for (ParameterInfo* p : params) {
        if (!IsInTab(*p, name) || !p->HasFlag(ParameterFlags::AllowAllEnvelope) || HiddenInExplorer(*p) ||
            !controller->IsEnvelopePinned(*p))
            continue;
        Envelope* envelope = controller->FindParamEnvelope(p->Id());
        if (!envelope)
            continue;
        std::unique_ptr<EnvelopeEditorPane> editor = MakeEmbeddedEnvelopeEditor(Context(), *envelope);
        if (!editor)
            continue;
        editor->Resize(std::max(1, container.Width()), builder->GetCustomControlHeight(4));
        // The callback keeps a raw envelope pointer, so this tab has to be rebuilt when the
        // envelope is deleted.
        editor->EditButtonClicked.Subscribe([this, envelope] { services.StartEditEnvelope(envelope); });
        AddToTab(container, std::move(editor));
    }

    controller->EnforceEnvelopeContraints();
    for (ParameterInfo* p : params) {
        if (!IsInTab(*p, name) || HiddenInExplorer(*p) || handled.contains(p->Index()))
            continue;
        // With this flag the ordinary control is left out while the envelope is pinned, so pinning
        // or unpinning takes a rebuild of the tab to show.
        if (controller->IsEnvelopePinned(*p) && p->HasFlag(ParameterFlags::EnvelopeHideWhenPinned))
            continue;
        std::unique_ptr<ParameterControlBase> control = builder->CreateControl(*p);
        if (!control)
            continue;
        // A composite control is bound through its parts, and the control around them gets no
        // handlers of its own.
        if (auto* withSubs = dynamic_cast<IParameterCustomControl*>(control.get()))
            for (Control* sub : withSubs->SubControls())
                SetupControl(sub, options);
        else
            SetupControl(control.get(), options);
        AddToTab(container, std::move(control));
    }
    container.ResumeLayout();
}

void ParameterProviderPanel::RecreateControlsForParameter(const ParameterInfo& param)
{
    // Read before the rebuild, since emptying the tab can shorten the view and move its scroll
    // position. It is written back last, after the SizeChanged listeners have run.
    const int scroll = host.VerticalScroll();
    const auto it = std::find(tabNames.begin(), tabNames.end(), param.TabNameWithFallback());
    if (it == tabNames.end())
        return;
    const int index = int(it - tabNames.begin());
    CreateTabControls(index);
    LinearLayout& container = *tabContainers[size_t(index)];
    if (tabNames.size() >= 2) {
        // The common height can only grow here: with a maximum of 200, a tab rebuilt to 150 is
        // stretched to 200, while one rebuilt to 260 raises the maximum to 260.
        maxTabHeight = std::max(maxTabHeight, container.Height());
        container.Resize(std::max(1, container.Width()), std::max(1, maxTabHeight));
    }
    RepositionControls();
    if (!SizeChanged.Empty())
        SizeChanged.Raise(this);
    host.SetVerticalScroll(scroll);
}

ParameterControlBase* ParameterProviderPanel::GetControlForParameter(const ParameterInfo& param) const
{
    std::vector<ParameterControlBase*> all;
    GetAllControlsOfType(all, true);
    // Matches the address of the description, not its id, so the caller must pass the object the
    // provider holds. Controls without a parent are passed over.
    for (ParameterControlBase* c : all)
        if (c->UserData() == &param && c->HasParent())
            return c;
    return nullptr;
}

void ParameterProviderPanel::SetupControl(Control* control, std::vector<ContextMenuOption>& options)
{
    // The list is shared by the controls of one tab. Clearing it even for a control that is then
    // skipped keeps one slider's entries from reaching the next.
    options.clear();
    auto* base = dynamic_cast<ParameterControlBase*>(control);
    if (!base || dynamic_cast<ParameterButton*>(control) || !base->UserData())
        return;
    const auto& param = *static_cast<const ParameterInfo*>(base->UserData());
    const int32_t type = controller->GetParameterControlType(param.Id(), channel);
    const bool pinned = controller->IsEnvelopePinned(param);
    BindTransactionEventHandlers(base);
    // A wheel step never nests inside another open step.
    if (auto* list = dynamic_cast<ParameterList*>(control))
        list->IsTransactionInProgress = [this] { return services.UndoRedo().HasTransactionInProgress(); };
    if (auto* slider = dynamic_cast<ParameterSlider*>(control))
        PostCreateSlider(slider, type, pinned, options);
}

// One gesture opens a transaction, runs its pairs of PreValueChange and PostValueChange, then
// closes it. Dragging through three values takes and releases the write lock three times but
// leaves one undo step. The description is captured by pointer and must outlive the control.
void ParameterProviderPanel::BindTransactionEventHandlers(ParameterControlBase* control)
{
    const auto* param = static_cast<const ParameterInfo*>(control->UserData());
    control->PreValueChange.push_back([this](Control*) { services.Project().LockPlayerWrite(); });
    control->PostValueChange.push_back([this, param](Control*) {
        if (auto* sample = dynamic_cast<Sample*>(controller)) {
            if (sample->ConditionUpdateTargetData())
                services.StopAllSamples();
            sample->IncrementPlayerVersion();
        }
        // Versions are raised before the lock is released, so a player that takes the lock next
        // finds the new value and the new version together.
        controller->IncrementParametersPlayerVersion();
        // The control type is asked for at each change, not captured at set-up, because it can
        // change in between.
        if (channel && controller->GetParameterControlType(param->Id(), channel) == ParameterControlType::AutomationTrack)
            if (AutomationTrack* track = channel->FindAutomationTrack(ControllerParamId(controller->Id(), param->Id())))
                track->IncrementPlayerVersion();
        // Releases the lock taken in PreValueChange, so each of those calls needs exactly one
        // matching call here.
        services.Project().UnlockPlayerWrite();
    });
    control->TransactionStart.push_back([this, param](Control*) {
        services.UndoRedo().BeginTransaction(TransactionScope::ParameterController, controller->Id(),
                                             param->TransactionFlags());
    });
    control->TransactionEnd.push_back([this](Control*, bool commit) {
        if (commit)
            services.UndoRedo().EndTransaction(false);
        else
            services.UndoRedo().AbortTransaction();
    });
    // Has to follow the registration above: reversing the list lets the handler that closes the
    // transaction run before those registered earlier.
    control->ReverseTransactionEndInvocationList();
}

void ParameterProviderPanel::Tabs_SelectedIndexChanged(int index)
{
    SuspendLayout();
    for (size_t i = 0; i < tabContainers.size(); i++)
        tabContainers[i]->SetVisible(int(i) == index);
    // CreateAllControls reads this entry when a panel is next built for the same owner.
    host.SelectedTabMap()[controller->Id()] = index;
    ResumeLayout();
}

void ParameterProviderPanel::OnResize(ResizeEventArgs& e)
{
    LinearLayout::OnResize(e);
    // A change of height alone, such as a tab growing after a rebuild, leaves the editors' zoom as
    // it is.
    if (e.OldWidth == e.NewWidth)
        return;
    // Looked up each time: rebuilding a tab deletes its editors.
    std::vector<EnvelopeEditorPane*> embedded;
    GetAllControlsOfType(embedded, true);
    for (EnvelopeEditorPane* editor : embedded)
        editor->BestFitZoom();
}

} // namespace ostra
