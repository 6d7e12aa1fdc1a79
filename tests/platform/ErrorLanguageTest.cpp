// Errors are described whole in one language: the English the command line prints, or Spanish for
// the window, never an English reason inside a Spanish sentence.
#include "platform/RuntimeError.h"
#include "platform/SystemErrorText.h"
#include "platform/files/FileError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vt {
namespace {

TEST(SystemErrorText, GivesEverySystemErrorInSpanishWordsAndInEnglishWhateverTheLocale)
{
    EXPECT_EQ(systemErrorText(EIO, true), QStringLiteral("Input/output error"));
    EXPECT_EQ(systemErrorText(EPERM, false), QStringLiteral("Operación no permitida"));
    EXPECT_EQ(systemErrorText(EBUSY, false), QStringLiteral("Dispositivo o recurso ocupado"));
    // Every number the kernel has, and one it has not: the Spanish text is never the English one.
    for (int error = 1; error <= 140; ++error) {
        const QString spanish = systemErrorText(error, false);
        EXPECT_FALSE(spanish.isEmpty()) << error;
        EXPECT_NE(spanish, systemErrorText(error, true)) << error;
    }
}

TEST(RuntimeError, DescribesItselfInEitherLanguageWithoutMixingThem)
{
    struct Case {
        const char* name;
        RuntimeError error;
        const char* english;
        const char* spanish;
    };
    const auto fileError = [](int error, const QString& path) {
        try {
            throwFileError(error, QStringLiteral("Cannot delete"), path);
        } catch (const RuntimeError& raised) {
            return raised;
        }
        return RuntimeError(0, {});
    };
    const Case cases[] = {
        {"a system call's failure on a file", fileError(EPERM, QStringLiteral("E:\\autorun.inf")),
         "Cannot delete E:\\autorun.inf: Operation not permitted", "Operación no permitida (E:\\autorun.inf)"},
        // The subject goes last, so a root is never followed by a colon ("E:\:").
        {"a system call's failure on a root", fileError(EACCES, QStringLiteral("E:\\")),
         "Cannot delete E:\\: Permission denied", "Permiso denegado (E:\\)"},
        {"an error worded in both",
         RuntimeError(RuntimeError::PathNotFound, QStringLiteral("Drive E:\\ is gone"))
             .inSpanish(QStringLiteral("La unidad E:\\ ya no está")),
         "Drive E:\\ is gone", "La unidad E:\\ ya no está"},
        {"an error worded in English only", RuntimeError(RuntimeError::InvalidFileFormat, QStringLiteral("bad form")),
         "bad form", "Formato de archivo no válido"},
        {"a number of no meaning", RuntimeError(12345, QStringLiteral("odd")), "odd", "Error 12345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.descriptionIn(true), QString::fromUtf8(c.english)) << c.name;
        EXPECT_EQ(c.error.descriptionIn(false), QString::fromUtf8(c.spanish)) << c.name;
    }
}

} // namespace
} // namespace vt
