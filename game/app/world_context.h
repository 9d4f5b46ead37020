#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/scene/resource_id.h"
#include "engine/sound/remote.h"

namespace vosk {

class GameConfigs;
class GameRandom;
class GLCanvas;
class Profile;
struct GameTables;
struct TwoPlayerState;

// The sounds the world starts: effect cues, held loops, the level's preloads and the music
// theme. The game application plays them through its sound manager; tools and tests hand in
// their own.
class WorldSound {
  public:
    virtual ~WorldSound() = default;
    // The FILE resource id played once to its end, its handle dropped.
    virtual void playCue(res::Id id) = 0;
    // The FILE resource id as a held sound (a loop, or one started later); an empty handle when
    // nothing could be made.
    virtual snd::Remote play(res::Id id, bool loop, bool start) = 0;
    // Keeps the resource loaded for the level.
    virtual void preload(res::Id id) = 0;
    // The music theme of the place and its fight.
    virtual void setTheme(res::Id id) = 0;
};

// A sound that plays nothing (tools, and tests that do not listen).
class SilentWorldSound : public WorldSound {
  public:
    void playCue(res::Id) override {}
    snd::Remote play(res::Id, bool, bool) override { return snd::Remote(); }
    void preload(res::Id) override {}
    void setTheme(res::Id) override {}
};

// What the world asks of the game around it. The world appends these during its step; the
// level drains them, in order, once the step is over, so nothing in the world changes screens
// or writes the save file in the middle of an update. Each kind carries a payload of its own.
struct WorldEvent {
    // The kinds, in the order of their payloads in Payload.
    enum class Kind {
        StoryEvent,
        Cutscene,
        StartLevel,
        LevelComplete,
        ChapterSummary,
        ChapterPicture,
        PowerGestureView,
        QuestMenu,
        SaveProgress,
        Kill,
        Message,
        UpgradeHint,
    };

    struct StoryEvent {
        int event;
        float value;
        bool operator==(const StoryEvent& o) const { return event == o.event && value == o.value; }
    };
    // A story cutscene, what follows it, and the level after it (-1: the screen below stays).
    struct Cutscene {
        int folder, part, nextFolder, nextPart, next;
        bool operator==(const Cutscene& o) const {
            return folder == o.folder && part == o.part && nextFolder == o.nextFolder &&
                   nextPart == o.nextPart && next == o.next;
        }
    };
    struct StartLevel {
        int level;
        bool operator==(const StartLevel& o) const { return level == o.level; }
    };
    // The tower run's level-complete screen.
    struct LevelComplete {
        bool operator==(const LevelComplete&) const { return true; }
    };
    struct ChapterSummary {
        int chapter;
        bool operator==(const ChapterSummary& o) const { return chapter == o.chapter; }
    };
    struct ChapterPicture {
        int picture;
        bool operator==(const ChapterPicture& o) const { return picture == o.picture; }
    };
    // The power's gesture lesson.
    struct PowerGestureView {
        bool operator==(const PowerGestureView&) const { return true; }
    };
    struct QuestMenu {
        bool operator==(const QuestMenu&) const { return true; }
    };
    // The save file written, then the game-centre reports sent.
    struct SaveProgress {
        bool operator==(const SaveProgress&) const { return true; }
    };
    // A two-player kill: the enemy's type code and the slash id of the player who cut it.
    struct Kill {
        int typeCode;
        int slashId;
        bool operator==(const Kill& o) const {
            return typeCode == o.typeCode && slashId == o.slashId;
        }
    };
    // A text shown on the HUD for some seconds.
    struct Message {
        std::string text;
        float seconds;
        bool operator==(const Message& o) const { return text == o.text && seconds == o.seconds; }
    };
    // A quest's XP crossed 500 with nothing bought: the DOJO's hint.
    struct UpgradeHint {
        bool operator==(const UpgradeHint&) const { return true; }
    };

    using Payload = std::variant<StoryEvent, Cutscene, StartLevel, LevelComplete, ChapterSummary,
                                 ChapterPicture, PowerGestureView, QuestMenu, SaveProgress, Kill,
                                 Message, UpgradeHint>;

    template <class T, class = std::enable_if_t<std::is_constructible_v<Payload, T&&>>>
    WorldEvent(T&& payload) : payload(std::forward<T>(payload)) {}  // NOLINT: a payload is an event

    Kind kind() const { return static_cast<Kind>(payload.index()); }
    // The payload of the event's own kind.
    template <class T>
    const T& as() const {
        return std::get<T>(payload);
    }

    Payload payload;

