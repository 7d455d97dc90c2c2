#pragma once
// A map from peak id to a record, held as an array indexed by the id: the
// visibility search looks a record up for every peak of every pass, and ids
// are small, dense and never negative. It reads like the ordered map it
// stands for (find, count, at, emplace, iteration in ascending id), and a
// record keeps its address for as long as it is held.
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace orolume {

template <class T>
class IdTable {
 public:
  using value_type = std::pair<const int, T>;

  template <bool Const>
  class Iterator {
   public:
    using Owner = std::conditional_t<Const, const IdTable, IdTable>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = IdTable::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;

    Iterator() = default;
    Iterator(Owner* owner, std::size_t index) : owner_(owner), index_(index) { Skip(); }
    // A mutable iterator reads as a constant one.
    operator Iterator<true>() const { return Iterator<true>(owner_, index_); }

    reference operator*() const { return *owner_->slots_[index_]; }
    pointer operator->() const { return owner_->slots_[index_].get(); }
    Iterator& operator++() {
      ++index_;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    void Skip() {
      while (index_ < owner_->slots_.size() && !owner_->slots_[index_]) ++index_;
    }
    Owner* owner_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  IdTable() = default;
  IdTable(const IdTable& other) { *this = other; }
  IdTable& operator=(const IdTable& other) {
    if (this == &other) return *this;
    std::vector<std::unique_ptr<value_type>> slots(other.slots_.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (other.slots_[i]) slots[i] = std::make_unique<value_type>(*other.slots_[i]);
    }
    slots_ = std::move(slots);
    size_ = other.size_;
    return *this;
  }
  IdTable(IdTable&&) noexcept = default;
  IdTable& operator=(IdTable&&) noexcept = default;

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, slots_.size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, slots_.size()}; }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    slots_.clear();
    size_ = 0;
  }

  // The record of `id`, or null: the look-up of the hot paths.
  T* Get(int id) {
    return Holds(id) ? &slots_[static_cast<std::size_t>(id)]->second : nullptr;
  }
  const T* Get(int id) const {
    return Holds(id) ? &slots_[static_cast<std::size_t>(id)]->second : nullptr;
  }

  iterator find(int id) { return Holds(id) ? iterator(this, static_cast<std::size_t>(id)) : end(); }
  const_iterator find(int id) const { return Holds(id) ? const_iterator(this, static_cast<std::size_t>(id)) : end(); }
  std::size_t count(int id) const { return Holds(id) ? 1 : 0; }
  T& at(int id) {
    if (!Holds(id)) throw std::out_of_range("IdTable::at: no record for id " + std::to_string(id));
    return slots_[static_cast<std::size_t>(id)]->second;
  }
  const T& at(int id) const { return const_cast<IdTable*>(this)->at(id); }

  // Adds a record unless the id has one; a negative id is refused.
  std::pair<iterator, bool> emplace(int id, T record) {
    if (id < 0) return {end(), false};
    const auto index = static_cast<std::size_t>(id);
    if (index >= slots_.size()) slots_.resize(index + 1);
    if (slots_[index]) return {iterator(this, index), false};
    slots_[index] = std::make_unique<value_type>(id, std::move(record));
    ++size_;
    return {iterator(this, index), true};
  }

 private:
  bool Holds(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < slots_.size() && slots_[static_cast<std::size_t>(id)];
  }

  std::vector<std::unique_ptr<value_type>> slots_;
  std::size_t size_ = 0;
};

}  // namespace orolume
