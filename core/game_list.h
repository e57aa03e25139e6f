// The game's growable ordered list: positions count from 1; add, insert, remove at a position, item, count.
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

// A position outside 1..count raises a subscript error (std::out_of_range), which the guarded step skips.
template <typename T> class game_list {
public:
    game_list() = default;
    game_list(const game_list&) = default;
    game_list& operator=(const game_list&) = default;
    // The list left behind is empty and no longer shares the stamp.
    game_list(game_list&& other) noexcept : items_(std::move(other.items_)), stamp_(other.stamp_) { other.changed(); }
    game_list& operator=(game_list&& other) noexcept {
        items_ = std::move(other.items_);
        stamp_ = other.stamp_;
        other.changed();
        return *this;
    }

    int32_t count() const { return int32_t(items_.size()); }
    bool empty() const { return items_.empty(); }

    // Item at a 1-based position.
    T& item(int32_t pos) {
        changed(); // the caller may write through the reference
        return items_.at(index_of(pos));
    }
    const T& item(int32_t pos) const { return items_.at(index_of(pos)); }

    void add(T value) {
        changed();
        items_.push_back(std::move(value));
    }
    // Inserts before position pos (1..count); the item there and those after it move up by one.
    void insert(int32_t pos, T value) {
        changed();
        items_.insert(items_.begin() + index_of(pos), std::move(value));
    }
    void remove(int32_t pos) {
        changed();
        items_.erase(items_.begin() + index_of(pos));
    }
    void clear() {
        changed();
        items_.clear();
    }
    // All items in order, for loops that would otherwise test every position.
    const std::vector<T>& items() const { return items_; }

    // A number for the items as they stand: lists with the same stamp hold the same items (a copy keeps the
    // stamp, any change gets a new one, never 0), so a reader may keep what it worked out from the items.
    uint64_t stamp() const {
        if (stamp_ == 0)
            stamp_ = next_stamp().fetch_add(1, std::memory_order_relaxed);
        return stamp_;
    }

    bool operator==(const game_list& other) const { return items_ == other.items_; }

private:
    std::size_t index_of(int32_t pos) const {
        if (pos < 1 || pos > count())
            throw std::out_of_range("list position out of range");
        return std::size_t(pos - 1);
    }

    // Handed out only when asked for: most lists change many times between two readers.
    void changed() { stamp_ = 0; }
    static std::atomic<uint64_t>& next_stamp() {
        static std::atomic<uint64_t> next{1};
        return next;
    }

    std::vector<T> items_;
    mutable uint64_t stamp_ = 0;
};
