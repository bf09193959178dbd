#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

// Prepared statements of one connection kept between their uses, by their SQL text, so
// that a statement sent again is not parsed again. A statement is taken out while it
// runs and given back once finished: two uses of one text at a time each have their
// own, and what the cache holds never has a result open. It keeps a few dozen texts;
// the one used least recently goes first.
//
// Clearing it (the connection is reopened) starts a new generation: a statement taken
// out before is not kept when it comes back, since it belongs to the old connection.
template <class Prepared>
class StatementCache {
public:
    static constexpr std::size_t Capacity = 48;

    std::optional<Prepared> take(const QString &sql)
    {
        const auto found = idle_.find(sql);
        if (found == idle_.end())
            return std::nullopt;
        Prepared prepared = std::move(found->second.prepared);
        idle_.erase(found);
        return prepared;
    }

    // Keeps a finished statement taken or prepared in `generation`; one already kept
    // for the text stays, and the new one is dropped.
    void give(const QString &sql, Prepared prepared, std::uint64_t generation)
    {
        if (generation != generation_ || idle_.count(sql) > 0)
            return;
        if (idle_.size() >= Capacity)
            dropLeastRecent();
        idle_.emplace(sql, Entry{std::move(prepared), ++clock_});
    }

    std::uint64_t generation() const { return generation_; }

    void clear()
    {
        idle_.clear();
        ++generation_;
    }

    std::size_t size() const { return idle_.size(); }

private:
    struct Entry {
        Prepared prepared;
        std::uint64_t lastUse;
    };

    void dropLeastRecent()
    {
        auto oldest = idle_.begin();
        for (auto it = idle_.begin(); it != idle_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        idle_.erase(oldest);
    }

    std::unordered_map<QString, Entry> idle_;
    std::uint64_t clock_ = 0;
    std::uint64_t generation_ = 0;
};
