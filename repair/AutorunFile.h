#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace vt::repair {

// One key of an autorun.inf: the section it stands in, the key and its value as written (keys and
// sections with surrounding blanks removed; compare them without regard to case).
struct AutorunEntry {
    QString section;
    QString key;
    QString value;
    int line = 0; // 1 first
};

// What an autorun.inf asks Windows to do. Windows reads the section [AutoRun] and its
// architecture variants ([AutoRun.Amd64], ...); keys are matched without regard to case.
struct AutorunContents {
    std::vector<AutorunEntry> entries;  // every key of every section, in file order
    std::vector<AutorunEntry> commands; // open=, shellexecute=, shell\<verb>\command= of an AutoRun section
    QString label;                      // the first label= and icon= of an AutoRun section
    QString icon;
    bool hasLabelOrIcon = false;

    // Whether the file starts nothing: no command key at all.
    bool startsNothing() const { return commands.empty(); }
};

// Reads an autorun.inf as the INI-like file it is: lines end in CR LF, LF or CR; "[name]" opens a
// section; "key=value" sets a key; ';' starts a comment line; anything else is ignored. The bytes
// are decoded as UTF-16 when they begin with its byte order mark, as UTF-8 when they are valid
// UTF-8, and otherwise byte for byte as Latin-1, so that any file is read without loss or failure.
AutorunContents parseAutorun(const QByteArray& bytes);

// Whether a key (as written) is a command key: open, shellexecute or shell\<verb>\command.
bool isAutorunCommandKey(const QString& key);

} // namespace vt::repair
