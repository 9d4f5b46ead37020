#pragma once

namespace vosk {

// The one touch a widget follows: its id (-1 for none) and a position the widget keeps for it.
struct TrackedTouch {
    int id = -1;
    float x = 0;
    float y = 0;

    bool active() const { return id != -1; }
    // True for the followed touch only.
    bool is(int touchId) const { return id != -1 && touchId == id; }
    // Starts following the touch; false (and nothing changed) while another one is followed.
    bool take(int touchId, float px, float py) {
        if (active())
            return false;
        id = touchId;
        x = px;
        y = py;
        return true;
    }
    void clear() { *this = TrackedTouch(); }
};

}  // namespace vosk
