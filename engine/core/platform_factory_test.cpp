#include "engine/core/platform_factory.h"

#include <gtest/gtest.h>

#include "engine/core/event_queue.h"

namespace vosk {
namespace {

class SilentQueue : public EventQueue {
  public:
    float accelerometerInterval() override { return 0; }
    void setAccelerometerInterval(float) override {}
};

// This binary links no platform library, so no hook is filled: the first one the engine needs
// stops the program with a line that names it.
TEST(PlatformFactoryDeathTest, AMissingHookStopsAtOnceNamingIt) {
    ASSERT_EQ(PlatformFactory::createMutex, nullptr);
    EXPECT_DEATH(SilentQueue queue,
                 "The platform hook PlatformFactory::createMutex is not set: link the platform "
                 "library");
}

}  // namespace
}  // namespace vosk
