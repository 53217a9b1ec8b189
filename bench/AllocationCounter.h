#pragma once

// Counts every heap allocation of a benchmark program, so a benchmark can show that its hot path
// allocates nothing once warm. Include it from the one source file of the program: it replaces
// the global allocation functions.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace Ovalisk::Bench {

inline std::atomic<long long> AllocationCount{0};

// Allocations so far; the difference of two readings is what happened in between.
inline long long Allocations() {
    return AllocationCount.load(std::memory_order_relaxed);
}

inline void* CountedAlloc(std::size_t size) {
    AllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace Ovalisk::Bench

// The pairs match (malloc with free), which GCC cannot see across the replaced functions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    return Ovalisk::Bench::CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return Ovalisk::Bench::CountedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Ovalisk::Bench::AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
