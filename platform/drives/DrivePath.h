#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vt {

// A path that begins with a drive letter: "E:\autorun.inf", "E:", "e:/Themes/x.vqs".
struct DrivePath {
    QChar letter; // upper case
    QString rest; // what follows "X:" with its leading separators removed, '\' and '/' kept
};

// Splits a drive path into its letter and the rest, or nothing when the text does not start with a
// letter and a colon followed by a separator or the end of the text.
std::optional<DrivePath> splitDrivePath(const QString& path);

// The letter a command-line or list root names: "E:\", "E:/", "E:" or "E", either case. Nothing
// for any other text.
std::optional<QChar> driveLetterOfRoot(const QString& root);

// The components of the rest of a drive path, with "." dropped and ".." stopping at the root, so
// that a drive path never names anything outside its drive.
QStringList componentsWithinRoot(const QString& rest);
// The root text of a letter, as the drive list shows it: "E:\".
QString driveRoot(QChar letter);

} // namespace vt
