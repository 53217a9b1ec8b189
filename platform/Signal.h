#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Ovalisk::Platform {

// A multicast notification: listeners run in subscription order. A listener may unsubscribe
// itself or others while the signal is being raised; an unsubscribed listener is not called. A
// listener may also destroy the signal's owner: the raise (and any raise it is nested in) ends
// there without touching the signal again.
template <typename... Args>
class Signal {
public:
    using Token = int;

    Signal() = default;
    ~Signal() {
        if (_raising) *_raising = false;
    }
    // A copy has the listeners, not the raise in progress.
    Signal(const Signal& other) : _listeners(other._listeners), _lastToken(other._lastToken) {}
    Signal& operator=(const Signal& other) {
        _listeners = other._listeners;
        _lastToken = other._lastToken;
        return *this;
    }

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
        // The destructor clears the innermost raise's flag; each raise passes it outwards.
        bool alive = true;
        bool* outer = std::exchange(_raising, &alive);
        for (Entry& e : snapshot) {
            bool subscribed = std::any_of(_listeners.begin(), _listeners.end(),
                                          [&](const Entry& l) { return l.Id == e.Id; });
            if (subscribed) e.Listener(args...);
            if (!alive) break;
        }
        if (!alive) {
            if (outer) *outer = false;
            return;
        }
        _raising = outer;
    }

    size_t Count() const { return _listeners.size(); }

private:
    struct Entry {
        Token Id;
        std::function<void(Args...)> Listener;
    };
    std::vector<Entry> _listeners;
    Token _lastToken = 0;
    bool* _raising = nullptr;
};

}  // namespace Ovalisk::Platform
