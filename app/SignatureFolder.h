#pragma once

#include <QString>
#include <QStringList>

namespace vt {

namespace repair {
class SignatureScanner;
}

// The environment variable that names the signature database folder when no --clamav-db does;
// tests and users point it at a folder of their own.
inline constexpr char kSignatureFolderVariable[] = "VANTREL_CLAMAV_DB";

// The folder a run loads ClamAV signatures from: `given` (the command's --clamav-db), else
// VANTREL_CLAMAV_DB, else the folder the system's ClamAV keeps its database in.
QString signatureFolder(const QString& given = {});

// Takes "--clamav-db DIR" or "--clamav-db=DIR" out of a command's arguments into `folder`; false
// when the option is there without a folder.
bool takeSignatureFolderOption(QStringList& arguments, QString& folder);

// The scanner the window's inspections share: loaded once, on the first inspection, from
// signatureFolder().
const repair::SignatureScanner& windowScanner();

} // namespace vt
