/*
 * Pins resources by id in an intrusive doubly linked list of holders. Each holder keeps a strong
 * reference from the manager's loader that matches the entry's type. add looks the entry up and
 * logs missing or unknown entries without holding them. append moves ownership from the unique
 * pointer into the links, and clear unlinks from the tail and deletes each holder.
 */
#include "engine/scene/preload_list.h"

#include <string>

#include "engine/scene/file_creator.h"
#include "engine/scene/sound_buffer.h"

namespace vosk::res {

void PreloadList::add(Id id, bool load) {
    Manager& m = Manager::instance();
    const PackEntry* e = m.findEntry(id);
    if (!e) {
        m.logEntryError("Missing pack entry", id);
        return;
    }
    switch (e->type()) {
        case ENTRY_FILE:
            // FILE entries are held only when a maker exists for their extension; the others are
            // skipped without a log line.
            if (hasFileCreator(id)) {
                append(std::make_unique<SharedHolder<snd::Buffer>>(m.loadFile(id, load)));
            }
            break;
        case ENTRY_IMAGE:
            append(std::make_unique<ImageHolder>(m.loadImage(id, load)));
            break;
        case ENTRY_TEXTURE:
            append(std::make_unique<SharedHolder<vre::Texture>>(m.loadTexture(id, load)));
            break;
        case ENTRY_COMPOSITION:
            append(std::make_unique<SharedHolder<Composition>>(m.loadComposition(id, load)));
            break;
        case ENTRY_ANIMATION:
            append(std::make_unique<SharedHolder<Animation>>(m.loadAnimation(id, load)));
            break;
        case ENTRY_FONT:
            append(std::make_unique<SharedHolder<Font>>(m.loadFont(id, load)));
            break;
        case ENTRY_USTRING:
            break;  // texts are plain values
        default:
            // Nothing to hold; said, since a pack with such an entry is damaged.
            m.logEntryError("Tried to preload unknown type " + std::to_string(e->type()), id);
            break;
    }
}

void PreloadList::append(std::unique_ptr<ResourceHolder> holder) {
    // From here the links own the holder, and clear deletes it.
    ResourceHolder* h = holder.release();
    h->prev_ = tail_;
    if (tail_) {
        tail_->next_ = h;
    } else {
        head_ = h;
    }
    tail_ = h;
    ++count_;
}

void PreloadList::clear() {
    while (tail_) {
        ResourceHolder* h = tail_;
        // Each holder is unlinked before it is deleted, so head_, tail_ and count_ stay consistent
        // at every step.
        tail_ = h->prev_;
        if (tail_) {
            tail_->next_ = nullptr;
        } else {
            head_ = nullptr;
        }
        --count_;
        delete h;
    }
}

}  // namespace vosk::res
