/*
 * Maps each QJsonParseError code to a fixed English phrase and appends the error's offset, giving
 * for instance "an array is not closed at offset 12".
 */
#include "platform/JsonErrorText.h"

namespace vt {

QString jsonErrorText(const QJsonParseError& error)
{
    QString reason;
    switch (error.error) {
    case QJsonParseError::NoError:
        // A parse that succeeded yields an empty string, so callers can test for isEmpty.
        return {};
    case QJsonParseError::UnterminatedObject:
        reason = QStringLiteral("an object is not closed");
        break;
    case QJsonParseError::MissingNameSeparator:
        reason = QStringLiteral("a name is not followed by ':'");
        break;
    case QJsonParseError::UnterminatedArray:
        reason = QStringLiteral("an array is not closed");
        break;
    case QJsonParseError::MissingValueSeparator:
        reason = QStringLiteral("values are not separated by ','");
        break;
    case QJsonParseError::IllegalValue:
        reason = QStringLiteral("a value is not valid");
        break;
    case QJsonParseError::TerminationByNumber:
        reason = QStringLiteral("it ends inside a number");
        break;
    case QJsonParseError::IllegalNumber:
        reason = QStringLiteral("a number is not valid");
        break;
    case QJsonParseError::IllegalEscapeSequence:
        reason = QStringLiteral("an escape sequence is not valid");
        break;
    case QJsonParseError::IllegalUTF8String:
        reason = QStringLiteral("a text is not valid UTF-8");
        break;
    case QJsonParseError::UnterminatedString:
        reason = QStringLiteral("a text is not closed");
        break;
    case QJsonParseError::MissingObject:
        reason = QStringLiteral("an object was expected");
        break;
    case QJsonParseError::DeepNesting:
        reason = QStringLiteral("it is nested too deeply");
        break;
    case QJsonParseError::DocumentTooLarge:
        reason = QStringLiteral("it is too large");
        break;
    case QJsonParseError::GarbageAtEnd:
        reason = QStringLiteral("something follows the end of the document");
        break;
    }
    // Any error code the switch does not name leaves the reason empty; this fallback keeps the
    // message a full sentence, such as "it is not valid at offset 7".
    if (reason.isEmpty())
        reason = QStringLiteral("it is not valid");
    // The offset is the position in the input where the parser reported the error.
    return QStringLiteral("%1 at offset %2").arg(reason).arg(error.offset);
}

} // namespace vt
