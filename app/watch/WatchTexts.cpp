/*
 * Builds the watch notification's title and body from the counts of malicious and suspicious
 * items, in English or Spanish as the `english` flag says. The title names the most serious
 * finding, and the body lists each nonzero count.
 */
#include "app/watch/WatchTexts.h"

#include <QStringList>

namespace vt {

QString WatchTexts::summary(const QString& root, int malicious, int suspicious) const
{
    // Malicious outranks suspicious: 2 malicious and 5 suspicious give the virus title.
    if (malicious > 0)
        return (english ? QStringLiteral("The stick %1 carries a virus")
                        : QStringLiteral("La memoria %1 tiene un virus"))
            .arg(root);
    if (suspicious > 0)
        return (english ? QStringLiteral("The stick %1 holds suspicious items")
                        : QStringLiteral("La memoria %1 tiene elementos sospechosos"))
            .arg(root);
    return (english ? QStringLiteral("The stick %1 is clean") : QStringLiteral("La memoria %1 está limpia")).arg(root);
}

QString WatchTexts::body(int malicious, int suspicious) const
{
    QStringList counts;
    // Exactly 1 takes the singular text, while any other count fills %1: malicious 1 and
    // suspicious 3 give "1 malicious item, 3 suspicious items. Nothing on the stick has been
    // changed."
    if (malicious > 0)
        counts << (english
                       ? (malicious == 1 ? QStringLiteral("1 malicious item") : QStringLiteral("%1 malicious items"))
                       : (malicious == 1 ? QStringLiteral("1 elemento malicioso")
                                         : QStringLiteral("%1 elementos maliciosos")))
                      .arg(malicious);
    if (suspicious > 0)
        counts << (english
                       ? (suspicious == 1 ? QStringLiteral("1 suspicious item") : QStringLiteral("%1 suspicious items"))
                       : (suspicious == 1 ? QStringLiteral("1 elemento sospechoso")
                                          : QStringLiteral("%1 elementos sospechosos")))
                      .arg(suspicious);
    // Counts of zero or below add nothing, so they end here and the "unchanged" sentence is left
    // out.
    if (counts.isEmpty())
        return english ? QStringLiteral("Nothing malicious or suspicious was found.")
                       : QStringLiteral("No se encontró nada malicioso ni sospechoso.");
    const QString unchanged = english ? QStringLiteral("Nothing on the stick has been changed.")
                                      : QStringLiteral("No se ha cambiado nada en la memoria.");
    return counts.join(QStringLiteral(", ")) + QStringLiteral(". ") + unchanged;
}

} // namespace vt
