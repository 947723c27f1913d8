// A test's own object that stands in as the program-wide instance of its class while it
// lives, as the start-up's object does in the program: `StandIn<TFormMain> graph(FormMain);`.
#pragma once

#include "programwide.h"

#include <utility>

template <typename T>
class StandIn : public T
{
public:
    template <typename... Args>
    explicit StandIn(ProgramWide<T> &instance, Args &&...args)
        : T(std::forward<Args>(args)...), m_binding(instance, *this)
    {
    }

private:
    typename ProgramWide<T>::Binding m_binding;
};
