/*
 * Carries the two-player match between two devices. An incoming message passes four gates in
 * order: a size check, accepts() by this device's role, misfit() by the level state, and read(),
 * which parses into the staging members receivedInput_, receivedStart_ and received_. Only then
 * does take() apply it to the shared TwoPlayerState and the profile, so a rejected or malformed
 * message changes nothing. Starting as host or guest, ending a level and leaving send their own
 * messages through the one messageBuffer_. A multiplayerLevel_ of -1 means no level runs, and
 * warned_ lets each kind of drop warning log once per match.
 */
#include "game/app/two_player_link.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log_message.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"

namespace vosk {

namespace {

// Level numbers on the wire: co-operative is 2000, competitive is 2100 plus the challenge index,
// and the two-player levels are 2200 plus the index; takeStartLevel tells the ranges apart by
// these floors.
constexpr int kCoopLevel = 2000;
constexpr int kCompetitiveLevels = 2100;
constexpr int kTwoPlayerLevels = 2200;
// The host plays the guest's level number less this.
constexpr int kHostOffset = 1000;

// Mode slots whose first arena takes the match's map group.
constexpr int kFirstTwoPlayerSlot = 6;
// setTwoPlayerArenas writes slots 6 to 9, so the arena table array it gets must hold at least this
// many tables.
constexpr int kModeSlots = 10;

// The place of a pick index: bamboo forest, village, port, ship, ship dungeon, stairway, sakura
// (the ship's cargo hold is never picked).
constexpr int kGroupOfPick[] = {1, 2, 3, 4, 5, 7, 8};

// The places the story opens for two players, from the last: their group and pick index.
struct Candidate {
    // The place group whose first story arena must be reached for this candidate to count.
    int group;
    // The highest pick index this candidate allows; the draw is from 0 to this value.
    int pick;
};
// Checked in this order and the first reached one wins, so the furthest-opened place sets the
// widest range of picks.
constexpr Candidate kCandidates[] = {{8, 6}, {7, 5}, {5, 4}, {4, 3}};

// A draw mod n, never negative.
int draw(GameRandom& random, int n) {
    // The value of next() % n takes the sign of next(), so a negative remainder is moved up by n:
    // r = -1 with n = 3 gives 2.
    const long r = random.next() % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

// The position of the first story arena of the group; 0 when no arena has it.
int storyPosition(const ArenaTable& story, int group) {
    // A negative or too large entryCount is clamped, so the scan never reads past entries.
    const int count = std::clamp(story.entryCount, 0, ArenaTable::kEntries);
    for (int i = 0; i < count; ++i) {
        if (story.entries[i].group == group)
            return i;
    }
    // A group that no arena has therefore counts as reached whenever globalLevelMax is 0 or more.
    return 0;
}

// Only entry 0 of each two-player slot is changed; the story table in slot 0 and the other slots
// keep their groups.
void setTwoPlayerArenas(ArenaTable* tables, int group) {
    for (int slot = kFirstTwoPlayerSlot; slot < kModeSlots; ++slot)
        tables[slot].entries[0].group = group;
}

const char* roleName(TwoPlayerRole role) {
    switch (role) {
        case TwoPlayerRole::Host:
            return "host";
        case TwoPlayerRole::Guest:
            return "guest";
        default:
            return "device without a match";
    }
}

}  // namespace

// Filters by role before anything is parsed. A host takes its guest's input, revive requests,
// readiness and level ends; a guest takes the level start, world states and level ends; a device
// without a match takes only the two messages that open one.
bool TwoPlayerLink::accepts(TwoPlayerRole role, int type) {
    const bool levelOver = type == kLeaveMessage || type == kCoopOverMessage ||
                           type == kTwoPlayerLevelOverMessage || type == kCompetitiveOverMessage;
    switch (role) {
        case TwoPlayerRole::Host:
            return type == kGuestInputMessage || levelOver || type == kReviveRequestMessage ||
                   type == kReadyMessage;
        case TwoPlayerRole::Guest:
            return type == kStartLevelMessage || type == kWorldStateMessage || levelOver;
        default:
            // A new match begins either way: the other device asks this one to host, or it
            // hosts at once and starts this one as its guest.
            return type == kReadyMessage || type == kStartLevelMessage;
    }
}

// Returns the reason to drop a message the role allows but the current level state does not, or
// nullptr to keep it. Level ends, leaving and revive requests need a running level, so a second
// level end for the same level is dropped here.
const char* TwoPlayerLink::misfit(int type) const {
    switch (type) {
        case kLeaveMessage:
        case kCoopOverMessage:
        case kTwoPlayerLevelOverMessage:
        case kCompetitiveOverMessage:
        case kReviveRequestMessage:
            return state_.multiplayerLevel_ < 0 ? "no two-player level runs" : nullptr;
        case kReadyMessage:
            // The guest's readiness starts a game only on a device that plays none.
            return state_.multiplayerLevel_ >= 0 || state_.multiplayerActive_
                       ? "a two-player game runs already"
                       : nullptr;
        default:
            return nullptr;
    }
}

// The first draw, 0 to 2, gives groups 1 to 3 and is always made, even when a reached candidate
// replaces it. A draw equal to the last pick steps one down, and from 0 it wraps to the top. For
// example, with last = 0 and candidate {7, 5}, a draw of 0 becomes pick 5, which is group 7. The
// stored value is the pick index, not the group.
int TwoPlayerLink::pickMapGroup(Profile& profile, const ArenaTable& story, GameRandom& random) {
    const int last = profile.play.lastMultiplayerPick;
    int pick = draw(random, 3);
    if (pick == last)
        pick = last == 0 ? 2 : last - 1;
    int group = pick + 1;
    for (const Candidate& c : kCandidates) {
        if (storyPosition(story, c.group) > profile.story.globalLevelMax)
            continue;
        pick = draw(random, c.pick + 1);
        if (pick == last)
            pick = pick == 0 ? c.pick : pick - 1;
        group = kGroupOfPick[pick];
        break;
    }
    profile.play.lastMultiplayerPick = pick;
    return group;
}

// Clears what one match leaves behind, including the once-per-match report flags. Role, host_,
// multiplayerActive_ and the map group are left for the caller to set.
void TwoPlayerLink::resetForStart() {
    state_.partnerStrokePointCount_ = 0;
    state_.clearRemoteInput();
    state_.resetFrameQueue();
    state_.multiplayerLevel_ = -1;
    state_.recordsOverflowReported_ = false;
    state_.worldStateTooLargeReported_ = false;
    state_.badRecordReported_ = false;
}

// Clearing warned_ lets the new match log each kind of dropped message again. A guest only
// announces readiness, and the host answers with the level start.
void TwoPlayerLink::startMultiplayer(bool host) {
    warned_ = 0;
    if (host) {
        startAsHost();
        return;
    }
    resetForStart();
    state_.host_ = false;
    state_.role_ = TwoPlayerRole::Guest;
    sendByte(kReadyMessage);
}

// resetForStart runs first because it sets the level to -1, which is then replaced by the chosen
// level.
void TwoPlayerLink::startAsHost() {
    resetForStart();
    Profile& p = game_.profile();
    // A device that hosts before any two-player game was chosen (a match taken up at launch)
    // plays co-operative survival, the game its guest is told of, not the profile's last
    // one-player game beside the guest's survival.
    if (!isTwoPlayerMode(p.play.gameMode)) {
        p.play.gameMode = GameMode::Coop;
        p.play.challengeIndex = 0;
        p.play.difficulty = kTwoPlayerDifficulty;
    }
    ArenaTable* tables = game_.arenaTables();
    int level = kCoopLevel;
    // The map group is drawn for every mode and sent to the guest, but only co-operative and
    // competitive play copy it into the local arenas.
    const int group = pickMapGroup(p, tables[0], game_.random());
    if (isCompetitiveMode(p.play.gameMode))
        level = kCompetitiveLevels + p.play.challengeIndex;
    else if (p.play.gameMode == GameMode::TwoPlayerLevel)
        level = kTwoPlayerLevels + p.play.challengeIndex;
    state_.multiplayerLevel_ = level;
    state_.multiplayerMapGroup_ = group;
    if (p.play.gameMode == GameMode::Coop || isCompetitiveMode(p.play.gameMode))
        setTwoPlayerArenas(tables, group);
    state_.multiplayerActive_ = true;
    state_.host_ = true;
    state_.role_ = TwoPlayerRole::Host;

    StartLevelFields start;
    start.level = level;
    start.group = group;
    start.hostSkin = p.settings.heroSkin;
    // The guest gets the other of skins 0 and 1. Any other host skin keeps the stored
    // second-player skin.
    start.guestSkin = start.hostSkin == 0   ? 1
                      : start.hostSkin == 1 ? 0
                                            : p.twoPlayer.secondPlayerSkin;
    start.healthLevel = p.upgrades.healthLevel;
    start.staminaLevel = p.upgrades.staminaLevel;
    p.twoPlayer.firstPlayerSkin = start.hostSkin;
    p.twoPlayer.secondPlayerSkin = start.guestSkin;
    p.twoPlayer.healthLevel = start.healthLevel;
    p.twoPlayer.staminaLevel = start.staminaLevel;
    // The outgoing message is built in the same buffer that receiveMessage copies taken messages
    // into, so sending overwrites the last message received.
    MessageWriter out(state_.messageBuffer_, TwoPlayerState::kMaxMessage);
    writeStartLevel(start, out);
    send(out, false);

    // The host posts the level less 1000: co-operative 2000 becomes 1000, and competitive
    // challenge 3 (2103) becomes 1103. The guest posts the wire number unchanged.
    game_.postStartLevel(level - kHostOffset);
    state_.clearRemoteInput();
    state_.silenceTimer_ = 0;
}

void TwoPlayerLink::receiveMessage(const uint8_t* bytes, int length) {
    // A null, empty or oversized message is dropped with type -1, so its log line names no type.
    if (bytes == nullptr || length <= 0 || length > TwoPlayerState::kMaxMessage) {
        dropped(
            -1, kWarnedSize,
            length > TwoPlayerState::kMaxMessage ? "it is longer than 10000 bytes" : "it is empty");
        return;
    }
    const int type = bytes[0];
    if (!accepts(state_.role_, type)) {
        dropped(type, kWarnedRole, std::string("not taken by a ") + roleName(state_.role_));
        return;
    }
    if (const char* why = misfit(type)) {
        dropped(type, type == kReadyMessage ? kWarnedBusy : kWarnedIdle, why);
        return;
    }
    // The reader starts at byte 0, so this u8 consumes the type byte and read() sees only the
    // fields after it.
    MessageReader in(bytes, length);
    int skipped = 0;
    in.u8(skipped);
    // A parse fault drops the message here, before the buffer, silence timer or any state is
    // touched.
    if (dropped(type, read(type, in)))
        return;
    // Only a message taken is word from the partner: junk must not keep a gone one alive.
    std::memcpy(state_.messageBuffer_, bytes, static_cast<size_t>(length));
    state_.messageLength_ = length;
    state_.silenceTimer_ = 0;
    take(type);
}

// Guest input is parsed into a copy of the current input, so a faulty message leaves remoteInput_
// as it was. Every other type carries no fields that are read, and any bytes after its type byte
// are ignored.
MessageFault TwoPlayerLink::read(int type, MessageReader& in) {
    switch (type) {
        case kGuestInputMessage:
            receivedInput_ = state_.remoteInput_;
            return readGuestInput(in, receivedInput_);
        case kStartLevelMessage:
            return readStartLevel(in, receivedStart_);
        case kWorldStateMessage:
            return readWorldState(in, received_);
        default:
            return MessageFault::None;
    }
}

void TwoPlayerLink::take(int type) {
    switch (type) {
        case kGuestInputMessage:
            state_.remoteInput_ = receivedInput_;
            break;
        case kStartLevelMessage:
            takeStartLevel();
            break;
        case kWorldStateMessage:
            takeWorldState();
            break;
        case kLeaveMessage:
            game_.postEndMultiplayerSession();
            break;
        case kCoopOverMessage:
        case kTwoPlayerLevelOverMessage:
        case kCompetitiveOverMessage:
            takeLevelOver(type);
            break;
        case kReviveRequestMessage:
            game_.profile().twoPlayer.reviveRequest = true;
            break;
        // Reaching here needs no running level and an inactive game, because misfit() checked
        // that. startAsHost then picks a new map and sends a new level start.
        case kReadyMessage:
            // A device that had no match begins one; a host answers its guest in the match it
            // has, whose warnings stay spent.
            if (state_.role_ == TwoPlayerRole::None)
                warned_ = 0;
            startAsHost();
            break;
        default:
            break;
    }
}

// A start may reach a device without a match or a guest; a host never gets here, because accepts()
// refuses it.
void TwoPlayerLink::takeStartLevel() {
    const StartLevelFields& start = receivedStart_;
    if (state_.role_ == TwoPlayerRole::None)
        warned_ = 0;
    // Whatever the host asks for, this device is the guest.
    resetForStart();
    state_.host_ = false;
    state_.role_ = TwoPlayerRole::Guest;
    // A negative level leaves the device as a guest with no level running.
    if (start.level < 0)
        return;
    const int level = start.level;
    Profile& p = game_.profile();
    state_.multiplayerLevel_ = level;
    state_.multiplayerMapGroup_ = start.group;
    p.twoPlayer.firstPlayerSkin = start.hostSkin;
    p.twoPlayer.secondPlayerSkin = start.guestSkin;
    p.twoPlayer.healthLevel = start.healthLevel;
    p.twoPlayer.staminaLevel = start.staminaLevel;
    p.play.difficulty = kTwoPlayerDifficulty;
    p.play.gameMode = GameMode::Coop;
    setTwoPlayerArenas(game_.arenaTables(), start.group);
    if (level >= kTwoPlayerLevels) {
        p.play.gameMode = GameMode::TwoPlayerLevel;
        p.play.challengeIndex = level - kTwoPlayerLevels;
    } else if (level >= kCompetitiveLevels) {
        // The competitive mode is Competitive60 plus the offset, capped at Competitive300: level
        // 2102 gives Competitive60 + 2.
        p.play.gameMode = static_cast<GameMode>(
            std::min(static_cast<int>(GameMode::Competitive60) + (level - kCompetitiveLevels),
                     static_cast<int>(GameMode::Competitive300)));
        p.play.challengeIndex = level - kCompetitiveLevels;
    } else {
        p.play.challengeIndex = 0;
    }
    game_.postStartLevel(level);
}

void TwoPlayerLink::takeWorldState() {
    const WorldStateFields& w = received_;
    Profile& p = game_.profile();
    // Zeroed first, so a frame the queue refuses leaves no earlier records counted.
    state_.worldStateCount_ = 0;
    // Match time travels in hundredths: 1234 becomes 12.34.
    p.twoPlayer.matchTime = static_cast<float>(w.matchTime / 100.0);
    p.twoPlayer.firstPlayerKills = w.firstPlayerKills;
    p.twoPlayer.secondPlayerKills = w.secondPlayerKills;
    // A full queue loses the frame's records; the stroke below still arrives.
    const int n = w.keptRecords();
    if (state_.queueFrame(w.records, n)) {
        state_.worldStateCount_ = n;
        std::copy(w.records, w.records + n, state_.worldState_);
    }
    const int m = w.keptPoints();
    state_.partnerStrokePointCount_ = m;
    std::copy(w.points, w.points + m, state_.partnerStrokePoints_);
}

// Co-operative and competitive ends set levelOver; a two-player level end only posts its result.
void TwoPlayerLink::takeLevelOver(int type) {
    // The level is over on this device too: one result per level, however many arrive.
    state_.multiplayerLevel_ = -1;
    state_.multiplayerActive_ = false;
    Profile& p = game_.profile();
    if (type == kCoopOverMessage) {
        p.play.levelOver = true;
        game_.postCoopResult();
    } else if (type == kTwoPlayerLevelOverMessage) {
        game_.postTwoPlayerLevelResult();
    } else {
        p.play.levelOver = true;
        game_.postCompetitiveResult();
    }
}

void TwoPlayerLink::sendWorldState() {
    // The counts are clamped, so out-of-range counts cannot size the message. An oversized state
    // warns once per match, and the flag is cleared in resetForStart.
    const int n = std::clamp(state_.worldStateCount_, 0, TwoPlayerState::kWorldStateRecords);
    const int m = std::clamp(state_.partnerStrokePointCount_, 0, TwoPlayerState::kStrokePoints);
    if (!fitsWorldState(n, m)) {
        if (!state_.worldStateTooLargeReported_) {
            state_.worldStateTooLargeReported_ = true;
            LogMessage(LOG_WARNING) << "Two-player world state of " << n << " records and " << m
                                    << " stroke points is too large to send";
        }
        return;
    }
    // With no records and no stroke points, nothing is sent.
    if (n == 0 && m == 0)
        return;
    const Profile& p = game_.profile();
    MessageWriter out(state_.messageBuffer_, TwoPlayerState::kMaxMessage);
    writeWorldState(MessageWriter::wire32(p.twoPlayer.matchTime * 100.0f),
                    p.twoPlayer.firstPlayerKills, p.twoPlayer.secondPlayerKills, state_.worldState_,
                    n, state_.partnerStrokePoints_, m, out);
    // World states go unreliable, unlike every other message here.
    send(out, true);
}

// The host flags its own profile. A guest's request reaches the host's profile through take(). A
// device without a role does nothing.
void TwoPlayerLink::requestRevive() {
    if (state_.role_ == TwoPlayerRole::Host)
        game_.profile().twoPlayer.reviveRequest = true;
    else if (state_.role_ == TwoPlayerRole::Guest)
        sendByte(kReviveRequestMessage);
}

void TwoPlayerLink::leaveMultiplayer() {
    if (state_.multiplayerLevel_ < 0)
        return;
    // The level is cleared before sending, so repeated calls send only one leave message.
    state_.multiplayerLevel_ = -1;
    state_.multiplayerActive_ = false;
    sendByte(kLeaveMessage);
}

// This is the local side of takeLevelOver: it ends the level, tells the partner, then posts the
// result. In a mode outside these three, the level ends without a message.
void TwoPlayerLink::endMultiplayerLevel() {
    if (state_.multiplayerLevel_ < 0)
        return;
    state_.multiplayerLevel_ = -1;
    state_.multiplayerActive_ = false;
    Profile& p = game_.profile();
    if (p.play.gameMode == GameMode::Coop) {
        sendByte(kCoopOverMessage);
        p.play.levelOver = true;
        game_.postCoopResult();
    } else if (p.play.gameMode == GameMode::TwoPlayerLevel) {
        sendByte(kTwoPlayerLevelOverMessage);
        game_.postTwoPlayerLevelResult();
    } else if (isCompetitiveMode(p.play.gameMode)) {
        sendByte(kCompetitiveOverMessage);
        p.play.levelOver = true;
        game_.postCompetitiveResult();
    }
}

// Only the role changes; level, queue and counts stay until the next start resets them.
void TwoPlayerLink::endMatch() {
    state_.role_ = TwoPlayerRole::None;
}

void TwoPlayerLink::send(const MessageWriter& message, bool unreliable) {
    state_.messageLength_ = message.length();
    game_.sendMultiplayerData(state_.messageBuffer_, message.length(), unreliable);
}

void TwoPlayerLink::sendByte(int type) {
    MessageWriter out(state_.messageBuffer_, TwoPlayerState::kMaxMessage);
    out.u8(type);
    send(out, false);
}

void TwoPlayerLink::dropped(int type, Warning kind, const std::string& why) {
    // warned_ is a bit mask of Warning kinds; a kind already set is dropped without a log line
    // until a new match clears the mask.
    if (warned_ & kind)
        return;
    warned_ |= kind;
    LogMessage line(LOG_WARNING);
    line << "Two-player message";
    if (type >= 0)
        line << " " << type;
    line << " dropped: " << why << " (further ones are dropped quietly)";
}

// Returns true when the fault drops the message; a fault of None lets it through.
bool TwoPlayerLink::dropped(int type, MessageFault fault) {
    switch (fault) {
        case MessageFault::Short:
            dropped(type, kWarnedShort, "a field runs past its end");
            return true;
        case MessageFault::BadValue:
            dropped(type, kWarnedValue, "a value out of range");
            return true;
        default:
            return false;
    }
}

}  // namespace vosk
