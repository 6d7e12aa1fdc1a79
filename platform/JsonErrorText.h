#pragma once

#include <QJsonParseError>
#include <QString>

namespace vt {

// Why a text is no JSON, in our own English words and with the offset, for messages written in
// English throughout ("it stops in the middle of a value at offset 1"). Qt's own errorString()
// follows the installed translation, which would put a Spanish phrase inside an English message.
QString jsonErrorText(const QJsonParseError& error);

} // namespace vt
