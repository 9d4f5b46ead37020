// Plays the game as a person does: the program's own delegate without a window, the game
// application over the built data folder, touches through the window's mouse handling, and
// a look at every screen the person would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/image_button.h"
#include "engine/app/splash_view.h"
#include "engine/core/display_type.h"
#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "engine/scene/text_drawable.h"
#include "game/app/arena_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/samurai.h"
#include "game/frontend/challenge_intro_view.h"
#include "game/frontend/challenge_list_view.h"
#include "game/frontend/challenge_results_view.h"
#include "game/frontend/challenge_select_view.h"
#include "game/frontend/chapter_picture_view.h"
#include "game/frontend/chapter_select_view.h"
#include "game/frontend/competitive_menu_view.h"
#include "game/frontend/credits_view.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/difficulty_menu_view.h"
#include "game/frontend/extras_panel_view.h"
#include "game/frontend/hero_upgrade_panel.h"
#include "game/frontend/level_results_view.h"
#include "game/frontend/main_menu_view.h"
#include "game/frontend/multiplayer_menu_view.h"
#include "game/frontend/ninjutsu_panel.h"
#include "game/frontend/options_view.h"
#include "game/frontend/quest_menu_view.h"
#include "game/frontend/run_time_text.h"
#include "game/frontend/survival_intro_view.h"
#include "game/frontend/survival_menu_view.h"
#include "game/frontend/survival_summary_view.h"
#include "game/frontend/upgrade_hint_view.h"
#include "game/frontend/upgrade_view.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/ingame/cutscene_view.h"
#include "game/ingame/game_view.h"
#include "game/ingame/power_gesture_view.h"
#include "game/ingame/story_event_view.h"
#include "game/ingame/tutorial_game_view.h"
#include "game/level/level.h"
#include "game/maps/arena_records.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/map.h"
#include "game/maps/tutorial_map.h"
#include "game/setup/program_set_up.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/hangman_test_support.h"
#include "platform/ios/host/host_test_support.h"
#include "platform/ios/host/shots_test_support.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/iphone_gl_canvas.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/save_writer.h"
#include "tests/support/temp_dir.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;
namespace types = actor_types;

// ---- Pictures ----

constexpr int kBlock = 16;
// A block is off when a channel of its mean colour is further than this from the golden's.
constexpr int kBlockTolerance = 40;
// A step fails with more than this share of its blocks off.
constexpr double kMostBlocksOff = 0.10;

// The mean colour of every kBlock x kBlock block, one pixel a block.
ScreenImage blockMeans(const ScreenImage& image) {
    ScreenImage means;
    means.width = image.width / kBlock;
    means.height = image.height / kBlock;
    means.rgba.assign(static_cast<size_t>(means.width) * means.height * 4, 255);
    for (int by = 0; by < means.height; ++by) {
        for (int bx = 0; bx < means.width; ++bx) {
            int sum[3] = {0, 0, 0};
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                    const Rgba c = image.at(x, y);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                }
            }
            uint8_t* out = &means.rgba[(static_cast<size_t>(by) * means.width + bx) * 4];
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = static_cast<uint8_t>(sum[ch] / (kBlock * kBlock));
        }
    }
    return means;
}

// Why a frame shows nothing worth comparing (black, or one flat colour); empty when it does.
std::string blankness(const ScreenImage& means) {
    double sum = 0, squares = 0;
    const size_t n = means.rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* c = &means.rgba[i * 4];
        const double l = (c[0] + c[1] + c[2]) / 3.0;
        sum += l;
        squares += l * l;
    }
    const double mean = n ? sum / n : 0;
    const double spread = n ? std::sqrt(std::max(0.0, squares / n - mean * mean)) : 0;
    if (mean < 12)
        return "nearly black (mean " + std::to_string(mean) + ")";
    if (spread < 4)
        return "nearly uniform (spread " + std::to_string(spread) + ")";
    return "";
}

// The blocks of two block pictures of one size that are off; their difference, magnified.
int blocksOff(const ScreenImage& a, const ScreenImage& b, ScreenImage& difference) {
    difference.width = a.width * kBlock;
    difference.height = a.height * kBlock;
    difference.rgba.assign(static_cast<size_t>(difference.width) * difference.height * 4, 255);
    int off = 0;
    for (int by = 0; by < a.height; ++by) {
        for (int bx = 0; bx < a.width; ++bx) {
            const size_t i = (static_cast<size_t>(by) * a.width + bx) * 4;
            int d[3];
            bool isOff = false;
            for (int ch = 0; ch < 3; ++ch) {
                d[ch] = std::abs(a.rgba[i + ch] - b.rgba[i + ch]);
                isOff = isOff || d[ch] > kBlockTolerance;
            }
            off += isOff;
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                    uint8_t* p =
                        &difference.rgba[(static_cast<size_t>(y) * difference.width + x) * 4];
                    for (int ch = 0; ch < 3; ++ch)
                        p[ch] = static_cast<uint8_t>(std::min(255, d[ch] * 4));
                    // Blocks off get a red frame.
                    const bool edge = x % kBlock == 0 || y % kBlock == 0;
                    if (isOff && edge)
                        p[0] = 255, p[1] = 0, p[2] = 0;
                }
            }
        }
    }
    return off;
}

bool renewingGoldens() {
    const char* v = std::getenv("VOSK_RENEW_GOLDENS");
    return v && std::string(v) == "1";
}

// ---- The walk ----

// What a run of a walk saw, for the repeat check.
struct Record {
    std::vector<std::string> screens;
    std::vector<int> kills;
    std::vector<int> xp;
    std::vector<ScreenImage> pictures;
};

// The name of the screen a view is.
std::string screenName(View* view) {
    if (!view)
        return "none";
    if (dynamic_cast<SplashView*>(view))
        return "SplashView";
    if (dynamic_cast<MainMenuView*>(view))
        return "MainMenuView";
    if (dynamic_cast<ExtrasPanelView*>(view))
        return "ExtrasPanelView";
    if (dynamic_cast<OptionsView*>(view))
        return "OptionsView";
    if (dynamic_cast<CreditsView*>(view))
        return "CreditsView";
    if (dynamic_cast<MultiplayerMenuView*>(view))
        return "MultiplayerMenuView";
    if (dynamic_cast<CompetitiveMenuView*>(view))
        return "CompetitiveMenuView";
    if (dynamic_cast<QuestMenuView*>(view))
        return "QuestMenuView";
    if (dynamic_cast<DifficultyMenuView*>(view))
        return "DifficultyMenuView";
    if (dynamic_cast<NewGameConfirmDialog*>(view))
        return "NewGameConfirmDialog";
    if (dynamic_cast<SkipTutorialDialog*>(view))
        return "SkipTutorialDialog";
    if (dynamic_cast<ChapterSummaryView*>(view))
        return "ChapterSummaryView";
    if (dynamic_cast<ChapterPictureView*>(view))
        return "ChapterPictureView";
    if (dynamic_cast<ChapterSelectView*>(view))
        return "ChapterSelectView";
    if (dynamic_cast<ChapterConfirmDialog*>(view))
        return "ChapterConfirmDialog";
    if (dynamic_cast<LevelCompleteView*>(view))
        return "LevelCompleteView";
    if (dynamic_cast<PowerGestureView*>(view))
        return "PowerGestureView";
    if (dynamic_cast<CutsceneView*>(view))
        return "CutsceneView";
    if (dynamic_cast<StoryEventView*>(view))
        return "StoryEventView";
    if (dynamic_cast<UpgradeView*>(view))
        return "UpgradeView";
    if (dynamic_cast<SurvivalMenuView*>(view))
        return "SurvivalMenuView";
    if (dynamic_cast<SurvivalIntroView*>(view))
        return "SurvivalIntroView";
    if (dynamic_cast<HardcoreSummaryView*>(view))
        return "HardcoreSummaryView";
    if (dynamic_cast<HeroUpgradePanel*>(view))
        return "HeroUpgradePanel";
    if (dynamic_cast<NinjutsuPanel*>(view))
        return "NinjutsuPanel";
    if (dynamic_cast<UpgradeHintView*>(view))
        return "UpgradeHintView";
    if (auto* tutorial = dynamic_cast<TutorialGameView*>(view))
        return "TutorialGameView " + std::to_string(tutorial->levelNumber());
    if (auto* game = dynamic_cast<GameView*>(view))
        return "GameView " + std::to_string(game->levelNumber());
    if (dynamic_cast<ChallengeSelectView*>(view))
        return "ChallengeSelectView";
    if (dynamic_cast<ChallengeIntroView*>(view))
        return "ChallengeIntroView";
    if (dynamic_cast<ChallengeCompletedView*>(view))
        return "ChallengeCompletedView";
    if (dynamic_cast<ChallengeFailedDialog*>(view))
        return "ChallengeFailedDialog";
    if (dynamic_cast<DialogView*>(view))
        return "DialogView";
    return "view";
}

class PlayThroughTest : public ::testing::Test {
  protected:
    static constexpr unsigned kSeed = 40;
    // Bounds in frames (1/60 s each) of what the walk waits for.
    static constexpr int kLoadingFrames = 1200;
    static constexpr int kScreenFrames = 240;

    void SetUp() override {
        App::registerFactory(&createGameApp);
        // Nothing real is read or written: the documents and caches folders are new and empty.
        ASSERT_TRUE(fs::is_empty(caches_.path()));
    }

    void TearDown() override { finish(); }

    // The program's start-up on the display, its random hook seeded; returns once frames run
    // on this thread.
    void start(const char* display, const std::string& walk, bool gameCenter = false) {
        walk_ = walk;
        step_ = 0;
        record_ = Record();
        output_ = fs::path(VOSK_WALK_OUTPUT) / walk;
        fs::remove_all(output_);
        fs::create_directories(output_);
        HostOptions options;
        std::string error;
        const std::string seed = std::to_string(kSeed);
        // The goldens show the menus as a device without the game centre has them.
        const char* args[] = {"inkblade",      "--headless",
                              "--frames",      "1",
                              "--display",     display,
                              "--seed",        seed.c_str(),
                              "--game-center", gameCenter ? "on" : "off"};
        ASSERT_TRUE(options.parse(10, args, error)) << error;
        // The walk decides when to stop.
        options.frames = 0;
        // The App thread shows the opening cards while the loading thread reads the data, then
        // hands the frames to the display refresh with the main menu.
        ASSERT_NO_FATAL_FAILURE(test::startToMainMenu(delegate_, options, kLoadingFrames));
    }

    // The end of the program: termination, the App gone, its last saves written.
    void finish() { test::finishDelegate(delegate_); }

