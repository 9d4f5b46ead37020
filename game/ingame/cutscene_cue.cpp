#include "game/ingame/cutscene_cue.h"

#include "engine/app/view.h"
#include "engine/core/display_type.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/node.h"
#include "game/app/world_context.h"

namespace vosk {

namespace {

constexpr double kCueWindow = 0.05;
constexpr float kTabletScale = 1.07f;
// The tablet's bars below and above the 4:3 picture, in offscreen points.
constexpr float kBarX = 256, kLowerBarY = 10.5f, kUpperBarY = 373.5f;
constexpr float kBarWidth = 512, kBarHeight = 21;

}  // namespace

void fireCues(CutsceneCue* cues, int count, double time, snd::Remote& track, WorldSound& sound) {
    for (int i = 0; i < count; ++i) {
        CutsceneCue& cue = cues[i];
        const double at = cue.time;
        if (cue.fired || at < time - kCueWindow || at > time + kCueWindow)
            continue;
        cue.fired = true;
        const res::Id id(static_cast<uint16_t>(cue.folder), static_cast<uint16_t>(cue.res));
        if (!cue.loop) {
            sound.play(id, false, true);
            continue;
        }
        track.stop();
        if (cue.folder < 0)
            continue;
        track = sound.play(id, true, true);
        track.resume();
    }
}

float storyBarHeight(int displayType) {
    // The offscreen pass is drawn at twice its points.
    return displayType == kTabletDisplay ? 2 * kBarHeight : 0;
}

void addStoryNode(View& view, std::unique_ptr<Node> node, int displayType) {
    const int display = displayType;
    const float k = display == kNormalDisplay ? 0.5f : 0.25f;
    node->x = view.rect().size.x * k;
    node->y = view.rect().size.y * k;
    if (display != kTabletDisplay) {
        view.addNode(std::move(node));
        return;
    }
    node->scaleX *= kTabletScale;
    node->scaleY *= kTabletScale;
    view.addNode(std::move(node));
    for (float y : {kLowerBarY, kUpperBarY}) {
        auto bar =
            std::make_unique<Node>(std::make_unique<ColorQuadDrawable>(false, Rgba(0, 0, 0, 255)));
        bar->x = kBarX;
        bar->y = y;
        bar->scaleX = kBarWidth;
        bar->scaleY = kBarHeight;
        view.addNode(std::move(bar));
    }
}

}  // namespace vosk
