#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Ovalisk::Platform {

// A multicast notification: listeners run in subscription order. A listener may unsubscribe
// itself or others while the signal is being raised; an unsubscribed listener is not called.
template <typename... Args>
class Signal {
public:
    using Token = int;

    Token Subscribe(std::function<void(Args...)> listener) {
        _listeners.push_back({++_lastToken, std::move(listener)});
        return _lastToken;
    }

    void Unsubscribe(Token token) {
        auto it =
            std::find_if(_listeners.begin(), _listeners.end(), [&](const Entry& e) { return e.Id == token; });
        if (it != _listeners.end()) _listeners.erase(it);
    }

    void Raise(Args... args) {
        std::vector<Entry> snapshot = _listeners;
        for (Entry& e : snapshot) {
            bool subscribed = std::any_of(_listeners.begin(), _listeners.end(),
                                          [&](const Entry& l) { return l.Id == e.Id; });
            if (subscribed) e.Listener(args...);
        }
    }

    size_t Count() const { return _listeners.size(); }

private:
    struct Entry {
        Token Id;
        std::function<void(Args...)> Listener;
    };
    std::vector<Entry> _listeners;
    Token _lastToken = 0;
};

}  // namespace Ovalisk::Platform
