#pragma once

#include <QString>

#include <stdexcept>
#include <utility>

namespace vt {

// The runtime's own error: a number and a description the user can read. Routines that skip a
// failing statement skip exactly these, never a bug of ours (see skipOnError).
class RuntimeError : public std::runtime_error {
public:
    enum Code : int {
        InvalidArgument = 5,    // "Invalid procedure call or argument"
        Overflow = 6,
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        FileNotFound = 53,
        PermissionDenied = 70,
        PathFileAccess = 75,
        PathNotFound = 76,
        InvalidPicture = 481,
    };

    RuntimeError(int code, QString description)
        : std::runtime_error(description.toStdString()), m_code(code), m_description(std::move(description))
    {
    }

    int code() const { return m_code; }
    const QString& description() const { return m_description; }

private:
    int m_code;
    QString m_description;
};

// Runs one step of a routine that goes on past failures: a RuntimeError ends the step and is
// swallowed, anything else (a programming error) propagates. Returns whether the step completed.
template <typename Step>
bool skipOnError(Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

} // namespace vt
