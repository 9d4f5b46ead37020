#include "engine/render/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/array_vertex_buffer.h"
#include "engine/render/clip_target.h"
#include "engine/render/gl.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/texture.h"

namespace vosk::vre {
namespace {

using Calls = std::vector<std::string>;
using test::RenderTest;

// An element with given bounds that draws nothing.
class BoxElement : public DrawElement {
  public:
    BoxElement(Context* c, const Rect<float>& r) : DrawElement(c, r) {}
    void fill(VertexBufferBase*) override {}
};

// A box that counts its destructor runs; owning says whether it asks its batch for them.
class CountedBox : public BoxElement {
  public:
    CountedBox(Context* c, bool owning, int* destroyed) : BoxElement(c, Rect<float>(1, 1, 1, 1)) {
        destroyed_ = destroyed;
        needsDestroy_ = owning;
    }
    ~CountedBox() override { ++*destroyed_; }

  private:
    int* destroyed_;
};

// Puts count coloured vertices into an array buffer.
class VerticesElement : public DrawElement {
  public:
    VerticesElement(Context* c, int count)
        : DrawElement(c, Rect<float>(1, 1, 1, 1)), count_(count) {}
    void fill(VertexBufferBase* buffer) override {
        auto& vertices = static_cast<ArrayVertexBuffer<ColoredVertex>*>(buffer)->vertices();
        vertices.insert(vertices.end(), static_cast<size_t>(count_),
                        ColoredVertex{1, 1, 0, 0, 0, 255});
    }