    GameApp& game() { return *static_cast<GameApp*>(delegate_->app()); }
    Profile& profile() { return game().profile(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            delegate_->runFrame();
    }
    // Frames until done() holds, at most `bound`; whether it does.
    bool runUntil(const std::function<bool()>& done, int bound) {
        for (int i = 0; i < bound && !done(); ++i)
            delegate_->runFrame();
        return done();
    }

    // The screen on top, past the extras panels the menus keep over themselves.
    View* top() {
        for (View& view : game().viewStack_.views()) {
            if (screenName(&view) != "ExtrasPanelView")
                return &view;
        }
        return nullptr;
    }
    std::string topName() { return screenName(top()); }
    // Frames until the named screen is on top and no screen change is pending; story overlays
    // met on the way are played through.
    bool awaitScreen(const std::string& name, int bound = kScreenFrames) {
        for (int i = 0; i < bound; ++i) {
            if (topName() == name && !game().callPending())
                return true;
            if (topName() == name || !passStoryOverlay())
                delegate_->runFrame();
        }
        return topName() == name && !game().callPending();
    }
    // A cutscene on top is tapped on (a hold at once, a played section once it ran half a
    // second, so the tap jumps); a story event's guide lines are stroked once it asks for them.
    // False when neither is on top.
    bool passStoryOverlay() {
        if (auto* cutscene = dynamic_cast<CutsceneView*>(top())) {
            const int i = cutscene->stepIndex();
            const bool hold = i < cutscene->stepCount() && cutscene->step(i).hold;
            if (!game().callPending() && cutscene->stepTime() > (hold ? 0.2f : 0.55f))
                tapAt(cutscene->rect());
            else
                frames(1);
            return true;
        }
        if (auto* event = dynamic_cast<StoryEventView*>(top())) {
            if (event->state() == StoryEventState::Slashing)
                strokeGuides();
            else
                frames(1);
            return true;
        }
        return false;
    }
    // One stroke across each guide bar of the story event on top: from outside its first edge
    // to outside its second.
    void strokeGuides() {
        const Hero* hero = nullptr;
        for (View& view : game().viewStack_.views()) {
            if (auto* below = dynamic_cast<GameView*>(&view)) {
                hero = below->firstPlayerHero();
                break;
            }
        }
        ASSERT_NE(hero, nullptr);
        const std::vector<HeroSegment> guides = hero->guideSegments();
        // The overlay works in halved points on the larger displays.
        const float k = game().displayType_ == kNormalDisplay ? 1.0f : 2.0f;
        for (size_t g = 0; g + 1 < guides.size(); g += 2) {
            const Vec2<float> a = (guides[g].from + guides[g].to) * 0.5f;
            const Vec2<float> b = (guides[g + 1].from + guides[g + 1].to) * 0.5f;
            Vec2<float> d = b - a;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (length <= 0)
                continue;
            d = d * (25 / length);
            touch({(a - d) * k, (b + d) * k});
        }
    }

    // The window point (from the top left) that shows the canvas's logical point (y up).
    Vec2<float> windowPoint(const Vec2<float>& p) {
        const Vec2<float> window = delegate_->windowPoints();
        const GLCanvas& canvas = *delegate_->canvas();
        return Vec2<float>(p.x * window.x / canvas.width(),
                           window.y - p.y * window.y / canvas.height());
    }
    // The canvas's logical point of a point of the level (what the game screen hands the
    // level is the display's conversion of it).
    Vec2<float> levelToCanvas(const Vec2<float>& p) {
        switch (game().displayType_) {
            case kHighResolutionDisplay:
                return Vec2<float>(p.x * 2, p.y * 2);
            case kTabletDisplay:
                return Vec2<float>(p.x * 2, (p.y + 64) * 2);
            default:
                return p;
        }
    }

    // Plays a scripted touch of logical points from the next frame, and the frames it takes;
    // a pinch holds Ctrl, so the mouse's mirror about the window's centre is a second finger.
    void touch(std::vector<Vec2<float>> points, bool pinch = false) {
        ScriptedTouch t;
        t.pinch = pinch;
        for (const Vec2<float>& p : points)
            t.points.push_back(windowPoint(p));
        t.frame = delegate_->canvas()->presentCount();
        delegate_->scriptedInput().add(t);
        runUntil([&] { return !delegate_->scriptedInput().busy(); }, 60);
        // At 60 frames per second input is taken every second frame.
        frames(2);
    }
    // A touch of points of the level as the view shows it.
    void touchLevel(const std::vector<Vec2<float>>& points) {
        std::vector<Vec2<float>> canvas;
        for (const Vec2<float>& p : points)
            canvas.push_back(levelToCanvas(p));
        touch(canvas);
    }
    void tapAt(const Rect<float>& r) {
        touch({Vec2<float>(r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2)});
    }
    // Taps the screen's button made over its layout's node key.
    void tapButton(View* screen, int key) {
        auto* front = dynamic_cast<FrontEndView*>(screen);
        ASSERT_NE(front, nullptr) << screenName(screen);
        Node* node = front->root()->findChild(key);
        ASSERT_NE(node, nullptr) << "key " << key;
        for (const View& child : front->children()) {
            auto* b = dynamic_cast<const ImageButton*>(&child);
            if (b && b->node() == node) {
                tapAt(b->rect());
                return;
            }
        }
        FAIL() << "no button over key " << key << " of " << screenName(screen);
    }

    GameView* gameView() { return dynamic_cast<GameView*>(top()); }
    TutorialMap* tutorialMap() { return dynamic_cast<TutorialMap*>(map()); }
    int lessonStep() {
        TutorialMap* m = tutorialMap();
        return m ? m->tutorialStep() : -1;
    }
    Level* level() {
        GameView* view = gameView();
        return view ? dynamic_cast<Level*>(view->level()) : nullptr;
    }
    Map* map() {
        Level* l = level();
        return l ? test::builtMap(l->map()) : nullptr;
    }
    // The first enemy in play that stands on the screen (level points 20 to 460 across).
    const Actor* enemyOnScreen() {
        Map* m = map();
        if (!m || !test::builtPool(*m))
            return nullptr;
        const ActorManager& pool = *test::builtPool(*m);
        const Vec2<float> offset = level()->viewOffset();
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            if (!a || !types::isKind(a->typeCode()) || a->state() != Actor::kActive)
                continue;
            const float x = a->position().x + offset.x;
            if (x > 20 && x < m->screenWidth() - 20)
                return a;
        }
        return nullptr;
    }
    // The first enemy in play with any part of it on the screen.
    const Actor* enemyInView() {
        const ActorManager* pool = map() ? test::builtPool(*map()) : nullptr;
        for (int i = 0; pool && i < pool->count(); ++i) {
            const Actor* a = pool->actorAt(i);
            if (!a || !types::isKind(a->typeCode()) || a->state() != Actor::kActive)
                continue;
            const float x = a->position().x + level()->viewOffset().x;
            if (x > -20 && x < map()->screenWidth() + 20)
                return a;
        }
        return nullptr;
    }
    // A stroke through the enemy's body that stays inside the screen.
    void slashInView(const Actor& enemy) {
        const Vec2<float> offset = level()->viewOffset();
        const Vec2<float> p = enemy.position();
        const float right = map()->screenWidth() - 4;
        const float x = std::min(p.x + offset.x, right - 30);
        auto onScreen = [&](float dx, float dy) {
            return levelToCanvas(Vec2<float>(std::clamp(x + dx, 4.0f, right), p.y + dy - offset.y));
        };
        touch({onScreen(-90, 40), onScreen(30, 50)});
    }
    int cutPieces() {
        Map* m = map();
        int n = 0;
        for (int i = 0; m && test::builtPool(*m) && i < test::builtPool(*m)->count(); ++i) {
            const Actor* a = test::builtPool(*m)->actorAt(i);
            n += a && !types::isEven(a->typeCode());
        }
        return n;
    }
    // A stroke through the enemy's body, as a player aims it: from the pool's position through
    // the view offset and the display's conversion to the window.
    void slash(const Actor& enemy) {
        const Vec2<float> offset = level()->viewOffset();
        const Vec2<float> p = enemy.position();
        auto onScreen = [&](float dx, float dy) {
            return levelToCanvas(Vec2<float>(p.x + dx + offset.x, p.y + dy - offset.y));
        };
        touch({onScreen(-70, 40), onScreen(70, 50)});
    }

    // The step's frame: kept as a PNG, compared loosely with the golden kept with the test.
    void shot(const std::string& name) {
        SCOPED_TRACE(walk_ + " " + name);
        const std::string stem = (step_ < 10 ? "0" : "") + std::to_string(step_) + "-" + name;
        ++step_;
        IPhoneGLCanvas& canvas = *delegate_->canvas();
        canvas.bindFramebuffer();
        const ScreenImage frame = captureScreen(canvas);
        ASSERT_TRUE(writePng((output_ / (stem + ".png")).string(), frame));
        const ScreenImage means = blockMeans(frame);
        record_.screens.push_back(topName());
        record_.pictures.push_back(means);
        const std::string blank = blankness(means);
        ASSERT_EQ(blank, "") << "the frame " << (output_ / (stem + ".png")).string();
        const fs::path golden =
            fs::path(VOSK_HOST_SOURCE_DIR) / "walk_goldens" / (walk_ + "-" + stem + ".png");
        if (renewingGoldens()) {
            fs::create_directories(golden.parent_path());
            ASSERT_TRUE(writePng(golden.string(), means));
            return;
        }
        ScreenImage expected;
        ASSERT_TRUE(readPng(golden.string(), expected))
            << "no golden " << golden << " (VOSK_RENEW_GOLDENS=1 makes it)";
        ASSERT_EQ(expected.width, means.width);
        ASSERT_EQ(expected.height, means.height);
        ScreenImage difference;
        const int off = blocksOff(means, expected, difference);
        const int blocks = means.width * means.height;
        if (off > kMostBlocksOff * blocks) {
            const fs::path actual = output_ / (stem + "-actual.png");
            writePng(actual.string(), frame);
            writePng((output_ / (stem + "-difference.png")).string(), difference);
            ADD_FAILURE() << off << " of " << blocks << " blocks differ from " << golden << "; see "
                          << actual << " and its difference picture";
        }
    }

    std::string saveFile() {
        return test::TempDir::read(fs::path(documents_.path()) / "inkblade/tavorin.xml");
    }
    // The number of a whole-number attribute of the save file's root; -1000 when missing.
    int savedNumber(const std::string& name) {
        const std::string text = saveFile();
        const size_t at = text.find(" " + name + "=\"");
        return at == std::string::npos ? -1000 : std::atoi(text.c_str() + at + name.size() + 3);
    }
    // The save file's values, read back once the main thread's queue wrote what was saved.
    void drainSaves() {
        MainThreadQueue::instance().drain();
        SaveWriter::instance().flush();
    }

