#pragma once

#include "engine/app/image_button.h"
#include "game/app/game_mode.h"

namespace vosk {

class Profile;

// What the multiplayer and competitive menus share: the game a button chooses and the hero
// skin toggle, which both menus show whether or not the story has been played through.

// Writes the game into the profile (always at medium difficulty) and asks the platform to find
// a second player. The menu stays as it is while the platform's matchmaking runs, and after it
// is cancelled, with the chosen game still in the profile.
void hostTwoPlayerGame(GameMode mode, int subMode);

// Skin 1 shows the toggle checked; 0 and any other value unchecked.
void showHeroSkin(ImageButton* toggle, int heroSkinType);
// A click of the toggle: skin 0 becomes 1 and 1 becomes 0; another value stays as it is.
// Nothing is saved here; the next save of the profile writes it.
void flipHeroSkin(Profile& profile);

}  // namespace vosk
