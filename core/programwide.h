// A program-wide instance (the data module, a window) as the program reads it: a pointer
// that nobody assigns. Only a Binding points it at an object, for the Binding's lifetime;
// the start-up holds one Binding per object it creates, a test one per object it stands in
// for. Reading works as with a plain pointer: `DM->a5`, `*FormMain`, `if (FormStart)`.
#pragma once

template <typename T>
class ProgramWide
{
public:
    constexpr ProgramWide() = default;
    ProgramWide(const ProgramWide &) = delete;
    ProgramWide &operator=(const ProgramWide &) = delete;

    operator T *() const { return m_object; }
    T *operator->() const { return m_object; }
    T &operator*() const { return *m_object; }

    // Points `instance` at `object` until the Binding ends, then back at what it pointed
    // to before (null in the program, where each object is bound once).
    class Binding
    {
    public:
        Binding(ProgramWide &instance, T &object) : m_instance(instance), m_before(instance.m_object)
        {
            instance.m_object = &object;
        }
        ~Binding() { m_instance.m_object = m_before; }
        Binding(const Binding &) = delete;
        Binding &operator=(const Binding &) = delete;

    private:
        ProgramWide &m_instance;
        T *m_before;
    };

private:
    T *m_object = nullptr;
};
