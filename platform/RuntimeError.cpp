#include "platform/RuntimeError.h"

namespace vt {

QString RuntimeError::describe(Code code)
{
    switch (code) {
    case InvalidArgument:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case OutOfMemory:
        return QStringLiteral("Out of memory");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case FileNotFound:
        return QStringLiteral("File not found");
    case PermissionDenied:
        return QStringLiteral("Permission denied");
    case PathFileAccess:
        return QStringLiteral("Path/File access error");
    case PathNotFound:
        return QStringLiteral("Path not found");
    case ObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case InvalidFileFormat:
        return QStringLiteral("Invalid file format");
    case ElementMissing:
        return QStringLiteral("Control array element doesn't exist");
    case AlreadyLoaded:
        return QStringLiteral("Object already loaded");
    case DesignTimeElement:
        return QStringLiteral("Can't unload controls created at design time");
    case InvalidPropertyValue:
        return QStringLiteral("Invalid property value");
    case NotSupported:
        return QStringLiteral("Object doesn't support this property or method");
    case InvalidPicture:
        return QStringLiteral("Invalid picture");
    }
    return {};
}

} // namespace vt
