// Replays the seed corpora and kept crash reproducers of the autorun.inf, shortcut and program icon
// harnesses through the harnesses' own entry functions, so that every input that once mattered
// stays checked.
#include "fuzz/RepairFuzzEntries.h"

#include "support/SourceTree.h"

#include <gtest/gtest.h>

namespace {

TEST(StickFuzzCorpus, AutorunSeedsKeepTheParsersPromises)
{
    // Inputs come from both folders, the seed corpus and the kept reproducers, so one loop checks
    // both kinds.
    const std::vector<QString> files
        = vt::test::fuzzInputs({QStringLiteral("corpus_autorun"), QStringLiteral("repro_autorun")});
    // Without this floor, a missing or empty folder would give no files and the test would pass
    // having checked nothing.
    ASSERT_GE(files.size(), 5u);
    for (const QString& file : files) {
        // Names the failing input file in any failure reported inside this loop pass.
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = vt::test::fileContents(file);
        // The harness takes unsigned bytes, so QByteArray's char data is reinterpreted; its signed
        // size is never negative, so the cast to std::size_t keeps the value.
        EXPECT_TRUE(vt::fuzz::parseAutorunBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                static_cast<std::size_t>(bytes.size())));
    }
}

TEST(StickFuzzCorpus, ShortcutSeedsKeepTheReadersPromises)
{
    const std::vector<QString> files
        = vt::test::fuzzInputs({QStringLiteral("corpus_shortcut"), QStringLiteral("repro_shortcut")});
    // Same floor as the autorun test, for the shortcut corpus.
    ASSERT_GE(files.size(), 5u);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = vt::test::fileContents(file);
        EXPECT_TRUE(vt::fuzz::readShortcutBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                static_cast<std::size_t>(bytes.size())));
    }
}

TEST(StickFuzzCorpus, ProgramIconSeedsKeepTheReadersPromises)
{
    const std::vector<QString> files
        = vt::test::fuzzInputs({QStringLiteral("corpus_icon"), QStringLiteral("repro_icon")});
    ASSERT_GE(files.size(), 5u);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = vt::test::fileContents(file);
        // Same byte and size conversion as the autorun test.
        EXPECT_TRUE(vt::fuzz::readProgramIconBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                   static_cast<std::size_t>(bytes.size())));
    }
}

} // namespace
