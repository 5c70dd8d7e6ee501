#include "settings/StringTable.h"

namespace quillmere {

std::uint32_t CStringTable::Hash(const std::string& key) {
    std::uint32_t h = 0;
    for (char c : key) {
        // The byte is widened as a signed 8-bit number, whatever the compiler's char is.
        const auto signedByte = static_cast<std::int32_t>(static_cast<std::int8_t>(static_cast<unsigned char>(c)));
        h = h * 33u + static_cast<std::uint32_t>(signedByte);
    }
    return h;
}

void CStringTable::Set(const std::string& key, const std::string& value) {
    Bucket& bucket = buckets_[Hash(key) % kBuckets];
    for (auto& entry : bucket) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    bucket.emplace_front(key, value);
}

std::optional<std::string> CStringTable::Lookup(const std::string& key) const {
    const Bucket& bucket = buckets_[Hash(key) % kBuckets];
    for (const auto& entry : bucket) {
        if (entry.first == key)
            return entry.second;
    }
    return std::nullopt;
}

bool CStringTable::Remove(const std::string& key) {
    Bucket& bucket = buckets_[Hash(key) % kBuckets];
    for (auto it = bucket.begin(); it != bucket.end(); ++it) {
        if (it->first == key) {
            bucket.erase(it);
            return true;
        }
    }
    return false;
}

void CStringTable::Clear() {
    for (auto& bucket : buckets_)
        bucket.clear();
}

std::size_t CStringTable::Size() const {
    std::size_t n = 0;
    for (const auto& bucket : buckets_)
        n += bucket.size();
    return n;
}

void CStringTable::ForEach(const std::function<void(const std::string&, const std::string&)>& visit) const {
    for (const auto& bucket : buckets_) {
        for (const auto& entry : bucket)
            visit(entry.first, entry.second);
    }
}

std::list<std::pair<std::string, std::string>> CStringTable::Entries() const {
    std::list<std::pair<std::string, std::string>> out;
    ForEach([&out](const std::string& k, const std::string& v) { out.emplace_back(k, v); });
    return out;
}

}  // namespace quillmere