    // A save file with a story run at `level`, the wind's lesson learnt or not.
    void writeStoryRunAt(int level, bool windLearnt) {
        std::string text =
            test::TempDir::read(std::string(VOSK_HOST_SOURCE_DIR) +
                                "/../../../game/app/testdata/tavorin_first_start.xml");
        ASSERT_FALSE(text.empty());
        const std::string at = std::to_string(level);
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"player_story_active_level=\"-1\"",
                                                  "player_story_active_level=\"" + at + "\""},
              {"player_story_active_level_max=\"-1\"",
               "player_story_active_level_max=\"" + at + "\""},
              {"<player_power_2 level=\"0\" active=\"0\"",
               std::string("<player_power_2 level=\"0\" active=\"") + (windLearnt ? "1" : "0") +
                   "\""}}) {
            const size_t found = text.find(from);
            ASSERT_NE(found, std::string::npos) << from;
            text.replace(found, from.size(), to);
        }
        fs::create_directories(fs::path(documents_.path()) / "inkblade");
        std::ofstream(fs::path(documents_.path()) / "inkblade/tavorin.xml") << text;
    }

    // Frames until the chapter select's cards rest with `chapter` selected.
    bool awaitChapter(ChapterSelectView* select, int chapter) {
        return runUntil(
            [&] {
                return select->selected() == chapter &&
                       select->cardPosition(chapter) == select->cardTarget(chapter);
            },
            kScreenFrames);
    }

    // The chapter walk: a run that reached the bamboo forest picks its chapter in the chapter
    // select and starts the forest's first level; then a run standing at the forest's arena 5 sees
    // its chapter picture over the stopped level once.
    void walkChapters() {
        finish();
        writeStoryRunAt(4, false);
        start("normal", "chapters");
        if (HasFatalFailure())
            return;
        openingToMainMenu();
        tapButton(top(), 2);  // QUEST
        EXPECT_TRUE(awaitScreen("QuestMenuView")) << topName();
        tapButton(top(), 2);  // CHAPTER SELECT
        ASSERT_TRUE(awaitScreen("ChapterSelectView")) << topName();
        auto* select = dynamic_cast<ChapterSelectView*>(top());
        frames(10);
        shot("chapter-select");
        touch({select->numberCentre(1)});  // number 2
        ASSERT_TRUE(awaitChapter(select, 1)) << select->selected();
        frames(2);
        // The run has not reached the village: its locked card, and no PLAY once it rests.
        EXPECT_FALSE(select->unlocked(1));
        EXPECT_FALSE(select->playButton()->visible());
        shot("chapter-two");
        touch({Vec2<float>(150, 200), Vec2<float>(210, 200), Vec2<float>(270, 200)});  // right
        ASSERT_TRUE(awaitChapter(select, 0)) << select->selected();
        frames(2);
        EXPECT_TRUE(select->playButton()->visible());
        tapButton(select, 13);  // PLAY
        ASSERT_TRUE(awaitScreen("ChapterConfirmDialog")) << topName();
        shot("chapter-question");
        tapButton(top(), 3);  // YES
        const int forest = ChapterSelectView::firstLevelOfGroup(game(), 0, 1);
        EXPECT_TRUE(awaitScreen("GameView " + std::to_string(forest))) << topName();
        EXPECT_EQ(profile().play.gameMode, GameMode::Quest);
        frames(30);
        shot("chapter-forest");

        // The forest's arena 5: five arenas past its first level.
        finish();
        writeStoryRunAt(forest + 5, true);
        start("normal", "chapter-picture");
        if (HasFatalFailure())
            return;
        openingToMainMenu();
        tapButton(top(), 2);  // QUEST
        EXPECT_TRUE(awaitScreen("QuestMenuView")) << topName();
        tapButton(top(), 4);  // CONTINUE
        ASSERT_TRUE(awaitScreen("ChapterPictureView")) << topName();
        EXPECT_TRUE(profile().upgrades.powerActive[1]) << "shown once";
        const float played = profile().play.survivalTime;
        frames(60);
        EXPECT_EQ(profile().play.survivalTime, played) << "the level waits under the picture";
        shot("chapter-picture");
        tapButton(top(), 3);  // DONE
        ASSERT_TRUE(awaitScreen("GameView " + std::to_string(forest + 5))) << topName();
        frames(60);
        EXPECT_GT(profile().play.survivalTime, played) << "the level moves again";
    }

    // A save file with a story run in progress.
    void writeStoryRun() {
        std::string text =
            test::TempDir::read(std::string(VOSK_HOST_SOURCE_DIR) +
                                "/../../../game/app/testdata/tavorin_first_start.xml");
        ASSERT_FALSE(text.empty());
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"player_story_active_level=\"-1\"",
                                                  "player_story_active_level=\"4\""},
              {"player_story_active_level_max=\"-1\"", "player_story_active_level_max=\"4\""},
              {"player_xp=\"0\"", "player_xp=\"150\""}}) {
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        fs::create_directories(fs::path(documents_.path()) / "inkblade");
        std::ofstream(fs::path(documents_.path()) / "inkblade/tavorin.xml") << text;
    }

    // The opening cards run on the App thread at the display's pace while the loading thread
    // reads the data (start waited for them); frames come to this thread with the main menu.
    void openingToMainMenu() {
        ASSERT_TRUE(awaitScreen("MainMenuView", kScreenFrames)) << topName();
        frames(30);
        shot("main-menu");
    }

    // Slashes at the enemies of the game screen of `level` until another screen comes, at
    // most `bound` frames. Checks each slash that kills: the enemy is gone and cut pieces are
    // in the pool.
    void playLevel(int levelNumber, int bound) {
        const std::string screen = "GameView " + std::to_string(levelNumber);
        int played = 0, slashes = 0, landed = 0;
        while (played < bound && topName() == screen && !game().callPending()) {
            const Actor* enemy = enemyOnScreen();
            if (!enemy || map()->heroManager()->isHeroUnavailable()) {
                frames(4);
                played += 4;
                continue;
            }
            int index = -1;
            for (int i = 0; i < test::builtPool(*map())->count(); ++i)
                index = test::builtPool(*map())->actorAt(i) == enemy ? i : index;
            const int kills = profile().play.killCount;
            const int presented = delegate_->canvas()->presentCount();
            slash(*enemy);
            ++slashes;
            if (topName() != screen)
                break;
            // The enemy the stroke went through has left play, and pieces of it fly.
            const Actor* now = test::builtPool(*map())->actorAt(index);
            if (now != enemy || now->state() != Actor::kActive) {
                ++landed;
                EXPECT_GT(cutPieces(), 0) << "no cut pieces after a kill";
                EXPECT_GT(profile().play.killCount, kills);
                if (landed == 1)
                    shot("first-kill");
            }
            played += delegate_->canvas()->presentCount() - presented;
        }
        record_.kills.push_back(profile().play.killCount);
        record_.xp.push_back(profile().upgrades.xp);
        EXPECT_GT(landed, 0) << slashes << " slashes";
    }

    // Walk 1: a story run in progress, replaced by a new one; the tutorial skipped after one
    // stroke; the first bamboo-forest level played until its waves are cleared.
    Record walkOne() {
        finish();
        writeStoryRun();
        fs::remove_all(caches_.path());
        fs::create_directories(caches_.path());
        start("normal", "walk1");
        if (HasFatalFailure())
            return record_;
        openingToMainMenu();
        EXPECT_EQ(profile().story.activeLevel, 4) << "the save file's run";
        EXPECT_EQ(profile().upgrades.xp, 150) << "the save file's run";

        tapButton(top(), 2);  // QUEST
        EXPECT_TRUE(awaitScreen("QuestMenuView")) << topName();
        shot("quest-menu");
        tapButton(top(), 6);  // NEW GAME
        EXPECT_TRUE(awaitScreen("NewGameConfirmDialog")) << topName();
        shot("new-game-question");
        tapButton(top(), 3);  // YES
        EXPECT_TRUE(awaitScreen("DifficultyMenuView")) << topName();
        shot("difficulty");
        tapButton(top(), 2);  // EASY
        // The story opens with its first cutscene over the tutorial; taps go through it.
        EXPECT_TRUE(awaitScreen("CutsceneView")) << topName();
        frames(30);
        shot("cutscene");
        if (!awaitScreen("TutorialGameView 0", 2 * kScreenFrames)) {
            ADD_FAILURE() << "no tutorial: " << topName();
            return record_;
        }
        EXPECT_EQ(profile().upgrades.xp, 0) << "a new run";
        // The first instruction over the forest's scenery, with the skip panel.
        frames(60);
        auto* tutorial = dynamic_cast<TutorialGameView*>(top());
        if (!tutorial || !tutorial->skipButton()) {
            ADD_FAILURE() << "no skip button";
            return record_;
        }
        shot("tutorial");

        const Vec2<float> before = map()->heroManager()->heroPosition();
        touch({Vec2<float>(330, 120), Vec2<float>(420, 130)});
        frames(30);
        EXPECT_NE(map()->heroManager()->heroPosition().x, before.x) << "the hero moves";
        shot("tutorial-stroke");

        tapAt(tutorial->skipButton()->rect());
        EXPECT_TRUE(awaitScreen("SkipTutorialDialog")) << topName();
        shot("skip-question");
        tapButton(top(), 3);  // YES
        const int forest = SkipTutorialDialog::bambooForestStart(game());
        // The forest's first arena stops for its story event: a stroke across the bar pays.
        if (!awaitScreen("StoryEventView")) {
            ADD_FAILURE() << "no story event: " << topName();
            return record_;
        }
        auto* event = dynamic_cast<StoryEventView*>(top());
        runUntil([&] { return event->state() == StoryEventState::Slashing; }, kScreenFrames);
        shot("story-event");
        const int xp = profile().upgrades.xp;
        strokeGuides();
        EXPECT_TRUE(event->state() == StoryEventState::Slashed ||
                    event->state() == StoryEventState::Rewarding)
            << static_cast<int>(event->state());
        if (!awaitScreen("GameView " + std::to_string(forest))) {
            ADD_FAILURE() << "no forest: " << topName();
            return record_;
        }
        EXPECT_EQ(profile().upgrades.xp, xp + 100);
        frames(30);
        shot("forest");

        const int storyKills = profile().achievements.zombieKilledInQuestModeNumber;
        playLevel(forest, 6000);
        EXPECT_GT(profile().play.killCount, 0);
        EXPECT_GT(profile().achievements.zombieKilledInQuestModeNumber, storyKills);
        EXPECT_GT(profile().upgrades.xp, 0);
        // The level hands on to the next one: before the power lesson its chapter picture.
        EXPECT_TRUE(awaitScreen("ChapterPictureView")) << topName();
        tapButton(top(), 3);  // DONE
        EXPECT_TRUE(awaitScreen("TutorialGameView 2")) << topName();
        frames(30);
        shot("next-level");
        drainSaves();
        EXPECT_GE(savedNumber("player_story_active_level"), forest);
        powerLesson();
        return record_;
    }

    // The power lesson as a mouse plays it: a tap after the first instruction, the pinch the
    // lesson asks for made with Ctrl held, the figure drawn in the overlay, then the crew cut
    // down until the lesson is over and the hero walks on into the next level.
    void powerLesson() {
        if (!runUntil([&] { return lessonStep() == 34 && tutorialMap()->stepTime() > 1.0f; },
                      kScreenFrames)) {
            ADD_FAILURE() << "no power lesson: step " << lessonStep() << " on " << topName();
            return;
        }
        touch({Vec2<float>(240, 100)});
        if (!runUntil([&] { return lessonStep() == 36; }, kScreenFrames)) {
            ADD_FAILURE() << "no pinch asked for: step " << lessonStep();
            return;
        }
        shot("power-lesson");
        // Pressed near the centre and dragged out: the fingers spread by far more than the
        // threshold.
        touch({Vec2<float>(220, 170), Vec2<float>(130, 215)}, true);
        EXPECT_EQ(lessonStep(), 37) << "the pinch fires the power";
        if (!awaitScreen("PowerGestureView")) {
            ADD_FAILURE() << "no power figures: " << topName();
            return;
        }
        // Its instruction slides in over half a second.
        frames(40);
        shot("power-figures");
        // Across the third figure, at the screen's centre.
        touch({Vec2<float>(240 - tools::democontent::kFigureWidth, 160),
               Vec2<float>(240 + tools::democontent::kFigureWidth, 160)});
        EXPECT_TRUE(awaitScreen("TutorialGameView 2")) << topName();
        frames(20);
        shot("power");
        // The crew left standing is cut down; one at the screen's edge with a stroke that
        // stays on the screen.
        const std::string lesson = "TutorialGameView 2";
        for (int played = 0; played < 3000 && topName() == lesson;) {
            const Actor* enemy = lessonStep() == 39 ? enemyInView() : nullptr;
            const int presented = delegate_->canvas()->presentCount();
            if (enemy && !map()->heroManager()->isHeroUnavailable())
                slashInView(*enemy);
            else
                frames(4);
            played += delegate_->canvas()->presentCount() - presented;
        }
        // The course ends by starting the level that grants the power.
        const std::string granting = "GameView " + std::to_string(profile().powers.unlockLevel);
        EXPECT_TRUE(awaitScreen(granting)) << topName() << " at step " << lessonStep();
        frames(60);
        shot("after-lesson");
    }

    // Walk 2: a fresh profile on the tablet, straight from QUEST to the difficulty; the
    // tutorial's skip panel lower down; one slash in the forest lands through the tablet's
    // conversion.
    void walkTwo() {
        start("tablet", "walk2");
        ASSERT_FALSE(HasFatalFailure());
        openingToMainMenu();
        tapButton(top(), 2);  // QUEST
        ASSERT_TRUE(awaitScreen("DifficultyMenuView")) << topName();
        shot("difficulty");
        tapButton(top(), 2);  // EASY
        ASSERT_TRUE(awaitScreen("TutorialGameView 0")) << topName();
        frames(60);
        auto* tutorial = dynamic_cast<TutorialGameView*>(top());
        ASSERT_TRUE(tutorial && tutorial->skipButton() && tutorial->skipPanel());
        EXPECT_FLOAT_EQ(tutorial->skipPanel()->y, 0.3f * game().canvas_->height());
        shot("tutorial");
        tapAt(tutorial->skipButton()->rect());
        ASSERT_TRUE(awaitScreen("SkipTutorialDialog")) << topName();
        tapButton(top(), 3);  // YES
        const int forest = SkipTutorialDialog::bambooForestStart(game());
        ASSERT_TRUE(awaitScreen("GameView " + std::to_string(forest))) << topName();
        frames(30);
        shot("forest");
        // One kill is enough: stop at the first.
        for (int tries = 0; tries < 40 && profile().play.killCount == 0; ++tries) {
            const Actor* enemy = enemyOnScreen();
            if (enemy && !map()->heroManager()->isHeroUnavailable())
                slash(*enemy);
            else
                frames(10);
        }
        EXPECT_GE(profile().play.killCount, 1);
        frames(6);
        shot("slash");
    }

    // Walk 3: with the game centre, the main menu's MULTIPLAYER leads to the two-player menus
    // and BACK twice comes home again.
    void walkThree() {
        start("normal", "walk3", true);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(awaitScreen("MainMenuView", kScreenFrames)) << topName();
        frames(30);
        tapButton(top(), 8);  // MULTIPLAYER
        ASSERT_TRUE(awaitScreen("MultiplayerMenuView")) << topName();
        EXPECT_EQ(profile().play.gameMode, GameMode::None);
        tapButton(top(), 4);  // COMPETITIVE
        ASSERT_TRUE(awaitScreen("CompetitiveMenuView")) << topName();
        tapButton(top(), 10);  // BACK
        ASSERT_TRUE(awaitScreen("MultiplayerMenuView")) << topName();
        tapButton(top(), 8);  // BACK
        EXPECT_TRUE(awaitScreen("MainMenuView")) << topName();
    }

    // A view's rectangle on the screen.
    static Rect<float> onScreen(View& view) {
        const Vec2<float> at = view.absolutePosition();
        return Rect<float>(at.x, at.y, view.rect().size.x, view.rect().size.y);
    }

    // Walk 4: a fresh story run into the first bamboo-forest level; once a few kills paid for
    // a life level, the HUD's DOJO buys it and DONE lets the level go on. The story keeps the
    // purchase out of the save file until it commits its progress.
    void walkFour() {
        start("normal", "walk4");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(awaitScreen("MainMenuView", kScreenFrames)) << topName();
        frames(30);
        tapButton(top(), 2);  // QUEST
        ASSERT_TRUE(awaitScreen("DifficultyMenuView")) << topName();
        tapButton(top(), 2);  // EASY
        ASSERT_TRUE(awaitScreen("TutorialGameView 0")) << topName();
        frames(60);
        auto* tutorial = dynamic_cast<TutorialGameView*>(top());
        ASSERT_TRUE(tutorial && tutorial->skipButton());
        tapAt(tutorial->skipButton()->rect());
        ASSERT_TRUE(awaitScreen("SkipTutorialDialog")) << topName();
        tapButton(top(), 3);  // YES
        const std::string forest =
            "GameView " + std::to_string(SkipTutorialDialog::bambooForestStart(game()));
        ASSERT_TRUE(awaitScreen(forest)) << topName();
        frames(30);
        const int cost = GameApp::healthLevelCost();
        ASSERT_GT(cost, 0);
        for (int tries = 0; tries < 300 && profile().upgrades.xp < cost && topName() == forest;
             ++tries) {
            const Actor* enemy = enemyOnScreen();
            if (enemy && !map()->heroManager()->isHeroUnavailable())
                slash(*enemy);
            else
                frames(10);
        }
        ASSERT_EQ(topName(), forest);
        ASSERT_GE(profile().upgrades.xp, cost) << profile().play.killCount << " kills";
        frames(6);
        Level* played = level();
        ImageButton* dojo =
            gameView()->button(gameView()->controlsLayout(), false, GameView::kDojo);
        ASSERT_NE(dojo, nullptr);
        tapAt(dojo->rect());
        ASSERT_TRUE(awaitScreen("HeroUpgradePanel")) << topName();
        auto* panel = dynamic_cast<HeroUpgradePanel*>(top());
        ASSERT_TRUE(panel && panel->lifeButton() && panel->lifeUpgradeBar());
        const float survival = played->survivalTime();
        frames(60);
        shot("dojo");
        const float settled = panel->lifeUpgradeBar()->value_;
        const int xp = profile().upgrades.xp;
        tapAt(onScreen(*panel->lifeButton()));
        frames(4);
        EXPECT_EQ(profile().upgrades.healthLevel, 1);
        EXPECT_EQ(profile().upgrades.xp, xp - cost);
        frames(60);
        EXPECT_GT(panel->lifeUpgradeBar()->value_, settled) << "the bar grows";
        EXPECT_EQ(played->survivalTime(), survival) << "the level stands still";
        shot("life-bought");
        auto* screen = dynamic_cast<UpgradeView*>(&*std::next(game().viewStack_.views().begin()));
        ASSERT_NE(screen, nullptr);
        tapAt(onScreen(*screen->doneButton()));
        ASSERT_TRUE(awaitScreen(forest)) << topName();
        frames(30);
        EXPECT_GT(played->survivalTime(), survival) << "the level moves again";
        drainSaves();
        EXPECT_EQ(savedNumber("player_health_level"), 0) << "the story has not committed";
        EXPECT_EQ(profile().upgrades.healthLevel, 1);
    }

    // Walk 7: OPTIONS, the music slider to its left end and DONE (the save file holds the
    // silent music), OPTIONS again, CREDITS, a drag of the credits, DONE and DONE; then the
    // main menu's panel slides aside and back, and its music button with a picked track hands
    // the music to the player's own library.
    void walkSeven() {
        start("normal", "walk7", true);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(awaitScreen("MainMenuView", kScreenFrames)) << topName();
        frames(30);
        tapButton(top(), 13);  // OPTIONS
        ASSERT_TRUE(awaitScreen("OptionsView")) << topName();
        auto* options = dynamic_cast<OptionsView*>(top());
        ASSERT_TRUE(options && options->musicSlider());
        const Rect<float> slider = onScreen(*options->musicSlider());
        const float y = slider.origin.y + slider.size.y / 2;
        touch({Vec2<float>(slider.origin.x + slider.size.x * 0.8f, y),
               Vec2<float>(slider.origin.x + slider.size.x * 0.3f, y),
               Vec2<float>(slider.origin.x - 10, y)});
        EXPECT_EQ(options->musicSlider()->volume(), 0.0f);
        EXPECT_EQ(game().musicVolume(), 0.0f);
        frames(10);
        shot("options");
        tapButton(options, OptionsView::kDone);
        ASSERT_TRUE(awaitScreen("MainMenuView")) << topName();
        drainSaves();
        EXPECT_NE(saveFile().find(" musicvol=\"0"), std::string::npos);
        EXPECT_EQ(savedNumber("musicvol"), 0);

        tapButton(top(), 13);  // OPTIONS
        ASSERT_TRUE(awaitScreen("OptionsView")) << topName();
        tapButton(top(), OptionsView::kCredits);
        ASSERT_TRUE(awaitScreen("CreditsView")) << topName();
        auto* credits = dynamic_cast<CreditsView*>(top());
        ASSERT_TRUE(credits && credits->scroller());
        frames(10);
        shot("credits");
        const Rect<float> area = onScreen(*credits->scroller());
        const float opened = credits->scroller()->contentRect().origin.y;
        const Vec2<float> centre(area.origin.x + area.size.x / 2, area.origin.y + area.size.y / 2);
        touch({centre, Vec2<float>(centre.x, centre.y + 30), Vec2<float>(centre.x, centre.y + 60)});
        EXPECT_GT(credits->scroller()->contentRect().origin.y, opened) << "the credits moved";
        frames(10);
        shot("credits-dragged");
        tapButton(credits, CreditsView::kDone);
        ASSERT_TRUE(awaitScreen("OptionsView")) << topName();
        tapButton(top(), OptionsView::kDone);
        ASSERT_TRUE(awaitScreen("MainMenuView")) << topName();
        EXPECT_EQ(profile().achievements.watchCredits, 1);

        auto* panel = dynamic_cast<ExtrasPanelView*>(&game().viewStack_.views().front());
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->button(ExtrasPanelView::kToggle), nullptr);
        tapAt(onScreen(*panel->button(ExtrasPanelView::kToggle)));
        frames(40);
        EXPECT_EQ(panel->position().x, -150);
        shot("panel-aside");
        tapAt(onScreen(*panel->button(ExtrasPanelView::kToggle)));
        frames(40);
        EXPECT_EQ(panel->position().x, 0);

        ThemePlayer& theme = game().themePlayer();
        ASSERT_EQ(theme.state(), ThemePlayer::kTheme);
        delegate_->setScriptedMusicPick(false, {1});
        tapAt(onScreen(*panel->button(ExtrasPanelView::kMusic)));
        ASSERT_TRUE(runUntil([&] { return theme.state() == ThemePlayer::kMusicLibrary; },
                             AppDelegate::kScriptedAnswerFrames + 30));
        EXPECT_EQ(delegate_->mediaPickerShows(), 1);
        EXPECT_FALSE(delegate_->mediaPickerShown());
        EXPECT_EQ(delegate_->musicLibrary()->playbackState(), HostMusicLibrary::kPlaying);
        EXPECT_EQ(delegate_->musicLibrary()->queuedTitles(),
                  std::vector<std::string>{"bamboo_wind"});
        EXPECT_FALSE(theme.isThemePlaying());
        frames(10);
        EXPECT_EQ(topName(), "MainMenuView");
    }

    // A label's characters in the order they were placed.
    static std::string shownText(const Label* label) {
        std::string text;
        for (const GlyphPlacement& g : label ? label->placements() : std::vector<GlyphPlacement>())
            text.push_back(static_cast<char>(g.code));
        return text;
    }

    // The NINJUTSU walk: a story run's chapter select opens the DOJO, whose NINJUTSU tab spins
    // its cards in; a swipe to the left brings WATER to the front with its labels.
    void walkNinjutsu() {
        finish();
        writeStoryRunAt(4, false);
        start("normal", "ninjutsu");
        if (HasFatalFailure())
            return;
        openingToMainMenu();
        tapButton(top(), 2);  // QUEST
        ASSERT_TRUE(awaitScreen("QuestMenuView")) << topName();
        tapButton(top(), 2);  // CHAPTER SELECT
        ASSERT_TRUE(awaitScreen("ChapterSelectView")) << topName();
        frames(10);
        tapButton(top(), 9);  // DOJO
        ASSERT_TRUE(awaitScreen("HeroUpgradePanel")) << topName();
        auto* screen = dynamic_cast<UpgradeView*>(&*std::next(game().viewStack_.views().begin()));
        ASSERT_NE(screen, nullptr);
        tapAt(onScreen(*screen->ninjutsuTab()));
        ASSERT_TRUE(awaitScreen("NinjutsuPanel")) << topName();
        auto* panel = dynamic_cast<NinjutsuPanel*>(top());
        frames(60);  // the intro spin and the gauge
        EXPECT_EQ(panel->selectedJutsu(), 3);
        EXPECT_EQ(shownText(panel->nameLabel()), "EARTHJUTSU");
        shot("ninjutsu");
        const Rect<float> area = panel->hitRect();
        const float y = area.origin.y + area.size.y / 2;
        const float x = area.origin.x + area.size.x / 2;
        touch({Vec2<float>(x + 40, y), Vec2<float>(x, y), Vec2<float>(x - 40, y)});
        frames(30);
        EXPECT_EQ(panel->selectedJutsu(), 1);
        EXPECT_EQ(shownText(panel->nameLabel()), "WATERJUTSU");
        const Profile& p = profile();
        const std::string cost = p.upgrades.powerLevel[1] >= 3 ? "MASTERED"
                                 : p.upgrades.powerActive[1]
                                     ? "COST: " + std::to_string(GameApp::powerLevelCost(1)) + "XP"
                                     : "LOCKED";
        EXPECT_EQ(shownText(panel->costLabel()), cost);
        shot("water");
        tapAt(onScreen(*screen->doneButton()));
        EXPECT_TRUE(awaitScreen("ChapterSelectView")) << topName();
    }

    // The upgrade hint walk: a story run at the forest's first level with 480 XP and nothing
    // bought; the kills that take the XP past 500 bring the hint over the stopped level, its
    // DOJO opens the DOJO, and DONE lets the level go on.
    void walkUpgradeHint() {
        finish();
        writeStoryRunAt(4, false);
        const fs::path save = fs::path(documents_.path()) / "inkblade/tavorin.xml";
        std::string text = test::TempDir::read(save);
        const std::string from = "player_xp=\"0\"";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "player_xp=\"480\"");
        std::ofstream(save) << text;
        start("normal", "upgrade-hint");
        if (HasFatalFailure())
            return;
        openingToMainMenu();
        tapButton(top(), 2);  // QUEST
        ASSERT_TRUE(awaitScreen("QuestMenuView")) << topName();
        tapButton(top(), 4);  // CONTINUE
        const std::string level = "GameView 4";
        ASSERT_TRUE(runUntil(
            [&] { return topName() == level || topName() == "ChapterPictureView"; }, kScreenFrames))
            << topName();
        if (topName() == "ChapterPictureView") {
            tapButton(top(), 3);  // DONE
            ASSERT_TRUE(awaitScreen(level)) << topName();
        }
        EXPECT_EQ(profile().upgrades.xp, 480);
        for (int tries = 0; tries < 300 && topName() == level; ++tries) {
            const Actor* enemy = enemyOnScreen();
            if (enemy && !map()->heroManager()->isHeroUnavailable())
                slash(*enemy);
            else
                frames(10);
        }
        ASSERT_TRUE(awaitScreen("UpgradeHintView")) << topName();
        EXPECT_GE(profile().upgrades.xp, 500);
        auto* hint = dynamic_cast<UpgradeHintView*>(top());
        ASSERT_TRUE(hint && hint->dojoButton());
        // The level lies below the hint, under the story event when its award crossed the mark.
        GameView* below = nullptr;
        for (View& view : game().viewStack_.views()) {
            if (!below)
                below = dynamic_cast<GameView*>(&view);
        }
        ASSERT_NE(below, nullptr);
        Level* played = dynamic_cast<Level*>(below->level());
        ASSERT_NE(played, nullptr);
        const float survival = played->survivalTime();
        frames(60);
        EXPECT_EQ(played->survivalTime(), survival) << "the level waits under the hint";
        shot("hint");
        tapAt(onScreen(*hint->dojoButton()));
        ASSERT_TRUE(awaitScreen("HeroUpgradePanel")) << topName();
        frames(20);
        shot("dojo");
        auto* screen = dynamic_cast<UpgradeView*>(&*std::next(game().viewStack_.views().begin()));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->opener(), UpgradeOpener::Game);
        tapAt(onScreen(*screen->doneButton()));
        ASSERT_TRUE(awaitScreen(level)) << topName();
        frames(30);
        EXPECT_GT(played->survivalTime(), survival) << "the level moves again";
    }

    test::TempDir documents_;
    test::TempDir caches_;
    test::TemporaryHome home_{documents_.path(), caches_.path()};
    // The one-line texts a front-end screen shows, its glyphs in order.
    static std::vector<std::string> shownTexts(View* screen) {
        std::vector<std::string> texts;
        auto* front = dynamic_cast<FrontEndView*>(screen);
        if (!front)
            return texts;
        for (const Node& node : front->root()->children()) {
            if (auto* text = dynamic_cast<const TextDrawable*>(node.drawable.get())) {
                std::string line;
                for (const GlyphPlacement& g : text->placements())
                    line.push_back(static_cast<char>(g.code));
                texts.push_back(line);
            }
        }
        return texts;
    }
    // A number attribute of the save file's root as written; NaN when missing.
    float savedFloat(const std::string& name) {
        const std::string text = saveFile();
        const size_t at = text.find(" " + name + "=\"");
        return at == std::string::npos ? std::nanf("")
                                       : std::strtof(text.c_str() + at + name.size() + 3, nullptr);
    }

    // Walk 5: SURVIVAL, the tower's intro with its best and back, then a hardcore run where
    // the hero stands idle until he falls; the summary shows the time and the raised best,
    // which the save file keeps, and MENU leads back to the survival menu.
    void walkSurvival() {
        start("normal", "walk5");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(awaitScreen("MainMenuView", kScreenFrames)) << topName();
        frames(30);
        tapButton(top(), 4);  // SURVIVAL
        ASSERT_TRUE(awaitScreen("SurvivalMenuView")) << topName();
        EXPECT_EQ(profile().play.gameMode, GameMode::None);
        frames(30);
        shot("survival-menu");
        tapButton(top(), 2);  // TOWER
        ASSERT_TRUE(awaitScreen("SurvivalIntroView")) << topName();
        const std::vector<std::string> intro = shownTexts(top());
        EXPECT_NE(std::find(intro.begin(), intro.end(), "LEVEL:"), intro.end());
        EXPECT_NE(std::find(intro.begin(), intro.end(), "0"), intro.end());
        shot("tower-intro");
        tapButton(top(), 6);  // back
        ASSERT_TRUE(awaitScreen("SurvivalMenuView")) << topName();
        tapButton(top(), 6);  // HARDCORE
        ASSERT_TRUE(awaitScreen("SurvivalIntroView")) << topName();
        tapButton(top(), 8);  // proceed
        ASSERT_TRUE(awaitScreen("GameView 0", kLoadingFrames)) << topName();
        EXPECT_EQ(profile().play.gameMode, GameMode::Hardcore);
        // No touches: the waves bring the idle hero down within a minute of game time.
        ASSERT_TRUE(awaitScreen("HardcoreSummaryView", 60 * 75)) << topName();
        const float time = profile().play.survivalTime;
        EXPECT_GT(time, 0);
        EXPECT_LT(time, 60);
        EXPECT_EQ(profile().bests.hardcore, time);
        const std::vector<std::string> summary = shownTexts(top());
        const std::string shown = shortRunTime(time);
        EXPECT_EQ(std::count(summary.begin(), summary.end(), shown), 2) << shown;
        frames(30);
        shot("hardcore-summary");
        tapButton(top(), 4);  // MENU
        ASSERT_TRUE(awaitScreen("SurvivalMenuView")) << topName();
        drainSaves();
        EXPECT_EQ(savedFloat("hardcore_data_highscore"), time);
    }

    std::unique_ptr<AppDelegate> delegate_;
    std::string walk_;
    int step_ = 0;
    fs::path output_;
    Record record_;
};

