#pragma once

#include "engine/core/platform_factory.h"
#include "engine/scene/ustring.h"

namespace vosk {

// No on-screen keyboard on Linux: the entry holds no text and reports itself finished, so a
// caller waiting for the player's input moves on.
class IPhoneTextEntry : public TextEntry {
  public:
    explicit IPhoneTextEntry(const TextEntryParams& params) : params_(params) {}
    float top() override { return 0.0f; }
    UString text() override { return UString(); }
    bool didFinish() override { return true; }
    void reset() override {}

    const TextEntryParams& params() const { return params_; }

  private:
    TextEntryParams params_;
};

TextEntry* createIPhoneTextEntry(const TextEntryParams& params);

}  // namespace vosk
