// The watch's inspector holds one signature engine for the whole session: loaded at the first
// stick, loaded again when freshclam has changed the database since.
#include "app/watch/StickInspector.h"

#include "platform/services/ScopedService.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"
#include "support/SignatureDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::infected::A;
using test::infected::H;
using test::infected::S;

// A VBScript worm of the Jenxcus kind under a system-sounding name, hidden and system, its text
// behind mixed-case ChrW calls: only a signature names it.
const QByteArray kWorm
    = QByteArrayLiteral("eXEcUtE cHRw(111)&chRW(110)&ChrW(32)&cHrW(101)&CHRW(114)&chrW(114)&ChRw(111)&CHrw(114)\r\n");
const QByteArray kWormPattern = QByteArrayLiteral("cHRw(111)&chRW(110)&ChrW(32)");

QString reasonOf(const repair::InspectionReport& report, const QString& shown)
{
    for (const repair::Finding& finding : report.findings)
        if (finding.shown == shown)
            return finding.reason;
    return {};
}

class StickInspectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_stick.isValid() && m_db.isValid());
        test::infected::put(QDir(m_stick.path()).filePath(QStringLiteral("WinUpdate.vbs")), kWorm);
        m_attributes.set(QDir(m_stick.path()).filePath(QStringLiteral("WinUpdate.vbs")), H | S | A);
    }

    QTemporaryDir m_stick;
    QTemporaryDir m_db;
    ScopedService<test::FakeEntryAttributes> m_installedAttributes;
    test::FakeEntryAttributes& m_attributes = m_installedAttributes.get();
};

TEST_F(StickInspectorTest, KeepsItsEngineAndLoadsAgainWhenTheDatabaseChanges)
{
    test::writeDatabaseFile(m_db.path(), QStringLiteral("main.hdb"),
                            test::hashSignature(QByteArrayLiteral("an unrelated program"), "Win.Test.Unrelated-1"));
    const StickInspector inspector(m_db.path());

    const repair::InspectionReport first = inspector.inspect(m_stick.path());
    ASSERT_TRUE(first.signatures.on) << first.signatures.offReason.toStdString();
    EXPECT_EQ(first.signatures.signatures, 1u);
    EXPECT_FALSE(reasonOf(first, QStringLiteral("WinUpdate.vbs")).contains(QLatin1String("ClamAV")));
    EXPECT_FALSE(reasonOf(first, QStringLiteral("WinUpdate.vbs")).isEmpty());

    // freshclam's update: a new file in the folder.
    test::writeDatabaseFile(m_db.path(), QStringLiteral("daily.ndb"),
                            test::patternSignature(kWormPattern, "Vbs.Worm.Jenxcus-1"));
    const repair::InspectionReport second = inspector.inspect(m_stick.path());
    EXPECT_EQ(second.signatures.signatures, 2u);
    EXPECT_TRUE(reasonOf(second, QStringLiteral("WinUpdate.vbs"))
                    .endsWith(QLatin1String("; ClamAV: Vbs.Worm.Jenxcus-1.UNOFFICIAL")))
        << reasonOf(second, QStringLiteral("WinUpdate.vbs")).toStdString();
}

TEST_F(StickInspectorTest, WithoutADatabaseSaysWhyAndStillInspects)
{
    const QString missing = QDir(m_db.path()).filePath(QStringLiteral("not-there"));
    const StickInspector inspector(missing);
    const repair::InspectionReport report = inspector.inspect(m_stick.path());
    EXPECT_TRUE(report.signatures.asked);
    EXPECT_FALSE(report.signatures.on);
    EXPECT_TRUE(report.signatures.offReason.contains(missing)) << report.signatures.offReason.toStdString();
    // The hidden script is still a payload for what it is called and how it is hidden.
    EXPECT_EQ(reasonOf(report, QStringLiteral("WinUpdate.vbs")),
              QStringLiteral("a hidden and system file that Windows runs for its name, and that nothing on this drive "
                             "starts any more"));
}

} // namespace
} // namespace vt
