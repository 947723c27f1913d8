// The start-up's objects and the program-wide pointers to them: the one place that sets
// those pointers. Each pointer is set when its object is kept and back to null just before
// the object is freed; clear() frees in reverse order of keeping.
#pragma once

#include "programwide.h"

#include <memory>
#include <vector>

class StartupObjects
{
public:
    StartupObjects() = default;
    ~StartupObjects() { clear(); }
    StartupObjects(const StartupObjects &) = delete;
    StartupObjects &operator=(const StartupObjects &) = delete;

    // Owns `object` and makes it the program-wide `instance`; returns it.
    template <typename T>
    T &keep(ProgramWide<T> &instance, std::unique_ptr<T> object)
    {
        T &kept = *object;
        m_entries.push_back(std::make_unique<Owned<T>>(instance, std::move(object)));
        return kept;
    }
    // Makes `object`, owned elsewhere and outliving clear(), the program-wide `instance`.
    template <typename T>
    void bind(ProgramWide<T> &instance, T &object)
    {
        m_entries.push_back(std::make_unique<Bound<T>>(instance, object));
    }
    // Frees the owned objects and resets the pointers, last kept first.
    void clear()
    {
        while (!m_entries.empty())
            m_entries.pop_back();
    }

private:
    struct Entry {
        virtual ~Entry() = default;
    };
    template <typename T>
    struct Bound : Entry {
        Bound(ProgramWide<T> &instance, T &object) : binding(instance, object) {}
        typename ProgramWide<T>::Binding binding;
    };
    // The pointer goes before the object: the object's own teardown sees it null.
    template <typename T>
    struct Owned : Entry {
        Owned(ProgramWide<T> &instance, std::unique_ptr<T> owned)
            : object(std::move(owned)), binding(instance, *object)
        {
        }
        std::unique_ptr<T> object;
        typename ProgramWide<T>::Binding binding;
    };

    std::vector<std::unique_ptr<Entry>> m_entries;
};
