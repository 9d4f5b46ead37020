#pragma once

#include <boost/intrusive/list.hpp>

#include "engine/core/rect.h"
#include "engine/render/draw_element.h"
#include "engine/render/frame_allocator.h"

namespace vosk::vre {

class ClipTarget;
class Context;

// A run of consecutive draw elements sharing one context; lives in frame memory and owns its
// elements.
class Batch : public FrameObject {
  public:
    explicit Batch(Context* context = nullptr) : context_(context) {}
    virtual ~Batch();

    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void add(DrawElement* element) {
        elements_.push_back(*element);
        toDestroy_ += element->needsDestroy() ? 1u : 0u;
    }
    // Switches GL from previous's state to this batch's context. A batch without a context
    // (a clip batch) takes previous's, so the batch after it compares with the last real state.
    void applyContext(Context* previous);

    // Writes the elements' geometry into the context's buffer. False when the buffer filled up
    // before the last element: the batch holds what fitted, and the next call, after the
    // buffer has been uploaded and drawn, goes on from the first element that did not.
    virtual bool fill() = 0;
    virtual void upload() = 0;
    virtual void draw() = 0;

    Context* context() const { return context_; }
    const ElementList& elements() const { return elements_; }

    // Links the batch into the engine's list.
    boost::intrusive::list_member_hook<> listHook;

  protected:
    Context* context_;
    ElementList elements_;
    unsigned toDestroy_ = 0;  // elements whose destructor has work to do
};

using BatchList = boost::intrusive::list<
    Batch,
    boost::intrusive::member_hook<Batch, boost::intrusive::list_member_hook<>, &Batch::listHook>,
    boost::intrusive::constant_time_size<true>>;

// The most vertices (array draws) or indices (indexed draws) one draw call hands to GL for a
// list of triangles, lines or points; a longer range goes in several calls. Mesa's software
// vertex pipeline takes a path about ten times dearer per triangle, on the calling thread,
// for indexed draws past 1,024 indices (array draws past some 2,500 vertices) once the frame
// holds a few thousand triangles. 1,020 is the largest multiple of 6 below 1,024, so every
// call ends on a whole quad, triangle and line.
inline constexpr int kMaxDrawCount = 1020;

// Draws a range of its context's vertex buffer.
class VertexBatch : public Batch {
  public:
    using Batch::Batch;
    bool fill() override;
    void upload() override;

    int first() const { return first_; }
    int count() const { return count_; }

  protected:
    // The range in calls of at most kMaxDrawCount for lists; a strip, loop or fan in one.
    void drawRange(bool indexed) const;

    int first_ = 0;
    int count_ = 0;
    DrawElement* resume_ = nullptr;  // the first element the last fill left out
};

class IndexedBatch : public VertexBatch {
  public:
    using VertexBatch::VertexBatch;
    void draw() override;
};

class QuadsBatch : public VertexBatch {
  public:
    using VertexBatch::VertexBatch;
    void draw() override;
};

class ArrayBatch : public VertexBatch {
  public:
    using VertexBatch::VertexBatch;
    void draw() override;
};

// Elements that draw themselves from client memory.
class ClientArrayBatch : public Batch {
  public:
    using Batch::Batch;
    bool fill() override { return true; }
    void upload() override {}
    void draw() override;
};

class PushClipBatch : public ClientArrayBatch {
  public:
    PushClipBatch(ClipTarget* target, const Rect<float>& rect) : target_(target), rect_(rect) {}
    void draw() override;

    const Rect<float>& rect() const { return rect_; }

  private:
    ClipTarget* target_;
    Rect<float> rect_;
};

class PopClipBatch : public ClientArrayBatch {
  public:
    explicit PopClipBatch(ClipTarget* target) : target_(target) {}
    void draw() override;

  private:
    ClipTarget* target_;
};

}  // namespace vosk::vre
