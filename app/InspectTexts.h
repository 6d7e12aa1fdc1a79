#pragma once

#include "repair/Finding.h"
#include "repair/RepairJournal.h"
#include "repair/RepairSummary.h"

#include <QString>
#include <QStringList>

namespace vt {

// The texts of the drive menu and the inspection report, in the language the flags chose.
struct InspectTexts {
    bool english = false;

    QString menuEntry() const { return english ? QStringLiteral("Inspect…") : QStringLiteral("Inspeccionar…"); }
    QString repair() const { return english ? QStringLiteral("Repair") : QStringLiteral("Reparar"); }
    QString undo() const { return english ? QStringLiteral("Undo") : QStringLiteral("Deshacer"); }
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
    // The report's column headers: verdict, attributes, item, why, what repair does.
    QStringList columns() const;
    QString verdict(repair::Verdict verdict) const;
    // The finding's attributes named in words ("oculto, sistema"), for the letters' tooltip.
    QString attributeNames(int attributes) const;
    // Why the item was judged so: inspection's reason, in the window's language.
    QString reason(const repair::Finding& finding) const;
    // What the Repair button does about a finding (it repairs without --all).
    QString action(const repair::Finding& finding) const;
    QString question(const QString& root, int steps) const;
    QString repaired(const QString& root, const QString& stamp) const;
    // What the repair did, what it left and why, and what to do next, as the command line says it;
    // long lists end with a count of the rest.
    QString repairReport(const repair::RepairSummary& summary) const;
    QString failed(const QString& root, const QString& reason) const;
    // Where a finding's verdict came from ("Judged by the launch chain, a ClamAV signature"), for the
    // verdict's tooltip; empty when it came from nothing in particular.
    QString judgedBy(int sources) const;
    // Why the report was made without signatures, once under the findings.
    QString signaturesOff(const QString& reason) const;
    QString setAsideQuestion(const QString& root, const QString& reason) const;
    // Asks before an undo, naming the first steps it takes back.
    QString undoQuestion(const QString& root, const QString& stamp, const std::vector<repair::RepairStep>& steps) const;
    QString undone(const QString& root) const;
    QString emptyQuarantine() const
    {
        return english ? QStringLiteral("Empty quarantine") : QStringLiteral("Vaciar cuarentena");
    }
    QString emptyQuestion(const QString& root) const;
    // After emptying: done, or how many entries could not be deleted.
    QString emptied(const QString& root, int problems) const;
    QString undoIncomplete(const QString& root, int problems) const;
};

} // namespace vt
