#pragma once

#include <boost/intrusive/list.hpp>

#include "engine/core/function.h"

namespace vosk {

class Button;

// What a button does with its touch: the button reports where the touch goes, the controller
// changes the button's look through press and release and calls the game back.
class ButtonController {
  public:
    ButtonController() = default;
    virtual ~ButtonController() = default;

    ButtonController(const ButtonController&) = delete;
    ButtonController& operator=(const ButtonController&) = delete;

    // A touch began on the button.
    virtual void began() = 0;
    // The tracked touch moved off the button.
    virtual void left() = 0;
    // The tracked touch came back over the button.
    virtual void entered() = 0;
    // The touch ended with its last tracked position over the button.
    virtual void clicked() = 0;
    // The touch ended off the button or was cancelled.
    virtual void cancelled() = 0;
    // Called by the button that takes the controller.
    virtual void setButton(Button* button) { button_ = button; }

    Button* button() const { return button_; }

  protected:
    // The button's look, through the button; nothing before a button has taken the controller.
    void press();
    void release();
    void refresh();
    bool pressed() const;

    Button* button_ = nullptr;
};

// Calls back when the touch is lifted over the button; looks pressed while the finger is on it.
class PushButtonController : public ButtonController {
  public:
    explicit PushButtonController(const Function<void()>& callback);

    void began() override;
    void left() override;
    void entered() override;
    void clicked() override;
    void cancelled() override;

  private:
    Function<void()> callback_;
};

// Flips a checked state on each click and looks pressed while checked. The touch itself gives
// no feedback.
class ToggleButtonController : public ButtonController {
  public:
    explicit ToggleButtonController(const Function<void(bool)>& callback);

    void began() override;
    void left() override;
    void entered() override;
    void clicked() override;
    void cancelled() override;

    // Shows the state without calling back.
    void setChecked(bool checked);
    bool checked() const { return checked_; }

  private:
    Function<void(bool)> callback_;
    bool checked_ = false;
};

// Reports true while the button is held and false once it is let go or the finger slides off.
// With pressOnReenter a finger sliding back on holds it again.
class HoldButtonController : public ButtonController {
  public:
    HoldButtonController(const Function<void(bool)>& callback, bool pressOnReenter);

    void began() override;
    void left() override;
    void entered() override;
    void clicked() override;
    void cancelled() override;

    bool held() const { return held_; }

  private:
    void hold();
    void letGo(bool withRefresh);

    Function<void(bool)> callback_;
    bool held_ = false;
    bool pressOnReenter_;
};

// One member of a group of which at most one is selected; the selected one looks pressed and
// ignores touches.
class RadioButtonController : public ButtonController, public boost::intrusive::list_base_hook<> {
  public:
    // The group never owns its members; whoever holds a group keeps it alive while members
    // are linked or destroys it first (which unlinks them all).
    using Group = boost::intrusive::list<RadioButtonController>;

    // Joins the back of the group.
    RadioButtonController(Group& group, const Function<void()>& callback);
    // Leaves the group.
    ~RadioButtonController() override;

    void began() override;
    void left() override;
    void entered() override;
    void clicked() override;
    void cancelled() override;

    // Shows the state without calling back; true deselects the other members.
    void setSelected(bool selected);
    bool selected() const { return selected_; }

  private:
    void deselectOthers();

    Function<void()> callback_;
    Group* group_;
    bool selected_ = false;
};

}  // namespace vosk
