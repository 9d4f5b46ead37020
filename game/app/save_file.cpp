// The profile's save file: one XML document in the documents folder, read once at start-up and
// rewritten whole by every save.
#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/config.h"
#include "engine/core/log_message.h"
#include "engine/core/platform_factory.h"
#include "game/app/game_app.h"
#include "game/app/profile.h"

namespace vosk {

namespace {

const char kRootName[] = "Tavorin";
// A save file is some 10 KB; anything far larger is not one.
constexpr size_t kMaxSaveBytes = 1 << 20;
// NUL bytes after the text: more than the longest UTF-8 sequence.
constexpr size_t kParserSlack = 8;
// Upgrade levels run 0 to 3: the price tables have four levels.
constexpr int kTopUpgradeLevel = 3;
// Files of version 1.0 kept results for the first 25 challenges only.
constexpr float kOldVersion = 1.0f;
constexpr float kVersion = 1.1f;
constexpr int kLastOldChallenge = 24;
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

FileSystem* fileSystem() {
    return PlatformFactory::fileSystem != nullptr ? PlatformFactory::fileSystem() : nullptr;
}

// "%d".
std::string valueText(int value) {
    return std::to_string(value);
}

// "%f" in the classic locale, whatever the process's locale is.
std::string valueText(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0.000000");
}

// The whole text must be the number: no blank before, nothing after.
bool parseInt(const char* text, int& value) {
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    return text != end && result.ec == std::errc() && result.ptr == end;
}

bool parseFloat(const char* text, float& value) {
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value, std::chars_format::general);
    return text != end && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// A value read from the file brought into [low, high]: clamped, or the fallback when
// outsideIsDefault. The element's attribute follows the change.
template <typename T>
T keepInRange(TiXmlElement& element, const char* name, T value, double low, double high,
              bool outsideIsDefault, T fallback) {
    if (value >= low && value <= high)
        return value;
    value = outsideIsDefault ? fallback : static_cast<T>(std::clamp<double>(value, low, high));
    element.SetAttribute(name, valueText(value));
    return value;
}

std::string powerElementName(int n) {
    return "player_power_" + std::to_string(n);
}

std::string challengeElementName(int n) {
    return "challenge_" + std::to_string(n);
}

}  // namespace

// One value of the root element: the field it holds, its default, and the range a value read
// from the file is brought into (clamped, or replaced by the default when outsideIsDefault).
struct Profile::SavedValue {
    enum Kind { Int, Float, Flag };

    const char* name;
    Kind kind;
    void* field;
    float fallback;
    double low = -kNoLimit;
    double high = kNoLimit;
    bool outsideIsDefault = false;

