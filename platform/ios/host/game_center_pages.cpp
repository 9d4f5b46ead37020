/*
 * Turns the game centre's report list into two overlay pages. leaderboardPage folds score reports
 * into each id's highest value, and achievementsPage folds the other reports into each id's last
 * percent. Both keep ids in the order they were first reported, using a linear search over a small
 * vector. Row labels come from gameCenterName, and captions use the local player's alias.
 */
#include "platform/ios/host/game_center_pages.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ios/host/game_center.h"

namespace vosk {

std::string gameCenterName(const std::string& id) {
    std::string name = id;
    // The longer prefix is tried first so board ids lose all of it, e.g. "inkblade.board.kills"
    // becomes "kills" rather than "board.kills".
    for (const char* prefix : {"inkblade.board.", "inkblade."}) {
        const std::string p(prefix);
        // Strictly longer only: an id equal to a prefix is kept whole, so the name is never
        // emptied.
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0) {
            name = name.substr(p.size());
            break;
        }
    }
    // Separators become spaces and the rest upper-case, e.g. "first_blood" reads "FIRST BLOOD";
    // toupper gets an unsigned char so high bytes stay valid.
    for (char& c : name) {
        if (c == '_' || c == '.')
            c = ' ';
        else
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

HostOverlay::Page leaderboardPage(const GameCenter& center) {
    HostOverlay::Page page;
    page.open = true;
    page.title = "LEADERBOARD";
    page.caption = "Best scores of " + center.localPlayer().alias;
    page.empty = "No scores yet: finish a level to set one.";
    std::vector<std::pair<std::string, int64_t>> best;
    for (const GameCenter::Report& report : center.reports()) {
        if (!report.score)
            continue;
        const auto it = std::find_if(best.begin(), best.end(),
                                     [&](const auto& b) { return b.first == report.id; });
        if (it == best.end())
            best.emplace_back(report.id, report.value);
        else
            it->second = std::max(it->second, report.value);
    }
    for (const auto& [id, score] : best)
        page.rows.push_back({gameCenterName(id), std::to_string(score), -1});
    return page;
}

HostOverlay::Page achievementsPage(const GameCenter& center) {
    HostOverlay::Page page;
    page.open = true;
    page.title = "ACHIEVEMENTS";
    page.caption = center.localPlayer().alias;
    page.empty = "No achievements yet.";
    std::vector<std::pair<std::string, double>> latest;
    for (const GameCenter::Report& report : center.reports()) {
        if (report.score)
            continue;
        const auto it = std::find_if(latest.begin(), latest.end(),
                                     [&](const auto& a) { return a.first == report.id; });
        if (it == latest.end())
            latest.emplace_back(report.id, report.percent);
        else
            it->second = report.percent;
    }
    int done = 0;
    for (const auto& [id, percent] : latest) {
        // Clamped to 0..100, e.g. 60.5 shows "60%" with fraction 0.605, and 130 shows "DONE".
        const double shown = std::max(0.0, std::min(100.0, percent));
        const bool complete = shown >= 100.0;
        done += complete ? 1 : 0;
        page.rows.push_back(
            {gameCenterName(id),
             complete ? "DONE" : std::to_string(static_cast<int>(std::floor(shown))) + "%",
             static_cast<float>(shown / 100.0)});
    }
    // With no achievements the caption stays the bare alias; otherwise, e.g., "Ann: 1 of 2 done".
    if (!latest.empty())
        page.caption +=
            ": " + std::to_string(done) + " of " + std::to_string(latest.size()) + " done";
    return page;
}

}  // namespace vosk
