// The profile's save file: one XML document in the documents folder, read once at start-up and
// rewritten whole by every save.
#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <limits>

#include "engine/core/config.h"
#include "engine/core/log_message.h"
#include "engine/core/platform_factory.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"

namespace vosk {

namespace {

const char kRootName[] = "Tavorin";
// A save file is some 10 KB; anything far larger is not one.
constexpr size_t kMaxSaveBytes = 1 << 20;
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

// Why a text read from the file is not used; none when it is.
enum class Unusable { None, NotANumber, OutOfRange };

// The whole text must be the number: no blank before, nothing after.
Unusable parseInt(const char* text, int& value) {
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    if (text == end || result.ptr != end)
        return Unusable::NotANumber;
    if (result.ec == std::errc::result_out_of_range)
        return Unusable::OutOfRange;
    return result.ec == std::errc() ? Unusable::None : Unusable::NotANumber;
}

Unusable parseFloat(const char* text, float& value) {
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value, std::chars_format::general);
    if (text == end || result.ptr != end)
        return Unusable::NotANumber;
    if (result.ec == std::errc::result_out_of_range)
        return Unusable::OutOfRange;
    return result.ec == std::errc() && std::isfinite(value) ? Unusable::None : Unusable::NotANumber;
}

// A value the player may have edited by hand is put right with one line naming it.
void warnValue(const TiXmlElement& element, const char* name, const char* text, const char* problem,
               const std::string& kept) {
    LogMessage line(LOG_WARNING);
    line << "Save file value ";
    if (element.ValueStr() != kRootName)
        line << element.ValueStr() << " ";
    line << name << "=\"" << text << "\" " << problem << ": set to " << kept;
}

// A value read from the file brought into [low, high]: clamped, or the fallback when
// outsideIsDefault. The element's attribute follows the change.
template <typename T>
T keepInRange(TiXmlElement& element, const char* name, T value, double low, double high,
              bool outsideIsDefault, T fallback) {
    if (value >= low && value <= high)
        return value;
    const char* text = element.Attribute(name);
    const std::string read = text != nullptr ? text : valueText(value);
    value = outsideIsDefault ? fallback : static_cast<T>(std::clamp<double>(value, low, high));
    warnValue(element, name, read.c_str(), "is out of range", valueText(value));
    element.SetAttribute(name, valueText(value));
    return value;
}

// Sets a missing or unusable attribute to its default; an unusable one is said.
template <typename T>
T readAttribute(TiXmlElement& element, const char* name, T fallback,
                Unusable (*parse)(const char*, T&)) {
    const char* text = element.Attribute(name);
    T value = 0;
    if (text != nullptr) {
        const Unusable problem = parse(text, value);
        if (problem == Unusable::None)
            return value;
        warnValue(element, name, text,
                  problem == Unusable::OutOfRange ? "is out of range" : "is not a number",
                  valueText(fallback));
    }
    element.SetAttribute(name, valueText(fallback));
    return fallback;
}

// The next name beside the save file that holds nothing: "<file>.bad", then "<file>.bad.2"
// and on, so an earlier damaged file is never replaced.
std::string freeAsideName(const std::string& path) {
    std::error_code ignored;
    std::string name = path + ".bad";
    for (unsigned n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, ignored));
         ++n)
        name = path + ".bad." + std::to_string(n);
    return name;
}