TEST_F(PlayThroughTest, NewStoryRunThroughTheTutorialIntoTheForestTwiceAlike) {
    const Record first = walkOne();
    if (HasFatalFailure())
        return;
    // The second run starts from the same save file and the same seed.
    const Record second = walkOne();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(second.screens, first.screens);
    EXPECT_EQ(second.kills, first.kills);
    EXPECT_EQ(second.xp, first.xp);
    ASSERT_EQ(second.pictures.size(), first.pictures.size());
    for (size_t i = 0; i < first.pictures.size(); ++i) {
        ScreenImage difference;
        EXPECT_EQ(blocksOff(second.pictures[i], first.pictures[i], difference), 0)
            << "step " << i << " (" << first.screens[i] << ")";
    }
}

TEST_F(PlayThroughTest, ChapterSelectStartsTheForestAndItsArenaFiveShowsItsPicture) {
    walkChapters();
}

TEST_F(PlayThroughTest, FreshProfileOnATabletSkipsTheTutorialAndLandsASlash) {
    walkTwo();
}

TEST_F(PlayThroughTest, TheTwoPlayerMenusLeadBackToTheMainMenu) {
    walkThree();
}

TEST_F(PlayThroughTest, TheForestsDojoBuysALifeLevelAndTheLevelGoesOn) {
    walkFour();
}

