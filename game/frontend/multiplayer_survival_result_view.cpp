/*
 * Builds the two-player result screen. The constructor always adds MENU and adds TRY AGAIN only on
 * the host; on a guest it drops that layout node instead. It then places captions, attaches the
 * extras panel and fills the text lines from the profile's kill counts. placeLines shows a co-op
 * total or a competitive verdict and leaves the lines empty in other modes. onMenu leaves the
 * match before posting the main menu.
 */
#include "game/frontend/multiplayer_survival_result_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

namespace {
// Layout node keys: 1 to 5 are text lines, 6 to 9 are the buttons and their captions, and 10 is
// the panel's slot.
constexpr int kHeadlineKey = 1;
constexpr int kFirstLineKey = 2;
constexpr int kFirstNumberKey = 3;
constexpr int kSecondLineKey = 4;
constexpr int kSecondNumberKey = 5;
constexpr int kMenuKey = 6;
constexpr int kMenuCaptionKey = 7;
constexpr int kTryAgainKey = 8;
constexpr int kTryAgainCaptionKey = 9;
constexpr int kPanelKey = 10;
}  // namespace

MultiplayerSurvivalResultView::MultiplayerSurvivalResultView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu), host_(game.host_) {
    menuButton_ = addPushButton(kMenuKey, &MultiplayerSurvivalResultView::onMenu);
    if (host_)
        tryAgainButton_ = addPushButton(kTryAgainKey, &MultiplayerSurvivalResultView::onTryAgain);
    else
        dropNode(kTryAgainKey);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(kMenuCaptionKey, font, "MENU");
    if (host_)
        placeCaption(kTryAgainCaptionKey, font, "TRY AGAIN");
    attachExtrasPanel(kPanelKey);
    placeLines();
}

std::string MultiplayerSurvivalResultView::shownAlias(const std::string& alias) {
    if (alias.empty())
        return "OPPONENT";
    if (alias.size() <= kMaxAliasBytes)
        return alias;
    // Cut before a character's first byte, never inside a UTF-8 sequence.
    size_t end = kMaxAliasBytes;
    // With 63 'A' then "\xC3\xA9", byte 64 is 0xA9, a continuation byte, so end steps back to 63
    // and the whole character is dropped.
    while (end > 0 && (static_cast<unsigned char>(alias[end]) & 0xC0) == 0x80)
        --end;
    return alias.substr(0, end);
}

void MultiplayerSurvivalResultView::placeLine(int key, const std::string& text) {
    const std::shared_ptr<Font> font =
        res::getFont(key == kHeadlineKey ? kTitleFont : kCaptionFont);
    placeColouredText(key, font, text, kRedCaption);
}

void MultiplayerSurvivalResultView::placeLines() {
    GameApp& app = game_;
    Profile& profile = app.profile();
    const int hostKills = profile.twoPlayer.firstPlayerKills;
    const int guestKills = profile.twoPlayer.secondPlayerKills;
    // Shows the pair's sum, for example 7 + 5 gives 12.
    if (profile.play.gameMode == GameMode::Coop) {
        // A co-operative level ends only when both heroes are down.
        placeLine(kHeadlineKey, "BOTH HEROES FELL");
        placeLine(kFirstLineKey, "ENEMIES KILLED:");
        placeLine(kFirstNumberKey, std::to_string(hostKills + guestKills));
        return;
    }
    if (!isCompetitiveMode(profile.play.gameMode))
        return;
    // Role swaps the counts: a guest with host 15 and guest 9 sees own 9, other 15, "YOU LOSE".
    const int own = host_ ? hostKills : guestKills;
    const int other = host_ ? guestKills : hostKills;
    const char* verdict = "IT'S A TIE!";
    if (own > other) {
        verdict = "YOU WIN";
        // Only the winning device counts the win, in memory; nothing is saved here.
        ++profile.achievements.multiplayerWinNumber;
    } else if (own < other) {
        verdict = "YOU LOSE";
    }
    placeLine(kHeadlineKey, verdict);
    placeLine(kFirstLineKey, "YOUR KILLS:");
    placeLine(kFirstNumberKey, std::to_string(own));
    // The alias is the other device's text: shown as it is, never read as a format.
    placeLine(kSecondLineKey, shownAlias(app.opponentName()) + " KILLS:");
    placeLine(kSecondNumberKey, std::to_string(other));
}

void MultiplayerSurvivalResultView::onMenu(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    app.leaveMultiplayer();
    app.postMainMenu();
}

void MultiplayerSurvivalResultView::onTryAgain(ViewStack& views) {
    playClick(game_);
    // Passing true starts again as host; only the host's screen has this button.
    game_.startMultiplayer(true);
}

}  // namespace vosk