// Reads up to limit + 1 bytes of the file. Empty problem when it was read (or there is
// none: missing is false then); else why not, in the system's words.
std::string readFileBytes(const std::string& path, size_t limit, std::string& bytes,
                          bool& missing) {
    missing = false;
    // Not blocking: a pipe put in the file's place must not stop the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        missing = errno == ENOENT;
        return std::strerror(errno);
    }
    struct stat st;
    std::string problem;
    if (::fstat(fd, &st) != 0) {
        problem = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        problem = std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        problem = "not a plain file";
    }
    char chunk[16384];
    while (problem.empty() && bytes.size() <= limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            problem = std::strerror(errno);
        if (n <= 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return problem;
}

std::string powerElementName(int n) {
    return "player_power_" + std::to_string(n);
}

std::string challengeElementName(int n) {
    return "challenge_" + std::to_string(n);
}

// The attribute's text as an integer; a missing or malformed one is set to fallback.
int readIntAttribute(TiXmlElement& element, const char* name, int fallback) {
    return readAttribute(element, name, fallback, parseInt);
}

float readFloatAttribute(TiXmlElement& element, const char* name, float fallback) {
    return readAttribute(element, name, fallback, parseFloat);
}

// The first child element of that name, appended when there is none.
TiXmlElement& childElement(TiXmlElement& root, const std::string& name) {
    if (TiXmlElement* found = root.FirstChildElement(name))
        return *found;
    return *root.LinkEndChild(new TiXmlElement(name))->ToElement();
}

// One value of the root element: the field it holds, its default, and the range a value read
// from the file is brought into (clamped, or replaced by the default when outsideIsDefault).
struct SavedValue {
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

using V = SavedValue;

// Each record's values of the root element, mapped once for reading and writing alike.

std::vector<SavedValue> settingsValues(ProfileSettings& s) {
    return {
        V::real("ver", s.version, kVersion),
        V::real("soundvol", s.soundVolume, 0.5f, 0, 1),
        V::real("musicvol", s.musicVolume, 0.75f, 0, 1),
        V::integer("player_hud_down", s.hudLayout, 3, 0, 3),
        V::integer("heroSkinType_", s.heroSkin, 0, 0, 1, true),
        V::integer("controlSum_", s.controlSum, 0),
        V::real("rateTimer_", s.rateTimer, 0),
        V::real("lastRatedVersion_", s.lastRatedVersion, 0),
    };
}

// The saved block; its power slots are elements of their own (readPower, writePower).
std::vector<SavedValue> upgradeValues(Upgrades& saved) {
    return {
        V::integer("player_xp", saved.xp, 0),
        V::integer("player_health_level", saved.healthLevel, 0, 0, kTopUpgradeLevel),
        V::integer("player_stamina_level", saved.staminaLevel, 0, 0, kTopUpgradeLevel),
    };
}

std::vector<SavedValue> powerValues(PowerSlots& powers) {
    const double lastSlot = PowerSlots::kSlots - 1;
    return {
        V::integer("player_first_power", powers.first, 0, 0, lastSlot, true),
        V::integer("player_second_power", powers.second, 1, 0, lastSlot, true),
    };
}

std::vector<SavedValue> storyValues(StoryProgress& s) {
    return {
        V::integer("player_story_active_level", s.activeLevel, -1, -1),
        V::integer("player_story_active_level_max", s.activeLevelMax, -1, -1),
        V::integer("playerStoryGlobalLevelMax_", s.globalLevelMax, -1, -1),
        V::integer("player_story_active_difficulty", s.activeDifficulty, 0),
        // Floats: a checkpoint of 1.75 comes back as 1.75; older files hold integers there.
        V::real("playerCheckpointStoryHealth_", s.checkpointHealth, 0),
        V::real("playerCheckpointStoryPowerLevel_", s.checkpointPowerLevel, 0),
        V::integer("chapterStartXp_", s.chapterStartXp, 0),
        V::real("chapterTime_", s.chapterTime, 0),
        V::integer("storyModeFirstCaptain_", s.firstCaptain, 0),
    };
}

std::vector<SavedValue> bestValues(Bests& b) {
    return {
        V::real("tower_data_highscore", b.tower, 0),
        V::real("waves_data_highscore", b.waves, 0),
        V::real("hardcore_data_highscore", b.hardcore, 0),
        V::real("multiplayer_coop_survival_data_highscore", b.coop, 0),
        V::real("multiplayer_competitive_120_data_highscore", b.competitive[0], 0),
        V::real("multiplayer_competitive_300_data_highscore", b.competitive[1], 0),
        V::real("multiplayer_competitive_600_data_highscore", b.competitive[2], 0),
    };
}

// The results are elements of their own (readChallenge, writeChallenge).
std::vector<SavedValue> challengeValues(ChallengeProgress& c) {
    const int slots = ChallengeProgress::kSlots;
    return {
        V::integer("challenge_data_number", c.slots, slots, 0, slots),
        V::flag("challengeUnlocked_", c.unlocked),
    };
}

std::vector<SavedValue> achievementValues(AchievementCounters& a) {
    return {
        V::integer("achievementZombieKilledInQuestModeNumber_", a.zombieKilledInQuestModeNumber, 0),
        V::integer("achievementZombieKilledNumber_", a.zombieKilledNumber, 0),
        V::integer("achievementCompleteQuestBambooForest_", a.completeQuestBambooForest, 0),
        V::integer("achievementCompleteQuestVillage_", a.completeQuestVillage, 0),
        V::integer("achievementCompleteQuestPort_", a.completeQuestPort, 0),
        V::integer("achievementCompleteQuestShipCargo_", a.completeQuestShipCargo, 0),
        V::integer("achievementCompleteQuestStairway_", a.completeQuestStairway, 0),
        V::integer("achievementCompleteQuestEasy_", a.completeQuestEasy, 0),
        V::integer("achievementCompleteQuestMedium_", a.completeQuestMedium, 0),
        V::integer("achievementCompleteQuestHard_", a.completeQuestHard, 0),
        V::integer("achievementSurvive1MinuteInHardcoreMode_", a.survive1MinuteInHardcoreMode, 0),
        V::integer("achievementSurvive3MinuteInHardcoreMode_", a.survive3MinuteInHardcoreMode, 0),
        V::integer("achievementSurvive5MinuteInHardcoreMode_", a.survive5MinuteInHardcoreMode, 0),
        V::integer("achievementSurvive1MinuteWithoutWoundInHardcoreMode_",
                   a.survive1MinuteWithoutWoundInHardcoreMode, 0),
        V::integer("achievementSurvive2MinuteWithoutWoundInHardcoreMode_",
                   a.survive2MinuteWithoutWoundInHardcoreMode, 0),
        V::integer("achievementUsePowerUpNumber_", a.usePowerUpNumber, 0),
        V::integer("achievementDieInLevelOneInFirstWave_", a.dieInLevelOneInFirstWave, 0),
        V::integer("achievementWatchCredits_", a.watchCredits, 0),
        V::integer("achievementKillFinalBossInLessThan90Seconds_",
                   a.killFinalBossInLessThan90Seconds, 0),
        V::integer("achievementUseEarthPowerUpOnGunslinger_", a.useEarthPowerUpOnGunslinger, 0),
        V::integer("achievementKill5ZombiesWith1Slash_", a.kill5ZombiesWith1Slash, 0),
        V::integer("achievementKill10ZombiesWith1Slash_", a.kill10ZombiesWith1Slash, 0),
        V::integer("achievementKill20ZombiesWith1Slash_", a.kill20ZombiesWith1Slash, 0),
        V::integer("achievementKill15ZombiesWithFirePowerUp_", a.kill15ZombiesWithFirePowerUp, 0),
        V::integer("achievementMultiplayerReviveNumber_", a.multiplayerReviveNumber, 0),
        V::integer("achievementMultiplayerWinNumber_", a.multiplayerWinNumber, 0),
        V::integer("achievementKillSamuraiInSayonaraChallenge_", a.killSamuraiInSayonaraChallenge,
                   0),
        V::integer("zombiesKilledWithFirePowerUpGlobal_", a.zombiesKilledWithFirePowerUpGlobal, 0),
    };
}

// The root's attributes in file order, in three runs: the power elements sit between the
// first and the second, the challenge elements between the second and the third. A new
// document takes its attributes in this order, so it is the file's layout.
const char* const kLeadingNames[] = {
    "ver",
    "soundvol",
    "musicvol",
    "player_hud_down",
    "player_xp",
    "player_health_level",
    "player_stamina_level",
};
const char* const kMiddleNames[] = {
    "player_first_power",         "player_second_power",
    "player_story_active_level",  "player_story_active_level_max",
    "playerStoryGlobalLevelMax_", "player_story_active_difficulty",
    "tower_data_highscore",       "waves_data_highscore",
    "hardcore_data_highscore",    "challenge_data_number",
};
const char* const kTrailingNames[] = {
    "multiplayer_coop_survival_data_highscore",
    "multiplayer_competitive_120_data_highscore",
    "multiplayer_competitive_300_data_highscore",
    "multiplayer_competitive_600_data_highscore",
    "achievementZombieKilledInQuestModeNumber_",
    "achievementZombieKilledNumber_",
    "achievementCompleteQuestBambooForest_",
    "achievementCompleteQuestVillage_",
    "achievementCompleteQuestPort_",
    "achievementCompleteQuestShipCargo_",
    "achievementCompleteQuestStairway_",
    "achievementCompleteQuestEasy_",
    "achievementCompleteQuestMedium_",
    "achievementCompleteQuestHard_",
    "achievementSurvive1MinuteInHardcoreMode_",
    "achievementSurvive3MinuteInHardcoreMode_",
    "achievementSurvive5MinuteInHardcoreMode_",
    "achievementSurvive1MinuteWithoutWoundInHardcoreMode_",
    "achievementSurvive2MinuteWithoutWoundInHardcoreMode_",
    "achievementUsePowerUpNumber_",
    "achievementDieInLevelOneInFirstWave_",
    "achievementWatchCredits_",
    "achievementKillFinalBossInLessThan90Seconds_",
    "achievementUseEarthPowerUpOnGunslinger_",
    "achievementKill5ZombiesWith1Slash_",
    "achievementKill10ZombiesWith1Slash_",
    "achievementKill20ZombiesWith1Slash_",
    "achievementKill15ZombiesWithFirePowerUp_",
    "achievementMultiplayerReviveNumber_",
    "achievementMultiplayerWinNumber_",
    "achievementKillSamuraiInSayonaraChallenge_",
    "playerCheckpointStoryHealth_",
    "playerCheckpointStoryPowerLevel_",
    "chapterStartXp_",
    "chapterTime_",
    "storyModeFirstCaptain_",
    "challengeUnlocked_",
    "heroSkinType_",
    "controlSum_",
    "zombiesKilledWithFirePowerUpGlobal_",
    "rateTimer_",
    "lastRatedVersion_",
};

// The profile's root values, each record's once, in the file's three runs.
struct RootValues {
    std::vector<SavedValue> leading;
    std::vector<SavedValue> middle;
    std::vector<SavedValue> trailing;
};

RootValues rootValues(Profile& p) {
    std::vector<SavedValue> values;
    for (const std::vector<SavedValue>& record :
         {settingsValues(p.settings), upgradeValues(p.savedUpgrades), powerValues(p.powers),
          storyValues(p.story), bestValues(p.bests), challengeValues(p.challenges),
          achievementValues(p.achievements)})
        values.insert(values.end(), record.begin(), record.end());
    std::vector<bool> placed(values.size(), false);
    const auto run = [&](const auto& names) {
        std::vector<SavedValue> taken;
        for (const char* name : names)
            for (size_t i = 0; i < values.size(); ++i)
                if (!placed[i] && std::strcmp(values[i].name, name) == 0) {
                    placed[i] = true;
                    taken.push_back(values[i]);
                }
        return taken;
    };
    RootValues root{run(kLeadingNames), run(kMiddleNames), run(kTrailingNames)};
    // A value no run names is still saved: after all the others, where a new one belongs.
    for (size_t i = 0; i < values.size(); ++i)
        if (!placed[i])
            root.trailing.push_back(values[i]);
    return root;
}

void readValues(TiXmlElement& root, const std::vector<SavedValue>& values) {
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

void writeValues(TiXmlElement& root, const std::vector<SavedValue>& values) {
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

// A power slot of the saved block, one element each.
void readPower(TiXmlElement& element, Upgrades& saved, int n) {
    saved.powerLevel[n] = keepInRange(element, "level", readIntAttribute(element, "level", 0), 0,
                                      kTopUpgradeLevel, false, 0);
    saved.powerActive[n] = readIntAttribute(element, "active", 0) != 0;
}

void writePower(TiXmlElement& element, const Upgrades& saved, int n) {
    element.SetAttribute("level", valueText(saved.powerLevel[n]));
    element.SetAttribute("active", valueText(saved.powerActive[n] ? 1 : 0));
}

void readChallenge(TiXmlElement& element, ChallengeResult& result) {
    result.highscore = readFloatAttribute(element, "highscore", -1.0f);
    result.rank = readIntAttribute(element, "rank", -1);
    result.locked = readIntAttribute(element, "locked_", 1) != 0;
}

void writeChallenge(TiXmlElement& element, const ChallengeResult& result) {
    element.SetAttribute("highscore", valueText(result.highscore));
    element.SetAttribute("rank", valueText(result.rank));
    element.SetAttribute("locked_", valueText(result.locked ? 1 : 0));
}

}  // namespace

void Profile::startDocument() {
    document_ = std::make_unique<TiXmlDocument>();
    document_->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document_->LinkEndChild(new TiXmlElement(kRootName));
}

void Profile::parseFile() {
    FileSystem* files = fileSystem();
    path_ = files != nullptr ? files->documentsDirectory() + "/" + kFileName : std::string();
    if (path_.empty()) {
        startDocument();
        return;
    }
    std::string bytes;
    bool missing = false;
    const std::string unreadable = readFileBytes(path_, kMaxSaveBytes, bytes, missing);
    if (missing) {
        startDocument();
        return;
    }
    std::string problem;
    if (!unreadable.empty()) {
        problem = "cannot be read (" + unreadable + ")";
    } else if (bytes.size() > kMaxSaveBytes) {
        problem = "is damaged (larger than " + std::to_string(kMaxSaveBytes) + " bytes)";
    } else {
        auto document = std::make_unique<TiXmlDocument>();
        problem = parseXmlText(bytes, *document);
        if (problem.empty()) {
            document_ = std::move(document);
            const TiXmlElement* root = document_->RootElement();
            if (document_->Error())
                problem = document_->ErrorDesc();
            else if (root == nullptr || root->ValueStr() != kRootName)
                problem = std::string("no ") + kRootName + " element";
        }
        if (!problem.empty())
            problem = "is damaged (" + problem + ")";
    }
    if (problem.empty())
        return;
    moveAside(problem);
    startDocument();
}

void Profile::moveAside(const std::string& problem) {
    const std::string aside = freeAsideName(path_);
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        LogMessage(LOG_WARNING) << "Save file '" << path_ << "' " << problem << ": kept as '"
                                << aside << "', starting with a new one";
        return;
    }
    LogMessage(LOG_ERROR) << "Save file '" << path_ << "' " << problem
                          << " and cannot be moved to '" << aside << "' (" << std::strerror(errno)
                          << "): the game starts with a new one and saves nothing";
    path_.clear();
}

void Profile::readDocument() {
    TiXmlElement& root = *document_->RootElement();
    const RootValues values = rootValues(*this);
    readValues(root, values.leading);
    for (int n = 0; n < kPowerSlots; ++n)
        readPower(childElement(root, powerElementName(n)), savedUpgrades, n);
    readValues(root, values.middle);
    // Version 1.0 files kept results of the first 25 challenges only: the others are reset,
    // in the profile and the document, once; the version then moves on.
    const bool oldVersion = settings.version == kOldVersion;
    for (int n = 0; n < challenges.slots; ++n) {
        TiXmlElement& challenge = childElement(root, challengeElementName(n));
        readChallenge(challenge, challenges.results[n]);
        if (oldVersion && n > kLastOldChallenge) {
            challenges.results[n] = {-1.0f, -1, true};
            writeChallenge(challenge, challenges.results[n]);
        }
    }
    readValues(root, values.trailing);
    if (oldVersion) {
        settings.version = kVersion;
        root.SetAttribute("ver", valueText(settings.version));
    }
}

void Profile::load(bool fromFile) {
    powers.unlockLevel = 5;
    play.lastHardcorePick = -1;
    play.lastMultiplayerPick = -1;
    story.resumeCheckpoint = false;
    play.difficulty = 0;
    play.level = 0;
    // Entries the file does not hold stay locked with no result.
    for (ChallengeResult& result : challenges.results)
        result = {-1.0f, -1, true};

    const std::lock_guard<std::mutex> lock(fileMutex_);
    try {
        if (fromFile)
            parseFile();
        else
            startDocument();
        readDocument();
    } catch (const std::exception& e) {
        // Nothing here should throw; were it to, the game still starts.
        LogMessage(LOG_ERROR) << "Save file '" << path_ << "' could not be read (" << e.what()
                              << "), starting with a new one";
        startDocument();
        readDocument();
    }
    writeDocument();

    reports.kills = 0;
    std::fill(std::begin(reports.percent), std::end(reports.percent), 0.0f);
    revertProgress();
}

void Profile::writeKnownValues(int challengeCount) {
    TiXmlElement& root = *document_->RootElement();
    // The saved block only: progress not committed stays out of the file.
    const RootValues values = rootValues(*this);
    writeValues(root, values.leading);
    for (int n = 0; n < kPowerSlots; ++n)
        writePower(childElement(root, powerElementName(n)), savedUpgrades, n);
    writeValues(root, values.middle);
    for (int n = 0; n < challengeCount; ++n)
        writeChallenge(childElement(root, challengeElementName(n)), challenges.results[n]);
    writeValues(root, values.trailing);
}

namespace {

// Whether the loader takes this text as a save file as it stands.
bool readsBack(const std::string& text) {
    TiXmlDocument document;
    if (!parseXmlText(text, document).empty() || document.Error())
        return false;
    const TiXmlElement* root = document.RootElement();
    return root != nullptr && root->ValueStr() == kRootName;
}

}  // namespace

void Profile::writeDocument() {
    FileSystem* files = fileSystem();
    if (files == nullptr || path_.empty())
        return;
    TiXmlPrinter printer;
    document_->Accept(&printer);
    std::string text(printer.CStr(), printer.Size());
    // What the reader kept but cannot read again as written (an unquoted value of broken
    // UTF-8, nodes after the root) would have the next start move the file aside.
    if (!readsBack(text)) {
        LogMessage(LOG_WARNING) << "Save file '" << path_
                                << "' held parts that would not read back: saved without them";
        startDocument();
        writeKnownValues(challenges.slots);
        TiXmlPrinter clean;
        document_->Accept(&clean);
        text.assign(clean.CStr(), clean.Size());
    }
    files->saveAtomically(path_, std::vector<uint8_t>(text.begin(), text.end()));
}

namespace {

ProgressTables progressTables(const GameTables* game) {
    ProgressTables tables;
    if (game == nullptr)
        return tables;
    tables.challengeCount =
        std::min({game->challengeCount, GameTables::kChallenges, Profile::kChallengeSlots});
    tables.lifeLevels = game->lifePrices.count;
    tables.staminaLevels = game->staminaPrices.count;
    tables.powerLevels = game->powerPriceCount;
    return tables;
}

}  // namespace

void Profile::save() {
    std::function<void(const std::vector<ProgressReport>&)> report;
    std::vector<ProgressReport> reports;
    {
        const std::lock_guard<std::mutex> lock(fileMutex_);
        if (document_ == nullptr)
            startDocument();
        // The challenge table carries the best results during play. Entries past the table's
        // challenges stay in the file as they are.
        const GameTables* tables = tables_;
        const int count =
            tables != nullptr
                ? std::min({tables->challengeCount, GameTables::kChallenges, kChallengeSlots})
                : 0;
        for (int n = 0; n < count; ++n) {
            challenges.results[n].highscore = tables->challenges[n].bestValue;
            challenges.results[n].rank = tables->challenges[n].bestRank;
        }
        writeKnownValues(count);
        writeDocument();
        report = reportHook;
        if (report)
            reports = collectProgressReports(*this, progressTables(tables_));
    }
    // Reports wait for the main thread: no lock of the profile is held meanwhile.
    if (report)
        report(reports);
}

}  // namespace vosk
