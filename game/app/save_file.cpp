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
#include "game/app/game_app.h"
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
    return readAttribute(element, name, fallback, parseInt);
}

float Profile::readFloatAttribute(TiXmlElement& element, const char* name, float fallback) {
    return readAttribute(element, name, fallback, parseFloat);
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

void Profile::load(bool fromFile) {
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

    reportedKills_ = 0;
    std::fill(std::begin(reportedPercent_), std::end(reportedPercent_), 0.0f);
    revertProgress();
}

void Profile::writeKnownValues(int challengeCount) {
    TiXmlElement& root = *document_->RootElement();
    // The saved block only: progress not committed stays out of the file.
    writeValues(root, leadingValues());
    for (int n = 0; n < kPowerSlots; ++n) {
        TiXmlElement& power = childElement(root, powerElementName(n));
        power.SetAttribute("level", valueText(savedPowerLevel_[n]));
        power.SetAttribute("active", valueText(savedPowerActive_[n] ? 1 : 0));
    }
    writeValues(root, middleValues());
    for (int n = 0; n < challengeCount; ++n)
        writeChallenge(childElement(root, challengeElementName(n)), n);
    writeValues(root, trailingValues());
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
        writeKnownValues(challengeSlots_);
        TiXmlPrinter clean;
        document_->Accept(&clean);
        text.assign(clean.CStr(), clean.Size());
    }
    files->saveAtomically(path_, std::vector<uint8_t>(text.begin(), text.end()));
}

namespace {

ProgressTables progressTables(const GameApp* app) {
    ProgressTables tables;
    if (app == nullptr)
        return tables;
    tables.challengeCount =
        std::min({app->challengeCount_, GameApp::kChallenges, Profile::kChallengeSlots});
    tables.lifeLevels = app->lifePrices_.count;
    tables.staminaLevels = app->staminaPrices_.count;
    tables.powerLevels = app->powerPriceCount_;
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
        const GameApp* app = GameApp::instance();
        const int count =
            app != nullptr ? std::min({app->challengeCount_, GameApp::kChallenges, kChallengeSlots})
                           : 0;
        for (int n = 0; n < count; ++n) {
            challengeResults_[n].highscore = app->challenges_[n].bestValue;
            challengeResults_[n].rank = app->challenges_[n].bestRank;
        }
        writeKnownValues(count);
        writeDocument();
        report = reportHook_;
        if (report)
            reports = collectProgressReports(*this, progressTables(app));
    }
    // Reports wait for the main thread: no lock of the profile is held meanwhile.
    if (report)
        report(reports);
}

}  // namespace vosk
