// The platform's views over the game as the program shows them: the news panel fetched over
// https from a server on loopback, the page view it opens, and the game centre's views.
#include <SDL2/SDL_events.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/social_bridge.h"
#include "game/setup/program_set_up.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/game_center_pages.h"
#include "platform/ios/host/host_test_support.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/iphone_gl_canvas.h"
#include "platform/ios/iphone_system.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/news.h"
#include "platform/ios/reachability.h"
#include "platform/ios/user_defaults.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace vosk {
namespace {

namespace fs = std::filesystem;

// A port on loopback that was free a moment ago.
int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

bool accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// An https server on 127.0.0.1 with a certificate made for this test (the key never leaves
// the test's folder), serving the files of its www folder.
class LoopbackHttps {
  public:
    explicit LoopbackHttps(const fs::path& dir) : dir_(dir) {
        fs::create_directories(dir_ / "www" / "news");
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            (dir_ / "key.pem").string() + "' -out '" + (dir_ / "ca.pem").string() +
            "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            return;
        port_ = freePort();
        const std::string accept = "127.0.0.1:" + std::to_string(port_);
        const std::string cert = (dir_ / "ca.pem").string();
        const std::string key = (dir_ / "key.pem").string();
        std::vector<std::string> args = {"openssl", "s_server", "-quiet", "-WWW", "-accept",
                                         accept,    "-cert",    cert,     "-key", key};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, (dir_ / "www").c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "openssl", &actions, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // It listens once it has read its key: a bounded number of tries.
        for (int i = 0; pid_ && i < 500 && !accepts(port_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~LoopbackHttps() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0 && accepts(port_); }
    void serve(const std::string& path, const std::string& body) {
        std::ofstream(dir_ / "www" / path) << body;
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string ca() const { return (dir_ / "ca.pem").string(); }

  private:
    fs::path dir_;
    int port_ = 0;
    pid_t pid_ = 0;
};

constexpr const char* kNewsPage =
    "<html><head><title>8</title></head><body><h1>Dojo news</h1>"
    "<p>The tower has five new floors &amp; a new boss.</p></body></html>";

class HostViewsTest : public ::testing::Test {
  protected:
    void SetUp() override { App::registerFactory(&createGameApp); }
    void TearDown() override {
        finish();
        Reachability::setMode(NetworkMode::Detect);
    }

    // The program started with the arguments, up to the main menu.
    void start(std::vector<std::string> extra) {
        std::vector<std::string> args = {"inkblade", "--headless", "--frames", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        HostOptions options;
        std::string error;
        ASSERT_TRUE(options.parse(static_cast<int>(argv.size()), argv.data(), error)) << error;
        options.frames = 0;
        ASSERT_NO_FATAL_FAILURE(test::startToMainMenu(delegate_, options));
    }
    void finish() { test::finishDelegate(delegate_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            delegate_->runFrame();
    }
    template <typename Done>
    bool runUntil(Done done, int bound) {
        for (int i = 0; i < bound && !done(); ++i)
            delegate_->runFrame();
        return done();
    }
    // A tap at the canvas's logical point (y up), and the frames it takes.
    void tap(const Vec2<float>& p) {
        const Vec2<float> window = delegate_->windowPoints();
        const GLCanvas& canvas = *delegate_->canvas();
        ScriptedTouch t;
        t.points.push_back(Vec2<float>(p.x * window.x / canvas.width(),
                                       window.y - p.y * window.y / canvas.height()));
        t.frame = delegate_->canvas()->presentCount();
        delegate_->scriptedInput().add(t);
        runUntil([&] { return !delegate_->scriptedInput().busy(); }, 60);
        frames(4);
    }
    void tapCentre(const Rect<float>& r) {
        tap(Vec2<float>(r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2));
    }
    // Frames until the panel shows its page with this title.
    bool awaitNews(const std::string& title) {
        return runUntil(
            [&] {
                const std::shared_ptr<News> news = NewsDesk::instance().shown();
                return news && !news->loading() && news->title() == title;
            },
            1200);
    }
    GameApp& game() { return *static_cast<GameApp*>(delegate_->app()); }
    HostOverlay& overlay() { return *delegate_->overlay(); }
    // The key pressed in the window, through the path the window's events take.
    void pressEscape() {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        delegate_->handleEvent(key);
        key.type = SDL_KEYUP;
        delegate_->handleEvent(key);
    }

    ScreenImage picture(const std::string& name) {
        const ScreenImage image = captureScreen(*delegate_->canvas());
        fs::create_directories(VOSK_LEVEL_PICTURES);
        writePng((fs::path(VOSK_LEVEL_PICTURES) / name).string(), image);
        return image;
    }
    // Pixels of the image (top row first) in the canvas rectangle (y up) within tolerance of
    // the colour.
    static int count(const ScreenImage& image, const Rect<float>& r, const GLCanvas& canvas,
                     Rgba colour, int tolerance = 12) {
        return countWhere(image, r, canvas, [&](const Rgba& p) {
            return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                   std::abs(p.b - colour.b) <= tolerance;
        });
    }
    // The mean of the pixels' channels in the canvas rectangle.
    static double meanBrightness(const ScreenImage& image, const Rect<float>& r,
                                 const GLCanvas& canvas) {
        double sum = 0;
        int n = 0;
        countWhere(image, r, canvas, [&](const Rgba& p) {
            sum += (p.r + p.g + p.b) / 3.0;
            ++n;
            return false;
        });
        return n ? sum / n : 0;
    }
    // The image's rows (top row first, in order) holding a pixel of the canvas rectangle that
    // pick takes.
    template <typename Pick>
    static std::vector<int> rowsWhere(const ScreenImage& image, const Rect<float>& r,
                                      const GLCanvas& canvas, Pick pick) {
        const float sx = static_cast<float>(image.width) / canvas.width();
        const float sy = static_cast<float>(image.height) / canvas.height();
        std::vector<int> rows;
        for (int y = 0; y < image.height; ++y) {
            const float cy = static_cast<float>(image.height - 1 - y) / sy;
            if (cy < r.origin.y || cy >= r.origin.y + r.size.y)
                continue;
            for (int x = static_cast<int>(std::ceil(r.origin.x * sx));
                 x < image.width && static_cast<float>(x) / sx < r.origin.x + r.size.x; ++x) {
                if (pick(image.at(x, y))) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }
    template <typename Pick>
    static int countWhere(const ScreenImage& image, const Rect<float>& r, const GLCanvas& canvas,
                          Pick pick) {
        const float sx = static_cast<float>(image.width) / canvas.width();
        const float sy = static_cast<float>(image.height) / canvas.height();
        int n = 0;
        for (int y = 0; y < image.height; ++y) {
            const float cy = static_cast<float>(image.height - 1 - y) / sy;
            if (cy < r.origin.y || cy >= r.origin.y + r.size.y)
                continue;
            for (int x = 0; x < image.width; ++x) {
                const float cx = static_cast<float>(x) / sx;
                if (cx < r.origin.x || cx >= r.origin.x + r.size.x)
                    continue;
                if (pick(image.at(x, y)))
                    ++n;
            }
        }
        return n;
    }

    test::TempDir dir_;
    test::TemporaryHome home_{dir_ / "documents", dir_ / "caches"};
    std::unique_ptr<AppDelegate> delegate_;
};

// The first page links to a page of its own host (marked to open in another window, which the
// panel does not make), to another host and to the store's web host.
constexpr const char* kLinkPage =
    "<html><head><title>8</title></head><body><h1>Dojo news</h1>"
    "<p><a href=\"https://games.example/more\">More games</a></p>"
    "<p><a href=\"https://store.example/app/inkblade?mt=8\">Store page</a></p>"
    "<p><a href=\"/news/second\" target=\"_blank\">Second page</a></p></body></html>";
constexpr const char* kSecondPage =
    "<html><head><title>9</title></head><body><p>Back at the dojo.</p></body></html>";

// The program on the loopback news server, whose store and other hosts are links out, with the
// desktop's browser replaced by a list of what it was asked to open.
class LinkViewsTest : public HostViewsTest {
  protected:
    void SetUp() override {
        HostViewsTest::SetUp();
        ASSERT_TRUE(server_.running()) << "openssl could not serve on loopback";
        server_.serve("news/latest?id=12", kLinkPage);
        server_.serve("news/second", kSecondPage);
        // Each alert (the question before leaving the game) is answered OPEN.
        start({"--network", "online", "--game-center", "off", "--news-host", server_.host(),
               "--news-ca", server_.ca(), "--alert-answer", "1"});
        ASSERT_FALSE(HasFatalFailure());
        NewsDesk& desk = NewsDesk::instance();
        LinkSettings links = desk.linkSettings();
        links.storeWebHost = "store.example";
        links.storeLinkHost = "links.example";
        links.allowedHosts = {"games.example", "links.example"};
        desk.setLinkSettings(links);
        NewsDesk::Hooks hooks = desk.hooks();
        hooks.openOutside = [this](const std::string& url) { opened_.push_back(url); };
        desk.setHooks(hooks);
    }
    std::string page(const std::string& path) const { return "https://" + server_.host() + path; }
    static Rect<float> area(const std::vector<HostOverlay::LinkArea>& areas,
                            const std::string& url) {
        for (const HostOverlay::LinkArea& a : areas) {
            if (a.url == url)
                return a.rect;
        }
        ADD_FAILURE() << "no link to " << url;
        return Rect<float>();
    }
    // A link out: the question comes up and takes its scripted OPEN, and the desktop's browser
    // gets the address.
    void expectOpensOutside(const Rect<float>& link, const std::string& opens) {
        opened_.clear();
        tapCentre(link);
        EXPECT_TRUE(overlay().published().alert.open);
        EXPECT_EQ(overlay().published().alert.title, "Leave Inkblade?");
        ASSERT_TRUE(
            runUntil([&] { return !opened_.empty(); }, AppDelegate::kScriptedAnswerFrames + 20));
        EXPECT_EQ(opened_, std::vector<std::string>{opens});
        frames(2);
        EXPECT_FALSE(overlay().published().alert.open);
    }

    LoopbackHttps server_{dir_ / "server"};
    std::vector<std::string> opened_;
};

const Rgba kSeal(178, 34, 30, 255);
const Rgba kPaper(236, 226, 204, 255);
// The title's red ink, shaded from dark to bright.
bool redInk(const Rgba& p) {
    return p.r > 110 && p.g < 70 && p.b < 70;
}

TEST_F(HostViewsTest, TheNewsPanelShowsThePageFetchedOverHttpsAndItsTabOpensIt) {
    LoopbackHttps server(dir_ / "server");
    ASSERT_TRUE(server.running()) << "openssl could not serve on loopback";
    server.serve("news/latest?id=12", kNewsPage);
    start({"--network", "online", "--game-center", "off", "--news-host", server.host(), "--news-ca",
           server.ca()});
    ASSERT_TRUE(awaitNews("8")) << "the page never came";
    frames(3);
    const GLCanvas& canvas = *delegate_->canvas();
    const float w = canvas.width(), h = canvas.height();
    // Hidden: only the tab shows at the right edge, marked new (the saved number was 0).
    EXPECT_EQ(overlay().published().news.tabImage, "news_tab_new");
    const ScreenImage hidden = picture("news-panel-hidden.png");
    const Rect<float> edge(w * 0.9f, h * 0.32f, w * 0.1f, h * 0.36f);
    EXPECT_GT(count(hidden, edge, canvas, kSeal), 50) << "no tab at the right edge";
    // Below the menu's own paper title band.
    const Rect<float> body(w * 0.5f, h * 0.15f, w * 0.35f, h * 0.45f);
    EXPECT_GE(overlay().panelLeft(), w - h * 0.1f - 1) << "the hidden panel shows";

    // The tab opens the panel: the page counts as seen, and it slides in with its title.
    tapCentre(edge);
    frames(static_cast<int>(HostOverlay::kSlideSeconds * 60) + 10);
    EXPECT_FALSE(NewsDesk::instance().shown()->hidden());
    EXPECT_EQ(overlay().published().news.tabImage, "news_tab_close");
    EXPECT_EQ(game().controlSum(), 8);
    const ScreenImage shown = picture("news-panel-shown.png");
    EXPECT_GT(count(shown, body, canvas, kPaper, 3), count(hidden, body, canvas, kPaper, 3) + 5000)
        << "no panel";
    // The title's corner of the panel, which covers the menu there.
    const Rect<float> title(w * 0.4f + h * 0.1f, h * 0.65f, w * 0.25f, h * 0.25f);
    EXPECT_GT(countWhere(shown, title, canvas, redInk), 10) << "no title";

    // The panel opens the page in the game's own view, closed by its button.
    tapCentre(body);
    frames(3);
    ASSERT_TRUE(overlay().published().page.open);
    EXPECT_EQ(overlay().published().page.title, "NEWS 8");
    EXPECT_EQ(overlay().pageLines().front(), "Dojo news");
    picture("news-page.png");
    tapCentre(overlay().closeButton());
    frames(3);
    EXPECT_FALSE(overlay().published().page.open);
}

TEST_F(HostViewsTest, OfflineNothingIsDrawnAndNothingWaits) {
    start({"--network", "offline", "--game-center", "off", "--news-host", "127.0.0.1:9"});
    frames(5);
    EXPECT_FALSE(overlay().published().news.shown);
    const GLCanvas& canvas = *delegate_->canvas();
    const ScreenImage image = picture("news-offline.png");
    const Rect<float> edge(canvas.width() * 0.9f, canvas.height() * 0.32f, canvas.width() * 0.1f,
                           canvas.height() * 0.36f);
    EXPECT_LT(count(image, edge, canvas, kSeal), 20);
}

// Without a network the page view opens all the same, holding the game, and says the page
// could not be loaded: the machine has no network at all, or the page's server cannot be
// reached (a closed port on loopback). CLOSE gives the game back.
TEST_F(HostViewsTest, MoreGamesOpensThePageViewAndSaysWhenThePageCouldNotBeLoaded) {
    struct Case {
        const char* network;
        const char* url;
        const char* says;
    } cases[] = {
        {"offline", "https://games.example/promo/more-games?id=1",
         "No network: the page could not be loaded."},
        {"online", "https://127.0.0.1:9/promo/more-games?id=1", "The page could not be loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        start({"--network", c.network, "--game-center", "off"});
        frames(3);
        IPhoneSystem().openUrl(c.url, true);
        ASSERT_TRUE(runUntil(
            [&] {
                const HostOverlay::Page page = overlay().published().page;
                return page.open && page.empty != "Loading...";
            },
            600));
        frames(3);
        const HostOverlay::Page page = overlay().published().page;
        EXPECT_TRUE(page.held);
        EXPECT_TRUE(game().paused());
        EXPECT_EQ(page.caption, c.url);
        EXPECT_EQ(page.empty, c.says);
        picture(std::string("more-games-") + c.network + ".png");
        tapCentre(overlay().closeButton());
        frames(3);
        EXPECT_FALSE(overlay().published().page.open);
        EXPECT_FALSE(game().paused());
        finish();
    }
}

// Escape closes whatever the platform draws over the game as its CLOSE or cancel button does:
// the page goes, the game has its touches back, and what closing tells its owner is told.
TEST_F(HostViewsTest, EscapeClosesEveryPageDrawnOverTheGame) {
    start({"--network", "offline", "--game-center", "on", "--player-alias", "Kiri"});
    ASSERT_TRUE(runUntil([&] { return delegate_->gameCenter()->isLoggedToGameCenter(); }, 120));
    delegate_->gameCenter()->reportAchievement("inkblade.kills_100", 100);
    frames(3);
    const GLCanvas& canvas = *delegate_->canvas();
    const float w = canvas.width(), h = canvas.height();
    struct Case {
        const char* name;
        std::function<void()> open;
        // After Escape: the owner of what was shown heard that it closed.
        std::function<void()> closedAsByItsButton;
    };
    int layouts = 0;
    std::vector<std::string> logged;
    const Case cases[] = {
        {"leaderboard", [&] { delegate_->launchGameCenterLeaderboardDashboard(std::string()); },
         [&] { EXPECT_EQ(delegate_->rootController().layouts, layouts + 1); }},
        {"achievements", [&] { delegate_->launchGameCenterAchievementsDashboard(); },
         [&] { EXPECT_EQ(delegate_->rootController().layouts, layouts + 1); }},
        {"browser",
         [] { IPhoneSystem().openUrl("https://games.example/promo/more-games?id=1", true); },
         [&] { EXPECT_TRUE(delegate_->isModalClose()); }},
        {"dashboard", [] { GameBridge::launchDashboard(); },
         [&] { EXPECT_EQ(delegate_->social()->dashboardEvents().back(), "unpause"); }},
        {"music picker", [] { GameBridge::showMediaPicker(); },
         [&] {
             EXPECT_FALSE(delegate_->mediaPickerShown());
             EXPECT_TRUE(delegate_->musicLibrary()->queuedTitles().empty()) << "not cancelled";
         }},
        {"alert",
         [] {
             GameBridge::startPopUp(5, "Two ways", "Which one?", true, "Cancel", true, "One", false,
                                    "");
         },
         [&] {
             EXPECT_NE(std::find(logged.begin(), logged.end(), "popUpButton: id:5 _buttonId: -1"),
                       logged.end());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layouts = delegate_->rootController().layouts;
        test::LogCapture capture;
        c.open();
        frames(3);
        const HostOverlay::State shown = overlay().published();
        View* const took = overlay().hitTest(w / 2, h / 2);
        pressEscape();
        frames(3);
        logged = capture.messages();
        ASSERT_TRUE(shown.page.open || shown.alert.open);
        ASSERT_EQ(took, &overlay());
        EXPECT_FALSE(overlay().published().page.open);
        EXPECT_FALSE(overlay().published().alert.open);
        EXPECT_FALSE(game().paused());
        EXPECT_EQ(overlay().hitTest(w / 2, h / 2), nullptr) << "the game gets no touches";
        c.closedAsByItsButton();
    }
}

TEST_F(HostViewsTest, GameCentreViewsShowTheRecordsUntilClosed) {
    start({"--network", "offline", "--game-center", "on", "--player-alias", "Kiri"});
    GameCenter& center = *delegate_->gameCenter();
    ASSERT_TRUE(runUntil([&] { return center.isLoggedToGameCenter(); }, 120));
    center.reportScore("inkblade.board.kills", 120);
    center.reportScore("inkblade.board.kills", 150);
    center.reportAchievement("inkblade.kills_100", 100);
    center.reportAchievement("inkblade.kills_1000", 12);
    center.reportAchievement("inkblade.kills_1000", 15);
    struct Case {
        bool leaderboard;
        const char* title;
        std::vector<HostOverlay::Row> rows;
        const char* picture;
    } cases[] = {
        {true, "LEADERBOARD", {{"KILLS", "150", -1}}, "game-centre-leaderboard.png"},
        {false,
         "ACHIEVEMENTS",
         {{"KILLS 100", "DONE", 1.0f}, {"KILLS 1000", "15%", 0.15f}},
         "game-centre-achievements.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const int layouts = delegate_->rootController().layouts;
        if (c.leaderboard)
            delegate_->launchGameCenterLeaderboardDashboard(std::string());
        else
            delegate_->launchGameCenterAchievementsDashboard();
        frames(3);
        const HostOverlay::Page page = overlay().published().page;
        ASSERT_TRUE(page.open);
        EXPECT_EQ(page.title, c.title);
        for (const HostOverlay::Row& row : c.rows) {
            EXPECT_NE(std::find(page.rows.begin(), page.rows.end(), row), page.rows.end())
                << row.label << " " << row.value;
        }
        EXPECT_EQ(delegate_->rootController().layouts, layouts) << "closed at once";
        picture(c.picture);
        tapCentre(overlay().closeButton());
        frames(3);
        EXPECT_FALSE(overlay().published().page.open);
        EXPECT_EQ(delegate_->rootController().layouts, layouts + 1) << "not closed";
    }
}

// What an earlier start reported is in the views before anything is reported in this one, and
// what this start reports joins it in the record.
TEST_F(HostViewsTest, GameCentreViewsShowWhatEarlierStartsReported) {
    const fs::path record = fs::path(IPhoneFileSystem::instance()->documentsDirectory()) /
                            AppDelegate::kGameCenterRecordName;
    fs::create_directories(record.parent_path());
    std::ofstream(record) << "score inkblade.board.hardcore 61\n"
                             "achievement inkblade.first_blood 100\n";
    start({"--network", "offline", "--game-center", "on"});
    GameCenter& center = *delegate_->gameCenter();
    ASSERT_TRUE(runUntil([&] { return center.isLoggedToGameCenter(); }, 120));
    delegate_->launchGameCenterLeaderboardDashboard(std::string());
    frames(3);
    HostOverlay::Page page = overlay().published().page;
    ASSERT_TRUE(page.open);
    EXPECT_EQ(page.rows, (std::vector<HostOverlay::Row>{{"HARDCORE", "61", -1}}));
    tapCentre(overlay().closeButton());
    frames(3);
    delegate_->launchGameCenterAchievementsDashboard();
    frames(3);
    page = overlay().published().page;
    EXPECT_EQ(page.rows, (std::vector<HostOverlay::Row>{{"FIRST BLOOD", "DONE", 1.0f}}));
    tapCentre(overlay().closeButton());
    frames(3);
    center.reportScore("inkblade.board.waves", 9);
    frames(1);
    EXPECT_EQ(test::TempDir::read(record.string()),
              "score inkblade.board.hardcore 61\n"
              "achievement inkblade.first_blood 100\n"
              "score inkblade.board.waves 9\n");
    // Reported with no pass after it: the quit writes it.
    center.reportScore("inkblade.board.waves", 12);
    finish();
    EXPECT_EQ(test::TempDir::read(record.string()),
              "score inkblade.board.hardcore 61\n"
              "achievement inkblade.first_blood 100\n"
              "score inkblade.board.waves 12\n");
}

TEST_F(LinkViewsTest, PanelLinksLoadInThePanelOrGoOutAndTheFollowedPageIsKept) {
    ASSERT_TRUE(awaitNews("8")) << "the page never came";
    const std::shared_ptr<News> news = NewsDesk::instance().shown();
    const GLCanvas& canvas = *delegate_->canvas();
    const float w = canvas.width(), h = canvas.height();
    tapCentre(Rect<float>(w * 0.9f, h * 0.32f, w * 0.1f, h * 0.36f));
    frames(static_cast<int>(HostOverlay::kSlideSeconds * 60) + 10);
    ASSERT_FALSE(news->hidden());
    const Rect<float> second = area(overlay().panelLinks(), page("/news/second"));
    const ScreenImage before = picture("news-panel-links.png");
    EXPECT_GT(countWhere(before, second, canvas, redInk), 20) << "the link is not drawn red";

    // Links out leave the panel on its page.
    expectOpensOutside(area(overlay().panelLinks(), "https://games.example/more"),
                       "https://games.example/more");
    expectOpensOutside(area(overlay().panelLinks(), "https://store.example/app/inkblade?mt=8"),
                       "https://links.example/app/inkblade");
    EXPECT_EQ(news->requested(), page("/news/latest?id=12"));

    // The panel's own host loads in the panel, and its address is kept.
    opened_.clear();
    tapCentre(second);
    ASSERT_TRUE(runUntil([&] { return !news->loading() && news->title() == "9"; }, 600));
    EXPECT_EQ(news->requested(), page("/news/second"));
    EXPECT_EQ(NewsDesk::instance().defaults().string(News::kNewsUrlKey), page("/news/second"));
    EXPECT_TRUE(opened_.empty());
    frames(3);
    const ScreenImage after = picture("news-panel-followed.png");
    EXPECT_LT(countWhere(after, second, canvas, redInk), 5) << "the first page still shows";
    EXPECT_EQ(overlay().published().news.text, "Back at the dojo.");

    // The panel shown again (the main menu opened again) loads the followed page.
    game().closeNews();
    game().showNews();
    ASSERT_TRUE(NewsDesk::instance().shown());
    EXPECT_EQ(NewsDesk::instance().shown()->requested(), page("/news/second"));
}

// The panel's page read whole in the page view closes on Escape as on its CLOSE; the panel
// stays.
TEST_F(LinkViewsTest, EscapeClosesThePanelsPageView) {
    ASSERT_TRUE(awaitNews("8")) << "the page never came";
    const GLCanvas& canvas = *delegate_->canvas();
    const float w = canvas.width(), h = canvas.height();
    tapCentre(Rect<float>(w * 0.9f, h * 0.32f, w * 0.1f, h * 0.36f));
    frames(static_cast<int>(HostOverlay::kSlideSeconds * 60) + 10);
    tapCentre(Rect<float>(w * 0.5f, h * 0.15f, w * 0.35f, h * 0.45f));
    frames(3);
    ASSERT_TRUE(overlay().published().page.open);
    ASSERT_EQ(overlay().published().page.title, "NEWS 8");
    pressEscape();
    frames(3);
    EXPECT_FALSE(overlay().published().page.open);
    EXPECT_TRUE(overlay().published().news.shown);
    EXPECT_EQ(overlay().hitTest(w * 0.1f, h / 2), nullptr) << "the menu gets no touches";
}

// The in-game browser over https: the game held under it (its frames stop, its last picture
// stays beneath the page), its links, BACK exactly when there is a page to go back to, and
// CLOSE giving the game back.
TEST_F(LinkViewsTest, TheBrowserHoldsTheGameFollowsItsLinksAndGoesBack) {
    frames(30);
    const GLCanvas& canvas = *delegate_->canvas();
    const ScreenImage game = captureScreen(*delegate_->canvas());
    const int gameFrames = this->game().frameCount();
    IPhoneSystem().openUrl(page("/news/latest?id=12"), true);
    EXPECT_TRUE(this->game().paused());
    EXPECT_EQ(delegate_->modal(), 1);
    ASSERT_TRUE(runUntil([&] { return overlay().published().page.title == "8"; }, 600));
    frames(3);
    EXPECT_EQ(this->game().frameCount(), gameFrames) << "the game's clock moved under the page";
    EXPECT_TRUE(overlay().holdsPicture());
    const ScreenImage browser = picture("browser.png");
    // Round the sheet the held game shows through the shade.
    const Rect<float> strip(0, 0, canvas.width() * 0.04f, canvas.height());
    const double held = meanBrightness(game, strip, canvas);
    EXPECT_GT(held, 20.0) << "no game to hold";
    EXPECT_NEAR(meanBrightness(browser, strip, canvas), held * 95 / 255, 3.0);
    std::vector<HostOverlay::Button> buttons = overlay().published().page.buttons;
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].label, "BACK");
    EXPECT_FALSE(buttons[0].enabled);
    EXPECT_GT(
        countWhere(browser, area(overlay().pageLinks(), page("/news/second")), canvas, redInk), 20);

    expectOpensOutside(area(overlay().pageLinks(), "https://games.example/more"),
                       "https://games.example/more");
    tapCentre(area(overlay().pageLinks(), page("/news/second")));
    ASSERT_TRUE(runUntil([&] { return overlay().published().page.title == "9"; }, 600));
    EXPECT_EQ(delegate_->browserHistory(),
              (std::vector<std::string>{page("/news/latest?id=12"), page("/news/second")}));
    EXPECT_TRUE(overlay().published().page.buttons[0].enabled);

    tapCentre(overlay().pageButtons()[0]);  // BACK
    ASSERT_TRUE(runUntil([&] { return overlay().published().page.title == "8"; }, 600));
    EXPECT_EQ(delegate_->browserHistory().size(), 1u);
    EXPECT_FALSE(overlay().published().page.buttons[0].enabled);
    EXPECT_EQ(this->game().frameCount(), gameFrames);

    tapCentre(overlay().closeButton());
    EXPECT_FALSE(overlay().published().page.open);
    EXPECT_FALSE(this->game().paused());
    EXPECT_TRUE(delegate_->isModalClose());
    EXPECT_FALSE(delegate_->isModalClose());
    EXPECT_FALSE(overlay().holdsPicture());
    EXPECT_GT(this->game().frameCount(), gameFrames);
}

// The music picker and the alerts are drawn in the game's window and answered by taps: the
// picker holds the game until a track is ticked and played; the game runs on under an alert,
// whose buttons report -1, 0 and 1.
TEST_F(HostViewsTest, ThePickerAndAlertsAreDrawnOverTheGameAndAnsweredByTaps) {
    start({"--network", "offline", "--game-center", "off"});
    frames(10);
    const std::vector<MusicTrack>& tracks = delegate_->musicTracks();
    ASSERT_GE(tracks.size(), 2u);
    const int gameFrames = game().frameCount();
    GameBridge::showMediaPicker();
    frames(3);
    ASSERT_TRUE(delegate_->mediaPickerShown());
    EXPECT_TRUE(game().paused());
    HostOverlay::Page page = overlay().published().page;
    EXPECT_EQ(page.title, "MUSIC");
    ASSERT_EQ(page.rows.size(), tracks.size());
    EXPECT_EQ(page.rows[1].label, tracks[1].title);
    EXPECT_FALSE(page.buttons[2].enabled) << "PLAY with nothing ticked";
    const ScreenImage picker = picture("music-picker.png");
    EXPECT_GT(count(picker, overlay().pageButtons()[1], *delegate_->canvas(), kSeal), 100)
        << "no ALL button";
    tapCentre(overlay().rowAreas()[1]);
    EXPECT_EQ(overlay().published().page.rows[1].ticked, 1);
    EXPECT_EQ(game().frameCount(), gameFrames);
    tapCentre(overlay().pageButtons()[2]);  // PLAY
    EXPECT_FALSE(delegate_->mediaPickerShown());
    EXPECT_FALSE(overlay().published().page.open);
    EXPECT_EQ(delegate_->musicLibrary()->queuedTitles(), std::vector<std::string>{tracks[1].title});
    frames(3);
    EXPECT_FALSE(game().paused());

    test::LogCapture log;
    GameBridge::startPopUp(5, "Three ways", "Which one?", true, "Cancel", true, "One", true, "Two");
    frames(3);
    const HostOverlay::Alert alert = overlay().published().alert;
    ASSERT_TRUE(alert.open);
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Cancel", "One", "Two"}));
    const int before = game().frameCount();
    picture("alert.png");
    frames(2);
    EXPECT_GT(game().frameCount(), before) << "the game stopped under the alert";
    tapCentre(overlay().alertButtons()[2]);
    EXPECT_TRUE(log.has("ERROR", "popUpButton: id:5 _buttonId: 1")) << log.text();
    EXPECT_FALSE(overlay().published().alert.open);
}

// The main menu's social button opens the service's dashboard in the game's window: a sheet
// with its title and CLOSE over the menu's last picture, shaded, while the game is held. CLOSE
// gives the game back; left alone without a window it closes by itself.
TEST_F(HostViewsTest, TheDashboardIsDrawnOverTheHeldMenuUntilClosed) {
    start({"--network", "offline", "--game-center", "off"});
    frames(10);
    const GLCanvas& canvas = *delegate_->canvas();
    const ScreenImage menu = captureScreen(canvas);
    const int gameFrames = game().frameCount();
    GameBridge::launchDashboard();
    ASSERT_TRUE(delegate_->dashboardShown());
    frames(3);
    EXPECT_TRUE(game().paused());
    EXPECT_EQ(game().frameCount(), gameFrames) << "the game ran under the dashboard";
    EXPECT_TRUE(overlay().holdsPicture());
    const ScreenImage shown = picture("dashboard.png");
    const float w = canvas.width(), h = canvas.height();
    // Round the sheet the held menu shows through the shade.
    const Rect<float> strip(0, 0, w * 0.04f, h);
    EXPECT_NEAR(meanBrightness(shown, strip, canvas),
                meanBrightness(menu, strip, canvas) * 95 / 255, 3.0);
    EXPECT_GT(
        countWhere(shown, Rect<float>(w * 0.2f, h * 0.75f, w * 0.6f, h * 0.2f), canvas, redInk), 50)
        << "no title";
    EXPECT_GT(count(shown, overlay().closeButton(), canvas, kSeal), 100) << "no CLOSE";
    // The words in the middle of the sheet, between its rule and CLOSE.
    EXPECT_GT(countWhere(shown, Rect<float>(w * 0.1f, h * 0.4f, w * 0.8f, h * 0.2f), canvas,
                         [](const Rgba& p) { return p.r < 140 && p.g < 140 && p.b < 140; }),
              50)
        << "no words";
    tapCentre(overlay().closeButton());
    EXPECT_FALSE(delegate_->dashboardShown());
    EXPECT_FALSE(game().paused());
    EXPECT_FALSE(overlay().published().page.open);
    EXPECT_GT(game().frameCount(), gameFrames);

    GameBridge::launchDashboard();
    ASSERT_TRUE(delegate_->dashboardShown());
    EXPECT_TRUE(runUntil([&] { return !delegate_->dashboardShown(); },
                         AppDelegate::kScriptedAnswerFrames + 5));
    EXPECT_FALSE(game().paused());
}

// The dashboard says where the scores are kept in words, with nothing of the machine's folders
// (the player's home would be on the screen), and the words stay on the sheet on every display.
TEST_F(HostViewsTest, TheDashboardSaysInWordsWhereScoresAreKept) {
    const std::string home = dir_.path();
    for (const char* display : {"normal", "high", "tablet"}) {
        SCOPED_TRACE(display);
        start({"--display", display, "--network", "offline", "--game-center", "off"});
        frames(5);
        GameBridge::launchDashboard();
        frames(3);
        const HostOverlay::Page page = overlay().published().page;
        ASSERT_TRUE(page.open);
        EXPECT_EQ(page.caption, AppDelegate::kDashboardCaption);
        for (const std::string& text : {page.title, page.caption, page.text, page.empty}) {
            EXPECT_EQ(text.find('/'), std::string::npos) << text;
            EXPECT_EQ(text.find(home), std::string::npos) << text;
            EXPECT_EQ(text.find(AppDelegate::kSocialRecordName), std::string::npos) << text;
        }
        const GLCanvas& canvas = *delegate_->canvas();
        const ScreenImage image = picture(std::string("dashboard-") + display + ".png");
        const float w = canvas.width(), h = canvas.height();
        // The shade lets at most 95 of 255 through: anything brighter beside the sheet is a
        // word that ran off it.
        const auto drawn = [](const Rgba& p) { return p.r > 100 || p.g > 100 || p.b > 100; };
        for (const float left : {0.0f, w * 0.95f + 1}) {
            EXPECT_EQ(countWhere(image, Rect<float>(left, 0, w * 0.05f - 1, h), canvas, drawn), 0)
                << "words beside the sheet's " << (left == 0 ? "left" : "right");
        }
        // The caption's faded ink under the title.
        const auto faded = [](const Rgba& p) {
            return std::abs(p.r - 110) <= 12 && std::abs(p.g - 100) <= 12 &&
                   std::abs(p.b - 96) <= 12;
        };
        EXPECT_GT(
            countWhere(image, Rect<float>(w * 0.05f, h * 0.6f, w * 0.9f, h * 0.3f), canvas, faded),
            30)
            << "no caption";
        pressEscape();
        frames(2);
        finish();
    }
}

// The rate prompt says its whole message inside its frame on every display: the words keep
// clear of the frame's sides and stand apart from the title above them. So does an alert whose
// message is one word too long for a line (an address the player is asked to leave for), and
// one whose message is longer than the screen.
TEST_F(HostViewsTest, AlertWordsFitTheirFrameOnEveryDisplay) {
    const auto dark = [](const Rgba& p) { return p.r < 90 && p.g < 90 && p.b < 90; };
    const auto reddish = [](const Rgba& p) { return p.r > 80 && p.g < 60 && p.b < 60; };
    const auto expectFits = [&](const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(runUntil([&] { return overlay().published().alert.open; }, 10));
        frames(3);
        // Every word is said, a broken one across its lines.
        const auto letters = [](std::string text) {
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            return text;
        };
        std::string said;
        for (const std::string& line : overlay().alertLines())
            said += line;
        EXPECT_EQ(letters(said), letters(overlay().published().alert.message));
        const GLCanvas& canvas = *delegate_->canvas();
        const ScreenImage image = picture(name + ".png");
        const Rect<float> box = overlay().alertBox();
        ASSERT_FALSE(overlay().alertButtons().empty());
        const Rect<float> button = overlay().alertButtons()[0];
        // The words' band: above the buttons, inside the frame.
        const float bottom = button.origin.y + button.size.y + 1;
        const float top = box.origin.y + box.size.y - 3;
        const float clear = canvas.width() * 0.05f;
        for (const float left : {box.origin.x + 3, box.origin.x + box.size.x - clear}) {
            EXPECT_EQ(
                countWhere(image, Rect<float>(left, bottom, clear - 3, top - bottom), canvas, dark),
                0)
                << "words near the frame's " << (left < box.origin.x + clear ? "left" : "right");
        }
        const Rect<float> inside(box.origin.x + 3, bottom, box.size.x - 6, top - bottom);
        const std::vector<int> title = rowsWhere(image, inside, canvas, reddish);
        const std::vector<int> words = rowsWhere(image, inside, canvas, dark);
        ASSERT_FALSE(title.empty());
        ASSERT_FALSE(words.empty());
        EXPECT_GE(words.front() - title.back(), image.height / 50) << "the words touch the title";
        tapCentre(button);
        EXPECT_FALSE(overlay().published().alert.open);
    };
    for (const char* display : {"normal", "high", "tablet"}) {
        SCOPED_TRACE(display);
        start({"--display", display, "--network", "offline", "--game-center", "off"});
        frames(5);
        game().profile().settings.rateTimer = 1800;
        game().checkRatePrompt();
        expectFits(std::string("rate-prompt-") + display);
        GameBridge::startPopUp(
            7, "Leave Inkblade?",
            "https://games.example/promo/more-games/inkblade-the-quest-and-its-sequels", true,
            "CANCEL", true, "OPEN", false, "");
        expectFits(std::string("long-word-alert-") + display);
        // A message longer than the screen has room for is drawn smaller, not cut short.
        std::string longMessage;
        for (int i = 0; i < 40; ++i)
            longMessage += "Every word of this message is said, however long it runs. ";
        GameBridge::startPopUp(8, "A long message", longMessage.c_str(), true, "OK", false, "",
                               false, "");
        ASSERT_TRUE(runUntil([&] { return overlay().published().alert.open; }, 10));
        frames(2);
        const Rect<float> box = overlay().alertBox();
        EXPECT_GE(box.origin.y, 0);
        EXPECT_LE(box.origin.y + box.size.y, delegate_->canvas()->height());
        EXPECT_GT(box.size.y, delegate_->canvas()->height() * 0.7f) << "smaller than need be";
        expectFits(std::string("long-message-alert-") + display);
        finish();
    }
}

TEST(GameCenterPagesTest, NamesFromIds) {
    struct Case {
        const char* id;
        const char* name;
    } cases[] = {{"inkblade.board.kills", "KILLS"},
                 {"inkblade.hardcore_1_minute", "HARDCORE 1 MINUTE"},
                 {"inkblade.", "INKBLADE "},
                 {"other.id", "OTHER ID"}};
    for (const Case& c : cases)
        EXPECT_EQ(gameCenterName(c.id), c.name) << c.id;
}

}  // namespace
}  // namespace vosk
