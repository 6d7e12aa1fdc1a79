#include "repair/ShortcutFile.h"
#include "repair/ShortcutWriter.h"

#include "support/QtPrinters.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>

#include <functional>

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

// What is wrong is said in our own words where the first bytes tell it, otherwise in the shortcut
// reader's words for the first fault it met, never naming where the bytes are held.
TEST(ShortcutFile, SaysWhatIsWrongWithADamagedShortcut)
{
    ShortcutFields fields;
    fields.localPath = QStringLiteral("C:\\x.exe");
    const QByteArray good = writeShortcut(fields);
    QByteArray wrongSize = good;
    wrongSize[0] = 0x4D;
    const struct {
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {QByteArray(), "it ends within a shortcut's header"},
        {good.left(10), "it ends within a shortcut's header"},
        {good.left(75), "it ends within a shortcut's header"},
        {QByteArray("MZ\x90\0", 4), "it does not begin as a shortcut does"},
        {QByteArray(76, '\0'), "it does not begin as a shortcut does"},
        {wrongSize, "it does not begin as a shortcut does"},
        {good.left(76), "liblnk_location_information_read: unable to read location information size"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(readShortcut(c.bytes, &error).has_value()) << c.error;
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
}

void putLittleEndian32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A shortcut of a few hundred bytes may declare parts of gigabytes; the reader would ask for that
// much memory before finding the file short. Such a part is refused by name, nothing allocated.
TEST(ShortcutFile, RefusesAPartDeclaredLargerThanTheFile)
{
    ShortcutFields fields;
    fields.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
    fields.description = QStringLiteral("Photos");
    const QByteArray good = writeShortcut(fields);
    ASSERT_TRUE(readShortcut(good).has_value());
    const qsizetype linkInfo = 76; // no item list: the link information follows the header
    const quint32 linkInfoSize = static_cast<quint8>(good[linkInfo]) | (static_cast<quint8>(good[linkInfo + 1]) << 8);

    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
        QString error;
    };
    const std::vector<Case> cases {
        {"link information", [&](QByteArray& b) { putLittleEndian32(b, linkInfo, 0xEFEFEFEF); },
         QStringLiteral("its link information claims 4025479151 bytes, more than the file holds")},
        {"the description's length",
         [&](QByteArray& b) {
             b[linkInfo + linkInfoSize] = '\xFF';
             b[linkInfo + linkInfoSize + 1] = '\xFF';
         },
         QStringLiteral("one of its texts claims 131070 bytes, more than the file holds")},
        {"the closing block", [&](QByteArray& b) { putLittleEndian32(b, b.size() - 4, 0x7FFFFFFF); },
         QStringLiteral("an extra data block claims 2147483647 bytes, more than the file holds")},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        c.patch(bytes);
        QString error;
        EXPECT_FALSE(readShortcut(bytes, &error).has_value()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }

    // The input the fuzzer found: 263 bytes declaring a link information of 4025479151 bytes.
    const QByteArray found = test::fileContents(test::sourceTree().filePath(
        QStringLiteral("fuzz/repro_shortcut/link_information_declared_4025479151_bytes.lnk")));
    ASSERT_EQ(found.size(), 263);
    QString error;
    EXPECT_FALSE(readShortcut(found, &error).has_value());
    EXPECT_EQ(error, QStringLiteral("its link information claims 4025479151 bytes, more than the file holds"));
}

// A shortcut cut short is read up to its last whole part, the way a reader meets a file copied off
// a stick that was pulled out: each read gets the bytes that are left and no more. A cut within a
// size field leaves a read that gets fewer bytes than it asks for; the file is then refused in the
// reader's words. A shortcut that ends exactly after its last text, without the closing 4-byte
// block, still gives its target, and bytes after the closing block are not taken for a part.
TEST(ShortcutFile, ReadsACutShortcutOnlyUpToItsEnd)
{
    ShortcutFields fields;
    fields.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
    fields.arguments = QStringLiteral("/c start x.exe");
    const QByteArray good = writeShortcut(fields);
    // The header, then the link information with its size first, then the arguments (a count of
    // UTF-16 units and the units), then the closing block of 4 bytes.
    const qsizetype linkInfo = 76;
    const qsizetype arguments
        = linkInfo + (static_cast<quint8>(good[linkInfo]) | (static_cast<quint8>(good[linkInfo + 1]) << 8));
    const qsizetype closing = arguments + 2 + 2 * fields.arguments.size();
    ASSERT_EQ(closing + 4, good.size());

    const struct {
        const char* name;
        QByteArray bytes;
        const char* error; // nullptr: read
    } cases[] = {
        {"half the link information's size", good.left(linkInfo + 2),
         "liblnk_location_information_read: unable to read location information size"},
        {"one byte of the arguments' count", good.left(arguments + 1),
         "liblnk_data_string_read: unable to read data string size"},
        {"half the closing block", good.left(closing + 2),
         "liblnk_io_handle_read_data_blocks: unable to read data block size"},
        {"no closing block", good.left(closing), nullptr},
        {"the whole shortcut", good, nullptr},
        {"bytes after the closing block", good + QByteArray(3, '\xAB'), nullptr},
    };
    for (const auto& c : cases) {
        QString error;
        const auto info = readShortcut(c.bytes, &error);
        if (c.error) {
            EXPECT_FALSE(info.has_value()) << c.name;
            EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.name;
            continue;
        }
        ASSERT_TRUE(info.has_value()) << c.name << ": " << error.toStdString();
        EXPECT_EQ(info->localPath, fields.localPath) << c.name;
        EXPECT_EQ(info->arguments, fields.arguments) << c.name;
    }
}

} // namespace
} // namespace vt::repair
