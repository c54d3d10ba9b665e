#include "app/toolbar/Toolbar.h"

#include <algorithm>
#include <filesystem>

#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "engine/players/SongPlayer.h"
#include "model/project/UndoRedoManager.h"
#include "platform/Platform.h"
#include "platform/PlatformFile.h"
#include "platform/settings/Settings.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

const LocalizedTexts Toolbar::Texts("Toolbar", {
                                                   {"NewProjectTooltip", &NewProjectTooltip},
                                                   {"OpenProjectTooltip", &OpenProjectTooltip},
                                                   {"RecentFilesTooltip", &RecentFilesTooltip},
                                                   {"SaveProjectTooltip", &SaveProjectTooltip},
                                                   {"MoreOptionsTooltip", &MoreOptionsTooltip},
                                                   {"ExportTooltip", &ExportTooltip},
                                                   {"CopySelectionTooltip", &CopySelectionTooltip},
                                                   {"CutSelectionTooltip", &CutSelectionTooltip},
                                                   {"PasteTooltip", &PasteTooltip},
                                                   {"UndoTooltip", &UndoTooltip},
                                                   {"RedoTooltip", &RedoTooltip},
                                                   {"SettingsTooltip", &SettingsTooltip},
                                                   {"PlayPauseTooltip", &PlayPauseTooltip},
                                                   {"PlayFromBeginningOfSongTooltip", &PlayFromBeginningOfSongTooltip},
                                                   {"RewindTooltip", &RewindTooltip},
                                                   {"ToggleQWERTYTooltip", &ToggleQWERTYTooltip},
                                                   {"TogglePianoTooltip", &TogglePianoTooltip},
                                                   {"DocumentationTooltip", &DocumentationTooltip},
                                                   {"SaveAsTooltip", &SaveAsTooltip},
                                                   {"SaveAsLabel", &SaveAsLabel},
                                               });

namespace {

OstraStudio* Studio() { return OstraStudio::StaticInstance; }

std::string ShortcutText(const Shortcut* shortcut) { return shortcut ? shortcut->TooltipString() : std::string(); }

std::string Tip(const std::string& text, const Shortcut* shortcut)
{
    return "<MouseLeft> " + text + " " + ShortcutText(shortcut);
}

} // namespace

Toolbar::Toolbar(const ControlContext& ctx, OstraContainerBase& root)
    : Container(ctx), root(root), buttonSize(std::max(1, ctx.Dpi->ScaleForWindow(kButtonSize)))
{
    shortcutsSubscription = Settings::KeyboardShortcutsChanged.Add([this] { UpdateTooltips(); });
    clipRegion = true;
    SetSupportsDoubleClick(false);
    CreateButtons();
    UpdateTooltips();
    oscilloscope = std::make_unique<OscilloscopeControl>(ctx);
    timecode = std::make_unique<ostra::Timecode>(ctx);
    tooltipLabel = std::make_unique<TooltipLabel>(ctx);
    AddControl(oscilloscope.get());
    AddControl(timecode.get());
    AddControl(tooltipLabel.get());
    UpdateButtonLayout();
}

Toolbar::~Toolbar()
{
    Settings::KeyboardShortcutsChanged.Remove(shortcutsSubscription);
    RemoveAllControls();
}

Button* Toolbar::CreateToolbarButton(const std::string& image, const std::string&, const std::string&)
{
    auto button = std::make_unique<Button>(Context(), image, "");
    button->SetVisible(false);
    button->SetImageScale(iconScaleFloat);
    button->SetVibrateOnRightClick(true);
    button->Resize(buttonSize, buttonSize);
    Button* raw = button.get();
    ownedButtons.push_back(std::move(button));
    allButtons.push_back(raw);
    AddControl(raw);
    return raw;
}

