#pragma once

#include "app/cli/CliCommand.h"

#include <QStringList>
#include <QTextStream>

// `vantrel theme info|render|pack`: tools for theme authors. Each verb writes its normal output to
// `out` and its messages to `err` and returns the exit status (app/cli/CliCommand.h). While a verb
// runs, message boxes (the theme loader's error report) are printed to `err`.
//
// Choices made here:
// - info prints the pictures that loaded before a load error too, then exits 1.
// - render and info exit 3 when the file yields no picture; a picture number beyond the file's
//   pictures is an error (exit 1); sizes must give 1 to 16384 pixels each way (8 to 245760 twips).
// - The target colour must be a plain RGB colour; --back is handed to the composer as given.
namespace vt::cli {

// The verbs run through the command line's dispatch (app/cli/CommandLine.h) on "theme" + arguments.
int runTheme(const QStringList& arguments, QTextStream& out, QTextStream& err);

int runThemeInfo(const QStringList& arguments, QTextStream& out, QTextStream& err);
int runThemeRender(const QStringList& arguments, QTextStream& out, QTextStream& err);
int runThemePack(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The options of render, for its parser and its --help (app/cli/ThemeRender.cpp).
extern const CliOption kThemeRenderOptions[6];

} // namespace vt::cli
