/*
 * Controllers turn the button's touch reports into look changes and callbacks. Push looks pressed
 * while the finger is over the button and calls back on click; toggle flips a checked state only
 * on click; hold calls back true and false around a hold; radio members share an intrusive group
 * and keep at most one selected. Every look change passes through the base helpers, which do
 * nothing until a button has been set.
 */
#include "engine/app/button_controller.h"

#include "engine/app/button.h"

namespace vosk {

void ButtonController::press() {
    if (button_)
        button_->press();
}

void ButtonController::release() {
    if (button_)
        button_->release();
}

void ButtonController::refresh() {
    if (button_)
        button_->refresh();
}

bool ButtonController::pressed() const {
    // Without a button this reads as not pressed.
    return button_ && !button_->isUp();
}

PushButtonController::PushButtonController(const Function<void()>& callback)
    : callback_(callback) {}

void PushButtonController::began() {
    press();
}

void PushButtonController::left() {
    release();
}

void PushButtonController::entered() {
    press();
}

void PushButtonController::clicked() {
    // Release comes before refresh and callback, so the callback sees the button up.
    release();
    refresh();
    if (callback_)
        callback_();
}

void PushButtonController::cancelled() {
    // Releases only when still pressed: after left has already released, a slide-off ends as
    // "press release" with no second release.
    if (pressed())
        release();
}

ToggleButtonController::ToggleButtonController(const Function<void(bool)>& callback)
    : callback_(callback) {}

void ToggleButtonController::began() {}
void ToggleButtonController::left() {}
void ToggleButtonController::entered() {}
void ToggleButtonController::cancelled() {}

void ToggleButtonController::clicked() {
    // The touch never changed the look, so the click alone presses or releases.
    if (checked_) {
        checked_ = false;
        release();
    } else {
        checked_ = true;
        press();
    }
    refresh();
    if (callback_)
        callback_(checked_);
}

void ToggleButtonController::setChecked(bool checked) {
    // Setting the current state is a no-op; unlike clicked, it neither refreshes nor calls back.
    if (checked == checked_)
        return;
    checked_ = checked;
    if (checked_) {
        press();
    } else {
        release();
    }
}

HoldButtonController::HoldButtonController(const Function<void(bool)>& callback,
                                           bool pressOnReenter)
    : callback_(callback), pressOnReenter_(pressOnReenter) {}

void HoldButtonController::hold() {
    press();
    refresh();
    if (callback_)
        callback_(true);
    held_ = true;
}

void HoldButtonController::letGo(bool withRefresh) {
    // letGo acts only while held, so after left a later click or cancel does nothing: HOLD with
    // LEAVE_RETURN_LIFT gives one release.
    if (!held_)
        return;
    release();
    // cancelled passes false, so a cancel releases and calls back without a refresh.
    if (withRefresh)
        refresh();
    if (callback_)
        callback_(false);
    held_ = false;
}

void HoldButtonController::began() {
    hold();
}

void HoldButtonController::left() {
    letGo(true);
}

void HoldButtonController::entered() {
    if (pressOnReenter_)
        hold();
}

void HoldButtonController::clicked() {
    letGo(true);
}

void HoldButtonController::cancelled() {
    letGo(false);
}

RadioButtonController::RadioButtonController(Group& group, const Function<void()>& callback)
    : callback_(callback), group_(&group) {
    group.push_back(*this);
}

RadioButtonController::~RadioButtonController() {
    // A group destroyed first has already unlinked every member.
    if (is_linked())
        group_->erase(group_->iterator_to(*this));
}

void RadioButtonController::began() {
    // A selected member keeps its pressed look, so touch feedback applies only to unselected
    // members.
    if (!selected_)
        press();
}

void RadioButtonController::left() {
    if (!selected_)
        release();
}

void RadioButtonController::entered() {
    if (!selected_)
        press();
}

void RadioButtonController::clicked() {
    if (selected_)
        return;
    // No press here: began already pressed the button, and being selected keeps it down.
    deselectOthers();
    selected_ = true;
    refresh();
    if (callback_)
        callback_();
}

void RadioButtonController::cancelled() {
    // A touch that ended off the button was already released by left; only the pressed case is
    // released here.
    if (!selected_ && pressed())
        release();
}

void RadioButtonController::setSelected(bool selected) {
    if (selected && !selected_) {
        deselectOthers();
        selected_ = true;
        // No touch pressed it, so selecting from code presses explicitly; deselecting leaves the
        // group with no choice.
        press();
    } else if (!selected && selected_) {
        selected_ = false;
        release();
    }
}

void RadioButtonController::deselectOthers() {
    // A member of a cleared group has no others to deselect.
    if (!is_linked())
        return;
    for (RadioButtonController& member : *group_) {
        if (&member != this && member.selected_) {
            member.selected_ = false;
            member.release();
        }
    }
}

}  // namespace vosk