void Toolbar::CreateButtons()
{
    buttonNew = CreateToolbarButton("File", "New", "");
    buttonNew->Click.Subscribe([](Control*) { Studio()->NewProject(false); });

    buttonOpen = CreateToolbarButton("Open", "Open", "");
    buttonOpen->SetClickOnMouseUp(true);
    buttonOpen->Click.Subscribe([](Control*) { Studio()->OpenProject(nullptr, false); });
    buttonOpen->RightClick.Subscribe([this](Control*) { ShowRecentFilesMenu(); });

    buttonSave = CreateToolbarButton("Save", "Save", "");
    buttonSave->SetClickOnMouseUp(true);
    buttonSave->Click.Subscribe([](Control*) { Studio()->SaveProjectAsync(false, {}); });
    buttonSave->RightClick.Subscribe([this](Control*) { ShowSaveMenu(); });

    buttonExport = CreateToolbarButton("Export", "Export", "");
    buttonExport->SetClickOnMouseUp(true);
    buttonExport->Click.Subscribe([](Control*) { Studio()->Export(); });
    buttonExport->RightClick.Subscribe([](Control*) { Studio()->Export(); });

    buttonCopy = CreateToolbarButton("Copy", "Copy", "");
    buttonCopy->Click.Subscribe([](Control*) { Studio()->Copy(); });
    buttonCopy->EnabledEvent = [](Control*) { return Studio() && Studio()->CanCopy(); };
    buttonCut = CreateToolbarButton("Cut", "Cut", "");
    buttonCut->Click.Subscribe([](Control*) { Studio()->Cut(); });
    buttonCut->EnabledEvent = [](Control*) { return Studio() && Studio()->CanCut(); };
    buttonPaste = CreateToolbarButton("Paste", "Paste", "");
    buttonPaste->Click.Subscribe([](Control*) { Studio()->Paste(); });
    buttonPaste->EnabledEvent = [](Control*) { return Studio() && Studio()->CanPaste(); };

    buttonUndo = CreateToolbarButton("Undo", "Undo", "");
    buttonUndo->Click.Subscribe([](Control*) {
        if (Studio()->UndoRedoManager())
            Studio()->UndoRedoManager()->Undo();
    });
    buttonUndo->EnabledEvent = [](Control*) {
        return Studio() && Studio()->UndoRedoManager() && Studio()->UndoRedoManager()->Index() > 0;
    };
    buttonRedo = CreateToolbarButton("Redo", "Redo", "");
    buttonRedo->Click.Subscribe([](Control*) {
        if (Studio()->UndoRedoManager())
            Studio()->UndoRedoManager()->Redo();
    });
    buttonRedo->EnabledEvent = [](Control*) {
        ostra::UndoRedoManager* undo = Studio() ? Studio()->UndoRedoManager() : nullptr;
        return undo && undo->Index() < undo->StepCount();
    };

    buttonConfig = CreateToolbarButton("Config", "Config", "");
    buttonConfig->Click.Subscribe([](Control*) { Studio()->OpenConfigDialog(); });

    buttonPlay = CreateToolbarButton("Play", "Play", "");
    buttonPlay->Click.Subscribe([](Control*) { Studio()->TogglePlaySong(); });
    buttonPlay->ImageEvent = [](Control*, Color&) { return Studio() && Studio()->IsPlaying() ? "Pause" : "Play"; };

    buttonRewind = CreateToolbarButton("Rewind", "Rewind", "");
    buttonRewind->Click.Subscribe([](Control*) {
        Studio()->StopSong();
        Studio()->SeekSong(0);
    });

    buttonPiano = CreateToolbarButton("PopupPiano", "Piano", "");
    buttonPiano->Click.Subscribe([this](Control*) { root.SetPianoVisible(!root.PianoVisible()); });
    buttonPiano->DimmingEvent = [this](Control*) { return root.PianoVisible() ? 255 : 64; };

    buttonQwerty = CreateToolbarButton("QwertyPiano", "Qwerty", "");
    buttonQwerty->Click.Subscribe([](Control*) { Studio()->ToggleQwertyPiano(); });
    buttonQwerty->DimmingEvent = [](Control*) { return Studio() && Studio()->IsQwertyPianoEnabled() ? 255 : 64; };

    buttonHelp = CreateToolbarButton("Help", "Help", "");
    buttonHelp->Click.Subscribe([](Control*) { Studio()->ShowHelp(); });
}

