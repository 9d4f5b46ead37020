/*
 * Creates WorldEvent values through named factories and drains the event list. It also gives the
 * world a WorldContext holding pointers to the profile, configs, tables, two-player state, sound,
 * events and random source, plus a copy of the screen settings. The context answers role and mode
 * questions from these: multiplayer comes from the two-player state's active flag, and host or
 * guest also from its host flag. StandaloneWorld owns a fresh profile, configs, tables and
 * two-player state and builds a context over them. It falls back to its own silent sound and the
 * process random source when none is passed.
 */
#include "game/app/world_context.h"

#include "engine/core/display_type.h"
#include "engine/render/gl_canvas.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/config/game_configs.h"

namespace vosk {

WorldEvent WorldEvent::storyEvent(int event, float value) {
    return StoryEvent{event, value};
}

WorldEvent WorldEvent::cutscene(int folder, int part, int nextFolder, int nextPart, int next) {
    return Cutscene{folder, part, nextFolder, nextPart, next};
}

WorldEvent WorldEvent::startLevel(int level) {
    return StartLevel{level};
}

WorldEvent WorldEvent::levelComplete() {
    return LevelComplete{};
}

WorldEvent WorldEvent::chapterSummary(int chapter) {
    return ChapterSummary{chapter};
}

WorldEvent WorldEvent::chapterPicture(int picture) {
    return ChapterPicture{picture};
}

WorldEvent WorldEvent::powerGestureView() {
    return PowerGestureView{};
}

WorldEvent WorldEvent::questMenu() {
    return QuestMenu{};
}

WorldEvent WorldEvent::saveProgress() {
    return SaveProgress{};
}

WorldEvent WorldEvent::kill(int typeCode, int slashId) {
    return Kill{typeCode, slashId};
}

WorldEvent WorldEvent::message(std::string text, float seconds) {
    return Message{std::move(text), seconds};
}

WorldEvent WorldEvent::upgradeHint() {
    return UpgradeHint{};
}

std::vector<WorldEvent> WorldEvents::take() {
    // Swapping hands over every queued event and leaves the list empty in one step, so events
    // added after this call wait for the next take.
    std::vector<WorldEvent> taken;
    taken.swap(events_);
    return taken;
}

// The context stores the address of the owning unique_ptr, not of the profile, so a profile later
// swapped into that pointer is seen through the context.
WorldContext::WorldContext(std::unique_ptr<Profile>& profile, const GameConfigs& configs,
                           const GameTables& tables, TwoPlayerState& twoPlayer, WorldSound& sound,
                           WorldEvents& events, WorldScreen screen, GameRandom& random)
    : profile_(&profile),
      configs_(&configs),
      tables_(&tables),
      twoPlayer_(&twoPlayer),
      sound_(&sound),
      events_(&events),
      screen_(screen),
      random_(&random) {}

bool WorldContext::isMultiplayer() const {
    return twoPlayer_->multiplayerActive_;
}

bool WorldContext::isHost() const {
    return twoPlayer_->host_ && isMultiplayer();
}

// Outside an active match host_ is false, yet this still answers false, because isMultiplayer is
// required.
bool WorldContext::isGuest() const {
    return !twoPlayer_->host_ && isMultiplayer();
}

int WorldContext::modeSlot() const {
    const Profile& p = profile();
    const int difficulty = p.play.difficulty;
    switch (p.play.gameMode) {
        case GameMode::Quest:
            // Quest with difficulty 1 or 2 uses that slot; any other difficulty, such as 0 or 3,
            // falls to slot 0.
            return difficulty == 1 || difficulty == 2 ? difficulty : 0;
        case GameMode::Tower:
            return 4;
        case GameMode::Waves:
            return 5;
        case GameMode::Hardcore:
            return 3;
        case GameMode::Challenge:
            // Challenge has no slot and gets -1.
            return -1;
        case GameMode::Coop:
            return 6;
        case GameMode::Competitive60:
            return 7;
        case GameMode::Competitive150:
            return 8;
        case GameMode::Competitive300:
            return 9;
        default:
            return 0;
    }
}

bool WorldContext::onTablet() const {
    return screen_.displayType == kTabletDisplay;
}

Rect<float> WorldContext::screenRect() const {
    // Without a canvas the rectangle is a fixed 480 by 320.
    if (!screen_.canvas)
        return Rect<float>(0, 0, 480, 320);
    return Rect<float>(0, 0, screen_.canvas->width(), screen_.canvas->height());
}

StandaloneWorld::StandaloneWorld(WorldSound* sound, GameRandom* random)
    : displayType(kNormalDisplay),
      profile_(std::make_unique<Profile>(Profile::NewPlayer{})),
      configs_(std::make_unique<GameConfigs>()),
      tables_(std::make_unique<GameTables>()),
      twoPlayer_(std::make_unique<TwoPlayerState>()) {
    // The context is built in the body because it needs the owned objects above. It receives
    // profile_ itself, so it follows whatever profile that member owns.
    context_ = std::make_unique<WorldContext>(
        profile_, *configs_, *tables_, *twoPlayer_, sound ? *sound : silence_, events_,
        WorldScreen{fps, displayType, spriteColour, overrideSpriteColour},
        random ? *random : processRandom());
}

StandaloneWorld::~StandaloneWorld() = default;

}  // namespace vosk
