#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Ovalisk::Core {

// Stable storage for objects that others point to: objects live in fixed chunks that never move,
// and a released slot goes onto a free list for the next Make. Nothing is freed before the pool
// itself, so a pointer into the pool never dangles; whether the slot still holds the same object
// is the owner's business (tentacles check their never-repeated Id). Make allocates only when all
// reserved slots are taken; Release never allocates.
template <class T>
class Pool {
public:
    explicit Pool(std::size_t chunkSize) : _chunkSize(chunkSize > 0 ? chunkSize : 1) {}

    // Makes sure at least `n` slots exist.
    void Reserve(std::size_t n) {
        while (_capacity < n) AddChunk();
    }

    template <class... A>
    T* Make(A&&... args) {
        if (_free.empty()) AddChunk();
        T* slot = _free.back();
        _free.pop_back();
        *slot = T(std::forward<A>(args)...);
        return slot;
    }

    // Returns the slot for reuse; `reset` is the value the slot reads while unused.
    void Release(T* slot, T reset = T()) {
        *slot = std::move(reset);
        _free.push_back(slot);
    }

    std::size_t Capacity() const { return _capacity; }

private:
    void AddChunk() {
        auto chunk = std::make_unique<T[]>(_chunkSize);
        _free.reserve(_capacity + _chunkSize);
        // Lowest addresses come out first, so fresh worlds hand out slots in order.
        for (std::size_t i = _chunkSize; i-- > 0;) _free.push_back(&chunk[i]);
        _chunks.push_back(std::move(chunk));
        _capacity += _chunkSize;
    }

    std::size_t _chunkSize;
    std::size_t _capacity = 0;
    std::vector<std::unique_ptr<T[]>> _chunks;
    std::vector<T*> _free;
};

}  // namespace Ovalisk::Core
