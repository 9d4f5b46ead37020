#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/resource_id.h"
#include "game/enemies/animation_clip.h"

namespace vosk {

class WorldSound;

// Where a kind's clip table comes from: entry i plays picture first + i of the look's folder,
// and look v reads folder + lookStep * v.
struct KindClips {
    uint16_t folder = 0;
    int count = 0;
    int first = 0;
    uint16_t lookStep = 2;
    // The looks the packs hold; a look beyond them gets empty clips. 0: any look.
    int looks = 0;
    // Entries speedFirst to speedLast play at speed, the others at 1.
    int speedFirst = 0;
    int speedLast = -1;
    float speed = 1;

    uint16_t lookFolder(int look) const;
    float speedOf(int entry) const;
};

// The kind's own sounds, loaded when it is made: 0 to count - 1 of folder.
struct KindSounds {
    uint16_t folder = 0;
    int count = 0;
};

// What an action or an attack plays: a cue of the kind's sound folder (none below 0) and the
// clips of the layers it moves (A, B and C of a parted kind, front A and back B of a crew kind;
// none below 0), looped or once.
struct KindMove {
    int key = 0;
    int cue = -1;
    int clipA = -1;
    int clipB = -1;
    int clipC = -1;
    bool loop = false;
};

// What tells an enemy kind apart in the steps its family shares: its code, its shape, its
// clips, its sounds, its attacks and the numbers of its own.
struct EnemyKind {
    EnemyKind() = default;
    // A kind of one look whose clips are pictures 0 to clipCount - 1 of clipFolder.
    EnemyKind(int type, res::Id shape, uint16_t clipFolder, int clipCount, KindSounds sounds,
              int gameOverHint = -1);

    int type = 0;
    // The composition whose children give the outlines and the anchor.
    res::Id shape;
    KindClips clips;
    KindSounds sounds;
    std::vector<KindMove> actions;
    std::vector<KindMove> attacks;
    // The game-over hint a single-body kind sets when it is made; none below 0.
    int gameOverHint = -1;
    // How a single-body kind is set up: the cut outline's foot this far above the position, a
    // shadow this share of the hit outline's width, a run speed drawn from 0.7 to 1.2 times the
    // record's (else the record's own) and a random side to face.
    float lift = 0;
    float shadowShare = 0.8f;
    bool spreadSpeed = false;
    bool randomFacing = false;
    // The story events (anywhere, and on the stairway map) that end the fight of a single-body
    // boss who is never killed; 0: an enemy who dies.
    int defeatEvent = 0;
    int stairwayDefeatEvent = 0;

    // The entry of the action or the attack; null for one its table lacks.
    const KindMove* action(int action) const;
    const KindMove* attack(int attack) const;
};

// Fills table with the kind's clips for look.
void makeKindClips(std::vector<AnimationClip>& table, const KindClips& clips, int look);
// Entry index of table (when it has one) becomes a private copy of picture res of the look's
// folder at speed; no animation when the pack lacks it or the look is beyond the kind's.
void setKindClip(std::vector<AnimationClip>& table, const KindClips& clips, int look, int index,
                 int res, float speed);
// Empties the table, the last entry first.
void releaseKindClips(std::vector<AnimationClip>& table);
void preloadKindSounds(WorldSound& sound, const KindSounds& sounds);

}  // namespace vosk