TEST_F(PlayThroughTest, OptionsCreditsAndTheExtrasPanelsMusic) {
    walkSeven();
}

TEST_F(PlayThroughTest, AnIdleHardcoreRunEndsOnItsSummaryAndKeepsTheBest) {
    walkSurvival();
}

TEST_F(PlayThroughTest, TheNinjutsuTabTurnsItsCardsWithASwipe) {
    walkNinjutsu();
}

TEST_F(PlayThroughTest, CrossingFiveHundredXpShowsTheUpgradeHintWhoseDojoOpensTheDojo) {
    walkUpgradeHint();
}

// Walk 6: the challenges from the main menu. A locked row answers with the alert and changes
// nothing; the first challenge's intro leads into its fight, slashed until it is won; its stars
// pop in; TRY AGAIN plays it again, and that run, left idle past its time, ends in the failed
// dialog, whose MENU goes back to the list.
class ChallengeWalk : public PlayThroughTest {
  protected:
    ChallengeListWidget* challengeList() {
        for (View& view : game().viewStack_.views()) {
            if (auto* list = dynamic_cast<ChallengeListView*>(&view))
                return list->list();
        }
        return nullptr;
    }
    // Taps row i's entry button where the list shows it.
    void tapRow(int i) {
        ChallengeListWidget* list = challengeList();
        ASSERT_TRUE(list && static_cast<int>(list->rowButtons().size()) > i);
        const Rect<float>& r = list->rowButtons()[i]->rect();
        const Vec2<float> p = list->toParent(r.origin.x, r.origin.y);
        tapAt(Rect<float>(p.x, p.y, r.size.x, r.size.y));
    }

