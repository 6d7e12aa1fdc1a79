#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel inspect <root> [--json]`: reads a drive and reports what a planted autorun.inf and the
// shortcut virus left there, with a verdict per finding; changes nothing and starts nothing.
// Exit status: 0 nothing malicious or suspicious, 4 findings, 1 a failure (the reason on `err`),
// 2 a usage error.
namespace vt::cli {

constexpr int kExitFindings = 4;

int runInspect(const QStringList& arguments);
int runInspect(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace vt::cli
