#pragma once

#include <cstddef>
#include <memory>

#include "engine/scene/image.h"
#include "engine/scene/manager.h"
#include "engine/scene/resource_id.h"

namespace vosk::res {

// Keeps one strong reference to a resource for a preload list.
class ResourceHolder {
  public:
    virtual ~ResourceHolder() = default;
    // A new holder of the same kind sharing the same resource.
    virtual std::unique_ptr<ResourceHolder> clone() const = 0;

  private:
    friend class PreloadList;
    ResourceHolder* next_ = nullptr;
    ResourceHolder* prev_ = nullptr;
};

// Keeps resources alive while nobody else holds them: the manager's caches are weak. Holders
// sit in the order they were added; the list owns them.
class PreloadList {
  public:
    PreloadList() = default;
    ~PreloadList() { clear(); }
    PreloadList(const PreloadList&) = delete;
    PreloadList& operator=(const PreloadList&) = delete;

    // Holds the resource of id, by the type of its entry. With load false only what is in
    // memory now is pinned (the holder may be empty). Texts and FILE entries without a maker
    // for their extension are not held.
    void add(Id id, bool load);
    // Deletes every holder, the last added first.
    void clear();
    size_t size() const { return count_; }
    const ResourceHolder* first() const { return head_; }
    static const ResourceHolder* next(const ResourceHolder* h) { return h->next_; }

  private:
    void append(std::unique_ptr<ResourceHolder> holder);

    ResourceHolder* head_ = nullptr;
    ResourceHolder* tail_ = nullptr;
    size_t count_ = 0;
};

// The holder of one shared resource (textures, compositions, animations, fonts, sound files).
template <typename T>
class SharedHolder : public ResourceHolder {
  public:
    explicit SharedHolder(std::shared_ptr<T> object) : object_(std::move(object)) {}
    std::unique_ptr<ResourceHolder> clone() const override {
        return std::make_unique<SharedHolder<T>>(object_);
    }
    const std::shared_ptr<T>& object() const { return object_; }

  private:
    std::shared_ptr<T> object_;
};

// The holder of an image: keeping its texture page is what keeps the picture.
class ImageHolder : public ResourceHolder {
  public:
    explicit ImageHolder(Image image) : image_(std::move(image)) {}
    std::unique_ptr<ResourceHolder> clone() const override {
        return std::make_unique<ImageHolder>(image_);
    }
    const Image& image() const { return image_; }

  private:
    Image image_;
};

}  // namespace vosk::res
