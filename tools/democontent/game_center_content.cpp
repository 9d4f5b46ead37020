/*
 * Builds an XML property list that maps the social-gaming service's ids to game centre ids, and
 * registers it as the "game centre" content part. gameCenterIdsPlist wraps two nested
 * dictionaries, "Leaderboards" and then "Achievements", in one outer dict. Each comes from the
 * same dictionary helper over a fixed table of pairs. The registered part writes the text to
 * game_center_ids.plist in the folder it is given.
 */
#include "tools/democontent/game_center_content.h"

#include <utility>

#include "tools/democontent/content_parts.h"

namespace vosk::tools::democontent {

namespace {

// Service id first, game centre id second. The entries appear in the output in this order.
const std::pair<const char*, const char*> kLeaderboards[] = {
    {"410016", "inkblade.board.kills"},
    {"410026", "inkblade.board.hardcore"},
    {"410036", "inkblade.board.waves"},
    {"410046", "inkblade.board.tower"},
};

// The same pairing as the leaderboards, one entry per achievement, written in this order.
const std::pair<const char*, const char*> kAchievements[] = {
    {"520362", "inkblade.first_blood"},
    {"520372", "inkblade.bamboo_forest"},
    {"520382", "inkblade.village"},
    {"520402", "inkblade.port"},
    {"520412", "inkblade.ship_cargo"},
    {"520422", "inkblade.stairway"},
    {"520432", "inkblade.story_easy"},
    {"520442", "inkblade.story_normal"},
    {"520452", "inkblade.story_hard"},
    {"520462", "inkblade.fully_trained"},
    {"520472", "inkblade.hardcore_1_minute"},
    {"520482", "inkblade.hardcore_3_minutes"},
    {"520492", "inkblade.hardcore_5_minutes"},
    {"520502", "inkblade.untouched_1_minute"},
    {"520512", "inkblade.untouched_2_minutes"},
    {"520522", "inkblade.first_challenge"},
    {"520532", "inkblade.ten_challenges"},
    {"520542", "inkblade.every_challenge"},
    {"520552", "inkblade.every_challenge_silver"},
    {"520562", "inkblade.every_challenge_gold"},
    {"520582", "inkblade.tower_5"},
    {"520592", "inkblade.tower_10"},
    {"520602", "inkblade.tower_15"},
    {"520612", "inkblade.five_in_one_stroke"},
    {"520622", "inkblade.ten_in_one_stroke"},
    {"520632", "inkblade.twenty_in_one_stroke"},
    {"520642", "inkblade.fifteen_by_fire"},
    {"520652", "inkblade.jutsu_200"},
    {"520662", "inkblade.kills_100"},
    {"520672", "inkblade.kills_1000"},
    {"520682", "inkblade.kills_10000"},
    {"520692", "inkblade.first_duel_won"},
    {"520702", "inkblade.duels_won_10"},
    {"520712", "inkblade.duels_won_50"},
    {"520722", "inkblade.first_revive"},
    {"520732", "inkblade.revives_20"},
    {"520742", "inkblade.early_fall"},
    {"520752", "inkblade.credits"},
    {"520762", "inkblade.swift_final_duel"},
    {"520772", "inkblade.earth_on_gunslinger"},
    {"580552", "inkblade.sayonara_samurai"},
    {"640472", "inkblade.fire_50"},
    {"640482", "inkblade.fire_100"},
    {"640492", "inkblade.fire_250"},
};

// The array is taken by reference so N is deduced. Only a built-in array of pairs can be passed,
// not a pointer.
template <size_t N>
std::string dictionary(const char* name, const std::pair<const char*, const char*> (&ids)[N]) {
    // The name becomes a key of the outer dict, one tab deep, and its value is this inner dict.
    // The entries inside sit two tabs deep.
    std::string text = std::string("\t<key>") + name + "</key>\n\t<dict>\n";
    for (const auto& [service, gameCenter] : ids)
        text += std::string("\t\t<key>") + service + "</key>\n\t\t<string>" + gameCenter +
                "</string>\n";
    // This closes only the inner dict. The caller supplies the outer dict and the plist's header
    // and footer.
    return text + "\t</dict>\n";
}

}  // namespace

std::string gameCenterIdsPlist() {
    // Leaderboards come before Achievements. Each helper call returns a std::string, so the +
    // chain works even though it starts with a string literal.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
           dictionary("Leaderboards", kLeaderboards) + dictionary("Achievements", kAchievements) +
           "</dict>\n</plist>\n";
}

// The social-gaming service's ids to the game centre's.
const RegisterPart<WriteFiles> kGameCenterPart("game centre", [](const std::string& folder) {
    // Nothing else is written for this part.
    return writeFile(folder + "/game_center_ids.plist", gameCenterIdsPlist());
});

}  // namespace vosk::tools::democontent
