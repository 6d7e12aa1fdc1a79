// Replays the fuzz harnesses' seed corpora and kept crash reproducers through the harnesses' own
// entry functions, so that every input that once mattered stays checked in the normal suite.
#include "fuzz/FuzzEntries.h"

#include "support/ServiceDoubles.h"
#include "support/SourceTree.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ThemeFuzzCorpus, ThemeSeedsKeepTheLoadersPromises)
{
    vt::test::ScopedServices services;
    services.clock.step = 1000;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input.vqs"));
    const std::vector<QString> files
        = vt::test::fuzzInputs({QStringLiteral("corpus_theme"), QStringLiteral("repro_theme")});
    ASSERT_GE(files.size(), 5u);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = vt::test::fileContents(file);
        EXPECT_TRUE(vt::fuzz::loadThemeBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()), path));
    }
}

TEST(ThemeFuzzCorpus, BitmapSeedsKeepTheDecodersPromises)
{
    const std::vector<QString> files
        = vt::test::fuzzInputs({QStringLiteral("corpus_bmp"), QStringLiteral("repro_bmp")});
    ASSERT_GE(files.size(), 5u);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = vt::test::fileContents(file);
        EXPECT_TRUE(vt::fuzz::decodeBmpBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size())));
    }
}

// 109 bytes of run-length data declare a bitmap of 15872 x 10240 pixels; decoding it would take
// gigabytes. It is refused like any bitmap over the picture loader's allocation limit.
TEST(ThemeFuzzCorpus, RefusesACompressedBitmapDeclaringHugeDimensions)
{
    const QByteArray bytes = vt::test::fileContents(
        vt::test::sourceTree().filePath(QStringLiteral("fuzz/repro_bmp/rle4_declared_15872x10240.bmp")));
    ASSERT_EQ(bytes.size(), 109);
    try {
        vt::Picture::fromBmp(bytes);
        ADD_FAILURE() << "decoded";
    } catch (const vt::RuntimeError& error) {
        EXPECT_EQ(error.code(), vt::RuntimeError::InvalidPicture);
        EXPECT_TRUE(error.description().contains(QStringLiteral("15872 x 10240"))) << error.description().toStdString();
    }
}

} // namespace
