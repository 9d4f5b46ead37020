/*
 * Turns desktop keyboard events into edits of hidden text fields that follow a phone keyboard's
 * rules. KeyboardRules is built once from the entry's parameters and filters, shifts and corrects
 * each typed character. TextField applies those rules to its main-thread string field_ and copies
 * the result into the lock-guarded text_ that other threads read. TextInputRouter keeps live
 * fields in attach order, sends every key event to the last one, and calls its activity hook when
 * the list goes from empty to one field or back to empty. IPhoneTextEntry posts attach, detach and
 * reset through the main thread queue.
 */
#include "platform/ios/iphone_text_entry.h"

#include <algorithm>
#include <utility>

#include "engine/core/function.h"
#include "engine/core/log_message.h"
#include "platform/ios/main_thread_queue.h"

namespace vosk {

namespace {

// Bytes of the form 10xxxxxx continue a character; any other byte starts one.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at bytes[i], or 0 when none starts there
// (a stray or cut-short sequence, an overlong form, a surrogate, past U+10FFFF).
size_t wellFormedLength(const std::string& bytes, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    size_t n = 0;
    // Only the second byte gets a narrowed range. For an E0 lead it must be A0..BF, which excludes
    // overlong forms. For ED it must be 80..9F, which excludes surrogates. For F0 it must be
    // 90..BF, again excluding overlong forms, and for F4 it must be 80..8F, which keeps code
    // points at or below U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 could only encode ASCII in overlong form, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // Continuation bytes, C0, C1 and F5 to FF cannot lead a character.
        return 0;
    }
    // The length is checked before any byte after the lead is read, so at(1) to at(n-1) stay
    // inside bytes. For example, a lone E2 at the end gives 0.
    if (i + n > bytes.size() || at(1) < low || at(1) > high)
        return 0;
    for (size_t k = 2; k < n; ++k) {
        if (!isContinuation(at(k)))
            return 0;
    }
    return n;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlankChar(char c) {
    return c == ' ' || c == '\n' || c == '\t';
}
bool endsWord(char c) {
    return isBlankChar(c) || c == '.' || c == ',' || c == '!' || c == '?' || c == ';' || c == ':';
}

// A parameter in range, else 0 after one WARNING naming it.
int inRange(const char* name, int value, int count) {
    // For example, autocapitalization 5 with count 4 logs "is not one of 0 to 3; 0 is used" and
    // yields 0.
    if (value >= 0 && value < count)
        return value;
    LogMessage(LOG_WARNING) << "Text entry: " << name << " " << value << " is not one of 0 to "
                            << count - 1 << "; 0 is used";
    return 0;
}

// The slips the phone's keyboard mends in English, whole lower-case words only.
const std::pair<const char*, const char*> kCorrections[] = {
    {"i", "I"},          {"im", "I'm"},       {"dont", "don't"}, {"cant", "can't"},
    {"wont", "won't"},   {"didnt", "didn't"}, {"isnt", "isn't"}, {"doesnt", "doesn't"},
    {"thats", "that's"}, {"teh", "the"},      {"adn", "and"},    {"youre", "you're"},
};

}  // namespace

// --- KeyboardRules ---

KeyboardRules KeyboardRules::from(const TextEntryParams& params) {
    KeyboardRules rules;
    // The count 4 matches the modes 0 to 3 that shift handles.
    rules.autocapitalization = inRange("autocapitalization", params.autocapitalization, 4);
    rules.autocorrection = params.autocorrection && !params.password;
    rules.noReturnOnEmpty = params.noReturnOnEmpty;
    rules.keyboard = inRange("keyboard", params.keyboard, kKinds);
    rules.returnKey = inRange("return key", params.returnKey, kReturnKeys);
    rules.password = params.password;
    return rules;
}

bool KeyboardRules::hasKey(const std::string& character) const {
    if (character.empty())
        return false;
    // Only the first byte is tested. For a multibyte character, ascii is false, so only
    // NumbersAndPunctuation accepts it.
    const char c = character[0];
    const bool ascii = character.size() == 1;
    // printable excludes control characters and DEL, so a typed tab or newline has no key on the
    // default keyboard.
    const bool printable = ascii && c >= 0x20 && c < 0x7f;
    const bool phone = isDigit(c) || c == '+' || c == '*' || c == '#';
    switch (keyboard) {
        case NumbersAndPunctuation:
            // Its other pages hold the letters and every other character.
            return true;
        case Url:
        case Email:
            return printable && c != ' ';
        case NumberPad:
            return ascii && isDigit(c);
        case PhonePad:
            return ascii && phone;
        case NamePhonePad:
            return ascii &&
                   (phone || isAsciiLetter(c) || c == ' ' || c == '.' || c == '-' || c == '\'');
        default:
            return printable;
    }
}

std::string KeyboardRules::shift(const std::string& character, const std::string& before) const {
    // Only a single ASCII lower-case letter can change. Digits, punctuation, capitals and
    // multibyte characters pass through as typed.
    if (character.size() != 1 || !(character[0] >= 'a' && character[0] <= 'z'))
        return character;
    bool upper = false;
    switch (autocapitalization) {
        case 1:
            // In words mode, a letter is shifted when nothing precedes it or the previous
            // character is blank; 'a' after "hi " becomes "A".
            upper = before.empty() || isBlankChar(before.back());
            break;
        case 2: {
            size_t i = before.size();
            // In sentences mode, trailing blanks are skipped first. For "Ok. ", i stops at 3 and
            // before[2] is '.', so the letter is shifted. For "Ok.", i equals size, so nothing is
            // shifted until a blank is typed.
            while (i > 0 && isBlankChar(before[i - 1]))
                --i;
            // A new sentence: at the start, or after its end mark and a blank.
            upper = i == 0 || (i < before.size() && (before[i - 1] == '.' || before[i - 1] == '!' ||
                                                     before[i - 1] == '?'));
            break;
        }
        case 3:
            upper = true;
            break;
        default:
            break;
    }
    return upper ? std::string(1, static_cast<char>(character[0] - 'a' + 'A')) : character;
}

std::string KeyboardRules::correct(const std::string& text) const {
    if (!autocorrection || (keyboard != Ascii && keyboard != NumbersAndPunctuation) ||
        text.empty() || !endsWord(text.back()))
        return text;
    const size_t end = text.size() - 1;
    size_t start = end;
    while (start > 0 && isAsciiLetter(text[start - 1]))
        --start;
    // The word must stand alone: nothing but a blank or the field's start before it.
    if (start == end || (start > 0 && !isBlankChar(text[start - 1])))
        return text;
    const std::string word = text.substr(start, end - start);
    // Matching is case-sensitive, so "Im" or "DONT" is kept as typed.
    for (const auto& [slip, mended] : kCorrections) {
        if (word == slip)
            return text.substr(0, start) + mended + text.substr(end);
    }
    return text;
}

const char* KeyboardRules::returnKeyName() const {
    static const char* const names[kReturnKeys] = {"return", "Go",     "Join", "Next",
                                                   "Route",  "Search", "Send", "Done"};
    // Indexing relies on from() having brought returnKey into 0 to 7.
    return names[returnKey];
}

const char* KeyboardRules::keyboardName() const {
    static const char* const names[kKinds] = {
        "ASCII",     "numbers and punctuation", "URL",           "number pad",
        "phone pad", "name phone pad",          "e-mail address"};
    // Indexing relies on from() having brought keyboard into 0 to 6.
    return names[keyboard];
}

// --- TextField ---

int TextField::utf16Length(const std::string& utf8) {
    // Each byte that is not a continuation starts one character, and a four-byte lead (11110xxx)
    // marks a character outside the basic plane, which counts 2. A one-byte, a three-byte and a
    // four-byte character total 1 + 1 + 2 = 4.
    int units = 0;
    for (unsigned char byte : utf8) {
        if (!isContinuation(byte))
            units += (byte & 0xF8) == 0xF0 ? 2 : 1;
    }
    return units;
}

std::string TextField::wholeCharacters(const std::string& bytes) {
    std::string whole;
    whole.reserve(bytes.size());
    // Bad bytes are skipped one at a time, so a valid character right after a stray byte is kept.
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = wellFormedLength(bytes, i);
        if (n == 0) {
            ++i;
            continue;
        }
        whole.append(bytes, i, n);
        i += n;
    }
    return whole;
}

