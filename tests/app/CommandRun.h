#pragma once

#include "app/cli/CliCommand.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vt::cli {

// What a command said and how it ended, for tests that run a command's function in process.
struct RunResult {
    int status;
    QString out;
    QString err;
};

inline RunResult runCommand(CliRun runner, const QStringList& arguments)
{
    RunResult result {0, {}, {}};
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.status = runner(arguments, out, err);
    out.flush();
    err.flush();
    return result;
}

} // namespace vt::cli
