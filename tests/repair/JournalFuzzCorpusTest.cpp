// Replays the journal harness's seed corpus and kept reproducers through the harness's own entry
// function, so that every journal that once mattered stays checked in the normal suite.
#include "fuzz/JournalFuzzEntries.h"

#include "support/SourceTree.h"

#include <gtest/gtest.h>

namespace {

TEST(JournalFuzzCorpus, SeedsAndReproducersKeepUndoWithinTheQuarantineAndTheMovedItems)
{
    std::vector<QString> files = vt::test::fuzzInputs({QStringLiteral("corpus_journal")});
    const std::vector<QString> reproducers = vt::test::fuzzInputs({QStringLiteral("repro_journal")});
    ASSERT_GE(files.size(), 8u);
    files.insert(files.end(), reproducers.begin(), reproducers.end());
    int accepted = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = vt::test::fileContents(file);
        EXPECT_TRUE(vt::fuzz::readJournalBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                               static_cast<std::size_t>(bytes.size())));
        QString error;
        accepted += vt::repair::parseJournal(bytes, &error).has_value();
    }
    EXPECT_GE(accepted, 5); // the journals real repairs leave are read
}

} // namespace
