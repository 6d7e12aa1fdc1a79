#include "repair/ShortcutFile.h"
#include "repair/ShortcutWriter.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt::repair {
namespace {

TEST(ShortcutFile, ReadsBackWhatOurWriterStores)
{
    ShortcutFields fields;
    fields.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
    fields.arguments = QStringLiteral("/c start RECYCLER\\S-1-5-21-1\\x.exe & start explorer \"My Photos\"");
    fields.workingDirectory = QStringLiteral("E:\\");
    fields.relativePath = QStringLiteral("..\\..\\Windows\\System32\\cmd.exe");
    fields.iconLocation = QStringLiteral("%SystemRoot%\\System32\\shell32.dll");
    fields.description = QString::fromUtf8("Fotos de la playa \xC3\xB1");
    fields.showCommand = 7;
    const QByteArray bytes = writeShortcut(fields);
    EXPECT_EQ(bytes.left(4), QByteArray("\x4C\0\0\0", 4));

    QString error;
    const auto info = readShortcut(bytes, &error);
    ASSERT_TRUE(info.has_value()) << error.toStdString();
    EXPECT_EQ(info->localPath, fields.localPath);
    EXPECT_EQ(info->arguments, fields.arguments);
    EXPECT_EQ(info->workingDirectory, fields.workingDirectory);
    EXPECT_EQ(info->relativePath, fields.relativePath);
    EXPECT_EQ(info->iconLocation, fields.iconLocation);
    EXPECT_EQ(info->description, fields.description);
    EXPECT_EQ(info->program(), fields.localPath);
}

TEST(ShortcutFile, AShortcutWithoutLinkInformationStartsItsRelativePath)
{
    ShortcutFields fields;
    fields.relativePath = QStringLiteral(".\\RECYCLER\\x.exe");
    const auto info = readShortcut(writeShortcut(fields));
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->localPath.isEmpty());
    EXPECT_EQ(info->program(), fields.relativePath);
}

TEST(ShortcutFile, RefusesBytesThatAreNoShortcut)
{
    ShortcutFields fields;
    fields.localPath = QStringLiteral("C:\\x.exe");
    const QByteArray good = writeShortcut(fields);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("MZ\x90\0", 4), QByteArray(76, '\0'), good.left(40),
                                    QByteArray("\x4C\0\0\0", 4) + QByteArray(200, '\xFF')}) {
        QString error;
        EXPECT_FALSE(readShortcut(bytes, &error).has_value()) << bytes.toHex().toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace vt::repair