void Toolbar::UpdateTooltips()
{
    buttonNew->SetToolTip(Tip(NewProjectTooltip, Settings::FileNewShortcut));
    buttonOpen->SetToolTip(Tip(OpenProjectTooltip, Settings::FileOpenShortcut) + "\n<MouseRight> " +
                           RecentFilesTooltip.Value());
    buttonSave->SetToolTip(Tip(SaveProjectTooltip, Settings::FileSaveShortcut) + "\n<MouseRight> " +
                           MoreOptionsTooltip.Value());
    buttonExport->SetToolTip(Tip(ExportTooltip, Settings::FileExportShortcut));
    buttonCopy->SetToolTip(Tip(CopySelectionTooltip, Settings::CopyShortcut));
    buttonCut->SetToolTip(Tip(CutSelectionTooltip, Settings::CutShortcut));
    buttonPaste->SetToolTip(Tip(PasteTooltip, Settings::PasteShortcut));
    buttonUndo->SetToolTip(Tip(UndoTooltip, Settings::UndoShortcut));
    buttonRedo->SetToolTip(Tip(RedoTooltip, Settings::RedoShortcut));
    buttonConfig->SetToolTip("<MouseLeft> " + SettingsTooltip.Value());
    buttonPlay->SetToolTip(Tip(PlayPauseTooltip, Settings::PlayShortcut) + " - " +
                           PlayFromBeginningOfSongTooltip.Value() + " " + ShortcutText(Settings::PlayFromStartShortcut));
    buttonRewind->SetToolTip(Tip(RewindTooltip, Settings::SeekStartShortcut));
    buttonPiano->SetToolTip(Tip(TogglePianoTooltip, Settings::PianoShortcut));
    buttonQwerty->SetToolTip(Tip(ToggleQWERTYTooltip, Settings::QwertyShortcut));
    buttonHelp->SetToolTip("<MouseLeft> " + DocumentationTooltip.Value());
}

bool Toolbar::IsEditButton(const Button* button) const
{
    return button == buttonCopy || button == buttonCut || button == buttonPaste || button == buttonUndo ||
           button == buttonRedo || (buttonDelete && button == buttonDelete);
}

void Toolbar::UpdateButtonLayout()
{
    if (!HasParent())
        return;
    const int m = Dpi().ScaleForWindow(kMargin);
    const bool narrow = Width() < Dpi().ScaleForWindow(kEditButtonsMinimumWidth);
    const bool oscilloscopeShown = Width() >= Dpi().ScaleForWindow(kOscilloscopeMinimumWidth);
    const int displayWidth = Dpi().ScaleForWindow(kDisplayWidth);
    const int displayHeight = std::max(1, Height() - 2 * m);
    int x = 0;
    Button* lastVisible = nullptr;
    for (Button* button : allButtons) {
        if (button == buttonHelp) {
            button->Move(Width() - button->Width(), 0);
            button->SetVisible(true);
            continue;
        }
        button->Move(x, 0, button->Width(), std::max(1, Height()));
        const bool visible = !(narrow && IsEditButton(button));
        button->SetVisible(visible);
        if (visible) {
            x += button->Width();
            lastVisible = button;
        }
        if (button != buttonConfig)
            continue;
        timecode->Move(x + m, m, displayWidth, displayHeight);
        oscilloscope->SetVisible(oscilloscopeShown);
        if (oscilloscopeShown) {
            oscilloscope->Move(x + displayWidth + 3 * m, m, displayWidth, displayHeight);
            x += 2 * displayWidth + 4 * m;
        } else {
            x += displayWidth + 2 * m;
        }
    }
    const int left = lastVisible ? lastVisible->Left() + lastVisible->Width() + m : m;
    const int right = buttonHelp->Left() - m;
    tooltipLabel->Move(left, 0, std::max(1, right - left), std::max(1, Height()));
}

void Toolbar::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.FillRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor2);
    c.DrawLine(0.0f, float(Height() - 1), float(Width()), float(Height() - 1), Theme::DarkGreyColor1);
    if (!Rendering.Empty())
        Rendering.Raise(g);
    Container::OnRender(g);
}

void Toolbar::ShowRecentFilesMenu()
{
    std::vector<ContextMenuOption> options;
    for (const std::string& file : Settings::RecentFilesUris)
        options.emplace_back("MenuFile", file, [file] {
            std::unique_ptr<PlatformFile> opened =
                Platform::OpenFile(file, std::filesystem::path(file).filename().string(), false);
            if (opened && opened->Stream) {
                Studio()->OpenProject(opened.get(), false);
                opened->Dispose();
            }
        });
    if (!options.empty())
        Studio()->ShowContextMenuAsync(std::move(options));
}

void Toolbar::ShowSaveMenu()
{
    std::vector<ContextMenuOption> options;
    options.emplace_back("MenuSave", SaveAsLabel.Value(),
                         SaveAsTooltip.Value() + " " + ShortcutText(Settings::FileSaveAsShortcut),
                         [] { Studio()->SaveProjectAsync(true, {}); });
    Studio()->ShowContextMenuAsync(std::move(options));
}

} // namespace ostra
