// The owning object lists of the running game (tanks, projectiles, items,
// particles).
//
// Updates walk a list by index and read Count() again on every pass, because
// an update may append (a shot, a particle) and an explosion may re-enter the
// world. An entry is taken out of the list before it is destroyed, so a
// destructor that walks the lists (a tank clearing references to itself) never
// meets the object being freed.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class TObjectList {
public:
    int32_t Count() const { return static_cast<int32_t>(Entries.size()); }
    T* operator[](int32_t i) const { return Entries[static_cast<size_t>(i)].get(); }

    T* Add(std::unique_ptr<T> entry)
    {
        Entries.push_back(std::move(entry));
        return Entries.back().get();
    }

    // Removes entry i and frees it after it has left the list.
    void Delete(int32_t i)
    {
        std::unique_ptr<T> gone = std::move(Entries[static_cast<size_t>(i)]);
        Entries.erase(Entries.begin() + i);
        gone.reset();
    }

    // Takes every entry out of the list, then frees them from the last. A
    // destructor that walks the list finds none of the others, all of them
    // going too, so a long list is not walked once per entry.
    void Clear()
    {
        while (!Entries.empty()) {
            std::vector<std::unique_ptr<T>> gone = std::move(Entries);
            Entries.clear();
            while (!gone.empty())
                gone.pop_back();
        }
    }

    ~TObjectList() { Clear(); }

private:
    std::vector<std::unique_ptr<T>> Entries;
};
