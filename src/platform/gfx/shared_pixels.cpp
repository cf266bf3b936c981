/*
 * Reference-counted pixel storage: the instances that share pixels point at one heap block, and
 * whichever lets go last deletes it.
 */
#include "platform/gfx/shared_pixels.h"

#include <utility>

namespace platform {

SharedPixels::SharedPixels(PixelSurface pixels) : block_(new Block{std::move(pixels)}) {}

SharedPixels::SharedPixels(const SharedPixels& other) noexcept : block_(other.block_) {
    if (block_) block_->holders.fetch_add(1, std::memory_order_relaxed);
}

SharedPixels::SharedPixels(SharedPixels&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)) {}

// The by-value parameter already holds its own reference, so swapping makes self-assignment
// harmless and the old block is released when the parameter dies.
SharedPixels& SharedPixels::operator=(SharedPixels other) noexcept {
    std::swap(block_, other.block_);
    return *this;
}

SharedPixels::~SharedPixels() {
    Reset();
}

const PixelSurface& SharedPixels::Surface() const {
    static const PixelSurface kNone;
    return block_ ? block_->pixels : kNone;
}

PixelSurface* SharedPixels::Exclusive() {
    if (!block_ || block_->holders.load(std::memory_order_acquire) != 1) return nullptr;
    return &block_->pixels;
}

void SharedPixels::Reset() {
    Block* block = std::exchange(block_, nullptr);
    // Acquire-release ordering makes other holders' earlier accesses complete before the delete.
    if (block && block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

}  // namespace platform