  private:
    int count_;
};

class RecordingClip : public ClipTarget {
  public:
    void pushClip(const Rect<float>& r) override {
        if (gl::recording)
            gl::recording->push_back("push");
        pushed.push_back(r);
    }
    void popClip() override {
        if (gl::recording)
            gl::recording->push_back("pop");
        ++pops;
    }
    std::vector<Rect<float>> pushed;
    int pops = 0;
};

// Flushes and returns the GL calls of the flush that start with prefix.
Calls flushCalls(Engine& e, const std::string& prefix) {
    gl::Recording rec;
    e.flush();
    Calls out;
    for (const std::string& c : rec.calls()) {
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    }
    return out;
}

// One draw call of the recording, read back: glDrawElements(mode, count, type, offset) or
// glDrawArrays(mode, first, count).
struct Draw {
    std::string mode;
    long first = 0;  // the first vertex, or the first index
    long count = 0;
};
Draw parseDraw(const std::string& call) {
    std::vector<std::string> args;
    size_t at = call.find('(') + 1;
    for (size_t comma; (comma = call.find(", ", at)) != std::string::npos; at = comma + 2)
        args.push_back(call.substr(at, comma - at));
    args.push_back(call.substr(at, call.size() - 1 - at));
    if (call.rfind("glDrawArrays", 0) == 0)
        return Draw{args[0], std::stol(args[1]), std::stol(args[2])};
    return Draw{args[0], std::stol(args[3]) / 2, std::stol(args[1])};
}

bool isDraw(const std::string& call) {
    return call.rfind("glDrawElements", 0) == 0 || call.rfind("glDrawArrays", 0) == 0;
}

// The draws among a flush's GL calls, each run of draw calls with nothing between them that
// carries on where the call before ended joined into one range: what the engine drew of a
// batch, however many calls it took.
Calls drawnRanges(const Calls& calls) {
    Calls out;
    Draw run;
    bool open = false;
    bool follows = false;  // the call before was a draw
    const auto close = [&] {
        if (open)
            out.push_back(run.mode + " " + std::to_string(run.first) + "+" +
                          std::to_string(run.count));
        open = false;
    };
    for (const std::string& call : calls) {
        if (!isDraw(call)) {
            follows = false;
            continue;
        }
        const Draw d = parseDraw(call);
        if (open && follows && d.mode == run.mode && d.first == run.first + run.count) {
            run.count += d.count;
        } else {
            close();
            run = d;
            open = true;
        }
        follows = true;
    }
    close();
    return out;
}

std::vector<size_t> batchSizes(const Engine& e) {
    std::vector<size_t> out;
    for (const Batch& b : e.batches())
        out.push_back(b.elements().size());
    return out;
}

using EngineTest = RenderTest;

TEST_F(EngineTest, ContextsAreSharedAndIdsComeFromTheTopOfADoublingSpace) {
    Context* a = engine_.getContext(colorQuadsContextDesc(BlendMode::opaque()));
    EXPECT_EQ(engine_.getContext(colorQuadsContextDesc(BlendMode::opaque())), a);
    EXPECT_EQ(engine_.contextCount(), 1u);
    EXPECT_EQ(a->id(), 1u);
    EXPECT_EQ(quads(BlendMode::alphaBlend())->id(), 0u);
    EXPECT_EQ(engine_.idSpace(), 2u);
    EXPECT_EQ(quads(BlendMode::get(1, 1))->id(), 3u);
    EXPECT_EQ(engine_.idSpace(), 4u);
    EXPECT_EQ(quads(BlendMode::get(1, 0))->id(), 2u);
    EXPECT_EQ(quads(BlendMode::get(3, 1))->id(), 7u);
    EXPECT_EQ(engine_.idSpace(), 8u);

    // A description made back from a context finds that context.
    EXPECT_EQ(engine_.getContext(ContextDesc(*a)), a);
}

TEST_F(EngineTest, CullsOnlyElementsStrictlyOutsideTheViewport) {
    const float below10 = std::nextafter(10.0f, 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Rect<float> bounds;
        bool kept;
    };
    const Case cases[] = {
        {"right edge on left edge", {5, 15, 5, 1}, true},
        {"right edge just left", {5, 15, below10 - 5, 1}, false},
        {"zero-sized at far corner", {30, 30, 0, 0}, true},
        {"past the right", {31, 15, 1, 1}, false},
        {"below", {15, 5, 1, 4.5f}, false},
        {"above", {15, 30.5f, 1, 1}, false},
        {"NaN never culls", {nan, 15, 1, 1}, true},
        {"inside", {12, 12, 4, 4}, true},
    };
    Context* c = engine_.getContext(ContextDesc(GL_TRIANGLES));
    for (const Case& k : cases) {
        engine_.setViewport(Rect<float>(10, 10, 20, 20));
        engine_.addElement(std::make_unique<BoxElement>(c, k.bounds));
        EXPECT_EQ(engine_.batches().size(), k.kept ? 1u : 0u) << k.what;
        engine_.flush();
    }

    // After a flush the viewport is empty at the origin.
    EXPECT_EQ(engine_.viewport(), Rect<float>());
    engine_.addElement(std::make_unique<BoxElement>(c, Rect<float>(-1, -1, 1, 1)));
    engine_.addElement(std::make_unique<BoxElement>(c, Rect<float>(0.5f, 0.5f, 1, 1)));
    EXPECT_EQ(batchSizes(engine_), std::vector<size_t>{1});
}

TEST_F(EngineTest, BatchesConsecutiveElementsWithoutReorderingAndCountsTheFrame) {
    Context* a = quads();
    Context* b = quads(BlendMode::alphaBlend());
    engine_.addElement(quad(a, 0, 0, 4, 4));
    engine_.addElement(quad(a, 4, 0, 4, 4));
    engine_.addElement(quad(b, 8, 0, 4, 4));
    engine_.addElement(quad(a, 100, 100, 4, 4));  // culled
    engine_.addElement(quad(a, 12, 0, 4, 4));
    EXPECT_EQ(batchSizes(engine_), (std::vector<size_t>{2, 1, 1}));
    EXPECT_EQ(engine_.pendingStats().elementsAdded, 5u);
    engine_.flush();
    EXPECT_TRUE(engine_.batches().empty());
    const FrameStats& s = engine_.stats();
    EXPECT_EQ(s.elementsAdded, 5u);
    EXPECT_EQ(s.elementsCulled, 1u);
    EXPECT_EQ(s.batches, 3u);
    EXPECT_EQ(s.drawCalls, 3u);
    EXPECT_GT(s.stateChanges, 0u);
    EXPECT_EQ(engine_.pendingStats().elementsAdded, 0u);
}

// The draw calls are timed only when asked, and each flush reports its own time.
TEST_F(EngineTest, DrawCallsAreTimedOnlyWhenAskedAndPerFlush) {
    const auto drawMany = [this] {
        for (int i = 0; i < 100; ++i)
            engine_.addElement(
                quad(quads(i % 2 ? BlendMode::alphaBlend() : BlendMode::opaque()), 0, 0, 8, 8));
        engine_.flush();
        return engine_.stats().drawCallMs;
    };
    EXPECT_EQ(drawMany(), 0.0) << "off by default";
    engine_.setTimeDrawCalls(true);
    EXPECT_GT(drawMany(), 0.0);
    engine_.flush();
    EXPECT_EQ(engine_.stats().drawCallMs, 0.0) << "a flush that draws nothing";
    engine_.setTimeDrawCalls(false);
    EXPECT_EQ(drawMany(), 0.0);
}

TEST_F(EngineTest, TwoBatchesOfOneBufferShareOneUploadAndDrawTheirOwnRanges) {
    engine_.addElement(quad(quads(), 0, 0, 4, 4));
    engine_.addElement(quad(quads(BlendMode::alphaBlend()), 0, 0, 4, 4));
    engine_.addElement(quad(quads(BlendMode::alphaBlend()), 0, 0, 4, 4));
    gl::Recording rec;
    engine_.flush();
    Calls uploads, draws;
    for (const std::string& c : rec.calls()) {
        if (c.rfind("glBufferData(GL_ARRAY_BUFFER", 0) == 0)
            uploads.push_back(c);
        if (c.rfind("glDraw", 0) == 0)
            draws.push_back(c);
    }
    EXPECT_EQ(uploads, (Calls{"glBufferData(GL_ARRAY_BUFFER, 144, GL_DYNAMIC_DRAW)"}));
    EXPECT_EQ(draws, (Calls{"glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 0)",
                            "glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, 12)"}));
}

TEST_F(EngineTest, ClipBatchTakesThePreviousContextSoTheNextBatchSwitchesFromIt) {
    RecordingClip clip;
    engine_.setClipTarget(&clip);
    Context* a = quads();
    engine_.addElement(quad(a, 0, 0, 4, 4));
    engine_.pushClip(Rect<float>(1, 2, 3, 4));
    engine_.addElement(quad(a, 0, 0, 4, 4));
    engine_.popClip();
    EXPECT_EQ(batchSizes(engine_), (std::vector<size_t>{1, 0, 1, 0}));
    gl::Recording rec;
    engine_.flush();
    const Calls& calls = rec.calls();
    auto push = std::find(calls.begin(), calls.end(), "push");
    ASSERT_NE(push, calls.end());
    // Same context again: no call at all, not even a texture unit selected.
    EXPECT_EQ(Calls(push + 1, calls.end()),
              (Calls{"glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 12)", "pop"}));
    EXPECT_EQ(clip.pushed, std::vector<Rect<float>>{Rect<float>(1, 2, 3, 4)});
    EXPECT_EQ(clip.pops, 1);
}

// A full apply leaves unit 1 selected. A switch works on the selected unit first and selects
// the other only when that one is enabled before or after.
TEST_F(EngineTest, ASwitchSelectsTheOtherTextureUnitOnlyWhenItHasSomethingToChange) {
    const std::vector<unsigned char> texels(4 * 4 * 4);
    const std::shared_ptr<Texture> t = Texture::create(1, 4, 4, texels.data(), texels.size());
    ASSERT_TRUE(t);
    auto textured = [&](int unit) {
        ContextDesc desc = colorQuadsContextDesc(BlendMode::opaque());
        desc.setUnit(TextureUnitState(unit, t, nullptr));
        return engine_.getContext(desc);
    };
    Context* plain = quads();
    Context* unit0 = textured(0);
    Context* unit1 = textured(1);
    Context* blended = quads(BlendMode::alphaBlend());
    struct Case {
        const char* name;
        Context* from;
        Context* to;
        Calls selects;
    } cases[] = {
        {"untextured to untextured", plain, blended, {}},
        {"untextured to unit 0", plain, unit0, {"glActiveTexture(GL_TEXTURE0)"}},
        {"unit 0 to untextured", unit0, plain, {"glActiveTexture(GL_TEXTURE0)"}},
        {"unit 1 to untextured", unit1, plain, {}},
        {"untextured to unit 1", plain, unit1, {}},
        {"unit 0 to unit 1", unit0, unit1, {"glActiveTexture(GL_TEXTURE0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.addElement(quad(c.from, 0, 0, 4, 4));
        engine_.addElement(quad(c.to, 0, 0, 4, 4));
        gl::Recording rec;
        engine_.flush();
        const Calls& calls = rec.calls();
        auto isDraw = [](const std::string& call) { return call.rfind("glDraw", 0) == 0; };
        auto first = std::find_if(calls.begin(), calls.end(), isDraw);
        ASSERT_NE(first, calls.end());
        auto second = std::find_if(first + 1, calls.end(), isDraw);
        ASSERT_NE(second, calls.end());
        Calls selects;
        for (auto it = first + 1; it != second; ++it) {
            if (it->rfind("glActiveTexture", 0) == 0)
                selects.push_back(*it);
        }
        EXPECT_EQ(selects, c.selects);
        EXPECT_EQ(std::find_if(second + 1, calls.end(), isDraw), calls.end());
    }
}

TEST_F(EngineTest, FlushStartingWithAClipAppliesTheNextContextInFull) {
    // The opaque state keeps the last function GL was given; make that {GL_ONE, GL_ZERO}.
    BlendMode::opaque()->applyAfter(BlendMode::get(1, 0));
    RecordingClip clip;
    engine_.setClipTarget(&clip);
    engine_.pushClip(Rect<float>(0, 0, 10, 10));
    engine_.addElement(quad(quads(), 0, 0, 4, 4));
    engine_.popClip();
    gl::Recording rec;
    engine_.flush();
    const Calls& calls = rec.calls();
    auto push = std::find(calls.begin(), calls.end(), "push");
    ASSERT_NE(push, calls.end());
    GLuint array = engine_.buffers().quadsBuffer<ColoredVertex>()->arrayPart().glBuffer().name();
    GLuint index = engine_.buffers().quadsIndexBuffer().glBuffer().name();
    Calls expected = {
        "glBindBuffer(GL_ARRAY_BUFFER, " + std::to_string(array) + ")",
        "glEnableClientState(GL_VERTEX_ARRAY)",
        "glVertexPointer(2, GL_FLOAT, 12, 0)",
        "glEnableClientState(GL_COLOR_ARRAY)",
        "glColorPointer(4, GL_UNSIGNED_BYTE, 12, 8)",
        "glDisableClientState(GL_POINT_SIZE_ARRAY_OES)",
        "glClientActiveTexture(GL_TEXTURE1)",
        "glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
        "glClientActiveTexture(GL_TEXTURE0)",
        "glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
        "glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, " + std::to_string(index) + ")",
        "glActiveTexture(GL_TEXTURE0)",
        "glDisable(GL_TEXTURE_2D)",
        "glActiveTexture(GL_TEXTURE1)",
        "glDisable(GL_TEXTURE_2D)",
        "glDisable(GL_BLEND)",
        "glBlendFunc(GL_ONE, GL_ZERO)",
        "glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 0)",
        "pop",
    };
    EXPECT_EQ(Calls(push + 1, calls.end()), expected);
}

TEST_F(EngineTest, ContextWithAGoneTextureIsErasedAtFlushAndItsIdReused) {
    Context* kept = quads();
    ContextDesc desc = colorQuadsContextDesc(BlendMode::alphaBlend());
    desc.units[0].enabled = true;  // enabled without a texture: gone
    Context* gone = engine_.getContext(desc);
    unsigned goneId = gone->id();
    EXPECT_TRUE(gone->texturesExpired());
    EXPECT_EQ(engine_.contextCount(), 2u);

    engine_.setViewport(Rect<float>(5, 5, 5, 5));
    engine_.flush();  // nothing drawn: only the sweep and the viewport reset
    EXPECT_EQ(engine_.contextCount(), 1u);
    EXPECT_EQ(engine_.viewport(), Rect<float>());
    EXPECT_EQ(quads(), kept);
    EXPECT_EQ(quads(BlendMode::get(1, 1))->id(), goneId);
}

TEST_F(EngineTest, QuadsIndexDataStartsAtFiveHundredQuadsAndOnlyGrows) {
    auto frame = [&](int n) {
        for (int i = 0; i < n; ++i)
            engine_.addElement(quad(quads(), 1, 1, 2, 2));
        Calls indexUploads = flushCalls(engine_, "glBufferData(GL_ELEMENT_ARRAY_BUFFER");
        engine_.setViewport(Rect<float>(0, 0, 64, 64));
        return indexUploads;
    };
    EXPECT_EQ(frame(1), (Calls{"glBufferData(GL_ELEMENT_ARRAY_BUFFER, 6000, GL_STATIC_DRAW)"}));
    EXPECT_EQ(frame(501), (Calls{"glBufferData(GL_ELEMENT_ARRAY_BUFFER, 6012, GL_STATIC_DRAW)"}));
    EXPECT_EQ(frame(10), Calls{});
    EXPECT_EQ(engine_.buffers().quadsIndexBuffer().quads(), 501u);
    EXPECT_EQ(engine_.buffers().quadsIndexBuffer().glBuffer().size(), 6012u);
}

// Past what 16-bit indices reach, the flush draws what the buffer holds and goes on with the
// rest, in painter's order, instead of dropping or wrapping anything.
TEST_F(EngineTest, QuadsBeyondSixteenBitIndicesAreDrawnInASecondRound) {
    const unsigned n = 2 * QuadsIndexBuffer::kMaxQuads + 5;
    engine_.addElement(quad(quads(BlendMode::alphaBlend()), 0, 0, 1, 1));
    for (unsigned i = 0; i < n; ++i)
        engine_.addElement(quad(quads(), 0, 0, 1, 1));
    engine_.addElement(quad(quads(BlendMode::alphaBlend()), 0, 0, 1, 1));
    const Calls draws = flushCalls(engine_, "gl");
    const long max = QuadsIndexBuffer::kMaxQuads;
    const long all = 6 * (static_cast<long>(n) + 2);
    const long rest = all - 6 * (2 * max) - 6;
    // One quad, then the opaque run split where the buffer is full, then the last quad.
    EXPECT_EQ(drawnRanges(draws),
              (Calls{"GL_TRIANGLES 0+6", "GL_TRIANGLES 6+" + std::to_string(6 * (max - 1)),
                     "GL_TRIANGLES 0+" + std::to_string(6 * max),
                     "GL_TRIANGLES 0+" + std::to_string(rest),
                     "GL_TRIANGLES " + std::to_string(rest) + "+6"}));
    EXPECT_EQ(engine_.stats().quadLimitFlushes, 2u);
    EXPECT_EQ(engine_.stats().outlineLimitFlushes, 0u);
    EXPECT_EQ(engine_.stats().batches, 3u);
    EXPECT_EQ(engine_.buffers().quadsIndexBuffer().quads(), max);
}

TEST_F(EngineTest, OutlinesBeyondSixteenBitIndicesAreDrawnInASecondRound) {
    // Three open outlines of 30,000 points: the third does not fit after the first two.
    std::vector<Vec2<float>> points(30000, Vec2<float>(1, 1));
    for (int i = 0; i < 3; ++i)
        engine_.addElement(std::make_unique<PolylineElement>(Rgba(), points, false, lines()));
    // One that no flush can hold is left out rather than wrapped (after a round of its own
    // finds that out).
    std::vector<Vec2<float>> huge(70000, Vec2<float>(1, 1));
    engine_.addElement(std::make_unique<PolylineElement>(Rgba(), huge, false, lines()));
    const Calls draws = flushCalls(engine_, "gl");
    const std::string count = std::to_string(2 * (30000 - 1));
    // The round that finds the huge one too large has nothing to draw and makes no call.
    EXPECT_EQ(drawnRanges(draws),
              (Calls{"GL_LINES 0+" + std::to_string(2 * 2 * (30000 - 1)), "GL_LINES 0+" + count}));
    EXPECT_EQ(engine_.stats().outlineLimitFlushes, 2u);
    EXPECT_EQ(engine_.stats().quadLimitFlushes, 0u);
}

// Elements without memory of their own are left to the frame's reset; a batch holding one that
// has memory destroys all of its elements.
// A list longer than kMaxDrawCount goes to GL in several calls, each of whole primitives,
// carrying on where the one before ended; a strip is never cut.
TEST_F(EngineTest, LongListsAreDrawnInCallsOfAtMostTheMostOneCallTakes) {
    ASSERT_EQ(kMaxDrawCount % 6, 0);
    enum Kind { QUADS, LINES, ARRAY_TRIANGLES, ARRAY_STRIP };
    const struct {
        Kind kind;
        int size;  // quads, outline points or vertices
        std::vector<long> counts;
        const char* call;
    } cases[] = {
        {QUADS, 170, {1020}, "glDrawElements"},
        {QUADS, 171, {1020, 6}, "glDrawElements"},
        {QUADS, 400, {1020, 1020, 360}, "glDrawElements"},
        {LINES, 1000, {1020, 978}, "glDrawElements"},
        {ARRAY_TRIANGLES, 2100, {1020, 1020, 60}, "glDrawArrays"},
        {ARRAY_STRIP, 2100, {2100}, "glDrawArrays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", size " << c.size);
        engine_.setViewport(Rect<float>(0, 0, 10, 10));
        if (c.kind == QUADS) {
            for (int i = 0; i < c.size; ++i)
                engine_.addElement(quad(quads(), 0, 0, 1, 1));
        } else if (c.kind == LINES) {
            std::vector<Vec2<float>> points(static_cast<size_t>(c.size), Vec2<float>(1, 1));
            engine_.addElement(std::make_unique<PolylineElement>(Rgba(), points, false, lines()));
        } else {
            ContextDesc desc(c.kind == ARRAY_STRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES);
            desc.setBuffer(engine_.buffers().arrayBuffer<ColoredVertex>());
            engine_.addElement(std::make_unique<VerticesElement>(engine_.getContext(desc), c.size));
        }
        const Calls calls = flushCalls(engine_, "gl");
        std::vector<long> counts;
        for (const std::string& call : calls) {
            if (isDraw(call)) {
                EXPECT_EQ(call.rfind(c.call, 0), 0u) << call;
                counts.push_back(parseDraw(call).count);
            }
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(drawnRanges(calls).size(), 1u);
        EXPECT_EQ(engine_.stats().drawCalls, c.counts.size());
    }
}

TEST_F(EngineTest, ABatchDestroysItsElementsOnlyWhenOneOfThemOwnsMemory) {
    const struct {
        std::vector<bool> owning;  // per element of one batch
        int destroyed;
    } cases[] = {
        {{false, false, false}, 0},
        {{false, true, false}, 3},
        {{true}, 1},
    };
    for (const auto& c : cases) {
        int destroyed = 0;
        engine_.setViewport(Rect<float>(0, 0, 10, 10));
        for (bool owning : c.owning)
            engine_.addElement(std::make_unique<CountedBox>(quads(), owning, &destroyed));
        engine_.flush();
        EXPECT_EQ(destroyed, c.destroyed) << c.owning.size() << " elements";
    }
    // The engine's own quads hold no memory; outlines hold their points.
    Transform t{1, 0, 0, 0, 1, 0};
    EXPECT_FALSE(ColorQuadElement(quads(), Rgba(), t).needsDestroy());
    EXPECT_TRUE(PolylineElement(Rgba(), {{0, 0}, {1, 1}}, false, lines()).needsDestroy());
}

}  // namespace
}  // namespace vosk::vre