    void walkChallenges() {
        start("normal", "walk6");
        ASSERT_FALSE(HasFatalFailure());
        openingToMainMenu();
        tapButton(top(), 6);  // CHALLENGES
        ASSERT_TRUE(awaitScreen("ChallengeSelectView")) << topName();
        frames(10);
        shot("challenge-select");
        ASSERT_TRUE(profile().challenges.results[1].locked);
        ASSERT_FALSE(profile().challenges.results[0].locked);

        // The second challenge is locked: the alert comes over the list, is answered, and
        // nothing changes.
        tapRow(1);
        ASSERT_TRUE(runUntil([&] { return delegate_->alertShown(); }, 10));
        ASSERT_TRUE(runUntil([&] { return !delegate_->alertShown(); },
                             AppDelegate::kScriptedAnswerFrames + 10));
        frames(4);
        EXPECT_EQ(topName(), "ChallengeSelectView");
        EXPECT_EQ(profile().play.gameMode, GameMode::None);

        tapRow(0);
        ASSERT_TRUE(awaitScreen("ChallengeIntroView")) << topName();
        EXPECT_EQ(profile().play.gameMode, GameMode::Challenge);
        EXPECT_EQ(profile().play.challengeIndex, 0);
        frames(10);
        shot("intro");
        tapButton(top(), 4);  // proceed
        ASSERT_TRUE(awaitScreen("GameView 0")) << topName();
        const float limit = game().tables().challenges[0].timeLimit;
        playLevel(0, static_cast<int>(limit * 60) + 600);
        ASSERT_TRUE(awaitScreen("ChallengeCompletedView")) << topName();
        auto* done = dynamic_cast<ChallengeCompletedView*>(top());
        const int rank = profile().challenges.lastRank;
        EXPECT_GE(rank, 0);
        EXPECT_TRUE(runUntil([&] { return done->elapsed() >= 1.6f; }, 200));
        for (int i = 0; i < ChallengeCompletedView::kStars; ++i)
            EXPECT_EQ(done->starShown(i), i <= rank) << "star " << i;
        shot("completed");

        tapButton(top(), 5);  // TRY AGAIN
        ASSERT_TRUE(awaitScreen("GameView 0")) << topName();
        EXPECT_EQ(profile().play.gameMode, GameMode::Challenge);
        // Left idle: too few kills when the time is up (or the hero falls first).
        ASSERT_TRUE(awaitScreen("ChallengeFailedDialog", static_cast<int>(limit * 60) + 600))
            << topName();
        shot("failed");
        tapButton(top(), 5);  // MENU
        ASSERT_TRUE(awaitScreen("ChallengeSelectView")) << topName();
        EXPECT_NE(challengeList(), nullptr);
    }
};

TEST_F(ChallengeWalk, ChallengesFromTheMenuToAWinItsStarsAndAFailure) {
    walkChallenges();
}

// A player with half an hour of play behind them is asked to rate the game as the main menu
// opens; without a window the alert takes its cancel button ("No, Thanks"), which saves the
// timer the prompt reduced.
class RatingWalk : public PlayThroughTest {
  protected:
    void walkRatingPrompt() {
        std::string text =
            test::TempDir::read(std::string(VOSK_HOST_SOURCE_DIR) +
                                "/../../../game/app/testdata/tavorin_first_start.xml");
        const std::string from = "rateTimer_=\"0.000000\"";
        const size_t found = text.find(from);
        ASSERT_NE(found, std::string::npos);
        text.replace(found, from.size(), "rateTimer_=\"1900.000000\"");
        fs::create_directories(fs::path(documents_.path()) / "inkblade");
        std::ofstream(fs::path(documents_.path()) / "inkblade/tavorin.xml") << text;

        start("normal", "rating");
        ASSERT_TRUE(awaitScreen("MainMenuView")) << topName();
        // The alert comes up on the main loop's next pass, its answer once it has been shown
        // for a while.
        frames(AppDelegate::kScriptedAnswerFrames + 10);
        drainSaves();
        EXPECT_EQ(profile().settings.rateTimer, 100.0f);
        EXPECT_NE(profile().settings.lastRatedVersion, GameApp::kRatedVersion);
        EXPECT_EQ(savedNumber("rateTimer_"), 100);
    }
};

TEST_F(RatingWalk, HalfAnHourOfPlayAsksForARatingAtTheMainMenu) {
    walkRatingPrompt();
}

// The story from a fresh profile (or from a save standing at a later level) to its ending on
// EASY, through the program's own screens: every cutscene skipped by a tap after its picture,
// every story event's bars stroked, every level played by a player who strokes across the
// nearest foe (or the samurai's ghosts) and dashes toward a boss out of sight. It plays as a
// player: it buys LIFE and STAMINA in the DOJO whenever the XP pays for one (LIFE first, as the
// tuning runs' newcomer does), and when the hero falls it tries again, a few times at each
// checkpoint; a checkpoint lost more often is a fault of its level's tuning. A picture is kept
// at each new place's first frame, each boss's first appearance and each cutscene.
class StoryWalk : public PlayThroughTest {
  protected:
    // The most frames (at the device's rate) the whole story may take.
    static constexpr int kStoryFrames = 60 * 60 * 90;
    // The tries after a fall at one checkpoint before the walk calls the level too hard.
    static constexpr int kRetriesPerCheckpoint = 8;

    static const char* placeName(Map& m) {
        static const char* const kNames[] = {"tutorial", "forest",  "village", "port",
                                             "ship",     "dungeon", "cargo",   "stairway",
                                             "sakura",   "sakura",  "place"};
        return kNames[static_cast<int>(m.place().id)];
    }
    static const char* bossName(int type) {
        switch (type) {
            case types::kGorilla:
                return "gorilla";
            case types::kGunslinger:
                return "gunslinger";
            case types::kPhantom:
                return "phantom";
            case types::kHangman:
                return "hangman";
            default:
                return "samurai";
        }
    }

    // A picture once per name.
    void shotOnce(const std::string& name) {
        if (shown_.insert(name).second)
            shot(name);
    }

    // The story level the save file holds; it never goes back.
    void checkSavedProgress() {
        drainSaves();
        const int saved = savedNumber("player_story_active_level");
        EXPECT_GE(saved, savedLevel_) << "the saved story went back, on " << topName();
        if (saved > savedLevel_)
            progress_.push_back(saved);
        savedLevel_ = std::max(savedLevel_, saved);
    }

    // The enemy of the pool that is a live foe on the screen and nearest the hero, or null.
    // A swordsman who faces the hero parries his blade and strikes back: a player goes for
    // another foe or waits for the swordsman's back (`guarded` then says so).
    const Actor* nearestFoe(bool& guarded) {
        const ActorManager* pool = test::builtPool(*map());
        const Vec2<float> offset = level()->viewOffset();
        const float hero = map()->heroManager()->heroPosition().x;
        const Actor* best = nullptr;
        guarded = false;
        for (int i = 0; pool && i < pool->count(); ++i) {
            const Actor* a = pool->actorAt(i);
            if (!a || !types::isLiveEnemy(a->typeCode()) || a->state() != Actor::kActive)
                continue;
            // A gunslinger shoots from the screen's very edge: a player goes for him once he shows.
            const float x = a->position().x + offset.x;
            const float margin = a->typeCode() == types::kGunslinger ? 0.0f : 20.0f;
            if (a->typeCode() == types::kHangman ? !test::hangmanShows(x, map()->screenWidth())
                                                 : x < margin || x > map()->screenWidth() - margin)
                continue;
            const float ahead = a->facing() == 0 ? a->position().x - hero : hero - a->position().x;
            if (a->typeCode() == types::kSwordsman && ahead > 0) {
                guarded = true;
                continue;
            }
            if (!best || std::abs(a->position().x - hero) < std::abs(best->position().x - hero))
                best = a;
        }
        return best;
    }
    // The side a bullet on the screen flying at the hero was fired from (-1 left, 1 right), 0
    // when none is.
    int shotComing() {
        const ActorManager* pool = test::builtPool(*map());
        const float offset = level()->viewOffset().x;
        const float hero = map()->heroManager()->heroPosition().x + offset;
        for (int i = 0; pool && i < pool->count(); ++i) {
            const Actor* a = pool->actorAt(i);
            if (!a || a->state() != Actor::kActive)
                continue;
            const float x = a->position().x + offset;
            if (x <= 0 || x >= map()->screenWidth())
                continue;
            if (const int side = test::shotSide(*a, x, hero))
                return side;
        }
        return 0;
    }
    const Actor* anyFoe() {
        const ActorManager* pool = test::builtPool(*map());
        for (int i = 0; pool && i < pool->count(); ++i) {
            const Actor* a = pool->actorAt(i);
            if (a && types::isLiveEnemy(a->typeCode()) && a->state() == Actor::kActive)
                return a;
        }
        return nullptr;
    }
    const Actor* findKind(int type) {
        const ActorManager* pool = test::builtPool(*map());
        for (int i = 0; pool && i < pool->count(); ++i) {
            const Actor* a = pool->actorAt(i);
            if (a && a->typeCode() == type && a->state() == Actor::kActive)
                return a;
        }
        return nullptr;
    }
    // A boss in play: its picture once it stands on the screen.
    const Actor* bossInPlay() {
        for (int type : {types::kGorilla, types::kGunslinger, types::kPhantom, types::kHangman,
                         types::kSamurai}) {
            if (const Actor* boss = findKind(type))
                return boss;
        }
        return nullptr;
    }
    // Strokes across each ghost of the samurai that waits for one; false when none waits.
    bool slashGhosts() {
        const auto* samurai = dynamic_cast<const Samurai*>(findKind(types::kSamurai));
        if (!samurai)
            return false;
        bool any = false;
        for (const SamuraiGhost& g : samurai->ghosts()) {
            if (g.state != 1 || topName().rfind("GameView", 0) != 0)
                continue;
            const Vec2<float> offset = level()->viewOffset();
            const Vec2<float> m(g.position.x + offset.x, g.position.y + 28 - offset.y);
            touch({levelToCanvas(m - Vec2<float>(45, 0)), levelToCanvas(m + Vec2<float>(45, 0))});
            any = true;
        }
        return any;
    }

