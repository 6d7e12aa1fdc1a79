#include "skin/ThemeBody.h"

#include "platform/RuntimeError.h"
#include "support/PiecewiseReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

using namespace vt;
using vt::basGeneral::ThemeBody;

namespace {

constexpr qsizetype kToTheEnd = std::numeric_limits<qsizetype>::max();

QByteArray fileOf(const QByteArray& body)
{
    return QByteArray(basGeneral::themeFormat::kHeaderSize, 'H') + body;
}

// The first "BM" at or after `from` that ends by `last` and within the body, by 1-based positions.
qsizetype firstBm(const QByteArray& body, qsizetype from, qsizetype last)
{
    const char* const data = body.constData();
    const char* const end = data + std::min(last, body.size()); // one past the last byte the pair may use
    for (const char* b = data + std::max<qsizetype>(from, 1) - 1; end - b >= 2; ++b) {
        b = static_cast<const char*>(std::memchr(b, 'B', static_cast<std::size_t>(end - b - 1)));
        if (!b)
            return 0;
        if (b[1] == 'M')
            return b - data + 1;
    }
    return 0;
}

// Bodies of random bytes, 'B' and 'M' among them often in the first third (searches end soon and
// the buffer drops what was passed) and then as often as `pairs` says (rarely: searches read far
// ahead and the buffer grows), some larger than the buffer, read in pieces of several sizes. The scan walks forward,
// releasing what it has passed, and every answer is checked against the whole body in memory.
TEST(ThemeBody, AnswersAsTheWholeBodyInMemoryWould)
{
    std::mt19937 random(20261213);
    const auto below = [&](qsizetype n) { return std::uniform_int_distribution<qsizetype>(0, n - 1)(random); };
    struct Case {
        qsizetype length;
        int pairs; // one byte in `pairs` is 'B' or 'M'
        int largestPiece;
    };
    const Case cases[] {
        {0, 2, 1},        {11, 2, 1},         {90, 2, 3},
        {3000, 3, 1},     {3000, 40, 7},      {3000, 400, 64},
        {70000, 9000, 1}, {1500000, 6, 4099}, {1500000, 300, 1 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes, pieces up to " << c.largestPiece);
        QByteArray body(c.length, 'x');
        for (qsizetype k = 0; k < c.length; ++k)
            if (below(k < c.length / 3 ? 6 : c.pairs) == 0)
                body[k] = below(2) == 0 ? 'B' : 'M';
        test::PiecewiseReader reader(fileOf(body), c.largestPiece);
        ThemeBody theme(reader, std::numeric_limits<std::int64_t>::max(), QString());

        for (qsizetype p = 1; p <= c.length + 2; p += 1 + below(400)) {
            theme.release(p);
            const qsizetype ahead = p + below(300);
            ASSERT_EQ(theme.reaches(ahead), ahead <= c.length) << "position " << ahead;
            if (ahead <= c.length) {
                ASSERT_EQ(theme.at(ahead), static_cast<unsigned char>(body[ahead - 1]));
                ASSERT_EQ(theme.view(p, ahead), body.mid(p - 1, ahead - p + 1));
            }
            const qsizetype from = p + below(20);
            const qsizetype last = below(16) == 0 ? kToTheEnd : from + below(600);
            ASSERT_EQ(theme.findBm(from, last), firstBm(body, from, last)) << "from " << from << " to " << last;
        }
        EXPECT_FALSE(theme.reaches(c.length + 1));
        EXPECT_EQ(theme.lastReached(), c.length);
    }
}

TEST(ThemeBody, RefusesAFileThatGrowsPastTheLimitAsItIsRead)
{
    test::PiecewiseReader reader(fileOf(QByteArray(500, 'x')), 64);
    ThemeBody theme(reader, 300, QStringLiteral("too large"));
    EXPECT_TRUE(theme.reaches(200));
    try {
        theme.reaches(400);
        ADD_FAILURE() << "read past the limit";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), RuntimeError::OutOfMemory);
        EXPECT_EQ(error.description(), QStringLiteral("too large"));
    }
}

} // namespace
