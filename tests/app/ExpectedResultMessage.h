#pragma once

#include <QString>

namespace vt::test {

// The unlock's result message, written out here from its five lines so that tests compare the
// program's text with an independent copy.
inline const QString kExpectedResultMessage = QString::fromUtf8(
    "La unidad fue desbloqueada exitosamente\r\n"
    "\r\n"
    " Si el problema persiste es posible que su PC se encuentre infectada con algun Virus el cual esta causando "
    "este problema, le recomendamos usar Brenvax un antivirus dise\xc3\xb1"
    "ado especialmente para este tipo de virus.\r\n"
    "\r\n"
    " \xc2\xbf Desea visitar el sitio de Brenvax para mas informacion ?.");

} // namespace vt::test