    // The health of each live foe by its place in the pool, -1 where none is.
    std::vector<float> foeHealths() {
        const ActorManager* pool = test::builtPool(*map());
        std::vector<float> healths(pool ? static_cast<size_t>(pool->count()) : 0, -1.0f);
        for (size_t i = 0; i < healths.size(); ++i) {
            const Actor* a = pool->actorAt(static_cast<int>(i));
            if (a && types::isLiveEnemy(a->typeCode()) && a->state() == Actor::kActive)
                healths[i] = a->health();
        }
        return healths;
    }
    bool hurtSince(const std::vector<float>& now) const {
        for (size_t i = 0; i < now.size() && i < healthsAtStroke_.size(); ++i) {
            if (healthsAtStroke_[i] >= 0 && now[i] >= 0 && now[i] < healthsAtStroke_[i])
                return true;
        }
        return false;
    }

    // Whether the XP pays for the next LIFE or STAMINA level.
    bool upgradeAffordable() {
        const int xp = profile().upgrades.xp;
        const int life = GameApp::healthLevelCost(), stamina = GameApp::staminaLevelCost();
        return (life > 0 && xp >= life) || (stamina > 0 && xp >= stamina);
    }

    // In the DOJO's hero panel on top: LIFE and STAMINA while the XP pays for one, LIFE first,
    // then DONE.
    void buyInDojo() {
        ASSERT_TRUE(awaitScreen("HeroUpgradePanel")) << topName();
        auto* panel = dynamic_cast<HeroUpgradePanel*>(top());
        ASSERT_NE(panel, nullptr);
        for (int round = 0; round < 50; ++round) {
            const int xp = profile().upgrades.xp;
            const int life = GameApp::healthLevelCost(), stamina = GameApp::staminaLevelCost();
            ImageButton* button = nullptr;
            if (life > 0 && xp >= life)
                button = panel->lifeButton();
            else if (stamina > 0 && xp >= stamina)
                button = panel->staminaButton();
            if (!button)
                break;
            tapAt(onScreen(*button));
            frames(4);
            ASSERT_LT(profile().upgrades.xp, xp) << "the DOJO took no XP";
            ++bought_;
        }
        auto* upgrade = dynamic_cast<UpgradeView*>(&*std::next(game().viewStack_.views().begin()));
        ASSERT_NE(upgrade, nullptr);
        tapAt(onScreen(*upgrade->doneButton()));
        frames(4);
    }

    // The HUD's DOJO over the level, when the XP pays for an upgrade.
    void buyFromTheLevel() {
        ImageButton* dojo =
            gameView()->button(gameView()->controlsLayout(), false, GameView::kDojo);
        ASSERT_NE(dojo, nullptr);
        tapAt(dojo->rect());
        buyInDojo();
    }

    // The hero fell: TRY AGAIN, which plays on from the level's last checkpoint, as a player
    // does; a checkpoint that keeps beating the player fails the walk.
    void tryAgain(View* dialog) {
        const int at = profile().play.level;
        ++retriesByPlace_[lostIn_];
        const int tries = ++retriesByCheckpoint_[at];
        trace("fell at story level " + std::to_string(at) + " (" + lostIn_ + "), try " +
              std::to_string(tries));
        ASSERT_LE(tries, kRetriesPerCheckpoint)
            << "the hero fell " << tries << " times at story level " << at << " (" << lostIn_
            << "): that level's tuning is too hard";
        frames(20);
        tapButton(dialog, 3);  // TRY AGAIN
        frames(4);
        // The checkpoint's arena starts again: the player looks at the DOJO once more.
        arena_ = -1;
    }

    // One move of the player in the level on top.
    void playMove() {
        Map* m = map();
        HeroManager* heroes = m ? m->heroManager() : nullptr;
        // A story panel over the level, read a moment: a tap closes it.
        if (m && !m->isHintIdle() && m->hintTime() > 1.0f) {
            touch({Vec2<float>(240, 160)});
            return;
        }
        if (!heroes || heroes->isHeroUnavailable()) {
            frames(6);
            return;
        }
        const std::string place = placeName(*m);
        lostIn_ = place;
        if (const Actor* boss = bossInPlay()) {
            const float x = boss->position().x + level()->viewOffset().x;
            if (x > 40 && x < m->screenWidth() - 40)
                shotOnce(place + "-" + bossName(boss->typeCode()));
        }
        if (slashGhosts())
            return;
        // A player lets the hero get up from a blow before the next stroke, which would be lost.
        const int state = heroes->firstPlayerHero() ? heroes->firstPlayerHero()->state() : 0;
        if (state >= kHeroKnockedBack && state <= kHeroGettingUp) {
            frames(2);
            return;
        }
        const int shot = shotComing();
        shotAt_ = shotAt_ || shot != 0;
        const Vec2<float> offset = level()->viewOffset();
        const float ground = m->groundHeight() - offset.y;
        const float heroX = heroes->heroPosition().x + offset.x;
        bool guarded = false;
        const Actor* foe = nearestFoe(guarded);
        shotFrom_ = foe ? 0 : shot != 0 ? shot : shotFrom_;
        if (foe) {
            // A stroke that hurt nothing was turned aside or missed.
            const int kills = heroes->killCount();
            const std::vector<float> healths = foeHealths();
            if (killsAtStroke_ >= 0 && kills == killsAtStroke_ && !hurtSince(healths))
                otherSide_ = !otherSide_;
            killsAtStroke_ = kills;
            healthsAtStroke_ = healths;
            // Across its body, both ends kept on the screen.
            const Vec2<float> body = foe->typeCode() == types::kHangman
                                         ? test::hangmanFigure(foe->position())
                                         : foe->position();
            const Vec2<float> p(body.x + offset.x, std::clamp(body.y - offset.y, 0.0f, 260.0f));
            const float right = m->screenWidth() - 4;
            const float from = std::clamp(p.x - 70, 4.0f, right - 100);
            const float to = std::clamp(p.x + 70, from + 100, right);
            // A stroke runs left to right, but from the hero's side at a guard: behind a
            // swordsman, who shows the hero his back (nearestFoe), and at a chief, who is cut
            // from his other side once he has turned a stroke aside.
            const bool heroRight = heroes->heroPosition().x > foe->position().x;
            bool rightToLeft = false;
            if (foe->typeCode() == types::kSwordsman)
                rightToLeft = heroRight;
            else if (foe->typeCode() == types::kChief)
                rightToLeft = heroRight != otherSide_;
            if (shotAt_ && foe->typeCode() != types::kHangman)
                touchLevel(test::strokeOverShots(heroX, ground, rightToLeft ? from : to,
                                                 rightToLeft ? -1.0f : 1.0f, m->screenWidth()));
            else if (rightToLeft)
                touch({levelToCanvas({to, p.y + 40}), levelToCanvas({from, p.y + 50})});
            else
                touch({levelToCanvas({from, p.y + 40}), levelToCanvas({to, p.y + 50})});
            frames(4);
            return;
        }
        if (guarded) {
            frames(4);
            return;
        }
        // A foe out of sight (a boss first): a stroke along the ground toward it, which the hero
        // dashes after.
        const Actor* boss = bossInPlay();
        if (!boss)
            boss = anyFoe();
        if (shotFrom_ != 0) {
            // Shot at from out of sight: the hero goes over the shots toward them once it has
            // landed. At the screen's edge it waits for the view, which holds still while the
            // hero slashes, to bring the shooter in, and leaps only over a shot on its way.
            const float edge = shotFrom_ > 0 ? m->screenWidth() - 10 : 10;
            const bool atEdge =
                (edge - heroX) * static_cast<float>(shotFrom_) < test::kOverShotsShortest;
            if (heroes->isHeroInAction() || (atEdge && shot == 0)) {
                frames(2);
                return;
            }
            if (atEdge)
                touchLevel(test::strokeOverShots(heroX, ground, edge, static_cast<float>(shotFrom_),
                                                 m->screenWidth()));
            else
                touchLevel(test::dashTowardShots(heroX, ground, shotFrom_, m->screenWidth()));
            frames(2);
            return;
        }
        // The hangman waits beyond the screen's edge up his rope: the stroke goes at his figure's
        // height, not along the ground.
        if (boss && boss->typeCode() == types::kHangman) {
            const Vec2<float> figure = test::hangmanFigure(boss->position());
            const int side = figure.x + offset.x > m->screenWidth() / 2 ? 1 : -1;
            touchLevel(test::strokeTowardHangman(side, figure.y - offset.y, m->screenWidth()));
            frames(6);
            return;
        }
        if (boss) {
            const Vec2<float> hero = heroes->heroPosition();
            const bool right = boss->position().x > hero.x;
            const float edge = right ? m->screenWidth() - 10 : 10;
            const float from = right ? edge - 150 : edge + 150;
            const float y = hero.y - offset.y;
            touch({levelToCanvas({from, y + 40}), levelToCanvas({edge, y + 50})});
            frames(6);
            return;
        }
        frames(8);
    }

