#pragma once

namespace vosk {

// How a place is being built: alone, or as the host's or the guest's side of a two-player
// match. Every place has one construction routine; it asks its build where the two differ
// (start arena, colours, log lines, the order of the waves and the arena's start).
struct MapBuild {
    enum class Side { Single, Host, Guest };

    Side side = Side::Single;
    // The class named in the two-player log lines; null writes none.
    const char* logName = nullptr;

    bool twoPlayer() const { return side != Side::Single; }
    bool guest() const { return side == Side::Guest; }
    // The same build without log lines.
    MapBuild silent() const { return MapBuild{side, nullptr}; }
};

}  // namespace vosk
