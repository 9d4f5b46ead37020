#pragma once

#include "game/hero/hero.h"

namespace vosk {

// Tests that set up a situation write a hero's records directly; the game changes them only
// through the hero's methods.
struct HeroTestAccess {
    static HeroIdentity& identity(Hero& h) { return h.identity_; }
    static HeroVitals& vitals(Hero& h) { return h.vitals_; }
    static HeroMotion& motion(Hero& h) { return h.motion_; }
    static HeroStroke& stroke(Hero& h) { return h.stroke_; }
    static HeroPowers& powers(Hero& h) { return h.powers_; }
    static HeroPhase& phase(Hero& h) { return h.phase_; }
    static HeroScore& score(Hero& h) { return h.score_; }
    static snd::Remote& runLoop(Hero& h) { return h.runLoop_; }
    static snd::Remote& powerLoop(Hero& h) { return h.powerLoop_; }
};

}  // namespace vosk
