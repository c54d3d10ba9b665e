#pragma once
// A notification without arguments. It may be raised on another thread (the
// audio back end's, for a device change) while the user-interface thread adds
// or removes handlers, so the handler list is replaced as a whole and a
// notification always sees one complete list.
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ostra {

using EmptyEventHandler = std::function<void()>;

class EmptyEvent {
public:
    using Token = int;

    // Returns the token that removes the handler again.
    Token Add(EmptyEventHandler handler)
    {
        Token token = nextToken.fetch_add(1);
        Update([&](HandlerList& list) { list.emplace_back(token, handler); });
        return token;
    }

    void Remove(Token token)
    {
        Update([&](HandlerList& list) { std::erase_if(list, [&](const auto& entry) { return entry.first == token; }); });
    }

    void Raise() const
    {
        std::shared_ptr<const HandlerList> list = handlers.load();
        if (!list)
            return;
        for (const auto& entry : *list)
            entry.second();
    }

private:
    using HandlerList = std::vector<std::pair<Token, EmptyEventHandler>>;

    template <typename Change>
    void Update(Change change)
    {
        std::shared_ptr<const HandlerList> current = handlers.load();
        std::shared_ptr<const HandlerList> replacement;
        do {
            auto list = current ? std::make_shared<HandlerList>(*current) : std::make_shared<HandlerList>();
            change(*list);
            replacement = list->empty() ? nullptr : std::shared_ptr<const HandlerList>(std::move(list));
        } while (!handlers.compare_exchange_weak(current, replacement));
    }

    std::atomic<std::shared_ptr<const HandlerList>> handlers;
    std::atomic<Token> nextToken{1};
};

} // namespace ostra
