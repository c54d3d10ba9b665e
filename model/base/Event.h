#pragma once
// A list of handlers that a model object raises; subscriptions are undone by
// the token Subscribe returned. Not thread-safe: subscribe and raise on the
// UI thread.
#include <functional>
#include <utility>
#include <vector>

namespace ostra {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler)
    {
        handlers_.emplace_back(nextToken_, std::move(handler));
        return nextToken_++;
    }

    void Unsubscribe(int token)
    {
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }

    bool Empty() const { return handlers_.empty(); }

    // A handler may unsubscribe while it runs, so the raise walks a copy.
    void Raise(Args... args) const
    {
        const auto handlers = handlers_;
        for (const auto& entry : handlers)
            entry.second(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextToken_ = 1;
};

} // namespace ostra
