#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Ovalisk::Core {

// A multicast callback raised synchronously; listeners run in the order they subscribed.
//
// Listeners may subscribe or unsubscribe (themselves or others) while the event is being raised:
// a listener added during a raise is first called by the next raise, a listener removed during a
// raise is not called again, and no listener is destroyed while it runs. Raising allocates nothing.
template <class... Args>
class Event {
public:
    using Token = std::uint32_t;
    using Listener = std::function<void(Args...)>;

    Token Subscribe(Listener fn) {
        Token token = ++_lastToken;
        Entry entry{token, std::move(fn), false};
        if (_raising > 0)
            _added.push_back(std::move(entry));
        else
            _entries.push_back(std::move(entry));
        return token;
    }

    // Removes the listener of `token`; an unknown or already removed token is ignored.
    void Unsubscribe(Token token) {
        for (auto* list : {&_entries, &_added}) {
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (it->Id != token || it->Removed) continue;
                if (_raising > 0) {
                    it->Removed = true;
                    _dirty = true;
                } else {
                    list->erase(it);
                }
                return;
            }
        }
    }

    void Raise(Args... args) {
        ++_raising;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!_entries[i].Removed) _entries[i].Fn(args...);
        }
        if (--_raising == 0) Settle();
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto* list : {&_entries, &_added})
            for (const Entry& e : *list) n += e.Removed ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        Token Id;
        Listener Fn;
        bool Removed;
    };

    // Applies what listeners asked for during the raise, once no raise is running.
    void Settle() {
        if (_dirty) {
            std::erase_if(_entries, [](const Entry& e) { return e.Removed; });
            std::erase_if(_added, [](const Entry& e) { return e.Removed; });
            _dirty = false;
        }
        if (!_added.empty()) {
            for (Entry& e : _added) _entries.push_back(std::move(e));
            _added.clear();
        }
    }

    std::vector<Entry> _entries;
    std::vector<Entry> _added;
    Token _lastToken = 0;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace Ovalisk::Core
