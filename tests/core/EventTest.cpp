/*
 * Fixes how an event treats its listeners, above all when they change the list or raise the event
 * again while it is running. Each test records the calls in a vector, so both the order and the
 * number of calls are compared.
 */
#include "core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ovalisk::Core {
namespace {

TEST(EventTest, ListenersRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> calls;
    e.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    e.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    e.Raise(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(EventTest, RaisingWithoutListenersDoesNothing) {
    Event<int> e;
    e.Raise(1);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(EventTest, UnsubscribeRemovesOnlyThatListenerAndIgnoresUnknownTokens) {
    Event<> e;
    std::vector<int> calls;
    auto first = e.Subscribe([&] { calls.push_back(1); });
    e.Subscribe([&] { calls.push_back(2); });
    e.Unsubscribe(first);
    // A token that is already used up, or was never handed out, must not remove the second
    // listener.
    e.Unsubscribe(first);
    e.Unsubscribe(9999);
    e.Raise();
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST(EventTest, ListenerRemovingItselfAndALaterOneDuringRaise) {
    Event<> e;
    std::vector<int> calls;
    // Declared before the listeners because the first one captures both by reference and reads
    // them only when raised, after later has been filled in.
    Event<>::Token self = 0, later = 0;
    self = e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(self);
        e.Unsubscribe(later);
    });
    later = e.Subscribe([&] { calls.push_back(2); });
    e.Subscribe([&] { calls.push_back(3); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
}

TEST(EventTest, ListenerAddedDuringRaiseIsCalledFromTheNextRaiseOn) {
    Event<> e;
    std::vector<int> calls;
    bool added = false;
    e.Subscribe([&] {
        calls.push_back(1);
        if (!added) {
            added = true;
            // The list grows while it is being walked. The first raise records 1, the second 1 and
            // 2.
            e.Subscribe([&] { calls.push_back(2); });
        }
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
}

TEST(EventTest, NestedRaiseReachesEveryListener) {
    Event<int> e;
    std::vector<int> calls;
    e.Subscribe([&](int depth) {
        calls.push_back(depth);
        // The inner raise runs to its end first, giving 1 and 11; only then does the outer one go
        // on to the second listener, giving 10.
        if (depth == 0) e.Raise(1);
    });
    e.Subscribe([&](int depth) { calls.push_back(10 + depth); });
    e.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
}

}  // namespace
}  // namespace Ovalisk::Core
