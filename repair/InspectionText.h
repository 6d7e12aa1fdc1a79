#pragma once

#include <QJsonObject>
#include <QString>

namespace vt::repair {

struct InspectionReport;

// The report for people: one block per finding, its verdict first, and a closing count.
QString inspectionText(const InspectionReport& report);

// The report for scripts, schema "vantrel-inspect/1" (documented in docs/inspect-json.md):
// {"schema", "root", "clean", "counts": {"malicious", "suspicious", "harmless"}, "findings": [...]}.
QJsonObject inspectionJson(const InspectionReport& report);

} // namespace vt::repair
