/*
 * Copies an enemy record's config fields into plain value structs once, so a kind reads numbers
 * rather than config accessors. Each layer builds on the one below: readOrbRecord takes
 * readKillRecord's result, which takes readBodyRecord's, and each then adds its own fields.
 */
#include "game/enemies/body_record.h"

#include "game/config/color_text.h"
#include "game/config/enemy_config.h"

namespace vosk {

BodyRecordValues readBodyRecord(const EnemyConfig& record) {
    BodyRecordValues v;
    v.name = record.name();
    v.healthMax = record.health_max.value();
    v.speedRunMax = record.speed_run_max.value();
    v.weight = record.mass.value();
    v.enterTime = record.spawn_timer_max.value();
    v.slashDamage = record.slash_damage.value();
    v.damageTimerMax = record.damage_timer_max.value();
    v.damageColor = parseColor(record.damage_color.value());
    v.attackDistance = record.main_attack_distance.value();
    v.attackDamage = record.main_attack_damage.value();
    return v;
}

OrbRecordValues readOrbRecord(const OrbEnemyConfig& record) {
    OrbRecordValues v;
    // Assigning through the base reference fills every inherited field at once, so only the two
    // orb chances are set here.
    static_cast<KillRecordValues&>(v) = readKillRecord(record);
    v.xpOrbChance = record.xp_orb_probability.value();
    v.healthOrbChance = record.health_orb_probability.value();
    return v;
}

}  // namespace vosk
