// Replays the form harnesses' seed corpus and kept reproducers through the harnesses' own entry
// functions, so that every form that once mattered stays checked in the normal suite.
#include "fuzz/DesignFuzzEntries.h"
#include "fuzz/FormFuzzEntries.h"

#include "support/ServiceDoubles.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>

namespace {

TEST(FormFuzzCorpus, SeedsAndReproducersKeepTheReaderAndDesignHostPromises)
{
    vt::test::ScopedServices services;
    services.clock.step = 1000;
    std::vector<QString> files = vt::test::fuzzInputs({QStringLiteral("corpus_form")});
    const std::vector<QString> reproducers = vt::test::fuzzInputs({QStringLiteral("repro_form")});
    ASSERT_GE(files.size(), 4u);
    ASSERT_GE(reproducers.size(), 4u);
    files.insert(files.end(), reproducers.begin(), reproducers.end());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = vt::test::fileContents(file);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        const auto size = static_cast<std::size_t>(bytes.size());
        EXPECT_TRUE(vt::fuzz::readFormBytes(data, size));
        EXPECT_TRUE(vt::fuzz::designFormBytes(data, size));
    }
}

} // namespace
