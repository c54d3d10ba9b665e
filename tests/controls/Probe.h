/*
 * Turns routed input calls into lines of text, so a test can compare a whole delivery order with
 * one vector. Handlers and event subscribers of a probe write to a CallLog owned by the test,
 * prefixed with the probe's name, and several probes can share one log so that their entries
 * interleave in call order. The overrides do not call their base versions, so whatever Control or
 * Container does in them is absent for a probe.
 */
#pragma once
// Controls that log every handler and notification they receive, for the
// routing tables.
#include <string>
#include <vector>

#include "controls/Container.h"
#include "controls/dialogs/Dialog.h"

namespace ostra::testing {

using CallLog = std::vector<std::string>;

class ProbeControl : public Control {
public:
    // The initializer takes the address of the parameter, which is the caller's vector, so the
    // vector must outlive the probe. The subscriptions capture this, so a probe has to stay at the
    // address where it was built. Their event entries let a test tell a subscriber call from a
    // handler call.
    ProbeControl(const ControlContext& ctx, CallLog& log, std::string name) : Control(ctx), log(&log), name(std::move(name))
    {
        PointerDown.Subscribe([this](Control*, PointerEventArgs&) { Add("event PointerDown"); });
        PointerUp.Subscribe([this](Control*, PointerEventArgs&) { Add("event PointerUp"); });
        PointerMove.Subscribe([this](Control*, PointerEventArgs&) { Add("event PointerMove"); });
        DoubleClick.Subscribe([this](Control*, PointerEventArgs&) { Add("event DoubleClick"); });
        MouseWheel.Subscribe([this](Control*, PointerEventArgs& e) { Add("event MouseWheel " + Amount(e)); });
        PointerDownDelayed.Subscribe([this](Control*, PointerEventArgs&) { Add("event PointerDownDelayed"); });
    }

    void OnPointerDown(PointerEventArgs& e) override
    {
        // Gives, for example, OnPointerDown 1 (1,1): the button value, then the position the
        // control received.
        Add("OnPointerDown " + std::to_string(e.Buttons()) + " " + e.pos.ToString());
        if (delayRight && e.Right())
            e.DelayRightClick();
        // Runs after the entry is logged, so entries the hook causes follow this one.
        if (onPress)
            onPress(e);
    }
    void OnPointerUp(PointerEventArgs& e) override { Add("OnPointerUp " + std::to_string(e.Buttons())); }
    void OnPointerMove(PointerEventArgs& e) override { Add("OnPointerMove " + e.pos.ToString()); }
    void OnMouseDoubleClick(PointerEventArgs& e) override { Add("OnMouseDoubleClick " + e.pos.ToString()); }
    void OnPointerDownDelayed(PointerEventArgs&) override { Add("OnPointerDownDelayed"); }
    void OnMouseWheel(PointerEventArgs& e) override { Add("OnMouseWheel " + Amount(e)); }
    void OnMouseHorizontalWheel(PointerEventArgs& e) override { Add("OnMouseHorizontalWheel " + Amount(e)); }
    void OnPointerEnter() override { Add("OnPointerEnter"); }
    void OnPointerLeave() override { Add("OnPointerLeave"); }
    void OnKeyDown(KeyEventArgs& e) override { Add("OnKeyDown " + std::to_string(int(e.Key()))); }
    void OnKeyUp(KeyEventArgs& e) override { Add("OnKeyUp " + std::to_string(int(e.Key()))); }
    void OnChar(CharEventArgs& e) override { Add("OnChar " + std::to_string(int(e.Char()))); }
    // Only a true tab argument adds the suffix, so an exact comparison also checks that flag.
    void OnAcquiredKeyboardFocus(bool tab) override { Add(std::string("acquired focus") + (tab ? " tab" : "")); }
    void OnLostKeyboardFocus(bool tab) override { Add(std::string("lost focus") + (tab ? " tab" : "")); }

    // The casts drop the fraction, so 5.0 prints as 5 and 0.4 as 0; tests that compare amounts
    // need whole ones.
    static std::string Amount(const PointerEventArgs& e)
    {
        return std::to_string(int(e.ScrollX())) + "," + std::to_string(int(e.ScrollY()));
    }
    void Add(const std::string& text) { log->push_back(name + ": " + text); }

    using Control::canFocus;
    using Control::allowAutoFocus;
    CallLog* log;
    std::string name;
    bool delayRight = false;
    std::function<void(PointerEventArgs&)> onPress;
};

class ProbeContainer : public Container {
public:
    ProbeContainer(const ControlContext& ctx, CallLog& log, std::string name) : Container(ctx), log(&log), name(std::move(name))
    {
        ContainerPointerDownNotify.Subscribe([this](Control*, PointerEventArgs&) { Add("event ContainerPointerDownNotify"); });
        ContainerPointerUpNotify.Subscribe([this](Control*, PointerEventArgs&) { Add("event ContainerPointerUpNotify"); });
    }

    // Called twice for a press on an enabled child, once on each side of its own handling; the
    // flag picks the word that tells the passes apart.
    void OnContainerPointerDownNotify(Control*, PointerEventArgs&, bool before) override
    {
        Add(std::string("notify down ") + (before ? "before" : "after"));
    }
    void OnContainerPointerUpNotify(Control*, PointerEventArgs&) override { Add("notify up"); }
    void OnContainerPointerMoveNotify(Control*, PointerEventArgs&) override { Add("notify move"); }
    void OnContainerMouseWheelNotify(Control*, PointerEventArgs&, bool before) override
    {
        Add(std::string("notify wheel ") + (before ? "before" : "after"));
    }
    void OnContainerDoubleClickNotify(Control*, PointerEventArgs&) override { Add("notify double"); }

    void Add(const std::string& text) { log->push_back(name + ": " + text); }

    using Container::managesFocus;
    using Container::mainEditor;
    using Container::wantsDisabledPointerDownNotifies;
    using Container::wantsDisabledPointerUpNotifies;
    using Container::wantsDisabledPointerMoveNotifies;
    CallLog* log;
    std::string name;
};

} // namespace ostra::testing
