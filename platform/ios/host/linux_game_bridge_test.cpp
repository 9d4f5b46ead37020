#include "platform/ios/host/linux_game_bridge.h"

#include <gtest/gtest.h>

#include "game/app/social_bridge.h"

namespace vosk {
namespace {

TEST(LinuxGameBridgeTest, SocialStartIsNotedWithoutItsKeyOrSecret) {
    ASSERT_NE(GameBridge::initSocialSdk, nullptr);
    const int before = bridgeCalls().socialStarts;
    GameBridge::initSocialSdk("key", "secret", "Inkblade: The Quest", "Inkblade");
    const BridgeCalls calls = bridgeCalls();
    EXPECT_EQ(calls.socialStarts, before + 1);
    EXPECT_EQ(calls.displayName, "Inkblade: The Quest");
    EXPECT_EQ(calls.shortName, "Inkblade");
}

}  // namespace
}  // namespace vosk
