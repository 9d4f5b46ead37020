/*
 * Builds the two end-of-level dialogs from their layouts and settles the profile when each
 * appears. The tower result shows the level, its style points and bonus life with stat bars and a
 * power gauge, raises the tower best and saves, and PROCEED pops it. The chapter summary fills the
 * powers, reads and resets the chapter's kill and time counters, clears the checkpoint, and
 * commits and saves. Its buttons then advance the story, open the upgrade screen or post the next
 * screen by chapter number, and its second update posts a chapter picture or adds to the rating
 * timer.
 */
#include "game/frontend/level_results_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "game/app/game_app.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/stat_bar.h"
#include "game/ingame/placeholder.h"
#include "game/ingame/power_gauge.h"

namespace vosk {

namespace {

// Keys of the level-complete layout.
constexpr int kTitle = 1, kStyleLabel = 2, kStyle = 3, kBonusLabel = 4, kBonus = 5;
constexpr int kProceed = 6, kProceedCaption = 7;

// Keys of the chapter summary's layout.
constexpr int kSummaryTitle = 1;
constexpr int kTimeLabel = 2, kTime = 3, kKillsLabel = 4, kKills = 5, kUnlocked = 6;
constexpr int kMenu = 7, kMenuCaption = 8;
constexpr int kDojo = 9, kDojoCaption = 10;
constexpr int kContinue = 11, kContinueCaption = 12;
constexpr int kSummaryPanel = 13;
constexpr int kDiscarded = 14;

// Full charge for every power of the first player.
constexpr float kFullCharge = 1000;
// The rating prompt asks once this many seconds have been counted.
constexpr float kRatingPeriod = 1800;
// INT_MAX, so casting a clamped time to int stays in range.
constexpr double kLongestTime = 2147483647.0;

// A cleared checkpoint means no saved health and a power level of 100; it is set at every chapter
// end and again before MENU or CONTINUE go on.
void clearCheckpoint(Profile& profile) {
    profile.story.checkpointHealth = 0;
    profile.story.checkpointPowerLevel = 100;
}

void playOnce(GameApp& game, res::Id id) {
    game.playSound(res::getFile(id), false, true);
}

}  // namespace

// ---- Level complete ----

int LevelCompleteView::bonusLife(int style) {
    // Truncating toward zero makes 7 give 1 and -7 give -1, where flooring would give -2.
    return static_cast<int>(std::trunc(static_cast<double>(style) * 0.25));
}

LevelCompleteView::LevelCompleteView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Dialog) {
    GameApp& app = game_;
    Profile& profile = app.profile();
    proceedButton_ = addPushButton(kProceed, &LevelCompleteView::onProceed);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    const std::shared_ptr<Font> title = res::getFont(kTitleFont);
    placeCaption(kProceedCaption, font, "PROCEED");
    placeColouredText(kTitle, title, "LEVEL " + std::to_string(profile.tower.score) + " COMPLETED",
                      kRedCaption);
    placeColouredText(kStyleLabel, font, "STYLE POINTS:", kRedCaption);
    placeColouredText(kStyle, font, std::to_string(profile.play.xp), kRedCaption);
    placeColouredText(kBonusLabel, font, "BONUS LIFE:", kRedCaption);
    placeColouredText(kBonus, font, std::to_string(bonusLife(profile.play.xp)), kRedCaption);
    // Each bar is made only if the status group has that child, while the power gauge needs only
    // the group.
    if (Node* status = placeholder(kStatusGroup)) {
        if (Node* stamina = findPart(*status, kStaminaBarKey, "LevelCompleteView"))
            staminaBar_ = StatBar::makeStaminaBar(*stamina, game_.profile(), game_.tables());
        if (Node* health = findPart(*status, kHealthBarKey, "LevelCompleteView"))
            healthBar_ = StatBar::makeHealthBar(*health, game_.profile(), game_.tables());
        powerGauge_ =
            std::make_unique<PowerGauge>(*status, profile, app, app.worldContext().sound());
    }
    // The best rises only when the finished level is higher, but the save below happens either
    // way.
    if (profile.bests.tower < static_cast<float>(profile.tower.score))
        profile.bests.tower = static_cast<float>(profile.tower.score);
    profile.save();
    playOnce(game_, kSound);
}

LevelCompleteView::~LevelCompleteView() = default;

void LevelCompleteView::onProceed(ViewStack& views) {
    playClick(game_);
    popThrough(views, this);
}

// ---- Chapter summary ----

std::string ChapterSummaryView::chapterTimeText(float seconds) {
    // The time comes from the save file: held to what an int holds before it becomes one.
    double t = static_cast<double>(seconds);
    // clamp would pass NaN through, so it is zeroed first; infinity and 1e12 clamp to 2147483647
    // seconds, which reads 35791394:07, and -5 clamps to 0.
    if (std::isnan(t))
        t = 0;
    t = std::clamp(t, 0.0, kLongestTime);
    const int whole = static_cast<int>(t);
    const int m = whole / 60, s = whole % 60;
    // Seconds under ten get a leading zero: 65.7 truncates to 65, which gives 1:05.
    return std::to_string(m) + (s <= 9 ? ":0" : ":") + std::to_string(s);
}

