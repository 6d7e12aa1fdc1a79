#pragma once

#include "repair/Finding.h"

#include <QString>

namespace vt {

// The texts of the drive menu and the inspection report, in the language the flags chose.
struct InspectTexts {
    bool english = false;

    QString menuEntry() const { return english ? QStringLiteral("Inspect…") : QStringLiteral("Inspeccionar…"); }
    QString repair() const { return english ? QStringLiteral("Repair") : QStringLiteral("Reparar"); }
    QString close() const { return english ? QStringLiteral("Close") : QStringLiteral("Cerrar"); }
    QString title(const QString& root) const
    {
        return (english ? QStringLiteral("Inspection of drive %1") : QStringLiteral("Inspección de la unidad %1"))
            .arg(root);
    }
    QString nothingFound() const
    {
        return english ? QStringLiteral("Nothing malicious or suspicious was found.")
                       : QStringLiteral("No se encontró nada malicioso ni sospechoso.");
    }
    QString verdict(repair::Verdict verdict) const;
    QString question(const QString& root, int steps) const;
    QString repaired(const QString& root, const QString& stamp) const;
    QString failed(const QString& root, const QString& reason) const;
    QString setAsideQuestion(const QString& root, const QString& reason) const;
};

} // namespace vt