bool TextField::insert(const std::string& typed) {
    // Because filtering comes first, a paste of only invalid bytes returns false without touching
    // the field.
    const std::string whole = wholeCharacters(typed);
    if (whole.empty() || didFinish())
        return false;
    std::string edited = field_;
    for (size_t i = 0; i < whole.size();) {
        // whole holds only well-formed characters, so n is not 0 here.
        const size_t n = wellFormedLength(whole, i);
        const std::string character = whole.substr(i, n);
        i += n;
        if (!rules_.hasKey(character))
            continue;
        edited += rules_.shift(character, edited);
        edited = rules_.correct(edited);
    }
    if (edited == field_)
        return false;
    // The limit is checked once, on the final text, so an overflowing paste is refused whole
    // rather than cut.
    if (limit_ != -1 && utf16Length(edited) > limit_)
        return false;
    field_ = std::move(edited);
    // changeText runs only after field_ really changed, so readers see each edit once.
    changeText();
    return true;
}

bool TextField::deleteBackward() {
    if (field_.empty() || didFinish())
        return false;
    size_t last = field_.size() - 1;
    // Walks back over continuation bytes to the character's lead, so a multibyte character is
    // erased whole. A one-character field ends with last at 0 and is emptied.
    while (last > 0 && isContinuation(static_cast<unsigned char>(field_[last])))
        --last;
    field_.erase(last);
    changeText();
    return true;
}

bool TextField::pressReturn() {
    // The phone's keyboard greys its return key out while the field is empty.
    if (rules_.noReturnOnEmpty && field_.empty())
        return false;
    // didFinish_ is written under the lock because the entry's caller may read it from another
    // thread.
    std::lock_guard<std::mutex> lock(mutex_);
    didFinish_ = true;
    return true;
}

