#pragma once
// The side panel in which the user walks the project and edits its
// objects' parameters. It shows one object at a time (the project, a song,
// a channel, an instrument or a sample): a navigation bar with the path to
// it, then sections of accordion rows that navigate to a child, expand into
// a parameter panel, or add something. Every change rebuilds the whole view.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/explorer/ExplorerCommandHost.h"
#include "app/explorer/ExplorerView.h"
#include "app/panels/ParameterPanelHost.h"
#include "app/panes/ProjectExplorerPane.h"

namespace ostra {

class AccordionButton;
class AccordionVerticalLayout;
class Channel;
class Instrument;
class LinearLayout;
class NavigationBar;
class OstraStudio;
class ParameterPanelServices;
class ProjectExplorerCommands;
class Sample;
class Song;

class ProjectExplorer : public ProjectExplorerPane, public ExplorerCommandHost, public ParameterPanelHost {
public:
    using ObjectType = ExplorerObjectType;

    explicit ProjectExplorer(const ControlContext& ctx);
    ~ProjectExplorer() override;

    // ParameterPanelHost and ExplorerCommandHost.
    void RecreateControls(bool restoreScroll, const void* objectToShow) override;
    std::unordered_map<int32_t, int32_t>& SelectedTabMap() override { return selectedTabMap; }
    int VerticalScroll() const override { return ScrollY(); }
    void SetVerticalScroll(int value) override { SetScrollY(value); }
    void SetExpanded(int32_t controllerId, bool expanded) override { expandedMap[controllerId] = expanded; }
    void SetDeletingFromProjectExplorer(bool deleting) override { deletingFromProjectExplorer = deleting; }
    ControlWindow* DialogWindow() const override { return ParentWindow(); }

    void DeferRecreateControls() { deferRecreateControls = true; }
    void ResetControls();
    void UpdateNavigationBar();

    // Navigation; ignored while the explorer itself makes a song current.
    void StartEditProject() override;
    void StartEditSong(Song* song);
    void StartEditChannel(Channel* channel);
    void StartEditInstrument(Instrument* instrument);
    void StartEditSample(Sample* sample);
    void StartEditObject(ObjectType type, int32_t id);

    bool IsExpanded(const IParameterController& controller);
    ObjectType ShownObjectType() const { return objectType; }
    int32_t ShownObjectId() const { return objectId; }
    NavigationBar& GetNavigationBar() const { return *navigationBar; }
    LinearLayout& MainLayout() const { return *mainVerticalLayout; }
    ProjectExplorerCommands& Commands();

    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;

    void Tick(float delta) override;
    bool HitTest(Point winPos) const override { return WindowRectangle().Contains(winPos); }
    void ValidateIntegrity() override {}

    void App_SelectedChannelChanged(Channel* channel);
    void App_ObjectRenamed(const void* object);
    void App_ProjectLoaded();
    void App_ObjectDeleted(const void* object);

protected:
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;
    void OnTouchClick(PointerEventArgs&) override {}

private:
    OstraStudio* Studio() const;
    void BuildSection(const ExplorerSection& section);
    AccordionButton* CreateRow(AccordionVerticalLayout& list, const ExplorerSection& section, const ExplorerRow& row);
    void ConnectRow(AccordionVerticalLayout& list, const ExplorerSection& section, const ExplorerRow& row,
                    AccordionButton& button);
    void AddParameterPanel(AccordionButton& button, const ExplorerRow& row);
    void ShowMenu(const ExplorerRow& row);
    void StartReorder(AccordionVerticalLayout& list, ExplorerList kind, AccordionButton& button, Point position);
    void UpdateVirtualHeight();
    ParameterPanelServices& PanelServices();

    std::unique_ptr<NavigationBar> navigationBar;
    std::unique_ptr<LinearLayout> mainVerticalLayout;
    std::unordered_map<int32_t, bool> expandedMap;
    std::unordered_map<int32_t, int32_t> selectedTabMap;
    bool deletingFromProjectExplorer = false;
    bool preventEditObject = false;
    bool deferRecreateControls = false;
    int32_t margin;
    int32_t labelSizeY;
    ObjectType objectType = ObjectType::Project;
    int32_t objectId = -1;

    // The controls of the view shown now, and those of the view before it:
    // a rebuild usually runs inside an event of one of its own rows, so the
    // old rows live until the next tick.
    std::vector<std::unique_ptr<Control>> viewControls;
    std::vector<std::unique_ptr<Control>> retiredControls;
    std::unique_ptr<ProjectExplorerCommands> commands;
    std::unique_ptr<ParameterPanelServices> panelServices;
    OstraStudio* subscribedApp = nullptr;
    int subscriptions[4] = {};
};

} // namespace ostra
