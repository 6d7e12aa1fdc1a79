/*
 * Matches names against directory-query wildcards without regard to case, keeping one backtracking
 * point instead of recursing.
 */
#include "platform/files/Wildcard.h"

namespace vt {

namespace {
// Equal characters pass at once. Otherwise both are case-folded, so 'a' matches 'A'.
bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}
} // namespace

bool hasWildcard(const QString& pattern)
{
    return pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
}

bool matchesWildcard(const QString& name, const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return true;
    // Greedy matching with one remembered star: linear in practice, no recursion.
    qsizetype n = 0;
    qsizetype p = 0;
    // starP is the last star seen, and starN is where its run of swallowed characters ends. On a
    // mismatch the star takes one more character, and matching resumes after it. For example, with
    // "a*c" against "abbc" the star takes "", then "b", then "bb", and then "c" matches.
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" accepts "ab".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace vt
