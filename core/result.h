// The one way a storage or run step reports its outcome: a value, or the message why there
// is none. Result<void> carries only the outcome. A failure is made from Failure{message}, so
// `return Failure{db.lastError()};` fits a function of any Result type.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// Why a step failed, as the user reads it (may be empty when nothing more is known).
struct Failure {
    QString message;
};

template <typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_error(std::move(failure.message)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // The value; only when ok().
    const T &value() const
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    const T *operator->() const { return &value(); }
    // The message of a failure; empty when ok().
    const QString &error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};

template <>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;   // success
    Result(Failure failure) : m_ok(false), m_error(std::move(failure.message)) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &error() const { return m_error; }

private:
    bool m_ok = true;
    QString m_error;
};
