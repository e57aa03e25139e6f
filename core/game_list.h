// The game's growable ordered list: positions count from 1; add, insert, remove at a position, item, count.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

// A position outside 1..count raises a subscript error (std::out_of_range), which the guarded step skips.
template <typename T> class game_list {
public:
    int32_t count() const { return int32_t(items_.size()); }
    bool empty() const { return items_.empty(); }

    // Item at a 1-based position.
    T& item(int32_t pos) { return items_.at(index_of(pos)); }
    const T& item(int32_t pos) const { return items_.at(index_of(pos)); }

    void add(T value) { items_.push_back(std::move(value)); }
    // Inserts before position pos (1..count); the item there and those after it move up by one.
    void insert(int32_t pos, T value) { items_.insert(items_.begin() + index_of(pos), std::move(value)); }
    void remove(int32_t pos) { items_.erase(items_.begin() + index_of(pos)); }
    void clear() { items_.clear(); }
    // All items in order, for loops that would otherwise test every position.
    const std::vector<T>& items() const { return items_; }

    bool operator==(const game_list&) const = default;

private:
    std::size_t index_of(int32_t pos) const {
        if (pos < 1 || pos > count())
            throw std::out_of_range("list position out of range");
        return std::size_t(pos - 1);
    }

    std::vector<T> items_;
};
