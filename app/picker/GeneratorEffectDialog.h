#pragma once
// The picker of what to add: a generator kind for a new channel, instrument
// or generator slot, an effect kind for a channel's chain, or an existing
// instrument for a new channel or a channel's instrument change. The kinds
// stand as large picture buttons on one tabbed page per category, after an
// optional page of the project's instruments; exactly one button is
// selected across all pages, and the accept button shows once one is.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/picker/GeneratorEffectMode.h"
#include "controls/dialogs/WindowDialog.h"
#include "model/base/HashName.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Button;
class Instrument;
class LargeButton;
class LinearLayout;
class Project;
class ScrollContainer;

class GeneratorEffectDialog : public WindowDialog {
public:
    static constexpr int DialogWidth = 600;
    static constexpr int TabColumnWidth = 170;
    static constexpr int KindPageHeight = 360;
    static constexpr int InstrumentPageHeight = 300;

    static inline LocalizedString NewChannel;
    static inline LocalizedString NewChannelWithExistingInstruments;
    static inline LocalizedString NewInstrument;
    static inline LocalizedString NewGenerator;
    static inline LocalizedString NewEffect;
    static inline LocalizedString ChangeInstrument;
    static inline LocalizedString ExistingInstrumentCategory;
    static inline LocalizedString EmptyInstrumentLabel;
    static inline LocalizedString CreateLabel;
    static inline LocalizedString ChangeLabel;
    static const LocalizedTexts Texts;

    // The picker lives until it has closed and left the window; the root
    // keeps it meanwhile, so callers hold only the returned pointer.
    static GeneratorEffectDialog* Create(ControlWindow& win, GeneratorEffectMode mode, Project* project,
                                         Instrument* instrument);
    GeneratorEffectDialog(ControlWindow& win, GeneratorEffectMode mode, Project* project, Instrument* instrument);
    ~GeneratorEffectDialog() override;

    // Read in the completion callback after OK; Cancel leaves both unset.
    HashName SelectedTypeName() const { return selectedTypeName; }
    Instrument* SelectedExistingInstrument() const { return selectedInstrument; }

    int PageCount() const { return int(pages.size()); }
    int CurrentPage() const { return currentPage; }
    void ShowPage(int page);
    const std::string& PageTitle(int page) const { return pages[size_t(page)].title; }
    const std::vector<LargeButton*>& PageButtons(int page) const { return pages[size_t(page)].buttons; }
    const std::string& ButtonDescription(int page, int button) const
    {
        return pages[size_t(page)].descriptions[size_t(button)];
    }
    Button* TabButton(int page) const { return pages[size_t(page)].tab; }

    void Page_PropertyClicked(int page, int propIdx);
    void Page_PropertyWantsClose(int page, int propIdx);

    void Close(DialogResult res) override;

private:
    struct Page {
        std::string title;
        std::string image;
        bool startsSection = false;
        int scrollHeight = KindPageHeight;
        Button* tab = nullptr;
        ScrollContainer* scroll = nullptr;
        LinearLayout* list = nullptr;
        std::vector<LargeButton*> buttons;
        std::vector<std::string> descriptions;
    };
    static std::string ModeTitle(GeneratorEffectMode mode);
    static int64_t ButtonKey(int button, int page) { return (int64_t(button) << 32) + page; }

    Page& AddPage(const std::string& title, const std::string& image, bool startsSection, int scrollHeight);
    void AddButton(int page, const std::string& image, const std::string& title, const std::string& description,
                   Color fore);
    void BuildExistingInstrumentsPage(Project& project, Instrument* selected);
    void BuildKindPages(bool effects);
    void LayOutPages();
    void StoreResult();

    std::vector<Page> pages;
    HashName selectedTypeName;
    Instrument* selectedInstrument = nullptr;
    std::map<int64_t, HashName> pageIndexToType;
    Project* project = nullptr;
    int currentPage = 0;
};

} // namespace ostra
