#include "platform/ios/iphone_text_entry.h"

#include <algorithm>
#include <utility>

#include "engine/core/function.h"
#include "platform/ios/main_thread_queue.h"

namespace vosk {

namespace {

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
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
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
        return 0;
    }
    if (i + n > bytes.size() || at(1) < low || at(1) > high)
        return 0;
    for (size_t k = 2; k < n; ++k) {
        if (!isContinuation(at(k)))
            return 0;
    }
    return n;
}

}  // namespace

// --- TextField ---

int TextField::utf16Length(const std::string& utf8) {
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
    const std::string whole = wholeCharacters(typed);
    if (whole.empty() || didFinish())
        return false;
    const int length = utf16Length(field_) + utf16Length(whole);
    if (limit_ != -1 && length > limit_)
        return false;
    field_ += whole;
    changeText();
    return true;
}

bool TextField::deleteBackward() {
    if (field_.empty() || didFinish())
        return false;
    size_t last = field_.size() - 1;
    while (last > 0 && isContinuation(static_cast<unsigned char>(field_[last])))
        --last;
    field_.erase(last);
    changeText();
    return true;
}

void TextField::pressReturn() {
    std::lock_guard<std::mutex> lock(mutex_);
    didFinish_ = true;
}

bool TextField::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (didFinish_)
        return false;
    field_.clear();
    text_ = UString();
    return true;
}

void TextField::resetField() {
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
    std::function<void(bool)> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fields_.push_back(field);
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
    return fields_.empty() ? nullptr : fields_.back();
}

bool TextInputRouter::typeText(const std::string& utf8) {
    TextField* field = newest();
    return field && field->insert(utf8);
}

bool TextInputRouter::backspace() {
    TextField* field = newest();
    return field && field->deleteBackward();
}

bool TextInputRouter::pressReturn() {
    TextField* field = newest();
    if (!field)
        return false;
    field->pressReturn();
    return true;
}

bool TextInputRouter::clear() {
    TextField* field = newest();
    return field && field->clear();
}

void TextInputRouter::announceKeyboardTop(float top) {
    std::lock_guard<std::mutex> lock(mutex_);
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
      field_(std::make_unique<TextField>(params.limit)) {
    TextField* field = field_.get();
    TextInputRouter* r = &router_;
    queue_.post(makeFunction<void()>([r, field] { r->attach(field); }), true);
}

IPhoneTextEntry::~IPhoneTextEntry() {
    TextField* field = field_.get();
    TextInputRouter* r = &router_;
    queue_.post(makeFunction<void()>([r, field] { r->detach(field); }), true);
}

void IPhoneTextEntry::reset() {
    TextField* field = field_.get();
    queue_.post(makeFunction<void()>([field] { field->resetField(); }), true);
}

}  // namespace vosk
