#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <utility>

namespace quillmere {

// A text-to-text map with the program's fixed iteration order: 17 buckets chosen by a
// times-33 hash over the key's bytes taken as signed chars; a new key goes to the front
// of its bucket and storing an existing key replaces its value in place. Lists filled
// from a table show this order, so it is part of what the user sees.
class CStringTable {
public:
    static constexpr std::size_t kBuckets = 17;

    static std::uint32_t Hash(const std::string& key);

    void Set(const std::string& key, const std::string& value);
    std::optional<std::string> Lookup(const std::string& key) const;
    bool Remove(const std::string& key);
    void Clear();
    std::size_t Size() const;
    bool Empty() const { return Size() == 0; }

    // Visits buckets 0 to 16, each from front to back.
    void ForEach(const std::function<void(const std::string& key, const std::string& value)>& visit) const;
    std::list<std::pair<std::string, std::string>> Entries() const;

private:
    using Bucket = std::list<std::pair<std::string, std::string>>;
    std::array<Bucket, kBuckets> buckets_;
};

}  // namespace quillmere