    static SavedValue integer(const char* name, int& field, int fallback, double low = -kNoLimit,
                              double high = kNoLimit, bool outsideIsDefault = false) {
        return {name, Int, &field, static_cast<float>(fallback), low, high, outsideIsDefault};
    }
    static SavedValue real(const char* name, float& field, float fallback, double low = -kNoLimit,
                           double high = kNoLimit) {
        return {name, Float, &field, fallback, low, high, false};
    }
    static SavedValue flag(const char* name, bool& field) {
        return {name, Flag, &field, 0, -kNoLimit, kNoLimit, false};
    }
};

std::vector<Profile::SavedValue> Profile::leadingValues() {
    using V = SavedValue;
    return {
        V::real("ver", version_, kVersion),
        V::real("soundvol", soundVolume_, 0.5f, 0, 1),
        V::real("musicvol", musicVolume_, 0.75f, 0, 1),
        V::integer("player_hud_down", hudLayout_, 3, 0, 3),
        V::integer("player_xp", savedXp_, 0),
        V::integer("player_health_level", savedHealthLevel_, 0, 0, kTopUpgradeLevel),
        V::integer("player_stamina_level", savedStaminaLevel_, 0, 0, kTopUpgradeLevel),
    };
}

std::vector<Profile::SavedValue> Profile::middleValues() {
    using V = SavedValue;
    const double lastSlot = kPowerSlots - 1;
    return {
        V::integer("player_first_power", firstPower_, 0, 0, lastSlot, true),
        V::integer("player_second_power", secondPower_, 1, 0, lastSlot, true),
        V::integer("player_story_active_level", storyActiveLevel_, -1, -1),
        V::integer("player_story_active_level_max", storyActiveLevelMax_, -1, -1),
        V::integer("playerStoryGlobalLevelMax_", playerStoryGlobalLevelMax_, -1, -1),
        V::integer("player_story_active_difficulty", storyActiveDifficulty_, 0),
        V::real("tower_data_highscore", towerHighscore_, 0),
        V::real("waves_data_highscore", wavesHighscore_, 0),
        V::real("hardcore_data_highscore", hardcoreHighscore_, 0),
        V::integer("challenge_data_number", challengeSlots_, kChallengeSlots, 0, kChallengeSlots),
    };
}

std::vector<Profile::SavedValue> Profile::trailingValues() {
    using V = SavedValue;
    return {
        V::real("multiplayer_coop_survival_data_highscore", coopHighscore_, 0),
        V::real("multiplayer_competitive_120_data_highscore", competitiveHighscore_[0], 0),
        V::real("multiplayer_competitive_300_data_highscore", competitiveHighscore_[1], 0),
        V::real("multiplayer_competitive_600_data_highscore", competitiveHighscore_[2], 0),
        V::integer("achievementZombieKilledInQuestModeNumber_",
                   achievementZombieKilledInQuestModeNumber_, 0),
        V::integer("achievementZombieKilledNumber_", achievementZombieKilledNumber_, 0),
        V::integer("achievementCompleteQuestBambooForest_", achievementCompleteQuestBambooForest_,
                   0),
        V::integer("achievementCompleteQuestVillage_", achievementCompleteQuestVillage_, 0),
        V::integer("achievementCompleteQuestPort_", achievementCompleteQuestPort_, 0),
        V::integer("achievementCompleteQuestShipCargo_", achievementCompleteQuestShipCargo_, 0),
        V::integer("achievementCompleteQuestStairway_", achievementCompleteQuestStairway_, 0),
        V::integer("achievementCompleteQuestEasy_", achievementCompleteQuestEasy_, 0),
        V::integer("achievementCompleteQuestMedium_", achievementCompleteQuestMedium_, 0),
        V::integer("achievementCompleteQuestHard_", achievementCompleteQuestHard_, 0),
        V::integer("achievementSurvive1MinuteInHardcoreMode_",
                   achievementSurvive1MinuteInHardcoreMode_, 0),
        V::integer("achievementSurvive3MinuteInHardcoreMode_",
                   achievementSurvive3MinuteInHardcoreMode_, 0),
        V::integer("achievementSurvive5MinuteInHardcoreMode_",
                   achievementSurvive5MinuteInHardcoreMode_, 0),
        V::integer("achievementSurvive1MinuteWithoutWoundInHardcoreMode_",
                   achievementSurvive1MinuteWithoutWoundInHardcoreMode_, 0),
        V::integer("achievementSurvive2MinuteWithoutWoundInHardcoreMode_",
                   achievementSurvive2MinuteWithoutWoundInHardcoreMode_, 0),
        V::integer("achievementUsePowerUpNumber_", achievementUsePowerUpNumber_, 0),
        V::integer("achievementDieInLevelOneInFirstWave_", achievementDieInLevelOneInFirstWave_, 0),
        V::integer("achievementWatchCredits_", achievementWatchCredits_, 0),
        V::integer("achievementKillFinalBossInLessThan90Seconds_",
                   achievementKillFinalBossInLessThan90Seconds_, 0),
        V::integer("achievementUseEarthPowerUpOnGunslinger_",
                   achievementUseEarthPowerUpOnGunslinger_, 0),
        V::integer("achievementKill5ZombiesWith1Slash_", achievementKill5ZombiesWith1Slash_, 0),
        V::integer("achievementKill10ZombiesWith1Slash_", achievementKill10ZombiesWith1Slash_, 0),
        V::integer("achievementKill20ZombiesWith1Slash_", achievementKill20ZombiesWith1Slash_, 0),
        V::integer("achievementKill15ZombiesWithFirePowerUp_",
                   achievementKill15ZombiesWithFirePowerUp_, 0),
        V::integer("achievementMultiplayerReviveNumber_", achievementMultiplayerReviveNumber_, 0),
        V::integer("achievementMultiplayerWinNumber_", achievementMultiplayerWinNumber_, 0),
        V::integer("achievementKillSamuraiInSayonaraChallenge_",
                   achievementKillSamuraiInSayonaraChallenge_, 0),
        // Floats: a checkpoint of 1.75 comes back as 1.75; older files hold integers there.
        V::real("playerCheckpointStoryHealth_", playerCheckpointStoryHealth_, 0),
        V::real("playerCheckpointStoryPowerLevel_", playerCheckpointStoryPowerLevel_, 0),
        V::integer("chapterStartXp_", chapterStartXp_, 0),
        V::real("chapterTime_", chapterTime_, 0),
        V::integer("storyModeFirstCaptain_", storyModeFirstCaptain_, 0),
        V::flag("challengeUnlocked_", challengeUnlocked_),
        V::integer("heroSkinType_", heroSkinType_, 0, 0, 1, true),
        V::integer("controlSum_", controlSum_, 0),
        V::integer("zombiesKilledWithFirePowerUpGlobal_", zombiesKilledWithFirePowerUpGlobal_, 0),
        V::real("rateTimer_", rateTimer_, 0),
        V::real("lastRatedVersion_", lastRatedVersion_, 0),
    };
}

int Profile::readIntAttribute(TiXmlElement& element, const char* name, int fallback) {
    const char* text = element.Attribute(name);
    int value = 0;
    if (text != nullptr && parseInt(text, value))
        return value;
    element.SetAttribute(name, valueText(fallback));
    return fallback;
}

float Profile::readFloatAttribute(TiXmlElement& element, const char* name, float fallback) {
    const char* text = element.Attribute(name);
    float value = 0;
    if (text != nullptr && parseFloat(text, value))
        return value;
    element.SetAttribute(name, valueText(fallback));
    return fallback;
}

TiXmlElement& Profile::childElement(TiXmlElement& root, const std::string& name) {
    if (TiXmlElement* found = root.FirstChildElement(name))
        return *found;
    return *root.LinkEndChild(new TiXmlElement(name))->ToElement();
}

void Profile::readValues(TiXmlElement& root, const std::vector<SavedValue>& values) {
    for (const SavedValue& v : values) {
        switch (v.kind) {
            case SavedValue::Int:
                *static_cast<int*>(v.field) =
                    keepInRange(root, v.name, readIntAttribute(root, v.name, int(v.fallback)),
                                v.low, v.high, v.outsideIsDefault, int(v.fallback));
                break;
            case SavedValue::Float:
                *static_cast<float*>(v.field) =
                    keepInRange(root, v.name, readFloatAttribute(root, v.name, v.fallback), v.low,
                                v.high, v.outsideIsDefault, v.fallback);
                break;
            case SavedValue::Flag:
                *static_cast<bool*>(v.field) = readIntAttribute(root, v.name, 0) != 0;
                break;
        }
    }
}

void Profile::writeValues(TiXmlElement& root, const std::vector<SavedValue>& values) {
    for (const SavedValue& v : values) {
        switch (v.kind) {
            case SavedValue::Int:
                root.SetAttribute(v.name, valueText(*static_cast<int*>(v.field)));
                break;
            case SavedValue::Float:
                root.SetAttribute(v.name, valueText(*static_cast<float*>(v.field)));
                break;
            case SavedValue::Flag:
                root.SetAttribute(v.name, valueText(*static_cast<bool*>(v.field) ? 1 : 0));
                break;
        }
    }
}

void Profile::readChallenge(TiXmlElement& element, int n) {
    ChallengeResult& result = challengeResults_[n];
    result.highscore = readFloatAttribute(element, "highscore", -1.0f);
    result.rank = readIntAttribute(element, "rank", -1);
    result.locked = readIntAttribute(element, "locked_", 1) != 0;
}

void Profile::writeChallenge(TiXmlElement& element, int n) {
    const ChallengeResult& result = challengeResults_[n];
    element.SetAttribute("highscore", valueText(result.highscore));
    element.SetAttribute("rank", valueText(result.rank));
    element.SetAttribute("locked_", valueText(result.locked ? 1 : 0));
}

void Profile::startDocument() {
    document_ = std::make_unique<TiXmlDocument>();
    document_->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document_->LinkEndChild(new TiXmlElement(kRootName));
}

void Profile::parseFile() {
    FileSystem* files = fileSystem();
    path_ = files != nullptr ? files->documentsDirectory() + "/" + kFileName : std::string();
    std::ifstream in(path_, std::ios::binary);
    if (path_.empty() || !in) {
        startDocument();
        return;
    }
    std::string bytes;
    char chunk[16384];
    while (bytes.size() <= kMaxSaveBytes && (in.read(chunk, sizeof chunk) || in.gcount() > 0))
        bytes.append(chunk, static_cast<size_t>(in.gcount()));

    std::string problem;
    if (bytes.size() > kMaxSaveBytes) {
        problem = "larger than " + std::to_string(kMaxSaveBytes) + " bytes";
    } else {
        // The parser reads up to the first NUL byte; look at the same text.
        const std::string text(bytes.c_str());
        problem = unreadableXmlShape(text);
        if (problem.empty()) {
            // The parser may step over a whole UTF-8 character past the end of a text cut
            // inside one: it reads a copy with room for that.
            const std::string padded = text + std::string(kParserSlack, '\0');
            document_ = std::make_unique<TiXmlDocument>();
            document_->Parse(padded.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
            const TiXmlElement* root = document_->RootElement();
            if (document_->Error())
                problem = document_->ErrorDesc();
            else if (root == nullptr || root->ValueStr() != kRootName)
                problem = std::string("no ") + kRootName + " element";
        }
    }
    if (problem.empty())
        return;
    // Nothing is lost: the damaged file is kept beside the new one.
    const std::string aside = path_ + ".bad";
    LogMessage(LOG_WARNING) << "Save file '" << path_ << "' is damaged (" << problem
                            << "): kept as '" << aside << "', starting with a new one";
    files->saveAtomically(aside, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    startDocument();
}

void Profile::readDocument() {
    TiXmlElement& root = *document_->RootElement();
    readValues(root, leadingValues());
    for (int n = 0; n < kPowerSlots; ++n) {
        TiXmlElement& power = childElement(root, powerElementName(n));
        savedPowerLevel_[n] = keepInRange(power, "level", readIntAttribute(power, "level", 0), 0,
                                          kTopUpgradeLevel, false, 0);
        savedPowerActive_[n] = readIntAttribute(power, "active", 0) != 0;
    }
    readValues(root, middleValues());
    // Version 1.0 files kept results of the first 25 challenges only: the others are reset,
    // in the profile and the document, once; the version then moves on.
    const bool oldVersion = version_ == kOldVersion;
    for (int n = 0; n < challengeSlots_; ++n) {
        TiXmlElement& challenge = childElement(root, challengeElementName(n));
        readChallenge(challenge, n);
        if (oldVersion && n > kLastOldChallenge) {
            challengeResults_[n] = {-1.0f, -1, true};
            writeChallenge(challenge, n);
        }
    }
    readValues(root, trailingValues());
    if (oldVersion) {
        version_ = kVersion;
        root.SetAttribute("ver", valueText(version_));
    }
}

void Profile::load() {
    powerUnlockLevel_ = 5;
    lastHardcorePick_ = -1;
    lastMultiplayerPick_ = -1;
    resumeCheckpoint_ = false;
    difficulty_ = 0;
    currentLevel_ = 0;
    // Entries the file does not hold stay locked with no result.
    for (ChallengeResult& result : challengeResults_)
        result = {-1.0f, -1, true};

    const std::lock_guard<std::mutex> lock(fileMutex_);
    try {
        parseFile();
        readDocument();
    } catch (const std::exception& e) {
        // Nothing here should throw; were it to, the game still starts.
        LogMessage(LOG_ERROR) << "Save file '" << path_ << "' could not be read (" << e.what()
                              << "), starting with a new one";
        startDocument();
        readDocument();
    }
    writeDocument();

    reportedKills_ = 0;
    std::fill(std::begin(reportedPercent_), std::end(reportedPercent_), 0.0f);
    revertProgress();
}

void Profile::writeDocument() {
    FileSystem* files = fileSystem();
    if (files == nullptr || path_.empty())
        return;
    TiXmlPrinter printer;
    document_->Accept(&printer);
    const char* text = printer.CStr();
    files->saveAtomically(path_, std::vector<uint8_t>(text, text + printer.Size()));
}

void Profile::save() {
    {
        const std::lock_guard<std::mutex> lock(fileMutex_);
        if (document_ == nullptr)
            startDocument();
        TiXmlElement& root = *document_->RootElement();
        // The saved block only: progress not committed stays out of the file.
        writeValues(root, leadingValues());
        for (int n = 0; n < kPowerSlots; ++n) {
            TiXmlElement& power = childElement(root, powerElementName(n));
            power.SetAttribute("level", valueText(savedPowerLevel_[n]));
            power.SetAttribute("active", valueText(savedPowerActive_[n] ? 1 : 0));
        }
        writeValues(root, middleValues());
        // The challenge table carries the best results during play. Entries past the table's
        // challenges stay in the file as they are.
        const GameApp* app = GameApp::instance();
        const int count =
            app != nullptr ? std::min({app->challengeCount_, GameApp::kChallenges, kChallengeSlots})
                           : 0;
        for (int n = 0; n < count; ++n) {
            challengeResults_[n].highscore = app->challenges_[n].bestValue;
            challengeResults_[n].rank = app->challenges_[n].bestRank;
            writeChallenge(childElement(root, challengeElementName(n)), n);
        }
        writeValues(root, trailingValues());
        writeDocument();
    }
    if (reportHook_)
        reportHook_(*this);
}

}  // namespace vosk
