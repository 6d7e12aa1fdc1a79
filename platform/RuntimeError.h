#pragma once

#include <QString>

#include <stdexcept>
#include <utility>

namespace vt {

// The runtime's own error: a number and a description the user can read. Routines that skip a
// failing statement skip exactly these, never a bug of ours (see skipOnError).
class RuntimeError : public std::runtime_error {
public:
    // Every error number the program raises, each with the runtime's own description.
    enum Code : int {
        InvalidArgument = 5,        // "Invalid procedure call or argument"
        Overflow = 6,               // "Overflow"
        OutOfMemory = 7,            // "Out of memory"
        SubscriptOutOfRange = 9,    // "Subscript out of range"
        TypeMismatch = 13,          // "Type mismatch"
        FileNotFound = 53,          // "File not found"
        PermissionDenied = 70,      // "Permission denied"
        PathFileAccess = 75,        // "Path/File access error"
        PathNotFound = 76,          // "Path not found"
        ObjectNotSet = 91,          // "Object variable or With block variable not set"
        InvalidFileFormat = 321,    // "Invalid file format"
        ElementMissing = 340,       // "Control array element doesn't exist"
        AlreadyLoaded = 360,        // "Object already loaded"
        DesignTimeElement = 362,    // "Can't unload controls created at design time"
        InvalidPropertyValue = 380, // "Invalid property value"
        NotSupported = 438,         // "Object doesn't support this property or method"
        InvalidPicture = 481,       // "Invalid picture"
    };

    // The description of a number, as in the list above; an empty text for a number not in it.
    static QString describe(Code code);
    // The same in Spanish.
    static QString describeInSpanish(Code code);

    RuntimeError(int code, QString description)
        : std::runtime_error(description.toStdString())
        , m_code(code)
        , m_description(std::move(description))
    {
    }

    // An error with the number's own description, for the places that have nothing to add to it.
    explicit RuntimeError(Code code)
        : RuntimeError(code, describe(code))
    {
    }

    int code() const { return m_code; }
    // The description in English, as the command line and the logs give it.
    const QString& description() const { return m_description; }

    // Marks the error as the failure of a system call: its errno value and the path or drive it
    // concerned, so that a window can give the reason in its own language.
    RuntimeError& fromSystem(int error, QString subject)
    {
        m_systemError = error;
        m_subject = std::move(subject);
        return *this;
    }
    // Gives the description in Spanish as well, for an error the program words itself.
    RuntimeError& inSpanish(QString description)
    {
        m_spanish = std::move(description);
        return *this;
    }
    int systemError() const { return m_systemError; }
    const QString& subject() const { return m_subject; }

    // The description whole in one language: English as given; Spanish as given, or for a system
    // call's failure the reason in Spanish followed by the subject in brackets, or else the
    // number's own Spanish description. Never a mix of the two.
    QString descriptionIn(bool english) const;

private:
    int m_code;
    QString m_description;
    QString m_spanish;
    int m_systemError = 0;
    QString m_subject;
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
