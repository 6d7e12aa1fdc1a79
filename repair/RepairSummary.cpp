/*
 * Builds and prints what one repair did. summarize sorts the journal's steps into quarantined
 * items, items made visible and items moved back to the root, and adds what inspection found but
 * repair left in place; summaryText prints each non-empty list under its heading, then the left
 * items, then fixed advice naming the drive and the stamp.
 */
#include "repair/RepairSummary.h"

#include "repair/DriveInspector.h"
#include "repair/ShownText.h"

#include <set>

namespace vt::repair {

RepairSummary summarize(const InspectionReport& report, const RepairJournal& journal, bool all)
{
    RepairSummary summary;
    // The journal's own drive name wins; the report's root fills in only when the journal has
    // none.
    summary.root = journal.root.isEmpty() ? report.root : journal.root;
    summary.stamp = journal.stamp;
    const EntryPath quarantine = journal.folder();
    std::set<EntryPath> quarantined;
    for (const RepairStep& step : journal.steps) {
        if (step.kind != RepairStep::Kind::Move)
            continue;
        // A move whose destination lies under this repair's quarantine folder counts as
        // quarantined; any other move, such as one out of a blank-named folder, is listed as moved
        // back.
        if (step.to.mid(0, quarantine.size()) == quarantine) {
            quarantined.insert(step.path);
            summary.quarantined.append(shownPath(step.path));
        } else {
            summary.movedBack.append(shownPath(step.path));
        }
    }
    // Attribute changes on quarantined items are part of quarantining them, so only those on other
    // entries count as made visible; this needs the first loop's set complete.
    for (const RepairStep& step : journal.steps)
        if (step.kind == RepairStep::Kind::SetAttributes && !quarantined.count(step.path))
            summary.madeVisible.append(shownPath(step.path));
    for (const Finding& finding : report.findings) {
        if (finding.verdict == Verdict::Harmless || !finding.found)
            continue; // a name autorun.inf gives that is not on the drive leaves nothing behind
        // Without --all, a finding whose action needs it is listed with the hint to rerun; a
        // finding with no action is listed whether or not --all was given.
        const bool wantsAll = finding.actionNeedsAll && !all;
        if (wantsAll || finding.action == RepairAction::None)
            summary.left.push_back({finding.shown, finding.reason, wantsAll});
    }
    // Repair's own left-alone lines carry no path and never the --all hint.
    for (const QString& line : journal.leftAlone)
        summary.left.push_back({QString(), line, false});
    return summary;
}

namespace {

void appendList(QString& text, const QString& heading, const QStringList& items)
{
    if (items.isEmpty())
        return;
    text += heading + QLatin1Char('\n');
    for (const QString& item : items)
        text += QStringLiteral("  ") + escapedText(item) + QLatin1Char('\n');
}

} // namespace

QString leftText(const RepairSummary& summary, const QString& drive)
{
    if (summary.left.empty())
        return {};
    QString text = QStringLiteral("Left in place:\n");
    for (const LeftItem& item : summary.left) {
        // With no path the reason stands alone; otherwise the line reads "path: reason".
        QString line = item.shown.isEmpty() ? item.reason : QStringLiteral("%1: %2").arg(item.shown, item.reason);
        if (item.wantsAll)
            line += QStringLiteral(" (vantrel repair %1 --all quarantines it)").arg(drive);
        text += QStringLiteral("  ") + escapedText(line) + QLatin1Char('\n');
    }
    return text;
}

QString summaryText(const RepairSummary& summary, const QString& drive)
{
    QString text;
    appendList(text,
               QStringLiteral("Quarantined (moved into VANTREL.QUARANTINE\\%1, each renamed .quarantined so that it "
                              "cannot start):")
                   .arg(summary.stamp),
               summary.quarantined);
    appendList(text, QStringLiteral("Made visible again:"), summary.madeVisible);
    appendList(text, QStringLiteral("Moved back to the root out of a blank-named folder:"), summary.movedBack);
    text += leftText(summary, drive);
    text += QStringLiteral(
                "What to do next:\n"
                "  - Do not open shortcuts on sticks: on an infected stick a shortcut starts the virus first.\n"
                "  - The computer this stick was last used on is probably infected. Scan it with an up-to-date "
                "antivirus; turning off AutoRun does not remove the virus.\n"
                "  - To see or restore what was quarantined: vantrel quarantine %1 list\n"
                "  - To take the whole repair back: vantrel undo %1 %2\n")
                .arg(drive, summary.stamp);
    return text;
}

} // namespace vt::repair
