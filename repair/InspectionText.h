#pragma once

#include <QJsonObject>
#include <QString>

namespace vt::repair {

struct InspectionReport;
struct SignatureStatus;

// The report for people: one block per finding, its verdict first, and a closing count.
QString inspectionText(const InspectionReport& report);

// The report's one line on signature scanning: what it scanned with, or why it is off; empty when
// the inspection was given no scanner.
QString signatureLine(const SignatureStatus& status);

// The report for scripts, schema "vantrel-inspect/1" (documented in docs/inspect-json.md):
// {"schema", "root", "clean", "counts": {"malicious", "suspicious", "harmless"}, "findings": [...]}.
QJsonObject inspectionJson(const InspectionReport& report);

} // namespace vt::repair
