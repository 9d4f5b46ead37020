/*
 * Builds context descriptions, orders them as keys, and moves GL between contexts. A Context
 * applies its buffer, then its two texture units, then its blend. applyAfter hands each part the
 * previous context's part so that part can switch only what differs. activeUnit_ records which
 * unit GL has selected afterwards, and the next switch starts from it.
 */
#include "engine/render/context.h"

#include <functional>

#include "engine/render/blend_mode.h"
#include "engine/render/engine.h"

namespace vosk::vre {

ContextDesc::ContextDesc(GLenum m) : blend(BlendMode::opaque()), mode(m) {
    // With no current engine the buffer stays null until setBuffer.
    if (Engine* engine = Engine::current())
        buffer = engine->buffers().clientMemory();
    units[0].setUnit(0);
    units[1].setUnit(1);
}

ContextDesc::ContextDesc(const Context& c) : buffer(c.buffer()), blend(c.blend()), mode(c.mode()) {
    // setUnit stores each state by its own unit index, so the order of these two calls does not
    // decide the slot.
    setUnit(c.unit(1));
    setUnit(c.unit(0));
}

bool ContextDesc::operator<(const ContextDesc& o) const {
    // std::less gives a total order even on unrelated pointers, which plain < does not guarantee.
    std::less<const void*> less;
    if (buffer != o.buffer)
        return less(buffer, o.buffer);
    if (units[1] < o.units[1])
        return true;
    if (o.units[1] < units[1])
        return false;
    if (units[0] < o.units[0])
        return true;
    if (o.units[0] < units[0])
        return false;
    if (blend != o.blend)
        return less(blend, o.blend);
    return mode < o.mode;
}

ContextDesc linesContextDesc(const BlendMode* blend) {
    ContextDesc desc(GL_LINES);
    desc.setBuffer(Engine::current()->buffers().indexedBuffer()).setBlend(blend);
    return desc;
}

ContextDesc linesContextDesc() {
    return linesContextDesc(BlendMode::opaque());
}

ContextDesc colorQuadsContextDesc(const BlendMode* blend) {
    ContextDesc desc(GL_TRIANGLES);
    desc.setBuffer(Engine::current()->buffers().quadsBuffer<ColoredVertex>()).setBlend(blend);
    return desc;
}

Context::Context(unsigned id, const ContextDesc& desc)
    : id_(id), buffer_(desc.buffer), blend_(desc.blend), mode_(desc.mode) {
    units_[0] = desc.units[0];
    units_[1] = desc.units[1];
}

void Context::apply() {
    buffer_->apply();
    for (int i = 0; i < 2; ++i) {
        units_[i].activate();
        activeUnit_ = i;
        // After the loop unit 1 is selected, and activeUnit_ says so.
        units_[i].apply();
    }
    blend_->apply();
}

void Context::applyAfter(Context* previous) {
    if (!previous) {
        apply();
        return;
    }
    buffer_->applyAfter(previous->buffer_);
    // The unit GL has selected is switched first, without selecting it again.
    int u = previous->activeUnit_;
    activeUnit_ = u;
    units_[u].applyAfter(previous->units_[u]);
    for (int i = 0; i < 2; ++i) {
        if (i == u)
            continue;
        // A unit disabled before and after needs no call, so it is not selected for nothing.
        if (units_[i].enabled || previous->units_[i].enabled) {
            units_[i].activate();
            // E.g. previous left unit 1 selected and unit 0 is disabled in both: unit 0 is
            // switched without activate(), and activeUnit_ stays 1.
            activeUnit_ = i;
        }
        units_[i].applyAfter(previous->units_[i]);
    }
    blend_->applyAfter(previous->blend_);
}

Batch* Context::createBatch() {
    return buffer_->createBatch(this);
}

}  // namespace vosk::vre
