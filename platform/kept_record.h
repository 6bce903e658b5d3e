// A record that keeps only its latest entries: its room is taken once, with
// the first entry, and when full the oldest eighth goes at a time.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
void KeepLatest(std::vector<T>& record, T entry, size_t kept) {
    if (record.capacity() < kept) record.reserve(kept);
    if (record.size() >= kept)
        record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(kept / 8));
    record.push_back(std::move(entry));
}

}  // namespace platform