void ChapterSummaryView::advanceStory(Profile& profile) {
    // The level moves on in every mode, but only in the quest do the story's records follow it.
    profile.play.level += 1;
    if (profile.play.gameMode != GameMode::Quest)
        return;
    profile.story.activeLevel = profile.play.level;
    profile.story.activeLevelMax = std::max(profile.story.activeLevelMax, profile.play.level);
    // Challenges unlock only when the game-wide best rises, not when a lower level is replayed.
    if (profile.play.level > profile.story.globalLevelMax) {
        profile.story.globalLevelMax = profile.play.level;
        profile.unlockChallengesByStory();
    }
}

ChapterSummaryView::ChapterSummaryView(GameApp& game, const Rect<float>& rect, int chapter)
    : FrontEndView(game, rect, kLayout, Kind::Menu) {
    GameApp& app = game_;
    Profile& profile = app.profile();
    profile.addPowerCharge(kFullCharge, 0);
    updateCount_ = 0;
    chapter_ = chapter;
    // The counters come from the save file: their difference is taken wide.
    const int64_t kills = static_cast<int64_t>(profile.achievements.zombieKilledInQuestModeNumber) -
                          static_cast<int64_t>(profile.story.chapterStartXp);
    // The kill difference is taken first, and only then does the baseline move to the current
    // count, so the next chapter counts from here; the time is read before it is zeroed for the
    // same reason.
    profile.story.chapterStartXp = profile.achievements.zombieKilledInQuestModeNumber;
    const float time = profile.story.chapterTime;
    profile.story.chapterTime = 0;
    clearCheckpoint(profile);

    menuButton_ = addPushButton(kMenu, &ChapterSummaryView::onMenu);
    continueButton_ = addPushButton(kContinue, &ChapterSummaryView::onContinue);
    // Takes the kDiscarded node out of the root, so nothing is shown for it.
    dropNode(kDiscarded);
    dojoButton_ = addPushButton(kDojo, &ChapterSummaryView::onDojo);

    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(kSummaryTitle, res::getFont(kTitleFont), "CHAPTER SUMMARY");
    placeCaption(kMenuCaption, font, "MENU");
    placeCaption(kDojoCaption, font, "DOJO");
    placeCaption(kContinueCaption, font, "CONTINUE");
    placeCaption(kTimeLabel, font, "TIME:");
    placeCaption(kTime, font, chapterTimeText(time));
    placeCaption(kKillsLabel, font, "ENEMIES KILLED:");
    placeCaption(kKills, font, std::to_string(kills));
    // The line appears once per unlock, because the flag is cleared here and saved below.
    if (profile.challenges.unlocked) {
        placeCaption(kUnlocked, font, "NEW CHALLENGES UNLOCKED!");
        profile.challenges.unlocked = false;
    }
    attachExtrasPanel(kSummaryPanel);
    playOnce(game_, kSound);
    // Committing before the single save puts the committed progress in the file.
    profile.commitProgress();
    profile.save();
}

void ChapterSummaryView::update(float dt, bool focused) {
    // This fires once, on the second update, because the counter only grows and never equals 2
    // again.
    if (++updateCount_ == 2) {
        GameApp& app = game_;
        switch (chapter_) {
            case 2:
                app.postChapterPicture(0);
                break;
            case 3:
                app.postChapterPicture(3);
                break;
            case 6:
                app.postChapterPicture(4);
                break;
            case 9:
                // Chapter 9 posts no picture and adds 1800 seconds to the rating timer instead.
                app.profile().settings.rateTimer += kRatingPeriod;
                break;
            default:
                break;
        }
    }
    FrontEndView::update(dt, focused);
}

void ChapterSummaryView::onMenu(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    // Outside the quest, MENU neither commits nor saves, and the story level stays where it is.
    if (profile.play.gameMode == GameMode::Quest) {
        profile.commitProgress();
        clearCheckpoint(profile);
        advanceStory(profile);
        profile.save();
    }
    app.postMainMenu();
}

void ChapterSummaryView::onDojo(ViewStack& views) {
    playClick(game_);
    // this is passed to the upgrade screen as its opener.
    pushScreen(game_, views, ScreenKind::Upgrade, this);
}

void ChapterSummaryView::onContinue(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    // Every chapter, including one that matches no case, clears the checkpoint and commits and
    // saves before the switch.
    clearCheckpoint(profile);
    profile.commitProgress();
    profile.save();
    // Popping deletes this screen: nothing of it is used after.
    switch (chapter_) {
        case 1:
        case 3:
        case 7:
            // The story advances before the start, so from level 4 it is level 5 that starts.
            advanceStory(profile);
            profile.save();
            app.postStartLevel(profile.story.activeLevel);
            break;
        case 2:
            advanceStory(profile);
            profile.save();
            popThrough(views, this);
            // activeLevel is read after advanceStory, so the cutscene leads on to the next level.
            app.postCutscene(pack::kVillageStoryFolder, pack::kVillageEndPart, -1, -1,
                             profile.story.activeLevel);
            break;
        case 6:
            // The cutscene opened with this summary lies below and plays once uncovered.
            popThrough(views, this);
            advanceStory(profile);
            profile.save();
            break;
        case 9:
            // Chapter 9 leaves the level as it is and only closes the summary.
            popThrough(views, this);
            break;
        // Other chapter numbers leave the summary open.
        default:
            break;
    }
}

}  // namespace vosk
