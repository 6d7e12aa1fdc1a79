/*
 * Lists the plain files of one folder that match one or more ';'-separated patterns and turns
 * selection changes into a Click signal. setPath checks the folder through existingFolder and then
 * refills the list with nothing selected, while setPattern and Refresh refill it and keep the
 * selected name if it is still listed. The m_inCode flag is set around every row change made in
 * code, so userChangedRow only raises Click for changes made by the user. setListIndex raises
 * Click itself after the change, so a selection made in code raises Click exactly once.
 */
#include "platform/controls/FileListBox.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileSystem.h"
#include "platform/services/Services.h"

#include <QDir>
#include <QFileInfo>

namespace vt {

namespace {

// The native folder a path names (drive letters resolved, either separator accepted), or empty
// text when it names no existing folder.
QString existingFolder(const QString& path)
{
    // A blank or whitespace-only path is rejected before it is resolved.
    if (path.trimmed().isEmpty())
        return {};
    QString native = services().files().nativePath(path);
#ifndef Q_OS_WIN
    // Outside Windows a backslash is turned into '/', so "a\b" names the same folder as "a/b".
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    if (native.isEmpty())
        return {};
    const QFileInfo info(native);
    // A path that names a file, or nothing at all, ends here.
    if (!info.isDir())
        return {};
    // cleanPath removes "." parts and doubled or trailing separators, so Path() keeps one
    // spelling: "/x/./y/" becomes "/x/y".
    return QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent)
    , TwipsControl(this)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // currentRowChanged fires for changes made in code as well as by the user; userChangedRow
    // tells them apart.
    connect(this, &QListWidget::currentRowChanged, this, &FileListBox::userChangedRow);
}

void FileListBox::setPath(const QString& folder)
{
    const QString resolved = existingFolder(folder);
    if (resolved.isEmpty())
        throw RuntimeError(RuntimeError::PathNotFound, QStringLiteral("Path not found: %1").arg(folder));
    // The folder is stored only after it has been checked, so a failed assignment keeps the old
    // folder, entries and selection.
    m_path = resolved;
    fill({});
}

void FileListBox::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    // Before any folder is set, only the pattern is stored and the list stays empty.
    if (!m_path.isEmpty())
        fill(FileName());
}

QString FileListBox::List(int index) const
{
    const QListWidgetItem* entry = item(index);
    // item() gives null for a row out of range, so List(-1) and List(count()) return empty text.
    return entry ? entry->text() : QString();
}

void FileListBox::setListIndex(int index)
{
    // -1 is accepted and clears the selection.
    if (index < -1 || index >= count())
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
    m_inCode = true;
    setCurrentRow(index);
    m_inCode = false;
    // Clearing the selection (-1) raises no Click.
    if (index >= 0)
        emit Click();
}

QString FileListBox::FileName() const
{
    return List(currentRow());
}

void FileListBox::Refresh()
{
    if (!m_path.isEmpty())
        fill(FileName());
}

QString FileListBox::joinPath(const QString& folder, const QString& name)
{
    // This avoids a doubled separator after a root: "/" and "a.txt" give "/a.txt", and "/tmp" and
    // "a.txt" give "/tmp/a.txt".
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

void FileListBox::fill(const QString& keepSelected)
{
    // Empty parts are dropped, so "*.a;;*.b" gives two filters. An empty pattern gives no filters
    // at all, which QDir takes to mean every file.
    const QStringList filters = m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QDir folder(m_path);
    // Without QDir::Hidden, hidden files are left out; QDir::Files leaves out folders.
    const QStringList names = folder.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_inCode = true;
    clear();
    addItems(names);
    // indexOf gives -1 when the kept name is no longer listed, which clears the selection.
    setCurrentRow(keepSelected.isEmpty() ? -1 : static_cast<int>(names.indexOf(keepSelected)));
    m_inCode = false;
}

void FileListBox::userChangedRow(int row)
{
    if (!m_inCode && row >= 0)
        emit Click();
}

} // namespace vt
