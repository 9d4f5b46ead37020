#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/text_entry.h"
#include "engine/scene/ustring.h"

namespace vosk {

class MainThreadQueue;

// What the phone's keyboard would be for an entry's parameters, applied to desktop typing: the
// keyboard kind decides which characters have a key, capitalisation shifts letters as the
// phone's keyboard would, autocorrection mends a few common typing slips at the end of a word,
// and the return key's kind names it. A password entry is never corrected and never shown.
struct KeyboardRules {
    // The keyboard kinds (UIKeyboardType 1 to 7 on the phone).
    enum Kind { Ascii, NumbersAndPunctuation, Url, NumberPad, PhonePad, NamePhonePad, Email };
    static constexpr int kKinds = 7;
    static constexpr int kReturnKeys = 8;

    int autocapitalization = 0;  // 0 none, 1 words, 2 sentences, 3 all characters
    bool autocorrection = false;
    bool noReturnOnEmpty = false;
    int keyboard = Ascii;
    int returnKey = 0;
    bool password = false;

    // The parameters' rules; a value out of range is said in one WARNING and taken as 0.
    static KeyboardRules from(const TextEntryParams& params);
    // Whether the keyboard has a key for the character (one whole UTF-8 character).
    bool hasKey(const std::string& character) const;
    // The character as typed after text (shifted as capitalisation says).
    std::string shift(const std::string& character, const std::string& before) const;
    // The field's text after a word ended in it; the same text when nothing is mended.
    std::string correct(const std::string& text) const;
    // The return key's caption: "return", "Go", "Join", "Next", "Route", "Search", "Send",
    // "Done".
    const char* returnKeyName() const;
    const char* keyboardName() const;
};

// The hidden text field behind one text entry. Its edits run on the main thread (the desktop
// keyboard's events arrive there); what the entry's caller reads (the text, the keyboard's
// top, whether Return was pressed) is kept under a lock, so any thread may read it.
class TextField {
  public:
    // limit: the most UTF-16 code units the field takes (a character outside the basic plane
    // counts two, as the phone's text fields count); -1 for no limit.
    explicit TextField(int limit) : limit_(limit) {}
    TextField(int limit, const KeyboardRules& rules) : limit_(limit), rules_(rules) {}

    // Main thread. Typed (or pasted) text: only its whole, well-formed UTF-8 characters that
    // the keyboard has a key for are taken, shifted and corrected as its rules say, and all of
    // them or none (an edit that would pass the limit is refused whole). False when nothing
    // changed.
    bool insert(const std::string& typed);
    // Main thread. Backspace: the last character goes.
    bool deleteBackward();
    // Main thread. The return key: the entry is finished and takes no edit until reset. With
    // noReturnOnEmpty the key does nothing while the field is empty (false).
    bool pressReturn();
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
    // Main thread. The field as the player sees it: one bullet a character for a password.
    std::string shown() const;
    const KeyboardRules& rules() const { return rules_; }

    // UTF-16 code units of well-formed UTF-8 text.
    static int utf16Length(const std::string& utf8);
    // The whole, well-formed UTF-8 characters of bytes, in order; everything else dropped.
    static std::string wholeCharacters(const std::string& bytes);

  private:
    void changeText();  // the caller's text from the field's, under the lock

    const int limit_;
    const KeyboardRules rules_;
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
// work on the main thread while the caller waits; the parameters become the field's keyboard
// rules.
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
