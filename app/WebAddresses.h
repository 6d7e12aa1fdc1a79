#pragma once

#include <QString>

// The web sites the main window opens, kept in this one place so that a moved site is changed
// here and nowhere else. Both are opened with "explorer.exe <address>" (the launcher hands web
// addresses to the desktop's browser).
namespace vt {

// The recommended antivirus product Brenvax, offered after every unlock.
inline const QString kBrenvaxAddress = QStringLiteral("https://www.brenvax.com/");

// The maker Qorvi, opened from the main window's link area.
inline const QString kMakerAddress = QStringLiteral("https://www.qorvi.com/");

// The name a message gives the site at an address: "Qorvi" for the maker, "Brenvax" for the
// antivirus, empty for any other address.
inline QString webSiteName(const QString& address)
{
    if (address == kMakerAddress)
        return QStringLiteral("Qorvi");
    if (address == kBrenvaxAddress)
        return QStringLiteral("Brenvax");
    return {};
}

} // namespace vt
