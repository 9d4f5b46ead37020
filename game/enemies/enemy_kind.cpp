/*
 * Turns a kind's descriptor into a per-enemy clip table and preloads its sounds. makeKindClips
 * sizes the table to the clip count and fills each entry through setKindClip. setKindClip picks
 * the look's folder and copies the pack's animation, so playing one table never moves another's.
 * Moves are looked up by key in the action and attack lists.
 */
#include "game/enemies/enemy_kind.h"

#include <memory>

#include "engine/scene/animation.h"
#include "game/app/world_context.h"

namespace vosk {

// For example, folder 49, lookStep 2 and look 2 give folder 53. The int sum is cut to 16 bits.
uint16_t KindClips::lookFolder(int look) const {
    return static_cast<uint16_t>(folder + lookStep * look);
}

// The range is inclusive. The defaults (speedFirst 0, speedLast -1) cover no entry, so every entry
// plays at 1.
float KindClips::speedOf(int entry) const {
    return entry >= speedFirst && entry <= speedLast ? speed : 1.0f;
}

EnemyKind::EnemyKind(int type, res::Id shape, uint16_t clipFolder, int clipCount, KindSounds sounds,
                     int gameOverHint)
    : type(type), shape(shape), sounds(sounds), gameOverHint(gameOverHint) {
    clips.folder = clipFolder;
    clips.count = clipCount;
}

namespace {

// A linear scan in which the first entry with the key wins when keys repeat.
const KindMove* find(const std::vector<KindMove>& table, int key) {
    for (const KindMove& m : table)
        if (m.key == key)
            return &m;
    return nullptr;
}

}  // namespace

const KindMove* EnemyKind::action(int action) const {
    return find(actions, action);
}

const KindMove* EnemyKind::attack(int attack) const {
    return find(attacks, attack);
}

void makeKindClips(std::vector<AnimationClip>& table, const KindClips& clips, int look) {
    // Old entries are discarded, so the table ends with exactly count fresh entries.
    table.assign(static_cast<size_t>(clips.count), AnimationClip());
    for (int i = 0; i < clips.count; ++i)
        setKindClip(table, clips, look, i, clips.first + i, clips.speedOf(i));
}

void setKindClip(std::vector<AnimationClip>& table, const KindClips& clips, int look, int index,
                 int res, float speed) {
    // An index outside the table changes nothing, not even the speed.
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return;
    AnimationClip& c = table[static_cast<size_t>(index)];
    // The speed is set and the old animation cleared before the look check, so a look beyond the
    // kind's yields an empty clip at the right speed.
    c.speed = speed;
    c.animation.reset();
    // With looks 2, looks 2 and -1 are both out of range; looks 0 bounds nothing.
    if (clips.looks > 0 && (look < 0 || look >= clips.looks))
        return;
    const std::shared_ptr<Animation> shared =
        getAnimation(res::Id(clips.lookFolder(look), static_cast<uint16_t>(res)));
    if (shared)
        c.animation = std::make_shared<Animation>(*shared);
}

void releaseKindClips(std::vector<AnimationClip>& table) {
    // Popping from the back releases the last entry first.
    while (!table.empty())
        table.pop_back();
}

void preloadKindSounds(WorldSound& sound, const KindSounds& sounds) {
    // Ids 0 to count - 1 of the folder, in order; a count of 0 or less preloads nothing.
    for (int i = 0; i < sounds.count; ++i)
        sound.preload(res::Id(sounds.folder, static_cast<uint16_t>(i)));
}

}  // namespace vosk