std::string TextField::shown() const {
    if (!rules_.password)
        return field_;
    std::string bullets;
    // The loop steps by wellFormedLength, one character at a time. field_ gains only well-formed
    // characters, so the step is not 0.
    for (size_t i = 0; i < field_.size(); i += wellFormedLength(field_, i))
        bullets += "\xE2\x80\xA2";
    return bullets;
}

bool TextField::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (didFinish_)
        return false;
    field_.clear();
    // text_ is emptied directly rather than through changeText, because that would lock mutex_
    // again while it is held, and std::mutex is not recursive.
    text_ = UString();
    return true;
}

void TextField::resetField() {
    // field_ is main-thread only, so it is cleared outside the lock.
    field_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    didFinish_ = false;
}

void TextField::setTop(float top) {
    std::lock_guard<std::mutex> lock(mutex_);
    top_ = top;
}

float TextField::top() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return top_;
}

UString TextField::text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}

bool TextField::didFinish() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return didFinish_;
}

void TextField::changeText() {
    // The UString is built before the lock is taken, which keeps the conversion out of the
    // critical section.
    UString text(field_);
    std::lock_guard<std::mutex> lock(mutex_);
    text_ = std::move(text);
}

// --- TextInputRouter ---

TextInputRouter& TextInputRouter::instance() {
    static TextInputRouter router;
    return router;
}

void TextInputRouter::setActivityHook(std::function<void(bool)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
}

void TextInputRouter::attach(TextField* field) {
    // The hook is copied under the lock and called after the lock is released, so a hook that
    // calls back into the router does not deadlock.
    std::function<void(bool)> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fields_.push_back(field);
        // Only the change from no fields to one fires the hook with true.
        if (fields_.size() == 1)
            hook = hook_;
    }
    if (hook)
        hook(true);
}

void TextInputRouter::detach(TextField* field) {
    std::function<void(bool)> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = std::find(fields_.begin(), fields_.end(), field);
        // A field that is unknown or already detached returns without calling the hook.
        if (it == fields_.end())
            return;
        fields_.erase(it);
        if (fields_.empty())
            hook = hook_;
    }
    if (hook)
        hook(false);
}

bool TextInputRouter::active() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !fields_.empty();
}

TextField* TextInputRouter::newest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The last field attached is the newest. Detaching it makes the one attached before it take
    // the keys again.
    return fields_.empty() ? nullptr : fields_.back();
}

bool TextInputRouter::typeText(const std::string& utf8) {
    // newest() releases the lock before the field is used. Fields are detached through the main
    // thread queue, the same thread these events arrive on.
    TextField* field = newest();
    return field && field->insert(utf8);
}

bool TextInputRouter::backspace() {
    TextField* field = newest();
    return field && field->deleteBackward();
}

bool TextInputRouter::pressReturn() {
    TextField* field = newest();
    return field && field->pressReturn();
}

bool TextInputRouter::clear() {
    TextField* field = newest();
    return field && field->clear();
}

void TextInputRouter::announceKeyboardTop(float top) {
    std::lock_guard<std::mutex> lock(mutex_);
    // setTop takes each field's own lock while the router's lock is held, so the order is always
    // router first, then field.
    for (TextField* field : fields_)
        field->setTop(top);
}

// --- IPhoneTextEntry ---

IPhoneTextEntry::IPhoneTextEntry(const TextEntryParams& params)
    : IPhoneTextEntry(params, MainThreadQueue::instance(), TextInputRouter::instance()) {}

IPhoneTextEntry::IPhoneTextEntry(const TextEntryParams& params, MainThreadQueue& queue,
                                 TextInputRouter& router)
    : params_(params),
      queue_(queue),
      router_(router),
      field_(std::make_unique<TextField>(params.limit, KeyboardRules::from(params))) {
    // Logs the keyboard kind, the return key's caption and whether the entry is secure, once at
    // creation.
    const KeyboardRules& rules = field_->rules();
    LogMessage(LOG_DEBUG) << "Text entry: " << rules.keyboardName() << " keyboard, return key '"
                          << rules.returnKeyName() << "'" << (rules.password ? ", secure" : "");
    TextField* field = field_.get();
    TextInputRouter* r = &router_;
    // Attaching through the queue keeps every change to fields_ on the main thread, like the
    // router's other calls.
    queue_.post(makeFunction<void()>([r, field] { r->attach(field); }), true);
}

IPhoneTextEntry::~IPhoneTextEntry() {
    TextField* field = field_.get();
    TextInputRouter* r = &router_;
    // Posted from the destructor body, which runs before the field_ member is destroyed.
    queue_.post(makeFunction<void()>([r, field] { r->detach(field); }), true);
}

void IPhoneTextEntry::reset() {
    TextField* field = field_.get();
    // resetField touches field_, which only the main thread may change, so it goes through the
    // queue.
    queue_.post(makeFunction<void()>([field] { field->resetField(); }), true);
}

}  // namespace vosk
