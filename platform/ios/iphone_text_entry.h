#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/platform_factory.h"
#include "engine/scene/ustring.h"

namespace vosk {

class MainThreadQueue;

// The hidden text field behind one text entry. Its edits run on the main thread (the desktop
// keyboard's events arrive there); what the entry's caller reads (the text, the keyboard's
// top, whether Return was pressed) is kept under a lock, so any thread may read it.
class TextField {
  public:
    // limit: the most UTF-16 code units the field takes (a character outside the basic plane
    // counts two, as the phone's text fields count); -1 for no limit.
    explicit TextField(int limit) : limit_(limit) {}

    // Main thread. Typed (or pasted) text: only its whole, well-formed UTF-8 characters are
    // taken, and all of them or none (an edit that would pass the limit is refused whole).
    // False when nothing changed.
    bool insert(const std::string& typed);
    // Main thread. Backspace: the last character goes.
    bool deleteBackward();
    // Main thread. The return key: the entry is finished and takes no edit until reset.
    void pressReturn();
    // Main thread. The clear button: empties field and text, unless finished.
    bool clear();
    // Main thread. Empties the field and takes edits again; the text read by the caller keeps
    // its value until the next edit.
    void resetField();
    // The keyboard's height as last announced.
    void setTop(float top);

    float top() const;
    UString text() const;
    bool didFinish() const;

    // UTF-16 code units of well-formed UTF-8 text.
    static int utf16Length(const std::string& utf8);
    // The whole, well-formed UTF-8 characters of bytes, in order; everything else dropped.
    static std::string wholeCharacters(const std::string& bytes);

  private:
    void changeText();  // the caller's text from the field's, under the lock

    const int limit_;
    std::string field_;  // main thread only

    mutable std::mutex mutex_;  // guards the three below
    UString text_;
    float top_ = 0.0f;
    bool didFinish_ = false;
};

// The desktop keyboard's side of text entries. The host hands it typed text, Backspace,
// Return and Escape (the field's clear button) on the main thread; the newest live entry takes
// them. While any entry lives the host keeps the window's text input started (the hook).
class TextInputRouter {
  public:
    static TextInputRouter& instance();

    // Main thread. Called with true when the first field is attached, false when the last one
    // goes.
    void setActivityHook(std::function<void(bool)> hook);

    // Main thread.
    void attach(TextField* field);
    void detach(TextField* field);
    bool active() const;

    // Main thread: the keyboard's events, for the newest field. False when no field took it.
    bool typeText(const std::string& utf8);
    bool backspace();
    bool pressReturn();
    bool clear();
    // Every live field hears the keyboard's height (a phone's keyboard notification).
    void announceKeyboardTop(float top);

  private:
    TextField* newest() const;

    mutable std::mutex mutex_;  // guards fields_
    std::vector<TextField*> fields_;
    std::function<void(bool)> hook_;
};

// A text entry typed on the desktop keyboard. Construction, reset and destruction do their
// work on the main thread while the caller waits; the parameters are kept as given (the
// desktop has no keyboard kinds, capitalisation or secure entry to apply them to).
class IPhoneTextEntry : public TextEntry {
  public:
    explicit IPhoneTextEntry(const TextEntryParams& params);
    IPhoneTextEntry(const TextEntryParams& params, MainThreadQueue& queue, TextInputRouter& router);
    ~IPhoneTextEntry() override;

    float top() override { return field_->top(); }
    UString text() override { return field_->text(); }
    bool didFinish() override { return field_->didFinish(); }
    void reset() override;

    const TextEntryParams& params() const { return params_; }

    IPhoneTextEntry(const IPhoneTextEntry&) = delete;
    IPhoneTextEntry& operator=(const IPhoneTextEntry&) = delete;

  private:
    TextEntryParams params_;
    MainThreadQueue& queue_;
    TextInputRouter& router_;
    std::unique_ptr<TextField> field_;
};

TextEntry* createIPhoneTextEntry(const TextEntryParams& params);

}  // namespace vosk
