#include "repair/ShortcutFile.h"
#include "repair/ShortcutWriter.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt::repair {
namespace {

TEST(ShortcutFile, ReadsBackWhatOurWriterStores)
{
    ShortcutSpec spec;
    spec.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
    spec.arguments = QStringLiteral("/c start RECYCLER\\S-1-5-21-1\\x.exe & start explorer \"My Photos\"");
    spec.workingDirectory = QStringLiteral("E:\\");
    spec.relativePath = QStringLiteral("..\\..\\Windows\\System32\\cmd.exe");
    spec.iconLocation = QStringLiteral("%SystemRoot%\\System32\\shell32.dll");
    spec.description = QString::fromUtf8("Fotos de la playa \xC3\xB1");
    spec.showCommand = 7;
    const QByteArray bytes = writeShortcut(spec);
    EXPECT_EQ(bytes.left(4), QByteArray("\x4C\0\0\0", 4));

    QString error;
    const auto info = readShortcut(bytes, &error);
    ASSERT_TRUE(info.has_value()) << error.toStdString();
    EXPECT_EQ(info->localPath, spec.localPath);
    EXPECT_EQ(info->arguments, spec.arguments);
    EXPECT_EQ(info->workingDirectory, spec.workingDirectory);
    EXPECT_EQ(info->relativePath, spec.relativePath);
    EXPECT_EQ(info->iconLocation, spec.iconLocation);
    EXPECT_EQ(info->description, spec.description);
    EXPECT_EQ(info->program(), spec.localPath);
}

TEST(ShortcutFile, AShortcutWithoutLinkInformationStartsItsRelativePath)
{
    ShortcutSpec spec;
    spec.relativePath = QStringLiteral(".\\RECYCLER\\x.exe");
    const auto info = readShortcut(writeShortcut(spec));
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->localPath.isEmpty());
    EXPECT_EQ(info->program(), spec.relativePath);
}

TEST(ShortcutFile, RefusesBytesThatAreNoShortcut)
{
    ShortcutSpec spec;
    spec.localPath = QStringLiteral("C:\\x.exe");
    const QByteArray good = writeShortcut(spec);
    for (const QByteArray& bytes : { QByteArray(), QByteArray("MZ\x90\0", 4), QByteArray(76, '\0'), good.left(40),
                                     QByteArray("\x4C\0\0\0", 4) + QByteArray(200, '\xFF') }) {
        QString error;
        EXPECT_FALSE(readShortcut(bytes, &error).has_value()) << bytes.toHex().toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace vt::repair
