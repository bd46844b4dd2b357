#pragma once
// Deterministic ordered map and set. Entries sit in an array of places; a new entry takes the
// most recently freed place, else the next place at the end; iteration runs in place order and
// never depends on hash values or addresses. Clear() forgets the freed places; a set whose last
// member is removed forgets them too, while a map emptied by removals keeps them.
// Copies keep the exact layout (places and free list), so a participant that restored a copy
// inserts into the same places afterwards as one that never did.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace qv_detail {

// The key-to-place index: one array sorted by key. Lookups search it; an insert or a removal
// moves the entries above it. It keeps its storage when emptied, so a map that fills and
// empties every tick allocates nothing once it has grown.
template <class K>
class SortedIndex {
 public:
  using Entry = std::pair<K, size_t>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  void clear() { v_.clear(); }
  iterator end() { return v_.end(); }
  const_iterator end() const { return v_.end(); }
  iterator find(const K& k) {
    auto it = std::lower_bound(v_.begin(), v_.end(), k, Less);
    return it != v_.end() && !std::less<K>{}(k, it->first) ? it : v_.end();
  }
  const_iterator find(const K& k) const {
    auto it = std::lower_bound(v_.begin(), v_.end(), k, Less);
    return it != v_.end() && !std::less<K>{}(k, it->first) ? it : v_.end();
  }
  size_t count(const K& k) const { return find(k) == end() ? 0 : 1; }
  void erase(iterator it) { v_.erase(it); }
  // The key must be absent.
  void emplace(K k, size_t slot) {
    auto it = std::lower_bound(v_.begin(), v_.end(), k, Less);
    v_.insert(it, Entry(std::move(k), slot));
  }

 private:
  static bool Less(const Entry& e, const K& k) { return std::less<K>{}(e.first, k); }
  std::vector<Entry> v_;
};

template <class K, class V, bool kIsSet>
class OrderedSlots {
 public:
  using Entry = std::pair<K, V>;

  template <bool kConst>
  class Iter {
    using Slots = std::conditional_t<kConst, const std::vector<std::optional<Entry>>, std::vector<std::optional<Entry>>>;

   public:
    using value_type = Entry;
    using reference = std::conditional_t<kConst, const Entry&, Entry&>;
    Iter(Slots* s, size_t i) : s_(s), i_(i) { Skip(); }
    reference operator*() const { return *(*s_)[i_]; }
    auto* operator->() const { return &*(*s_)[i_]; }
    Iter& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator==(const Iter& o) const { return i_ == o.i_; }
    bool operator!=(const Iter& o) const { return i_ != o.i_; }

   private:
    void Skip() {
      while (i_ < s_->size() && !(*s_)[i_]) ++i_;
    }
    Slots* s_;
    size_t i_;
  };
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  iterator begin() { return iterator(&slots_, 0); }
  iterator end() { return iterator(&slots_, slots_.size()); }
  const_iterator begin() const { return const_iterator(&slots_, 0); }
  const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

  size_t Count() const { return index_.size(); }
  bool Empty() const { return index_.empty(); }
  bool ContainsKey(const K& k) const { return index_.count(k) != 0; }

  void Clear() {
    slots_.clear();
    free_.clear();
    index_.clear();
  }

  bool Remove(const K& k) {
    auto it = index_.find(k);
    if (it == index_.end()) return false;
    size_t slot = it->second;
    index_.erase(it);
    slots_[slot].reset();
    free_.push_back(slot);
    if constexpr (kIsSet) {
      if (index_.empty()) Clear();
    }
    return true;
  }

  // Place of each entry, for tests and digests.
  std::optional<size_t> PlaceOf(const K& k) const {
    auto it = index_.find(k);
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }
  size_t PlaceCount() const { return slots_.size(); }
  const std::vector<size_t>& FreePlaces() const { return free_; }

  bool operator==(const OrderedSlots& o) const { return slots_ == o.slots_ && free_ == o.free_; }

 protected:
  // Inserts a new entry (the key must be absent) and returns it.
  Entry& Insert(K k, V v) {
    size_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = slots_.size();
      slots_.emplace_back();
    }
    slots_[slot].emplace(k, std::move(v));
    index_.emplace(std::move(k), slot);
    return *slots_[slot];
  }
  Entry* FindEntry(const K& k) {
    auto it = index_.find(k);
    return it == index_.end() ? nullptr : &*slots_[it->second];
  }
  const Entry* FindEntry(const K& k) const {
    auto it = index_.find(k);
    return it == index_.end() ? nullptr : &*slots_[it->second];
  }

 private:
  std::vector<std::optional<Entry>> slots_;
  std::vector<size_t> free_;   // last freed on top
  SortedIndex<K> index_;       // lookup only; never iterated for order
};

struct Unit {
  bool operator==(const Unit&) const { return true; }
};

}  // namespace qv_detail

template <class K, class V>
class QV_OrderedMap : public qv_detail::OrderedSlots<K, V, false> {
  using Base = qv_detail::OrderedSlots<K, V, false>;

 public:
  // Adds when absent; false (and nothing changed) when the key is present.
  bool TryAdd(const K& k, V v) {
    if (Base::ContainsKey(k)) return false;
    Base::Insert(k, std::move(v));
    return true;
  }
  // Sets the value in place when present, else adds.
  void Set(const K& k, V v) {
    if (auto* e = Base::FindEntry(k)) e->second = std::move(v);
    else Base::Insert(k, std::move(v));
  }
  // The value, made with V{} when absent.
  V& operator[](const K& k) {
    if (auto* e = Base::FindEntry(k)) return e->second;
    return Base::Insert(k, V{}).second;
  }
  V* Find(const K& k) {
    auto* e = Base::FindEntry(k);
    return e ? &e->second : nullptr;
  }
  const V* Find(const K& k) const {
    auto* e = Base::FindEntry(k);
    return e ? &e->second : nullptr;
  }
  std::vector<K> Keys() const {
    std::vector<K> out;
    out.reserve(Base::Count());
    for (const auto& e : *this) out.push_back(e.first);
    return out;
  }
};

template <class T>
class QV_OrderedSet : public qv_detail::OrderedSlots<T, qv_detail::Unit, true> {
  using Base = qv_detail::OrderedSlots<T, qv_detail::Unit, true>;

 public:
  class const_iterator {
   public:
    using Inner = typename Base::const_iterator;
    explicit const_iterator(Inner i) : i_(i) {}
    const T& operator*() const { return (*i_).first; }
    const T* operator->() const { return &(*i_).first; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

   private:
    Inner i_;
  };
  const_iterator begin() const { return const_iterator(Base::begin()); }
  const_iterator end() const { return const_iterator(Base::end()); }

  // False when already a member.
  bool Add(const T& v) {
    if (Base::ContainsKey(v)) return false;
    Base::Insert(v, {});
    return true;
  }
  bool Contains(const T& v) const { return Base::ContainsKey(v); }
  std::vector<T> ToList() const {
    std::vector<T> out;
    out.reserve(Base::Count());
    for (const auto& v : *this) out.push_back(v);
    return out;
  }
  // The same into a caller's list (cleared first), so that a pass can reuse its storage.
  void ToList(std::vector<T>& out) const {
    out.clear();
    for (const auto& v : *this) out.push_back(v);
  }
};