    static WorldEvent storyEvent(int event, float value);
    static WorldEvent cutscene(int folder, int part, int nextFolder, int nextPart, int next);
    static WorldEvent startLevel(int level);
    static WorldEvent levelComplete();
    static WorldEvent chapterSummary(int chapter);
    static WorldEvent chapterPicture(int picture);
    static WorldEvent powerGestureView();
    static WorldEvent questMenu();
    static WorldEvent saveProgress();
    static WorldEvent kill(int typeCode, int slashId);
    static WorldEvent message(std::string text, float seconds);
    static WorldEvent upgradeHint();

    bool operator==(const WorldEvent& o) const { return payload == o.payload; }
};

// The events of one step, in the order the world asked for them.
class WorldEvents {
  public:
    void add(WorldEvent event) { events_.push_back(std::move(event)); }
    // Hands over every event appended so far and empties the list.
    std::vector<WorldEvent> take();
    const std::vector<WorldEvent>& pending() const { return events_; }

  private:
    std::vector<WorldEvent> events_;
};

// The screen's clock and size class as the world reads them, and the sprite tint it sets while
// it draws: references to the application's own fields, or a tool's.
struct WorldScreen {
    const float& fps;
    const int& displayType;
    Rgba& spriteColour;
    // While set, sprites take spriteColour.
    bool& overrideSpriteColour;
    // The canvas whose size bounds the hero's strokes; without one, the normal phone's 480 x 320.
    const GLCanvas* canvas = nullptr;
};

// What the world (places, heroes, enemies) reads and writes of the game around it, handed to a
// place when it is built and reached from there by its heroes and actors: the profile, the
// configuration records and data tables, the two-player state, the sounds, the event list, the
// screen's clock, size class and sprite tint, and the random source every draw comes from.
//
// The game application holds the one the program runs on; tools and tests build their own
// (StandaloneWorld). Every part outlives the world built on it.
class WorldContext {
  public:
    // The profile is reached through its holder: a test that plays both sides of a match on one
    // application swaps each side's profile in around that side's frames.
    WorldContext(std::unique_ptr<Profile>& profile, const GameConfigs& configs,
                 const GameTables& tables, TwoPlayerState& twoPlayer, WorldSound& sound,
                 WorldEvents& events, WorldScreen screen, GameRandom& random);

    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    Profile& profile() const { return **profile_; }
    const GameConfigs& configs() const { return *configs_; }
    const GameTables& tables() const { return *tables_; }
    TwoPlayerState& twoPlayer() const { return *twoPlayer_; }
    WorldSound& sound() const { return *sound_; }
    WorldEvents& events() const { return *events_; }
    // Appends an event for the level to drain after the step.
    void post(WorldEvent event) const { events_->add(std::move(event)); }
    // The world's random source; draws are in [0, 2^31 - 1].
    GameRandom& random() const { return *random_; }

    // The match's roles, from the two-player state.
    bool isMultiplayer() const;
    bool isHost() const;
    bool isGuest() const;
    // The arena tables' slot 0 to 9 of the profile's mode and difficulty; -1 in challenge mode.
    int modeSlot() const;

    float fps() const { return screen_.fps; }
    bool onTablet() const;
    // The screen from the origin, in points: the canvas's size.
    Rect<float> screenRect() const;
    Rgba& spriteColour() const { return screen_.spriteColour; }
    bool& overrideSpriteColour() const { return screen_.overrideSpriteColour; }

  private:
    std::unique_ptr<Profile>* profile_;
    const GameConfigs* configs_;
    const GameTables* tables_;
    TwoPlayerState* twoPlayer_;
    WorldSound* sound_;
    WorldEvents* events_;
    WorldScreen screen_;
    GameRandom* random_;
};

// A world's context with parts of its own, for tools and tests that build a world without the
// game application: a new player's profile that never touches the save file, default
// configuration records, empty tables (a caller may fill them), no match, silent sounds unless
// another is handed in, 30 frames a second on a normal display, and the process's random source
// unless another is handed in (so a test's seed or scripted draws reach it).
class StandaloneWorld {
  public:
    explicit StandaloneWorld(WorldSound* sound = nullptr, GameRandom* random = nullptr);
    ~StandaloneWorld();

    StandaloneWorld(const StandaloneWorld&) = delete;
    StandaloneWorld& operator=(const StandaloneWorld&) = delete;

    WorldContext& context() { return *context_; }
    Profile& profile() { return *profile_; }
    GameTables& tables() { return *tables_; }
    TwoPlayerState& twoPlayer() { return *twoPlayer_; }
    WorldEvents& events() { return events_; }

    float fps = 30;
    int displayType;
    Rgba spriteColour{0, 0, 0, 255};
    bool overrideSpriteColour = false;

  private:
    std::unique_ptr<Profile> profile_;
    std::unique_ptr<GameConfigs> configs_;
    std::unique_ptr<GameTables> tables_;
    std::unique_ptr<TwoPlayerState> twoPlayer_;
    SilentWorldSound silence_;
    WorldEvents events_;
    std::unique_ptr<WorldContext> context_;
};

}  // namespace vosk
