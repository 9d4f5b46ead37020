#pragma once

#include <cstdint>

// The numbers of the data folder's packs and of the entries the game and the content tool both
// name: the tool writes an entry at the number the game looks it up by, so each number is
// declared here once. Plain numbers, not resource ids, so that the lowest library can hold them;
// an id is {folder, entry}.
namespace vosk::pack {

// Pictures, layouts and clips, by pack.
constexpr uint16_t kFontFolder = 0;
constexpr uint16_t kTitleCardFolder = 1;
constexpr uint16_t kInterfaceFolder = 2;  // stars, chapter cards, the extras panel
constexpr uint16_t kLayoutFolder = 3;
constexpr uint16_t kDojoFolder = 5;
constexpr uint16_t kForestDrifterFolder = 9;
constexpr uint16_t kForestSceneryFolder = 10;
constexpr uint16_t kVillageSceneryFolder = 13;
constexpr uint16_t kPortDrifterFolder = 15;
constexpr uint16_t kPortSceneryFolder = 16;
constexpr uint16_t kShipDeckFolder = 19;
constexpr uint16_t kShipDungeonFolder = 22;
constexpr uint16_t kShipCargoFolder = 25;
constexpr uint16_t kStairwaySceneryFolder = 28;
constexpr uint16_t kSakuraSceneryFolder = 31;
constexpr uint16_t kHeroFolder = 33;
// The crew kinds' clips, one folder per look; the body is in the first.
constexpr uint16_t kSkipperFolder = 35;  // and 37, 39, 41
constexpr uint16_t kSwordsmanFolder = 43;
constexpr uint16_t kVillageStickFolder = 45;
constexpr uint16_t kForestStickFolder = 47;
constexpr uint16_t kBruteFolder = 49;  // and 51, 53
constexpr uint16_t kCaptainFolder = 55;
constexpr uint16_t kBoatswainFolder = 57;  // and 59, 61, 63
// The gorilla's clips and figure share their pack with the dust clips.
constexpr uint16_t kGorillaFolder = 65;
constexpr uint16_t kDustFolder = 65;
constexpr uint16_t kGunslingerFolder = 67;
constexpr uint16_t kChiefFolder = 69;
constexpr uint16_t kPhantomFolder = 71;
constexpr uint16_t kMonkeyFolder = 73;
constexpr uint16_t kHangmanFolder = 75;
constexpr uint16_t kGhostFolder = 76;
constexpr uint16_t kSamuraiFolder = 77;
constexpr uint16_t kPicturesFolder = 78;
constexpr uint16_t kEffectFolder = 79;
constexpr uint16_t kPortraitFolder = 80;
constexpr uint16_t kHudFolder = 81;
constexpr uint16_t kGaugeFolder = 83;
constexpr uint16_t kGestureFolder = 84;
// The story's cutscenes and story events, one folder per chapter, named by the place that
// plays them.
constexpr uint16_t kOpeningFolder = 86;  // the tutorial's and the bamboo forest's
constexpr uint16_t kVillageStoryFolder = 89;
constexpr uint16_t kPortStoryFolder = 92;
constexpr uint16_t kShipStoryFolder = 95;
constexpr uint16_t kBelowDeckStoryFolder = 98;
constexpr uint16_t kStairwayStoryFolder = 101;
constexpr uint16_t kSakuraStoryFolder = 104;
constexpr uint16_t kEndingStoryFolder = 107;
constexpr uint16_t kStoryFolders[] = {
    kOpeningFolder,        kVillageStoryFolder,  kPortStoryFolder,   kShipStoryFolder,
    kBelowDeckStoryFolder, kStairwayStoryFolder, kSakuraStoryFolder, kEndingStoryFolder};
constexpr uint16_t kTutorialFolder = 109;
constexpr uint16_t kMessageFolder = 110;

// Entries of the story folders. A cutscene is the animation {folder, part}; a story event plays
// an opening animation and then, at the entry after it, its closing one.
// The opening folder (kOpeningFolder).
constexpr uint16_t kTutorialOpeningPart = 0;  // who the hero is, with its captions
constexpr uint16_t kBanditEventOpening = 1;   // the forest's first arena
constexpr uint16_t kBanditEventClosing = 2;
constexpr uint16_t kForestBossPart = 3;  // the forest's boss arrives
constexpr uint16_t kGorillaEventOpening = 4;
constexpr uint16_t kGorillaEventClosing = 5;
constexpr uint16_t kStairwayGorillaEventOpening = 6;  // the gorilla met again on the stairway
constexpr uint16_t kStairwayGorillaEventClosing = 7;
// The village (kVillageStoryFolder).
constexpr uint16_t kVillageOpeningPart = 0;  // followed by the arrival
constexpr uint16_t kVillageArrivalPart = 1;
constexpr uint16_t kGunslingerEventOpening = 2;
constexpr uint16_t kGunslingerEventClosing = 3;
constexpr uint16_t kVillageEndPart = 4;  // on the way to the port
constexpr uint16_t kStairwayGunslingerEventOpening = 5;
constexpr uint16_t kStairwayGunslingerEventClosing = 6;
// The port (kPortStoryFolder).
constexpr uint16_t kPortArrivalPart = 0;
constexpr uint16_t kPortBossPart = 1;
// The ship (kShipStoryFolder).
constexpr uint16_t kShipOpeningPart = 0;  // followed by the crate event
constexpr uint16_t kCrateEventOpening = 1;
constexpr uint16_t kCrateEventClosing = 2;
constexpr uint16_t kShipBossPart = 3;
// Below deck (kBelowDeckStoryFolder).
constexpr uint16_t kBelowDeckOpeningPart = 0;
constexpr uint16_t kBelowDeckEndPart = 1;  // on the way to the cargo hold
constexpr uint16_t kCargoEndPart = 2;      // followed by the chapter's last
constexpr uint16_t kCargoLastPart = 3;     // the chapter's summary comes over it
// The stairway (kStairwayStoryFolder), the sakura (kSakuraStoryFolder) and the ending
// (kEndingStoryFolder). The duel has no closing animation: a cutscene follows it.
constexpr uint16_t kStairwayOpeningPart = 0;
constexpr uint16_t kSakuraOpeningPart = 0;
constexpr uint16_t kDuelEventOpening = 1;
constexpr uint16_t kDuelWonPart = 2;
constexpr uint16_t kDuelLostPart = 3;
constexpr uint16_t kEndingAfterWinPart = 0;
constexpr uint16_t kEndingAfterLossPart = 1;
// The cargo hold's end nests a running figure that keeps moving at the cutscene's holds.
constexpr uint16_t kRunnerFolder = kBelowDeckStoryFolder;
constexpr uint16_t kRunnerPart = kCargoEndPart;

// The story's own sounds: the looping tracks of its cutscenes, each chapter's in the folder
// after its story folder together with the chapter's other story sounds, and the cuts.
constexpr uint16_t kOpeningTrackFolder = 87;    // the forest's track
constexpr uint16_t kVillageTrackFolder = 90;    // the village's track, a door, a gong
constexpr uint16_t kShipTrackFolder = 96;       // the ship's track, waves, a splash, a creak
constexpr uint16_t kBelowDeckTrackFolder = 99;  // two tracks and a lamp's hiss
constexpr uint16_t kStairwayTrackFolder = 102;
constexpr uint16_t kSakuraTrackFolder = 105;
constexpr uint16_t kEndingTrackFolder = 108;  // the last track and its closing chord
constexpr uint16_t kStoryCutFolder = 135;     // cuts and a blade drawn, for every chapter
// Entries of the story's sound folders, by folder.
constexpr uint16_t kOpeningTrack = 3;
constexpr uint16_t kVillageTrack = 0;
constexpr uint16_t kVillageDoorSound = 1;
constexpr uint16_t kVillageGongSound = 2;
constexpr uint16_t kShipTrack = 0;
constexpr uint16_t kShipWavesSound = 1;
constexpr uint16_t kShipSplashSound = 2;
constexpr uint16_t kShipCreakSound = 3;
constexpr uint16_t kBelowDeckTrack = 0;
constexpr uint16_t kBelowDeckSecondTrack = 1;
constexpr uint16_t kLampHissSound = 2;
constexpr uint16_t kStairwayTrack = 0;
constexpr uint16_t kSakuraTrack = 0;
constexpr uint16_t kEndingTrack = 0;
constexpr uint16_t kEndingChordSound = 1;
constexpr uint16_t kStoryCutSound = 0;
constexpr uint16_t kBladeDrawSound = 1;
constexpr uint16_t kHeavyCutSound = 2;
// The port's bell rings from the monkey's sound folder, where it is also the phantom's second
// voice.
constexpr uint16_t kPortBellSound = 4;

// Music and sounds, by pack.
constexpr uint16_t kForestThemeFolder = 111;
constexpr uint16_t kVillageThemeFolder = 112;
constexpr uint16_t kPortThemeFolder = 113;
constexpr uint16_t kShipDeckThemeFolder = 114;
constexpr uint16_t kBelowDeckThemeFolder = 115;
constexpr uint16_t kStairwayThemeFolder = 116;
constexpr uint16_t kSakuraThemeFolder = 117;
constexpr uint16_t kMenuThemeFolder = 118;
constexpr uint16_t kHeroSoundFolder = 119;
constexpr uint16_t kEnemySoundFolder = 120;  // the sounds every enemy shares
constexpr uint16_t kInterfaceSoundFolder = 121;
constexpr uint16_t kSkipperSoundFolder = 122;
constexpr uint16_t kBoatswainSoundFolder = 123;
constexpr uint16_t kBruteSoundFolder = 124;
constexpr uint16_t kCaptainSoundFolder = 125;
constexpr uint16_t kChiefSoundFolder = 126;
constexpr uint16_t kSwordsmanSoundFolder = 127;
constexpr uint16_t kStickSoundFolder = 128;
constexpr uint16_t kGorillaSoundFolder = 129;
constexpr uint16_t kGunslingerSoundFolder = 130;
// The monkey's chatters come first, the phantom's sounds after them.
constexpr uint16_t kMonkeySoundFolder = 131;
constexpr uint16_t kPhantomSoundFolder = 131;
constexpr uint16_t kHangmanSoundFolder = 132;
constexpr uint16_t kSamuraiSoundFolder = 133;
constexpr uint16_t kPowerSoundFolder = 134;

// Entries of the layout pack (kLayoutFolder).
constexpr uint16_t kMainMenuLayout = 0;
constexpr uint16_t kPauseMenuLayout = 1;
constexpr uint16_t kQuestMenuLayout = 2;
constexpr uint16_t kDifficultyMenuLayout = 3;
constexpr uint16_t kSurvivalMenuLayout = 5;
constexpr uint16_t kChapterSelectLayout = 6;
constexpr uint16_t kChallengeSelectLayout = 7;
constexpr uint16_t kChallengeRowLayout = 8;
constexpr uint16_t kDialogLayout = 9;
constexpr uint16_t kLevelCompleteLayout = 10;
constexpr uint16_t kTowerSummaryLayout = 11;
constexpr uint16_t kWavesSummaryLayout = 12;
constexpr uint16_t kHardcoreSummaryLayout = 13;
constexpr uint16_t kOptionsLayout = 14;
constexpr uint16_t kMultiplayerMenuLayout = 15;
constexpr uint16_t kCompetitiveMenuLayout = 17;
constexpr uint16_t kChallengeIntroLayout = 18;
constexpr uint16_t kChallengeCompletedLayout = 19;
constexpr uint16_t kChapterSummaryLayout = 20;
constexpr uint16_t kSurvivalIntroLayout = 21;
constexpr uint16_t kGesturePanelLayout = 22;
constexpr uint16_t kFirstPictureLayout = 23;  // one per chapter picture, to 27
constexpr uint16_t kUpgradeHintLayout = 28;
constexpr uint16_t kTwoPlayerResultLayout = 31;

// Entries of the dojo pack (kDojoFolder).
constexpr uint16_t kUpgradeLayout = 0;
constexpr uint16_t kHeroPanelLayout = 1;
constexpr uint16_t kNinjutsuPanelLayout = 2;
constexpr uint16_t kGaugePurchaseGlow = 3;

// Entries of the interface pack (kInterfaceFolder).
constexpr uint16_t kFirstChapterCard = 38;  // an unlocked and a locked card per chapter, to 49
constexpr uint16_t kStarOutline = 104;
constexpr uint16_t kStarAppear = 105;
constexpr uint16_t kStarShine = 106;
constexpr uint16_t kExtrasPanelLayout = 111;

// Entries of the HUD packs (kHudFolder, kPortraitFolder, kGaugeFolder, kGestureFolder).
constexpr uint16_t kHudRootLayout = 0;
constexpr uint16_t kKillPanelLayout = 15;
constexpr uint16_t kTabletHudRootLayout = 16;
constexpr uint16_t kHeroPortraitPicture = 35;
constexpr uint16_t kPortraitLayout = 27;
constexpr uint16_t kGaugeLayout = 25;
constexpr uint16_t kGaugeFullRing = 31;
constexpr uint16_t kGaugeFullLight = 32;
constexpr uint16_t kJutsuCardLayouts[5] = {0, 12, 4, 8, 20};
constexpr uint16_t kGestureHint = 97;

// Entries of the tutorial pack (kTutorialFolder).
constexpr uint16_t kGestureWords = 37;
constexpr uint16_t kSkipButton = 42;
constexpr uint16_t kSkipPanel = 43;
constexpr uint16_t kStepWordsPage = 57;

// Entries of the message pack (kMessageFolder).
constexpr uint16_t kFirstSurvivalText = 22;  // tower, waves and hardcore: two each
constexpr uint16_t kChallengeLockedText = 60;
constexpr uint16_t kCreditsTitle = 61;
constexpr uint16_t kCreditsText = 62;
constexpr uint16_t kMultiplayerHintText = 63;

// Entries of the hero's sound pack (kHeroSoundFolder): the run loop, then runs of alike sounds
// that the hero draws from at random.
constexpr uint16_t kHeroRunLoop = 0;
constexpr uint16_t kFirstGestureShout = 1;   // to 3
constexpr uint16_t kFirstAttackShout = 4;    // to 9
constexpr uint16_t kFirstExtraShout = 10;    // to 14
constexpr uint16_t kFirstSlashSound = 15;    // to 17
constexpr uint16_t kFirstHeroHitSound = 18;  // to 21
constexpr uint16_t kPushedCry = 22;
constexpr uint16_t kHurtCry = 23;

// Entries of the sound pack every enemy shares (kEnemySoundFolder): six slash hits, then six
// landings of cut parts.
constexpr uint16_t kFirstEnemyHitSound = 0;
constexpr uint16_t kFirstLandingSound = 6;

// Entries of the interface sound pack (kInterfaceSoundFolder).
constexpr uint16_t kGaugeFullSound = 0;
constexpr uint16_t kPurchaseSound = 0;
constexpr uint16_t kPanelOpenSound = 1;
constexpr uint16_t kCheckpointSound = 2;
constexpr uint16_t kChapterSummarySound = 3;
constexpr uint16_t kGameOverSound = 4;
constexpr uint16_t kOrbSound = 5;
constexpr uint16_t kNoPowerSound = 6;
constexpr uint16_t kButtonClick = 7;
constexpr uint16_t kTimeWarningSound = 8;

// The body layout of the hero's packs (kHeroFolder, and kSamuraiFolder for the second skin and
// the samurai), after its clips.
constexpr uint16_t kHeroBodyLayout = 21;

// Entries of the fonts (kFontFolder) and of the loose pictures (kPicturesFolder).
constexpr uint16_t kCaptionFont = 0;
constexpr uint16_t kCompletedFont = 1;
constexpr uint16_t kTitleFont = 2;
constexpr uint16_t kSmallFont = 3;
constexpr uint16_t kTrailStamp = 143;
constexpr uint16_t kTrailSegmentStart = 180;
constexpr uint16_t kTrailRunEnd = 181;
constexpr uint16_t kShadowPicture = 202;

}  // namespace vosk::pack
