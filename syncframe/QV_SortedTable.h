#pragma once
// A map from integer key to value kept as one array sorted by key: visited in ascending key order
// like std::map, copied as one block (a snapshot of a live set's tables is a copy of its arrays),
// cheap to append to at the high end, where new local ids go.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class K, class V>
class QV_SortedTable {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return v_.begin(); }
  iterator end() { return v_.end(); }
  const_iterator begin() const { return v_.begin(); }
  const_iterator end() const { return v_.end(); }
  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  void clear() { v_.clear(); }

  iterator find(const K& k) {
    auto it = Lower(k);
    return it != v_.end() && it->first == k ? it : v_.end();
  }
  const_iterator find(const K& k) const {
    auto it = std::lower_bound(v_.begin(), v_.end(), k, Less);
    return it != v_.end() && it->first == k ? it : v_.end();
  }
  size_t count(const K& k) const { return find(k) == end() ? 0 : 1; }
  size_t erase(const K& k) {
    auto it = find(k);
    if (it == v_.end()) return 0;
    v_.erase(it);
    return 1;
  }
  V& operator[](const K& k) {
    if (v_.empty() || v_.back().first < k) return v_.emplace_back(k, V{}).second;
    auto it = Lower(k);
    if (it != v_.end() && it->first == k) return it->second;
    return v_.insert(it, value_type(k, V{}))->second;
  }
  bool operator==(const QV_SortedTable& o) const { return v_ == o.v_; }

 private:
  static bool Less(const value_type& e, const K& k) { return e.first < k; }
  iterator Lower(const K& k) { return std::lower_bound(v_.begin(), v_.end(), k, Less); }

  std::vector<value_type> v_;
};
