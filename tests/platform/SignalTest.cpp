#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Signal.h"

namespace Ovalisk::Platform {
namespace {

// Something that owns a signal and can be thrown away by one of its own listeners, as a panel
// closed from its own button's click.
struct Emitter {
    Signal<int> Fired;
};

TEST(SignalTest, ListenerDestroyingTheEmitterEndsTheRaiseSafely) {
    std::vector<std::string> calls;
    auto emitter = std::make_unique<Emitter>();
    emitter->Fired.Subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
    emitter->Fired.Subscribe([&](int) {
        calls.push_back("closer");
        emitter.reset();
    });
    emitter->Fired.Subscribe([&](int) { calls.push_back("after"); });

    emitter->Fired.Raise(4);

    EXPECT_EQ(emitter, nullptr);
    // The later listener belonged to the destroyed signal: it does not run.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 4", "closer"}));
}

TEST(SignalTest, DestroyingTheEmitterInsideANestedRaiseEndsTheOuterRaiseToo) {
    std::vector<std::string> calls;
    auto emitter = std::make_unique<Emitter>();
    emitter->Fired.Subscribe([&](int v) {
        calls.push_back("outer " + std::to_string(v));
        if (v == 1) emitter->Fired.Raise(2);
    });
    emitter->Fired.Subscribe([&](int v) {
        calls.push_back("closer " + std::to_string(v));
        if (v == 2) emitter.reset();
    });

    emitter->Fired.Raise(1);

    EXPECT_EQ(emitter, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer 1", "outer 2", "closer 2"}));
}

TEST(SignalTest, UnsubscribingDuringARaiseSkipsThoseNotYetCalled) {
    Signal<> signal;
    std::vector<int> calls;
    Signal<>::Token second = 0;
    Signal<>::Token first = signal.Subscribe([&] {
        calls.push_back(1);
        signal.Unsubscribe(second);
    });
    second = signal.Subscribe([&] { calls.push_back(2); });
    signal.Subscribe([&] {
        calls.push_back(3);
        signal.Unsubscribe(first);
        signal.Subscribe([&] { calls.push_back(4); });
    });

    signal.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    signal.Raise();
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace Ovalisk::Platform