    // Plays whatever the story shows until its last chapter's summary and the screen after it.
    // Stops early once the saved story reaches `stopAt` (when not negative).
    void playStory(int stopAt = -1) {
        int played = 0, stuck = 0;
        int lastPresent = delegate_->canvas()->presentCount();
        std::string last;
        bool summaryNine = false;
        while (played < kStoryFrames && !HasFatalFailure()) {
            const std::string name = topName();
            View* view = top();
            if (name != last) {
                trace("  " + std::to_string(played) + ": " + name);
                last = name;
            }
            if (game().callPending()) {
                frames(1);
            } else if (auto* cutscene = dynamic_cast<CutsceneView*>(view)) {
                const std::string key = "cutscene-" + std::to_string(cutscene->folder()) + "-" +
                                        std::to_string(cutscene->part());
                if (!shown_.count(key)) {
                    frames(20);
                    if (top() == view)
                        shotOnce(key);
                }
                if (top() == view)
                    passStoryOverlay();
            } else if (auto* event = dynamic_cast<StoryEventView*>(view)) {
                if (event->state() == StoryEventState::Slashing)
                    shotOnce("event" + std::to_string(event->event()));
                passStoryOverlay();
            } else if (auto* summary = dynamic_cast<ChapterSummaryView*>(view)) {
                frames(20);
                shotOnce("chapter-summary-" + std::to_string(summary->chapter()));
                checkSavedProgress();
                if (summary->chapter() == 9) {
                    summaryNine = true;
                    EXPECT_EQ(profile().play.gameMode, GameMode::Quest);
                }
                if (upgradeAffordable()) {
                    tapButton(view, 9);  // DOJO
                    buyInDojo();
                    ASSERT_EQ(top(), view) << topName();
                }
                tapButton(view, 11);  // CONTINUE
                frames(4);
            } else if (dynamic_cast<GameOverDialog*>(view)) {
                tryAgain(view);
            } else if (name == "ChapterPictureView") {
                tapButton(view, 3);  // DONE
            } else if (name == "SkipTutorialDialog") {
                tapButton(view, 3);  // YES
            } else if (auto* hint = dynamic_cast<UpgradeHintView*>(view)) {
                tapAt(onScreen(*hint->dojoButton()));
                buyInDojo();
            } else if (auto* tutorial = dynamic_cast<TutorialGameView*>(view)) {
                if (tutorial->levelNumber() == 0) {
                    frames(30);
                    shotOnce("tutorial");
                    tapAt(tutorial->skipButton()->rect());
                } else if (tutorial->levelNumber() == 2) {
                    shotOnce("power-lesson-place");
                    powerLesson();
                } else {
                    frames(10);
                }
            } else if (auto* gameView = dynamic_cast<GameView*>(view)) {
                Map* m = map();
                if (!m) {
                    frames(1);
                } else {
                    const std::string place = placeName(*m);
                    if (!shown_.count(place)) {
                        frames(2);
                        shotOnce(place);
                        levels_.push_back(gameView->levelNumber());
                    }
                    const int at = gameView->levelNumber() + m->currentArena();
                    if (at != arena_) {
                        arena_ = at;
                        shotAt_ = false;
                        shotFrom_ = 0;
                        checkSavedProgress();
                        trace("saved story level " + std::to_string(savedLevel_) + " after " +
                              std::to_string(played) + " frames, " +
                              std::to_string(profile().play.killCount) + " kills");
                        if (stopAt >= 0 && savedLevel_ >= stopAt)
                            return;
                        // A new arena: what the XP pays for is bought before the fight.
                        if (upgradeAffordable() && !m->heroManager()->isHeroUnavailable()) {
                            buyFromTheLevel();
                            continue;
                        }
                    }
                    if (stuck > 0 && stuck % 3600 < 8)
                        trace("  " + name + situation());
                    playMove();
                }
            } else if (summaryNine && (name == "MainMenuView" || name == "QuestMenuView" ||
                                       name == "ChapterSelectView" || name == "CreditsView")) {
                frames(30);
                shot("after-the-ending");
                ending_ = name;
                return;
            } else {
                frames(1);
            }
            const int now = delegate_->canvas()->presentCount();
            played += now - lastPresent;
            stuck += now - lastPresent;
            lastPresent = now;
            if (arena_ != stuckArena_) {
                stuckArena_ = arena_;
                stuck = 0;
            }
            // One screen and arena for five minutes of play: the walk is stuck.
            ASSERT_LT(stuck, 60 * 60 * 5)
                << "stuck on " << name << " at saved level " << savedLevel_ << situation();
        }
        FAIL() << "the story did not end in " << kStoryFrames << " frames; on " << topName()
               << " at saved level " << savedLevel_;
    }

    // The walk's closing note: its time, the DOJO levels bought and the tries again by place.
    void printNote(const char* walk, double seconds) {
        std::printf("%s: %.0f s, %d levels bought, tries again:", walk, seconds, bought_);
        for (const auto& [place, tries] : retriesByPlace_)
            std::printf(" %s %d", place.c_str(), tries);
        std::printf("%s\n", retriesByPlace_.empty() ? " none" : "");
        std::fflush(stdout);
    }

    // With VOSK_STORY_WALK_TRACE set, the walk says where it is as it goes.
    static void trace(const std::string& line) {
        if (!std::getenv("VOSK_STORY_WALK_TRACE"))
            return;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    // What the level on top holds: its arena, the hero's state and the pool's live actors.
    std::string situation() {
        Map* m = map();
        if (!m)
            return "";
        const Vec2<float> offset = level()->viewOffset();
        std::string text = "; arena " + std::to_string(m->currentArena()) + ", view offset " +
                           std::to_string(offset.x) + "," + std::to_string(offset.y) +
                           ", hero at " + std::to_string(m->heroManager()->heroPosition().x) + "," +
                           std::to_string(m->heroManager()->heroPosition().y);
        if (const Hero* hero = m->heroManager()->firstPlayerHero())
            text += ", hero state " + std::to_string(hero->state());
        text += ", actors:";
        const ActorManager* pool = test::builtPool(*m);
        for (int i = 0; pool && i < pool->count(); ++i) {
            const Actor* a = pool->actorAt(i);
            if (a && a->state() == Actor::kActive)
                text += " " + std::to_string(a->typeCode()) + "@" +
                        std::to_string(static_cast<int>(a->position().x)) + "," +
                        std::to_string(static_cast<int>(a->position().y));
        }
        return text;
    }

    // From the main menu: QUEST, then a new story on EASY or the saved one continued.
    void startStory(bool fresh) {
        openingToMainMenu();
        tapButton(top(), 2);  // QUEST
        if (fresh) {
            ASSERT_TRUE(awaitScreen("DifficultyMenuView")) << topName();
            tapButton(top(), 2);  // EASY
            ASSERT_EQ(profile().play.difficulty, 0);
        } else {
            ASSERT_TRUE(awaitScreen("QuestMenuView")) << topName();
            tapButton(top(), 4);  // CONTINUE
        }
        frames(2);
    }

    // After the ending: the main menu, the story done on EASY and no run left to continue,
    // in the profile and in the save file, both as the main menu shows (a quit without the
    // program's end keeps that) and as the program leaves it behind.
    void checkEnding() {
        EXPECT_EQ(ending_, "MainMenuView");
        EXPECT_EQ(profile().achievements.completeQuestEasy, 1);
        EXPECT_EQ(profile().story.activeLevel, -1);
        EXPECT_TRUE(shown_.count("chapter-summary-9"));
        for (bool ended : {false, true}) {
            SCOPED_TRACE(ended ? "after the program's end" : "at the main menu");
            if (ended)
                finish();
            else
                drainSaves();
            EXPECT_EQ(savedNumber("achievementCompleteQuestEasy_"), 1);
            EXPECT_EQ(savedNumber("player_story_active_level"), -1);
        }
    }

    std::set<std::string> shown_;
    // The falls the walk tried again after, by place and by checkpoint, the place where the
    // player last played, and the levels bought in the DOJO.
    std::map<std::string, int> retriesByPlace_;
    std::map<int, int> retriesByCheckpoint_;
    std::string lostIn_;
    int bought_ = 0;
    std::vector<int> levels_;
    std::vector<int> progress_;
    int savedLevel_ = -1;
    int arena_ = -1;
    int stuckArena_ = -1;
    std::string ending_;
    // Whether the next stroke starts from the foe's far side, and the kills and the foes' health
    // when the last began.
    bool otherSide_ = false;
    int killsAtStroke_ = -1;
    std::vector<float> healthsAtStroke_;
    // Whether a shot has flown at the hero in this arena, and the side the last came from since
    // a foe was last in sight (0 when none).
    bool shotAt_ = false;
    int shotFrom_ = 0;
};

// The whole story's walks are long: they play only with VOSK_STORY_WALK=1.
bool wholeStoryWanted() {
    const char* wanted = std::getenv("VOSK_STORY_WALK");
    return wanted && std::string(wanted) == "1";
}

// A run standing at the ship's cargo hold: the landed hero's stand-off with the samurai, the
// hold's cutscenes with the chapter's summary between them, the level after the duel (the hero
// flies in again, walks past the marker and cuts down the samurai's crew in the hold's second
// arena), the chapter's end once more, and the stairway's first frame. The save moves on from
// the hold's first arena to its second and then to the stairway: the marker between the arenas
// holds no waves, so the level after the duel saves the second arena as it starts.
TEST_F(StoryWalk, FromTheCargoHoldIntoTheStairway) {
    writeStoryRunAt(60, true);
    start("normal", "story-cargo");
    ASSERT_FALSE(HasFatalFailure());
    startStory(false);
    ASSERT_FALSE(HasFatalFailure());
    playStory(63);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(levels_, (std::vector<int>{60, 63}));
    EXPECT_EQ(progress_, (std::vector<int>{60, 62, 63}));
    for (const char* seen : {"cargo", "cargo-samurai", "cutscene-98-2", "chapter-summary-6",
                             "cutscene-98-3", "stairway"})
        EXPECT_TRUE(shown_.count(seen)) << seen;
}

// The same run on through the stairway's bosses and the cherry grove to the ending.
TEST_F(StoryWalk, FromTheCargoHoldToTheEnding) {
    if (!wholeStoryWanted())
        GTEST_SKIP() << "the story walks to the ending run with VOSK_STORY_WALK=1";
    writeStoryRunAt(60, true);
    start("normal", "story-cargo-ending");
    ASSERT_FALSE(HasFatalFailure());
    startStory(false);
    ASSERT_FALSE(HasFatalFailure());
    playStory();
    ASSERT_FALSE(HasFatalFailure());
    for (const char* seen :
         {"stairway-gorilla", "stairway-phantom", "stairway-hangman", "stairway-gunslinger",
          "sakura", "sakura-samurai", "cutscene-104-2", "cutscene-107-0"})
        EXPECT_TRUE(shown_.count(seen)) << seen;
    checkEnding();
}

// The story level of the first entry of a place in the built story table, -1 when none has it.
int firstStoryLevelOf(int place) {
    auto story = std::make_unique<ArenaTable>();
    std::ifstream in(fs::path(VOSK_GAME_PROGRAM).parent_path() / "data" / "story_easy.csv");
    CsvReader csv(in, "story_easy.csv");
    readArenaTable(ArenaVariant::Story, csv, *story, processRandom());
    for (int i = 0; i < std::min(story->entryCount, ArenaTable::kEntries); ++i) {
        if (story->entries[i].group == place)
            return i;
    }
    return -1;
}

// A run standing at the cherry grove, the story's last place: its arenas, the samurai's duel
// in its boss arena behind the chapter's opening cutscene, the duel's story event, the two
// closing cutscenes with the last chapter's summary between them, and the main menu after the
// story, with the story finished on EASY in the save file.
TEST_F(StoryWalk, FromTheSakuraThroughTheEnding) {
    const int sakura = firstStoryLevelOf(kPlaceSakura);
    ASSERT_GT(sakura, 0);
    writeStoryRunAt(sakura, true);
    start("normal", "story-sakura");
    ASSERT_FALSE(HasFatalFailure());
    startStory(false);
    ASSERT_FALSE(HasFatalFailure());
    playStory();
    ASSERT_FALSE(HasFatalFailure());
    for (const char* seen : {"sakura", "cutscene-104-0", "sakura-samurai", "event-9994",
                             "cutscene-104-2", "chapter-summary-9", "cutscene-107-0"})
        EXPECT_TRUE(shown_.count(seen)) << seen;
    checkEnding();
}

// The whole story from a fresh profile.
TEST_F(StoryWalk, FromAFreshProfileToTheEnding) {
    if (!wholeStoryWanted())
        GTEST_SKIP() << "the story walks to the ending run with VOSK_STORY_WALK=1";
    start("normal", "story");
    ASSERT_FALSE(HasFatalFailure());
    const auto began = std::chrono::steady_clock::now();
    startStory(true);
    ASSERT_FALSE(HasFatalFailure());
    playStory();
    printNote("from a fresh profile",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    ASSERT_FALSE(HasFatalFailure());
    for (const char* place :
         {"forest", "village", "port", "ship", "dungeon", "cargo", "stairway", "sakura"})
        EXPECT_TRUE(shown_.count(place)) << place;
    for (const char* boss : {"forest-gorilla", "village-gunslinger", "port-phantom", "ship-hangman",
                             "cargo-samurai", "sakura-samurai"})
        EXPECT_TRUE(shown_.count(boss)) << boss;
    checkEnding();
}

}  // namespace
}  // namespace vosk
